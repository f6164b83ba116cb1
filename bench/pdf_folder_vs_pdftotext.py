#!/usr/bin/env python3
"""Times `zephyne-cli text` against `pdftotext` over a folder of 300 PDFs of
mixed sizes, one process per file, the two programs alternating file by file
in the same run so that both see the same load.

Usage: bench/pdf_folder_vs_pdftotext.py CLI [ROUNDS [OTHER_CLI...]]
(OTHER_CLI: further builds of zephyne-cli timed in the same run, such as the
one before a change)
The corpus (/tmp/zephyne-bench/pdf-folder) is made once from
bench/data/dense-pages.pdf with pdfseparate and pdfunite: single pages and
documents of 4 to 400 pages."""
import concurrent.futures
import os
import random
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(TOP, "bench", "data", "dense-pages.pdf")
CORPUS = "/tmp/zephyne-bench/pdf-folder"
COUNT = 300


def make_corpus():
    if os.path.isdir(CORPUS) and len(os.listdir(CORPUS)) == COUNT:
        return
    os.makedirs(CORPUS, exist_ok=True)
    pages = os.path.join(CORPUS, "..", "pdf-pages")
    os.makedirs(pages, exist_ok=True)
    subprocess.run(["pdfseparate", SOURCE, os.path.join(pages, "page-%d.pdf")], check=True)
    single = sorted(os.path.join(pages, name) for name in os.listdir(pages))
    chooser = random.Random(18)
    for index in range(COUNT):
        target = os.path.join(CORPUS, "doc-%03d.pdf" % index)
        # Mostly short documents, some long ones, as in a folder of papers.
        copies = chooser.choice([0] * 90 + [1] * 120 + [3] * 50 + [10] * 30 + [25] * 7 + [100] * 3)
        if copies == 0:
            subprocess.run(["cp", chooser.choice(single), target], check=True)
        else:
            subprocess.run(["pdfunite"] + [SOURCE] * copies + [target], check=True)


def timed(command):
    """Wall-clock seconds and CPU seconds (user + system) of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime


def main():
    cli = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    make_corpus()
    files = sorted(os.path.join(CORPUS, name) for name in os.listdir(CORPUS))
    sizes = {path: os.path.getsize(path) for path in files}
    largest = set(sorted(files, key=sizes.get)[-10:])
    programs = [("pdftotext", lambda path: ["pdftotext", path, "-"])]
    for index, program in enumerate(sys.argv[1:2] + sys.argv[3:]):
        programs.append(("zephyne-cli text" + ("" if index == 0 else " (%s)" % program),
                         lambda path, program=program: [program, "text", path]))
    names = [name for name, _ in programs]
    # measure -> name -> per-round totals
    tables = {key: {name: [] for name in names} for key in ("wall", "cpu", "wall-large", "cpu-large")}
    jobs = int(os.environ.get("ZP_BENCH_JOBS", "1"))
    for _ in range(rounds):
        sums = {key: dict.fromkeys(names, 0.0) for key in tables}
        runs = [(path, name, command(path)) for path in files for name, command in programs]
        # With ZP_BENCH_JOBS above 1 the runs overlap: the CPU figures stay
        # exact per process, the wall-clock ones then count for little.
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            results = pool.map(lambda run: (run[0], run[1], timed(run[2])), runs)
            for path, name, (wall, cpu) in results:
                sums["wall"][name] += wall
                sums["cpu"][name] += cpu
                if path in largest:
                    sums["wall-large"][name] += wall
                    sums["cpu-large"][name] += cpu
        for key in tables:
            for name in names:
                tables[key][name].append(sums[key][name])
    total_bytes = sum(sizes.values())
    print("%d PDFs, %.1f MB; the 10 largest %.1f MB" % (len(files), total_bytes / 1e6,
                                                       sum(sizes[p] for p in largest) / 1e6))
    titles = {"wall": "all files, wall clock", "cpu": "all files, CPU (user + system)",
              "wall-large": "10 largest, wall clock", "cpu-large": "10 largest, CPU (user + system)"}
    for key, table in tables.items():
        best = {name: min(values) for name, values in table.items()}
        print("%s (best of %d rounds, seconds):" % (titles[key], rounds))
        for name in names:
            print("  %-40s %7.2f  x%.2f  (rounds: %s)" % (name, best[name], best[name] / best["pdftotext"],
                                                       ", ".join("%.2f" % v for v in table[name])))


if __name__ == "__main__":
    main()
