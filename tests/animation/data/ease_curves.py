#!/usr/bin/env python3
"""Writes ease_curves.csv: expected easing-curve results, computed straight from the curve definitions.

Every step is rounded to single precision, as the engine computes the curves; the transcendental functions
are taken in double precision and rounded, so they may differ from the engine's single-precision ones in the
last bit (the test allows for that). Columns: kind, t, b, c, d (raw 16.16 words) and the expected raw result.
Run it from this folder: python3 ease_curves.py > ease_curves.csv
"""
import math
import struct


def f(x):
    """Rounds to the nearest single-precision float."""
    return struct.unpack('<f', struct.pack('<f', x))[0]


def add(a, b): return f(a + b)
def sub(a, b): return f(a - b)
def mul(*xs):
    r = xs[0]
    for x in xs[1:]:
        r = f(r * x)
    return r
def div(a, b): return f(a / b)
def sin(x): return f(math.sin(x))
def cos(x): return f(math.cos(x))
def sqrt(x): return f(math.sqrt(x))
def pow2(x): return f(2.0 ** x)
def power(x, n): return mul(*([x] * n))


H = f(1.570795)
PI = f(3.14159)
S1, S1P = f(1.70158), f(2.70158)
S2, S2P = f(2.5949094), f(3.5949094)
HALF = 0.5


def to_float(raw):
    return mul(f(float(raw)), f(1.5258789e-5))


def to_raw(value):
    """Float to 16.16, truncating toward zero; tiny non-zero values keep one unit; out of range saturates."""
    if math.isnan(value) or math.isinf(value):
        return 0
    if value != 0 and abs(value) < 2.0 ** -16:
        return 1 if value > 0 else -1 if abs(value) >= 2.0 ** -121 else 0
    raw = math.trunc(value * 65536.0)
    return max(-2 ** 31, min(2 ** 31 - 1, raw))


def out_bounce(t, b, c, d):
    p = div(t, d)
    k = f(7.5625)
    if p < f(0.36363637):
        return add(mul(k, p, p, c), b)
    if p < f(0.72727275):
        r = sub(p, f(0.54545456))
        return add(mul(add(mul(k, r, r), 0.75), c), b)
    if p < f(0.90909094):
        r = sub(p, f(0.8181818))
        return add(mul(add(mul(k, r, r), 0.9375), c), b)
    r = sub(p, f(0.95454544))
    return add(mul(add(mul(k, r, r), 0.984375), c), b)


def in_bounce(t, b, c, d):
    return add(sub(c, out_bounce(sub(d, t), 0.0, c, d)), b)


def elastic(kind, t, b, c, d):
    halves = kind in (31, 32)
    x = div(t, mul(d, HALF)) if halves else div(t, d)
    if t == 0 or c == 0:
        return b
    if x == (2.0 if halves else 1.0):
        return add(b, c)
    a = c
    period = mul(d, f(0.45) if halves else f(0.3))
    s = mul(period, 0.25)

    def S(v):
        return sin(mul(div(sub(mul(v, d), s), period), f(6.28318)))

    if kind == 29:
        r = sub(x, 1.0)
        return sub(b, mul(a, pow2(mul(10.0, r)), S(r)))
    if kind == 30:
        return add(add(mul(a, pow2(mul(-10.0, x)), S(x)), c), b)
    if kind == 31:
        r = sub(x, 1.0)
        if x < 1:
            return sub(b, mul(HALF, a, pow2(mul(10.0, r)), S(r)))
        return add(add(mul(HALF, a, pow2(mul(-10.0, r)), S(r)), b), c)
    if x < 1:
        return add(mul(HALF, add(mul(a, pow2(mul(-10.0, x)), S(x)), c)), b)
    return add(mul(HALF, add(mul(a, pow2(mul(10.0, sub(x, 2.0))), S(x)), c)), b)


