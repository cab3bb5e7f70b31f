#!/usr/bin/python3
"""Prints the expected results of the plane and space geometry arithmetic for
1,000 seeded random cases, each computed here with the same IEEE double
operations in the same order as the C++ code (Python floats are doubles, and
math.sin, math.cos and math.sqrt come from the same C library).

One line per operation and case:  kind <TAB> inputs <TAB> outputs
Each number is the hexadecimal of struct.pack('<d', x), so the test compares
the exact bytes. 2-D matrices are given as the six constructor values
(m00 m10 m01 m11 m02 m12, the GDI order) and their results listed in storage
order (m00 m01 m02 m10 m11 m12); 3-D matrices are given as the twelve
constructor values (column by column), their products as all sixteen
elements row by row.

Run: /usr/bin/python3 geometry_model.py [cases] > table.txt
"""
import math
import random
import struct
import sys

TOL = 1e-9


def near_zero(v):
    return -TOL < v < TOL


def h(x):
    return struct.pack('<d', x).hex()


# ---- plane

def mat2(m00, m10, m01, m11, m02, m12):
    """Constructor (GDI) order in, storage order out."""
    return (m00, m01, m02, m10, m11, m12)


def mul2(a, b):
    a00, a01, a02, a10, a11, a12 = a
    b00, b01, b02, b10, b11, b12 = b
    return (a00 * b00 + a01 * b10,
            a00 * b01 + a01 * b11,
            a00 * b02 + a01 * b12 + a02,
            a10 * b00 + a11 * b10,
            a10 * b01 + a11 * b11,
            a10 * b02 + a11 * b12 + a12)


def xf2(m, x, y):
    m00, m01, m02, m10, m11, m12 = m
    return ((m01 * y + m00 * x) + m02, (m11 * y + m10 * x) + m12)


def translation(dx, dy):
    return mat2(1.0, 0.0, 0.0, 1.0, dx, dy)


def rotation(cx, cy, angle):
    c = math.cos(angle)
    s = math.sin(angle)
    if near_zero(c):
        c = 0.0
    if near_zero(s):
        s = 0.0
    r = mat2(c, s, -s, c, 0.0, 0.0)
    return mul2(mul2(translation(cx, cy), r), translation(-cx, -cy))


