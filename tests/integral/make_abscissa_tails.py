"""Prints the tails of the seven-point Gauss-Legendre abscissas for GaussCell.cpp's table: the
exact roots of the Legendre polynomial P7 less Boost's tabled values rounded to 80 bits, as
hex long double literals. Needs Debian's python3-mpmath; no test runs it.

    python3 tests/integral/make_abscissa_tails.py
"""
from mpmath import findroot, legendre, mp, mpf

mp.prec = 400
BOOST = ["4.05845151377397166906606412076961463e-01", "7.41531185599394439863864773280788407e-01",
         "9.49107912342758524526189684047851262e-01"]


def rounded80(x):
    fraction, exponent = mp.frexp(x)
    return mp.nint(fraction * 2**64) * mpf(2)**(exponent - 64)


def literal(x):
    fraction, exponent = mp.frexp(abs(x))
    return "%s0x%xp%dL" % ("-" if x < 0 else "", int(mp.nint(fraction * 2**64)), exponent - 64)


for text in BOOST:
    tabled = rounded80(mpf(text))
    root = findroot(lambda x: legendre(7, x), tabled)
    assert rounded80(root) == tabled, "the table is not the rounded root"
    print("    {%s, %s}," % (literal(tabled), literal(rounded80(root - tabled))))
