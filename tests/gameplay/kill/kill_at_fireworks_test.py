#!/usr/bin/env python3
"""Kills the game with SIGKILL while the finish fireworks play (after the finish line, before the
skip), then starts the menu twice: the best time and the ghost are kept, and the finish's 500 coins
and the next track's unlock are paid at the next start, once.

    kill_at_fireworks_test.py GAME WORKDIR
"""
import pathlib
import signal
import sqlite3
import subprocess
import sys
import time

# Track 1 on bike 0 to the finish line with the buttons of track1_ride.scenario, then the fireworks
# play until the kill.
RIDE = """set-pref int levelNumber 1
set-pref int BikeNumber 0
set-pref int TotalCash 100
set-pref int LevelPlayed 0
call @ChangePlayerInGamePlayTest restart
wait 1
hold Canvas/GamePlayPanel/GasInput
wait 10.6
release Canvas/GamePlayPanel/GasInput
hold Canvas/GamePlayPanel/BackInput
wait 2.3
release Canvas/GamePlayPanel/BackInput
wait 1.2
hold Canvas/GamePlayPanel/RightSteerInput
wait 1.8
release Canvas/GamePlayPanel/RightSteerInput
hold Canvas/GamePlayPanel/GasInput
wait 3
expect field @GameManager IsLevelComplete = true
expect active Canvas/FireworksPanel true
wait 100000
"""

PAID = """wait 0.1
expect scene menu
expect pref TotalCash 600
expect pref LevelPlayed 1
expect pref RewardOwed 0
"""


def stored(data, key):
    """The committed value of a key, read from the file as any other reader would, or None."""
    path = data / "prefs.sqlite"
    if not path.exists():
        return None
    try:
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=1) as db:
            table = "blobs" if key.startswith("BestRide") else "prefs"
            column = "name" if table == "blobs" else "key"
            row = db.execute(f"SELECT 1 FROM {table} WHERE {column} = ?", (key,)).fetchone()
            return row
    except sqlite3.Error:
        return None


def main():
    game, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    data = work / "data"
    subprocess.run(["rm", "-rf", str(data)], check=True)
    ride = work / "ride.scenario"
    ride.write_text(RIDE)
    proc = subprocess.Popen([game, "--headless", "--data-dir", str(data), "--scene", "GamePlay", "--script",
                             str(ride)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    # The best time is committed in the frame of the finish; the kill comes right after it.
    for _ in range(6000):
        if proc.poll() is not None or stored(data, "BestTime1_0"):
            break
        time.sleep(0.01)
    if proc.poll() is not None:
        print(proc.stdout.read()[-3000:])
        print(f"the ride ended by itself (exit {proc.returncode}) before the kill")
        return 1
    if not stored(data, "BestTime1_0"):
        proc.kill()
        print("no best time was stored within a minute")
        return 1
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    if not stored(data, "BestRide1_0"):
        print("the best time was kept without its ghost")
        return 1
    for start in range(2):
        check = work / "paid.scenario"
        check.write_text(PAID)
        result = subprocess.run([game, "--headless", "--data-dir", str(data), "--scene", "menu", "--script",
                                 str(check)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            print(result.stdout[-3000:])
            print(f"start {start + 1} after the kill did not hold the finish's reward exactly once")
            return 1
    print("killed during the fireworks: best time and ghost kept, the reward paid once at the next start")
    return 0


if __name__ == "__main__":
    sys.exit(main())
