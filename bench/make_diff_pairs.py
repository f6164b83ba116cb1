#!/usr/bin/env python3
"""Writes the file pairs that bench/diff_vs_gnu.sh times, into the given folder.

scattered-8k       8,000 source-like lines, about 2% changed, removed or added here and there
disjoint-8k        8,000 lines each, no line in common
scattered-200k     200,000 source-like lines with scattered changes
scattered-1m       1,000,000 source-like lines with scattered changes
fourchanges-12k    12,549 source-like lines, four of them changed (past the exact cell bound)
disjoint-1m        1,000,000 lines each, no line in common
"""
import os
import random
import sys

WORDS = ["value", "count", "index", "result", "buffer", "offset", "size", "name", "left", "right"]


def source_like_lines(rng, count):
    lines = []
    depth = 1
    for index in range(count):
        roll = rng.random()
        if roll < 0.08:
            lines.append("")
        elif roll < 0.14:
            lines.append("    " * max(depth - 1, 0) + "}")
            depth = max(depth - 1, 1)
        elif roll < 0.20:
            lines.append("    " * depth + f"if ({rng.choice(WORDS)} > {index % 97}) {{")
            depth = min(depth + 1, 6)
        else:
            a, b, c = rng.choice(WORDS), rng.choice(WORDS), rng.choice(WORDS)
            lines.append("    " * depth + f"{a}_{index % 1013} = {b}({c}, {index % 17});")
    return lines


def scattered_changes(rng, lines, rate):
    changed = []
    for line in lines:
        roll = rng.random()
        if roll < rate / 3:
            continue
        if roll < 2 * rate / 3:
            changed.append(line + "  // changed")
        elif roll < rate:
            changed.append(line)
            changed.append("    inserted();")
        else:
            changed.append(line)
    return changed


def four_changes(rng, count):
    left = source_like_lines(rng, count)
    right = list(left)
    for place in rng.sample(range(count), 4):
        right[place] = right[place] + "  // changed"
    return "fourchanges-12k", left, right


def write(folder, name, left, right):
    for side, lines in (("left", left), ("right", right)):
        with open(os.path.join(folder, f"{name}.{side}"), "w") as out:
            out.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(2026)
    for name, count in (("scattered-8k", 8000), ("scattered-200k", 200000), ("scattered-1m", 1000000)):
        left = source_like_lines(rng, count)
        write(folder, name, left, scattered_changes(rng, left, 0.02))
    write(folder, "disjoint-8k", [f"left line {i}" for i in range(8000)], [f"right line {i}" for i in range(8000)])
    write(folder, *four_changes(random.Random(12549), 12549))
    write(folder, "disjoint-1m", [f"left line {i}" for i in range(1000000)],
          [f"right line {i}" for i in range(1000000)])


if __name__ == "__main__":
    main()
