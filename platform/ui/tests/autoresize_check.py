#!/usr/bin/python3
# Expected frames of a subview after its superview's size changes, for all
# 64 autoresizing masks and a few size changes, by plain arithmetic: on
# each axis the flexible parts (margin before, size, margin after) share the
# change in proportion to their sizes, equally when those are all zero.
# Prints: mask oldW oldH newW newH x y w h newX newY newW newH.

def axis(origin, size, old_extent, new_extent, flexible):
    before = origin
    after = old_extent - origin - size
    parts = [before, size, after]
    chosen = [i for i in range(3) if flexible[i]]
    if not chosen:
        return origin, size
    delta = new_extent - old_extent
    total = sum(parts[i] for i in chosen)
    for i in chosen:
        share = parts[i] / total if total != 0 else 1.0 / len(chosen)
        parts[i] += delta * share
    return parts[0], parts[1]


CHILD = (10.0, 20.0, 30.0, 40.0)
CHANGES = [((100.0, 200.0), (150.0, 180.0)),
           ((100.0, 200.0), (70.0, 260.0)),
           ((40.0, 60.0), (40.0, 90.0))]
EDGE = [((30.0, 50.0), (0.0, 0.0, 30.0, 50.0), (60.0, 80.0))]  # child fills the parent: all parts 0 but size

for mask in range(64):
    cases = [(old, new, CHILD) for old, new in CHANGES] + [(old, new, child) for old, child, new in EDGE]
    for (ow, oh), (nw, nh), (x, y, w, h) in cases:
        fx = (mask & 1 != 0, mask & 2 != 0, mask & 4 != 0)
        fy = (mask & 8 != 0, mask & 16 != 0, mask & 32 != 0)
        # A child with no size at all: the flexible parts are all zero.
        nx, nwid = axis(x, w, ow, nw, fx)
        ny, nhgt = axis(y, h, oh, nh, fy)
        print(mask, ow, oh, nw, nh, x, y, w, h, repr(nx), repr(ny), repr(nwid), repr(nhgt))
