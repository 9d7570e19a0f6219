#!/usr/bin/env python3
"""Kills the game with SIGKILL in the middle of a headless ride at random moments, starts it again
and checks that the menu offers the ride and that continuing puts the bike back at the last saved
pose with the ride timer and the free revival as they were. A kill before the first save must
offer nothing.

    kill_resume_test.py GAME WORKDIR [KILLS]
"""
import os
import pathlib
import random
import signal
import subprocess
import sys
import time

RIDE = """set-pref int levelNumber {track}
set-pref int BikeNumber {bike}
call @ChangePlayerInGamePlayTest restart
wait 1
hold Canvas/GamePlayPanel/GasInput
wait 600
"""

CONTINUE = """wait 0.1
expect scene menu
expect active Canvas/ContinueRide_Panel true
tap Canvas/ContinueRide_Panel/Continue
frames 2
expect scene GamePlay
expect field @RideRecorder resumed = true
expect field @GameManager HiddenTimer ~ {timer} 0.1
expect field @GameManager Chance = {chance}
expect field @GameManager TempPlayerPosition ~ [{x}, {y}, {z}] 0.01
expect field Bike{bike} position ~ [{x}, {y}, {z}] 0.5
"""

NOTHING = """wait 0.1
expect scene menu
expect active Canvas/ContinueRide_Panel false
"""


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def main():
    game, work = sys.argv[1], pathlib.Path(sys.argv[2])
    wanted = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    seed = int(os.environ.get("MOTO_KILL_SEED", time.time_ns() % 1_000_000))
    rng = random.Random(seed)
    print(f"seed {seed} (MOTO_KILL_SEED repeats it)")
    work.mkdir(parents=True, exist_ok=True)
    resumed = early = 0
    delay_low, delay_high = 0.6, 2.0
    for attempt in range(4 * wanted):
        if resumed >= wanted:
            break
        data = work / f"data{attempt}"
        subprocess.run(["rm", "-rf", str(data)], check=True)
        track, bike = rng.randint(1, 6), rng.randint(0, 3)
        ride = work / f"ride{attempt}.scenario"
        ride.write_text(RIDE.format(track=track, bike=bike))
        proc = subprocess.Popen([game, "--headless", "--data-dir", str(data), "--scene", "GamePlay", "--script",
                                 str(ride)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        delay = rng.uniform(delay_low, delay_high)
        time.sleep(delay)
        if proc.poll() is not None:
            print(f"attempt {attempt}: the ride ended by itself (exit {proc.returncode})")
            return 1
        os.kill(proc.pid, signal.SIGKILL)
        proc.wait()
        saved = run([game, "prefs", "--data-dir", str(data), "get", "RideInProgress"]).stdout.strip()
        check = work / f"continue{attempt}.scenario"
        if not saved.startswith("ride1 "):
            # Killed before the first save: nothing to continue, and nothing may be offered.
            check.write_text(NOTHING)
            early += 1
            delay_low, delay_high = delay_low + 0.5, delay_high + 0.5
        else:
            f = saved.split()
            x, y, z = f[5:8]
            check.write_text(CONTINUE.format(timer=f[4], chance=f[3], x=x, y=y, z=z, bike=f[2]))
            resumed += 1
        result = run([game, "--headless", "--data-dir", str(data), "--scene", "menu", "--script", str(check)])
        state = saved if saved else "nothing saved"
        print(f"attempt {attempt}: track {track} bike {bike}, killed after {delay:.2f} s: {state}")
        if result.returncode != 0:
            print(result.stdout[-3000:])
            return 1
    if resumed < wanted:
        print(f"only {resumed} of {wanted} kills came after a save ({early} before)")
        return 1
    print(f"{resumed} rides continued after a kill, {early} kills before the first save offered nothing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
