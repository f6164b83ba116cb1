#!/usr/bin/env python3
"""Builds a wide, even folder tree for the folder comparison benchmark.

    bench/make_folder_tree.py ROOT [LEVELS]

Ten folders per level for LEVELS levels (default 4), and 99 files in each
innermost folder: 1,001,110 entries with the default. Most files are empty;
every tenth holds a few bytes, so sizes differ. ROOT must not exist yet.
"""
import os
import sys

FOLDERS_PER_LEVEL = 10
FILES_PER_FOLDER = 99


def make_level(path, depth, levels):
    os.mkdir(path)
    if depth == levels:
        for index in range(FILES_PER_FOLDER):
            descriptor = os.open(f"{path}/file{index}.dat", os.O_CREAT | os.O_WRONLY, 0o644)
            if index % 10 == 0:
                os.write(descriptor, b"x" * index)
            os.close(descriptor)
        return
    for index in range(FOLDERS_PER_LEVEL):
        make_level(f"{path}/folder{index}", depth + 1, levels)


def main():
    root = sys.argv[1]
    levels = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    make_level(root, 0, levels)


if __name__ == "__main__":
    main()
