#!/usr/bin/env python3
"""Two processes on one data folder: while the game runs, a second copy of the game says so in one
line and plays on the first one's values without writing them, `prefs set` is refused and `prefs
get` reads the running game's last commit; nothing the second ones did reaches the file.

    two_copies_test.py GAME WORKDIR
"""
import pathlib
import subprocess
import sys
import time

OWNER = """set-pref int TotalCash 500
frames 2
wait 100000
"""

SECOND = """expect pref TotalCash 500
set-pref int TotalCash 2000
frames 3
"""

AFTER = """expect pref TotalCash 500
"""


def run(cmd):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def main():
    game, work = sys.argv[1], pathlib.Path(sys.argv[2])
    work.mkdir(parents=True, exist_ok=True)
    data = work / "data"
    subprocess.run(["rm", "-rf", str(data)], check=True)
    scripts = {}
    for name, text in (("owner", OWNER), ("second", SECOND), ("after", AFTER)):
        scripts[name] = work / f"{name}.scenario"
        scripts[name].write_text(text)
    base = [game, "--headless", "--data-dir", str(data), "--scene", "start"]
    owner = subprocess.Popen(base + ["--script", str(scripts["owner"])], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    try:
        for _ in range(3000):
            got = run([game, "prefs", "--data-dir", str(data), "get", "TotalCash"])
            if got.stdout.strip() == "500":
                break
            time.sleep(0.01)
        else:
            print("the running game's coins were never readable beside it")
            return 1
        if "owns the preference store" not in got.stderr or got.stderr.count("\n") != 1:
            print(f"prefs get beside the game should say so in one line:\n{got.stderr}")
            return 1
        refused = run([game, "prefs", "--data-dir", str(data), "set", "int", "TotalCash", "999"])
        if refused.returncode != 1 or "nothing set" not in refused.stderr or refused.stderr.count("\n") != 1:
            print(f"prefs set beside the game: exit {refused.returncode}, stderr:\n{refused.stderr}")
            return 1
        second = run(base + ["--script", str(scripts["second"])])
        lines = [line for line in (second.stdout + second.stderr).splitlines() if "owns the preference store" in line]
        if second.returncode != 0 or len(lines) != 1 or "[error]" not in lines[0]:
            print(f"the second copy (exit {second.returncode}):\n{second.stdout[-2000:]}\n{second.stderr[-2000:]}")
            return 1
    finally:
        owner.kill()
        owner.wait()
    after = run(base + ["--script", str(scripts["after"])])
    if after.returncode != 0:
        print(f"after both: what the second ones did reached the file:\n{after.stdout[-2000:]}")
        return 1
    print("one owner: the second copy played on its values and wrote none, prefs set was refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())
