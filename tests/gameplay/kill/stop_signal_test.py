#!/usr/bin/env python3
"""Stops a headless scenario ride with SIGTERM, and one with SIGINT, after it has ridden some frames:
each run ends at once with 128 + the signal's number instead of going on with its script, keeps the
ride in progress, and the next start offers it; continuing puts the timer back as it was kept.

    stop_signal_test.py GAME WORKDIR
"""
import pathlib
import signal
import subprocess
import sys

# The script would ride on for 6,000 seconds of game time; the signal comes after its 60 frames.
RIDE = """set-pref int levelNumber 2
set-pref int BikeNumber 1
call @ChangePlayerInGamePlayTest restart
wait 1
hold Canvas/GamePlayPanel/GasInput
frames 60
dump prefs
wait 6000
"""

CONTINUE = """wait 0.1
expect scene menu
expect active Canvas/ContinueRide_Panel true
tap Canvas/ContinueRide_Panel/Continue
frames 2
expect scene GamePlay
expect field @RideRecorder resumed = true
expect field @GameManager HiddenTimer ~ {timer} 0.1
"""

# The ride's timer has counted at least the 60 frames before the signal (its start comes a few
# frames into the scene).
RIDDEN_BEFORE_SIGNAL = 60 / 60.0


def main():
    game, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    ride = work / "ride.scenario"
    ride.write_text(RIDE)
    for sig in (signal.SIGTERM, signal.SIGINT):
        data = work / f"data-{sig.name}"
        subprocess.run(["rm", "-rf", str(data)], check=True)
        proc = subprocess.Popen([game, "--headless", "--data-dir", str(data), "--scene", "GamePlay", "--script",
                                 str(ride)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        # The prefs dump comes after the 60 frames: the ride is under way.
        for line in proc.stdout:
            if line.startswith("levelNumber"):
                break
        proc.send_signal(sig)
        proc.stdout.read()
        code = proc.wait()
        saved = subprocess.run([game, "prefs", "--data-dir", str(data), "get", "RideInProgress"],
                               stdout=subprocess.PIPE, text=True).stdout.strip()
        print(f"{sig.name}: exit {code}, kept: {saved or 'nothing'}")
        if code != 128 + sig.value:
            print(f"expected exit {128 + sig.value}: the run did not stop at the signal")
            return 1
        fields = saved.split()
        if not saved.startswith("ride1 2 1 ") or len(fields) < 5:
            print("expected the ride in progress on track 2, bike 1 to be kept")
            return 1
        timer = float(fields[4])
        # Game time is frames here: a run that went on with its script would have ridden far longer.
        if not RIDDEN_BEFORE_SIGNAL <= timer < 1000:
            print(f"the kept timer {timer} is not of a ride stopped after its first frames")
            return 1
        check = work / f"continue-{sig.name}.scenario"
        check.write_text(CONTINUE.format(timer=timer))
        result = subprocess.run([game, "--headless", "--data-dir", str(data), "--scene", "menu", "--script",
                                 str(check)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            print(result.stdout[-3000:])
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