def hflip(cx, cy):
    f = mat2(-1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    return mul2(mul2(translation(cx, 0.0), f), translation(-cx, 0.0))


def vflip(cx, cy):
    f = mat2(1.0, 0.0, 0.0, -1.0, 0.0, 0.0)
    return mul2(mul2(translation(0.0, cy), f), translation(0.0, -cy))


def unit2(x, y):
    l = math.sqrt(y * y + x * x)
    return (x / l, y / l)


# ---- space

def mat3(p):
    """Twelve constructor values (column by column) to sixteen, row by row."""
    m00, m10, m20, m01, m11, m21, m02, m12, m22, m03, m13, m23 = p
    return [m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, 0.0, 0.0, 0.0, 1.0]


def embed(t):
    t00, t01, t02, t10, t11, t12 = t
    return [t00, t01, 0.0, t02, t10, t11, 0.0, t12, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]


def mul4(a, b):
    r = []
    for i in range(4):
        for j in range(4):
            s = 0.0
            for k in range(4):
                s = s + a[i * 4 + k] * b[k * 4 + j]
            r.append(s)
    return r


def xf3(m, p):
    x, y, z = p
    return (((m[0] * x + m[1] * y) + m[2] * z) + m[3],
            ((m[4] * x + m[5] * y) + m[6] * z) + m[7],
            ((m[8] * x + m[9] * y) + m[10] * z) + m[11])


def sub3(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    x, y, z = a
    return (y * b[2] - z * b[1], z * b[0] - x * b[2], x * b[1] - y * b[0])


def length3(a):
    x, y, z = a
    return math.sqrt((y * y + x * x) + z * z)


def unit3(a):
    l = length3(a)
    if near_zero(l):
        return a
    return (a[0] / l, a[1] / l, a[2] / l)


def eq3(a, b):
    return all(near_zero(a[i] - b[i]) for i in range(3))


def plane(p1, p2, p3):
    u = sub3(p2, p1)
    w = sub3(p3, p2)
    n = unit3(cross(u, w))
    return (n[0], n[1], n[2], (p1[1] * n[1] + p1[0] * n[0]) + p1[2] * n[2])


def get_plane(v):
    count = len(v)
    i = 1
    while eq3(v[i], v[0]):
        i += 1
    e = sub3(v[i], v[0])
    k = i + 1
    while k < count:
        n = cross(v[k], e)
        k += 1
        if not near_zero(length3(n)):
            break
    j = k
    if j == count:
        j = count - 1
    return plane(v[0], v[i], v[j])


# ---- random cases

def value(rnd):
    pick = rnd.random()
    if pick < 0.6:
        return rnd.uniform(-1000.0, 1000.0)
    if pick < 0.75:
        return float(rnd.randint(-10, 10))
    if pick < 0.95:
        return rnd.uniform(-1.0, 1.0) * 10.0 ** rnd.randint(-12, 12)
    return rnd.choice([0.0, -0.0, 1e-10, -5e-10])


def angle(rnd):
    pick = rnd.random()
    if pick < 0.6:
        return rnd.uniform(-4 * math.pi, 4 * math.pi)
    if pick < 0.8:
        return rnd.randint(-8, 8) * (math.pi / 2)
    if pick < 0.9:
        return rnd.randint(-8, 8) * (math.pi / 4)
    return rnd.randint(-8, 8) * (math.pi / 3)


def nonzero2(rnd):
    while True:
        x, y = value(rnd), value(rnd)
        if y * y + x * x != 0.0:
            return x, y


def point3(rnd):
    return (value(rnd), value(rnd), value(rnd))


def polygon(rnd):
    pick = rnd.random()
    v = [point3(rnd) for _ in range(rnd.randint(3, 6))]
    if pick < 0.2:
        # Leading duplicates of the first vertex.
        v[1:1] = [v[0]] * rnd.randint(1, 2)
    elif pick < 0.4 and len(v) >= 4:
        # A later vertex parallel to the first edge: its cross product is zero.
        e = sub3(v[1], v[0])
        t = float(rnd.randint(-3, 3))
        v[2] = (e[0] * t, e[1] * t, e[2] * t)
    elif pick < 0.5:
        # Integer vertices, so that exact zeros and ties occur.
        v = [tuple(float(rnd.randint(-3, 3)) for _ in range(3)) for _ in range(len(v))]
        if all(eq3(p, v[0]) for p in v):
            v[-1] = (v[0][0] + 1.0, v[0][1], v[0][2])
    return v


def line(kind, inputs, outputs):
    print(kind + '\t' + ' '.join(h(x) for x in inputs) + '\t' + ' '.join(h(x) for x in outputs))


def main():
    cases = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    rnd = random.Random(20240611)
    for _ in range(cases):
        a = [value(rnd) for _ in range(6)]
        b = [value(rnd) for _ in range(6)]
        ma, mb = mat2(*a), mat2(*b)
        line('mul2', a + b, mul2(ma, mb))

        cx, cy, th, px, py = value(rnd), value(rnd), angle(rnd), value(rnd), value(rnd)
        r = rotation(cx, cy, th)
        line('rotate', [cx, cy, th, px, py], list(r) + list(xf2(r, px, py)))
        f = hflip(cx, cy)
        line('hflip', [cx, cy, px, py], list(f) + list(xf2(f, px, py)))
        f = vflip(cx, cy)
        line('vflip', [cx, cy, px, py], list(f) + list(xf2(f, px, py)))

        line('xf2', a + [px, py], xf2(ma, px, py))
        x, y = nonzero2(rnd)
        line('unit2', [x, y], unit2(x, y))

        p = [value(rnd) for _ in range(12)]
        q = [value(rnd) for _ in range(12)]
        line('mul3', p + q, mul4(mat3(p), mat3(q)))
        pt = point3(rnd)
        line('xf3', p + list(pt), xf3(mat3(p), pt))
        line('embed', a + list(pt), xf3(embed(ma), pt))

        u, w = point3(rnd), point3(rnd)
        line('cross', list(u) + list(w), cross(u, w))
        if rnd.random() < 0.1:
            u = tuple(x * 1e-12 for x in u)
        line('unit3', list(u), list(unit3(u)) + [length3(u)])

        p1, p2, p3 = point3(rnd), point3(rnd), point3(rnd)
        if rnd.random() < 0.1:
            p3 = (p2[0] + (p2[0] - p1[0]), p2[1] + (p2[1] - p1[1]), p2[2] + (p2[2] - p1[2]))
        line('plane', list(p1) + list(p2) + list(p3), plane(p1, p2, p3))

        v = polygon(rnd)
        line('poly', [c for pnt in v for c in pnt], get_plane(v))


if __name__ == '__main__':
    main()