def curve(kind, t, b, c, d):
    p = div(t, d)
    q = div(t, mul(d, HALF))
    if kind == 1:
        return add(mul(c, p, p), b)
    if kind == 2:
        return sub(b, mul(sub(p, 2.0), p, c))
    if kind == 3:
        if q < 1:
            return add(mul(q, q, c, HALF), b)
        r = sub(q, 1.0)
        return sub(b, mul(sub(mul(sub(r, 2.0), r), 1.0), c, HALF))
    if kind == 4:
        r = sub(q, 1.0)
        if q < 1:
            return sub(b, mul(sub(mul(r, r), 1.0), c, HALF))
        return add(mul(add(mul(r, r), 1.0), c, HALF), b)
    if kind in (5, 9, 13):
        n = {5: 3, 9: 4, 13: 5}[kind]
        return add(mul(power(p, n), c), b)
    if kind in (6, 14):
        n = 3 if kind == 6 else 5
        return add(mul(add(power(sub(p, 1.0), n), 1.0), c), b)
    if kind in (7, 15):
        n = 3 if kind == 7 else 5
        if q < 1:
            return add(mul(power(q, n), c, HALF), b)
        return add(mul(add(power(sub(q, 2.0), n), 2.0), c, HALF), b)
    if kind in (8, 16):
        n = 3 if kind == 8 else 5
        return add(mul(add(power(sub(q, 1.0), n), 1.0), c, HALF), b)
    if kind == 10:
        return sub(b, mul(sub(power(sub(p, 1.0), 4), 1.0), c))
    if kind == 11:
        if q < 1:
            return add(mul(power(q, 4), c, HALF), b)
        return sub(b, mul(sub(power(sub(q, 2.0), 4), 2.0), c, HALF))
    if kind == 12:
        r = sub(q, 1.0)
        if q < 1:
            return sub(b, mul(sub(power(r, 4), 1.0), c, HALF))
        return add(mul(add(power(r, 4), 1.0), c, HALF), b)
    if kind == 17:
        return add(mul(sub(1.0, cos(mul(p, H))), c), b)
    if kind == 18:
        return add(mul(sin(mul(p, H)), c), b)
    if kind == 19:
        return sub(b, mul(sub(cos(mul(p, PI)), 1.0), c, HALF))
    if kind == 20:
        if q < 1:
            return add(mul(sin(mul(q, H)), c, HALF), b)
        return sub(b, mul(sub(cos(mul(sub(q, 1.0), H)), 2.0), c, HALF))
    if kind == 21:
        return b if t == 0 else add(mul(pow2(mul(sub(p, 1.0), 10.0)), c), b)
    if kind == 22:
        return add(b, c) if t == d else add(mul(sub(1.0, pow2(mul(p, -10.0))), c), b)
    if kind in (23, 24):
        if t == 0:
            return b
        if t == d:
            return add(b, c)
        if kind == 23:
            if q < 1:
                return add(mul(pow2(mul(sub(q, 1.0), 10.0)), c, HALF), b)
            return add(mul(sub(2.0, pow2(mul(sub(q, 1.0), -10.0))), c, HALF), b)
        if q < 1:
            return add(mul(sub(1.0, pow2(mul(q, -10.0))), c, HALF), b)
        return add(mul(add(pow2(mul(sub(q, 2.0), 10.0)), 1.0), c, HALF), b)
    if kind == 25:
        return sub(b, mul(sub(sqrt(sub(1.0, mul(p, p))), 1.0), c))
    if kind == 26:
        r = sub(p, 1.0)
        return add(mul(sqrt(sub(1.0, mul(r, r))), c), b)
    if kind == 27:
        if q < 1:
            return sub(b, mul(sub(sqrt(sub(1.0, mul(q, q))), 1.0), c, HALF))
        r = sub(q, 2.0)
        return add(mul(add(sqrt(sub(1.0, mul(r, r))), 1.0), c, HALF), b)
    if kind == 28:
        r = sub(q, 1.0)
        if q < 1:
            return add(mul(sqrt(sub(1.0, mul(r, r))), c, HALF), b)
        return add(mul(sub(2.0, sqrt(sub(1.0, mul(r, r)))), c, HALF), b)
    if 29 <= kind <= 32:
        return elastic(kind, t, b, c, d)
    if kind == 33:
        return add(mul(mul(p, p), sub(mul(p, S1P), S1), c), b)
    if kind == 34:
        r = sub(p, 1.0)
        return add(mul(add(mul(add(mul(r, S1P), S1), r, r), 1.0), c), b)
    if kind == 35:
        if q < 1:
            return add(mul(mul(q, q), sub(mul(q, S2P), S2), c, HALF), b)
        r = sub(q, 2.0)
        return add(mul(add(mul(mul(r, r), add(mul(r, S2P), S2)), 2.0), c, HALF), b)
    if kind == 36:
        r = sub(q, 1.0)
        inner = add(mul(r, S2P), S2) if q < 1 else sub(mul(r, S2P), S2)
        return add(mul(add(mul(mul(r, r), inner), 1.0), c, HALF), b)
    if kind == 37:
        return in_bounce(t, b, c, d)
    if kind == 38:
        return out_bounce(t, b, c, d)
    if kind == 39:
        if t < mul(d, HALF):
            return add(mul(in_bounce(mul(t, 2.0), 0.0, c, d), HALF), b)
        return add(mul(add(out_bounce(sub(mul(t, 2.0), d), 0.0, c, d), c), HALF), b)
    if kind == 40:
        if t < mul(d, HALF):
            return add(mul(out_bounce(mul(t, 2.0), 0.0, c, d), HALF), b)
        return add(mul(add(in_bounce(sub(mul(t, 2.0), d), 0.0, c, d), c), HALF), b)
    return add(mul(div(t, d), c), b)


def ease(kind, t, b, c, d):
    return to_raw(curve(kind, to_float(t), to_float(b), to_float(c), to_float(d)))


ONE = 65536
MOVES = [
    # (b, c, d, times), all raw 16.16: a rise from 10.0 by 100.0 over 30 frames at whole frames, and a fall
    # from -5.5 by -40.25 over 8 frames at times that include fractions (2.5 and 7.5).
    (10 * ONE, 100 * ONE, 30 * ONE, [n * ONE for n in (0, 1, 7, 12, 15, 18, 23, 29, 30)]),
    (-360448, -2637824, 8 * ONE, [0, 163840, 4 * ONE, 5 * ONE, 491520, 8 * ONE]),
]

print('kind,t,b,c,d,expected')
for kind in range(41):
    for b, c, d, times in MOVES:
        for t in times:
            print(f'{kind},{t},{b},{c},{d},{ease(kind, t, b, c, d)}')
