#!/usr/bin/env python3
"""Packs the game's assets folder into one zip archive, the form a phone's package carries them in.

    python3 tools/package/assets_zip.py [ASSETS_DIR] OUTPUT.zip

The names inside are relative to the assets folder ("scenes/menu.json"), in sorted order, with one
fixed date and mode: the same folder always gives the same bytes. Files whose names the game would
refuse (outside the folder, backslashes, hidden editor files) are left out and named on stderr.
"""
import os
import sys
import zipfile

FIXED_DATE = (2020, 1, 1, 0, 0, 0)
# Already compressed: storing them saves the phone the inflating and costs no space.
STORED = {".png", ".jpg", ".jpeg", ".ogg"}


def plain(name):
    parts = name.split("/")
    return all(p and p not in (".", "..") and not p.startswith(".") for p in parts) and "\\" not in name


def pack(folder, output):
    names = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for f in files:
            names.append(os.path.relpath(os.path.join(root, f), folder).replace(os.sep, "/"))
    names.sort()
    skipped = [n for n in names if not plain(n)]
    for n in skipped:
        print(f"assets_zip: left out {n}", file=sys.stderr)
    kept = [n for n in names if plain(n)]
    if not kept:
        print(f"assets_zip: no asset files under {folder}", file=sys.stderr)
        return 1
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        for n in kept:
            info = zipfile.ZipInfo(n, FIXED_DATE)
            info.external_attr = 0o644 << 16
            ext = os.path.splitext(n)[1].lower()
            info.compress_type = zipfile.ZIP_STORED if ext in STORED else zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, n), "rb") as src:
                z.writestr(info, src.read(), compresslevel=9)
    os.replace(partial, output)
    return 0


def main(argv):
    if len(argv) == 2:
        folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
        output = argv[1]
    elif len(argv) == 3:
        folder, output = argv[1], argv[2]
    else:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    if not os.path.isdir(folder):
        print(f"assets_zip: {folder} is not a folder", file=sys.stderr)
        return 2
    return pack(os.path.normpath(folder), output)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
