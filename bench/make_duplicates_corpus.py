#!/usr/bin/env python3
"""Builds the duplicate-scan benchmark corpus: about 51,000 files and 3.4 GB.

Mostly small files of random sizes and content; about a fifth of the files
have copies elsewhere in the tree; many files share a size but not their
content (4 KiB, 64 KiB, 1 MiB); large files of distinct sizes; large files
that share their first and last 64 KiB and differ only in the middle. The same
seed gives the same corpus. No hidden files, links or empty files, so that
every tool sees the same set of files.
"""
import os
import random
import sys

SEED = 20261216
FOLDERS = 200
SUBFOLDERS = 5
SMALL_UNIQUE = 36_000
EQUAL_SIZE_GROUPS = [(4096, 4_000), (65_536, 1_000), (1 << 20, 300)]
LARGE_DISTINCT = 100
MIDDLE_DIFFERENT = 40
MIDDLE_DIFFERENT_SIZE = 16 << 20
COPIED_ORIGINALS = 8_800
COPIED_LARGE = 20
EXTENSIONS = ["jpg", "png", "txt", "pdf", "mp3", "mp4", "zip", "md", "bin", "docx", "json", "dat"]


def folder_for(rng):
    return f"d{rng.randrange(FOLDERS):03d}/s{rng.randrange(SUBFOLDERS)}"


def write(root, relative, data):
    path = os.path.join(root, relative)
    with open(path, "wb") as out:
        out.write(data)
    return relative


def small_size(rng):
    # Log-uniform from 100 bytes to 64 KiB: many tiny files, fewer larger ones.
    return int(100 * (65_536 / 100) ** rng.random())


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_duplicates_corpus.py FOLDER")
    root = sys.argv[1]
    rng = random.Random(SEED)
    for folder in range(FOLDERS):
        for sub in range(SUBFOLDERS):
            os.makedirs(os.path.join(root, f"d{folder:03d}/s{sub}"), exist_ok=True)

    written = []  # (relative path, size) of the files that may be copied
    index = 0

    def name(extension=None):
        nonlocal index
        index += 1
        return f"{folder_for(rng)}/f{index:06d}.{extension or rng.choice(EXTENSIONS)}"

    for _ in range(SMALL_UNIQUE):
        size = small_size(rng)
        written.append((write(root, name(), rng.randbytes(size)), size))
    for size, count in EQUAL_SIZE_GROUPS:
        for _ in range(count):
            written.append((write(root, name(), rng.randbytes(size)), size))
    large = []
    for _ in range(LARGE_DISTINCT):
        size = rng.randrange(2 << 20, 30 << 20)
        large.append(write(root, name("mp4"), rng.randbytes(size)))

    base = bytearray(rng.randbytes(MIDDLE_DIFFERENT_SIZE))
    for variant in range(MIDDLE_DIFFERENT):
        offset = 65_536 + rng.randrange(MIDDLE_DIFFERENT_SIZE - 2 * 65_536)
        base[offset] = (base[offset] + 1 + variant) % 256
        write(root, name("mov"), bytes(base))

    for relative, _ in rng.sample(written, COPIED_ORIGINALS):
        with open(os.path.join(root, relative), "rb") as source:
            data = source.read()
        for _ in range(1 if rng.random() < 0.85 else 2):
            write(root, name(relative.rsplit(".", 1)[1]), data)
    for relative in rng.sample(large, COPIED_LARGE):
        with open(os.path.join(root, relative), "rb") as source:
            write(root, name("mp4"), source.read())
    print(f"{index} files written under {root}")


if __name__ == "__main__":
    main()
