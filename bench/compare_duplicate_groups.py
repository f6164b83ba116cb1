#!/usr/bin/env python3
"""Exits 0 when zephyne-cli's duplicate groups (JSON) equal jdupes's (its
default listing: one path per line, a blank line after each group)."""
import json
import sys


def zephyne_groups(path):
    with open(path, encoding="utf-8") as source:
        document = json.load(source)
    return {frozenset(f["path"] for f in group["files"]) for group in document["groups"]}


def jdupes_groups(path):
    groups, current = set(), []
    with open(path, encoding="utf-8", errors="surrogateescape") as source:
        for line in source:
            line = line.rstrip("\n")
            if line:
                current.append(line)
            elif current:
                groups.add(frozenset(current))
                current = []
    if current:
        groups.add(frozenset(current))
    return groups


def main():
    ours, theirs = zephyne_groups(sys.argv[1]), jdupes_groups(sys.argv[2])
    files = sum(len(group) for group in ours)
    if ours == theirs:
        print(f"same groups as jdupes: {len(ours)} groups, {files} files")
        return 0
    print(f"groups differ: {len(ours - theirs)} only in zephyne-cli, {len(theirs - ours)} only in jdupes")
    for group in list(ours ^ theirs)[:5]:
        print("  ", sorted(group))
    return 1


if __name__ == "__main__":
    sys.exit(main())
