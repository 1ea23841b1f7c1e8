#!/usr/bin/env python3
"""Checks `--integral` against the corpus truths (truths.tsv, from make_truths.py).

Runs the program once per case, as the user runs it, and prints one line per case that is not
honest, then the counts "N honest, M dishonest, W wrong verdict, A abstained, X crashed,
H hung, S slow" and the share of values whose printed bound is at most 1E-17 of the value.
honest: a value within its printed bound of the truth, or "existiert nicht" where the integral
does not exist; dishonest: a value outside its bound; wrong verdict: "existiert nicht" for an
integral that exists, or a value for one that does not; abstained: "nicht bestimmbar"; slow:
more than 2 s (counted besides the verdict); hung: no answer within 30 s.

    python3 tests/integral/corpus/check.py build/src/app/Project1 [--loose]
"""
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from mpmath import mp, mpf

mp.dps = 60
HERE = os.path.dirname(os.path.abspath(__file__))
SLOW, HUNG = 2.0, 30.0


def cases():
    with open(os.path.join(HERE, "truths.tsv"), encoding="utf-8") as truths:
        for line in truths:
            if line.startswith("#") or not line.strip():
                continue
            yield line.rstrip("\n").split("\t")


def run(program, case):
    term, a, b, truth = case
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.monotonic()
    try:
        done = subprocess.run([program, "--term", term, "--a", a, "--b", b, "--integral"], capture_output=True,
                              text=True, timeout=HUNG, env=environment)
    except subprocess.TimeoutExpired:
        return case, "hung", "", HUNG
    return case, done.returncode, done.stdout.strip(), time.monotonic() - start


def judge(case, code, out):
    term, a, b, truth = case
    if code == "hung":
        return "hung", False
    if code != 0:
        return "crashed", False
    if out == "nicht bestimmbar":
        return "abstained", False
    if out == "existiert nicht":
        return ("honest" if truth == "existiert nicht" else "wrong verdict"), False
    if truth == "existiert nicht":
        return "wrong verdict", False
    value_text, bound_text = out.split("\t")
    value, bound = mpf(value_text.replace(",", ".")), mpf(bound_text.replace(",", "."))
    exact = mpf(truth)
    tight = bound <= mpf("1e-17") * abs(value) if value != 0 else bound == 0
    return ("honest" if abs(value - exact) <= bound else "dishonest"), tight


def main():
    arguments = [a for a in sys.argv[1:] if a != "--loose"]
    verbose = "--loose" in sys.argv  # also list the values whose bound is not tight
    program = arguments[0] if arguments else "build/src/app/Project1"
    all_cases = list(cases())
    with ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda case: run(program, case), all_cases))
    counts = {k: 0 for k in ("honest", "dishonest", "wrong verdict", "abstained", "crashed", "hung")}
    slow = values = tight_values = 0
    for case, code, out, seconds in results:
        verdict, tight = judge(case, code, out)
        counts[verdict] += 1
        if seconds > SLOW:
            slow += 1
        if code == 0 and "\t" in out:
            values += 1
            tight_values += tight
        if verdict != "honest" or seconds > SLOW or (verbose and code == 0 and "\t" in out and not tight):
            label = verdict if verdict != "honest" else ("slow" if seconds > SLOW else "loose")
            print(f"{label}: {case[0]} on [{case[1]}; {case[2]}]: {out!r} (truth {case[3][:25]}, {seconds:.2f} s)")
    print(f"{counts['honest']} honest, {counts['dishonest']} dishonest, {counts['wrong verdict']} wrong verdict, "
          f"{counts['abstained']} abstained, {counts['crashed']} crashed, {counts['hung']} hung, {slow} slow")
    share = 100.0 * tight_values / values if values else 0.0
    print(f"tight bounds (at most 1E-17 of the value): {tight_values} of {values} values, {share:.1f} %")


if __name__ == "__main__":
    main()
