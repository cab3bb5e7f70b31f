#!/usr/bin/python3
"""The timing curves of view animations, solved here with their own
cubic-Bezier arithmetic, against the presentation values that zelvane
ui-snapshot prints ('print value V center') while a view moves from x = 5 to
x = 105 in one second.
  timing_check.py script CURVE      prints the UI script for a curve (0 to 3)
  timing_check.py check CURVE FILE  compares the printed values (within 0.001)
  timing_check.py progress CURVE T  prints the share of the move at time T"""
import sys

# ease-in-out, ease-in, ease-out, linear: the control points (x1, y1, x2, y2)
CURVES = [(0.42, 0, 0.58, 1), (0.42, 0, 1, 1), (0, 0, 0.58, 1), (0, 0, 1, 1)]
STEPS = 20
STEP = 0.05


def cubic(p1, p2, s):
    return 3 * (1 - s) ** 2 * s * p1 + 3 * (1 - s) * s * s * p2 + s ** 3


def progress(curve, t):
    x1, y1, x2, y2 = CURVES[curve]
    if t <= 0:
        return 0.0
    if t >= 1:
        return 1.0
    lo, hi = 0.0, 1.0  # x grows with s: bisection finds the s of time t
    for _ in range(200):
        mid = (lo + hi) / 2
        if cubic(x1, x2, mid) < t:
            lo = mid
        else:
            hi = mid
    return cubic(y1, y2, (lo + hi) / 2)


def main():
    what, curve = sys.argv[1], int(sys.argv[2])
    if what == "script":
        print("screen 200 50")
        print("view v frame 0 0 10 10 bg red")
        print("animate 1 curve %d : set v center 105 5" % curve)
        for _ in range(STEPS):
            print("tick %g" % STEP)
            print("print value v center")
        return 0
    if what == "progress":
        print("%.9f" % progress(curve, float(sys.argv[3])))
        return 0
    values = [line.split() for line in open(sys.argv[3]) if line.startswith("v center ")]
    if len(values) != STEPS:
        print("expected %d values, got %d" % (STEPS, len(values)))
        return 1
    bad = 0
    for k, v in enumerate(values, 1):
        t = k * STEP
        want = 5 + 100 * progress(curve, t)
        if abs(float(v[2]) - want) > 0.001 or abs(float(v[3]) - 5) > 0.001:
            print("curve %d at %.2f s: x %s, expected %.6f" % (curve, t, v[2], want))
            bad += 1
    if bad:
        return 1
    print("ok %d" % len(values))
    return 0


sys.exit(main())
