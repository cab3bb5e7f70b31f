#!/usr/bin/python3
"""Implied segments of a shape with vertices but no segment information.

    implied_path_model.py RESULTS

A model of the rules for a path without segment information: the shape path
says whether the points are joined by lines or cubic curves and whether the
path is closed; the first point starts the path with a move, every further
point (lines) or every further three points (curves) add one segment, and
the path ends. A complex shape path (4) has no implied segments (an error);
other shape paths imply nothing. Vertex values come two per point, and a
table without a whole point draws nothing.

RESULTS holds lines "n path command..." written by the C++ test, each command
as type*count (a segment command is written even when it repeats 0 times),
or "error" for a path that threw. Exit status 1 on any
difference, listed on stdout.
"""
import sys

MOVE, LINE, CURVE, CLOSE, END = 2, 0, 1, 3, 4


def model(n, path):
    if n == 0:
        return []          # no vertices: nothing to imply
    if path == 4:
        return 'error'
    if path not in (0, 1, 2, 3) or n < 2:
        return []
    points = n // 2
    curves = path in (2, 3)
    segments = (points - 1) // 3 if curves else points - 1
    out = [(MOVE, 1), (CURVE if curves else LINE, segments)]
    if path in (1, 3):
        out.append((CLOSE, 1))
    out.append((END, 1))
    return out


def main(path):
    bad = 0
    for line in open(path):
        f = line.split()
        n, shape_path = int(f[0]), int(f[1])
        got = 'error' if f[2:] == ['error'] else [tuple(int(v) for v in c.split('*')) for c in f[2:]]
        want = model(n, shape_path)
        if got != want:
            print('n=%d path=%d: got %s, expected %s' % (n, shape_path, got, want))
            bad += 1
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
