#!/usr/bin/env python3
"""Copies a save directory and puts AMOUNT money into each of level 5's four piles, with the
save's hash made again, so the window can be measured with thousands of notes in the piles.

Usage: make_notes_save.py FROM TO [AMOUNT]   (AMOUNT defaults to 20000: about 4,000 notes)
FROM is a data directory whose save stands in level 5, for example after
`trowel --headless --scene 1 --data-dir FROM --frames 30 --press 5@10`.
"""
import base64
import hashlib
import hmac
import json
import os
import shutil
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def hash_key():
    path = os.path.join(ROOT, "content", "Resources", "Quorvanta", "SaveSettings.json")
    with open(path) as f:
        return str(json.load(f)["fields"]["_hashKey"])


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 64
    source, target = sys.argv[1], sys.argv[2]
    amount = int(sys.argv[3]) if len(sys.argv) == 4 else 20000
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target, ignore=shutil.ignore_patterns("trowel.lock"))
    data_path = os.path.join(target, "SaveData")
    with open(data_path) as f:
        data = json.load(f)
    for pile in range(1, 5):
        data["collect_%d" % pile] = str(amount)
    text = json.dumps(data, separators=(",", ":"))
    with open(data_path, "w") as f:
        f.write(text)
    digest = hmac.new(hash_key().encode(), text.encode(), hashlib.md5).digest()
    with open(data_path + "_hash") as f:
        hashes = json.load(f)
    hashes["hash"] = json.dumps(base64.b64encode(digest).decode())
    with open(data_path + "_hash", "w") as f:
        f.write(json.dumps(hashes, separators=(",", ":")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
