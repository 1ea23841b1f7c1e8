#!/usr/bin/env python3
"""Truths of the integral corpus at 50 digits, from mpmath.

Reads cases.tsv (term, a, b as typed, with decimal commas; then "dne" for an integral that
does not exist, or "quad" with the points inside [a; b] where the term has a kink, a pole or a
singular end, or "=" and a closed form) and writes truths.tsv: term, a, b and the truth
("existiert nicht", or the value with 50 significant digits). The bounds are the decimals
typed, not their doubles. Run it after editing cases.tsv:

    apt-get install python3-mpmath      # Debian's package; the tests do not need it
    python3 tests/integral/corpus/make_truths.py
"""
import os
import re
import sys

from mpmath import mp, mpf

mp.dps = 60
HERE = os.path.dirname(os.path.abspath(__file__))


def h(x):
    return mpf(1) if x >= 0 else mpf(0)


def sgn(x):
    return mpf(1) if x > 0 else mpf(-1) if x < 0 else mpf(0)


NAMES = {
    "sin": mp.sin, "cos": mp.cos, "tg": mp.tan, "ctg": mp.cot, "abs": abs, "sgn": sgn, "sign": sgn,
    "sqrt": mp.sqrt, "ln": mp.log, "exp": mp.exp, "arcsin": mp.asin, "arccos": mp.acos,
    "arctg": mp.atan, "arcctg": lambda t: mp.pi / 2 - mp.atan(t), "sh": mp.sinh, "ch": mp.cosh,
    "th": mp.tanh, "cth": mp.coth, "h": h, "heaviside": h, "pi": mp.pi, "mpf": mpf,
    "cos_": mp.cos, "tanh": mp.tanh, "cosh": mp.cosh, "atan": mp.atan, "erf": mp.erf,
}


def python_term(term):
    text = term.replace(",", ".")
    # Literals as exact decimals.
    text = re.sub(r"(?<![A-Za-z_])(\d+\.?\d*(?:[eE][+-]?\d+)?)", r"mpf('\1')", text)
    # The power binds as in Python (no case folds a minus into a base).
    return text.replace("^", "**")


def make_function(term):
    source = python_term(term)
    code = compile(source, term, "eval")

    def f(x):
        value = eval(code, dict(NAMES), {"x": x})
        if isinstance(value, mp.mpc):
            value = value.real  # a real power of a negative base: the cases keep clear of it
        return value

    return f


def truth(term, a, b, rest):
    if rest[0] == "dne":
        return "existiert nicht"
    lo, hi = mpf(a.replace(",", ".")), mpf(b.replace(",", "."))
    if rest[0].startswith("="):
        value = eval(rest[0][1:], dict(NAMES))
    else:
        f = make_function(term)
        points = sorted({mpf(p) for p in " ".join(rest[1:]).split()} | {min(lo, hi), max(lo, hi)})
        points = [p for p in points if min(lo, hi) <= p <= max(lo, hi)]
        if lo == hi:
            return "0"
        # Oscillating and wide terms: more pieces, so that each holds a few periods at most.
        pieces = []
        for left, right in zip(points, points[1:]):
            count = 1
            width = right - left
            if width > 20:
                count = min(int(width / 4) + 1, 400)
            for k in range(count):
                pieces.append((left + width * k / count, left + width * (k + 1) / count))
        value, error = mpf(0), mpf(0)
        for left, right in pieces:
            v, e = mp.quad(f, [left, right], error=True, maxdegree=12)
            value += v
            error += e
        if lo > hi:
            value = -value
        if error > abs(value) * mpf("1e-40") + mpf("1e-45") * (1 if abs(value) > mpf("1e-30") else abs(value)):
            print(f"warning: {term} on [{a}; {b}]: error estimate {mp.nstr(error, 3)}", file=sys.stderr)
    return mp.nstr(value, 50, min_fixed=-5, max_fixed=20)


def main():
    rows = []
    with open(os.path.join(HERE, "cases.tsv"), encoding="utf-8") as cases:
        for line in cases:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            term, a, b, rest = fields[0], fields[1], fields[2], fields[3:]
            rows.append((term, a, b, truth(term, a, b, rest)))
            print(term, a, b, rows[-1][3][:30], file=sys.stderr, flush=True)
    with open(os.path.join(HERE, "truths.tsv"), "w", encoding="utf-8") as out:
        out.write("# term\ta\tb\ttruth (mpmath, 50 digits; written by make_truths.py)\n")
        for row in rows:
            out.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
