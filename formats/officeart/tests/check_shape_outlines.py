#!/usr/bin/python3
"""Compares the preset geometry of the shape library with the published
DrawingML preset definitions.

    check_shape_outlines.py [--results] DUMP presetShapeDefinitions.xml legacy_shapes.txt OUTDIR TYPE...
    check_shape_outlines.py --area W H DUMP

DUMP is the geometry the library gives (written by the C++ test): per type
its adjust values, formulas, vertices and commands. Two independent
evaluations are made at the default adjust values with w = h = 21600:

- ours: the formulas evaluated as the OfficeArt renderer does (32-bit
  integer operations, 16.16 degrees), the commands walked over the vertices;
- theirs: the DrawingML guides evaluated in real arithmetic (xml.etree), the
  paths walked with their own w and h.

For each TYPE given, the vertex count and the outline's bounding box (within
1 unit) must agree. A TYPE written as T+ is compared a second time with its
first adjust value changed (the stored value 4/5 of its default, the
definition's the same fraction of 100000): no point of either outline may
lie more than 2 units from the other. An SVG of both outlines goes to OUTDIR for every present
type, and a summary of all types is printed. Exit status 1 on a mismatch.
"""

import math
import os
import sys
import xml.etree.ElementTree as ET

NS = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
SIZE = 21600.0


# --------------------------------------------------------------------------
# Outline helpers


def bezier(p0, p1, p2, p3, n=64):
    out = []
    for i in range(1, n + 1):
        t = i / float(n)
        u = 1 - t
        out.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                         for a, b, c, d in zip(p0, p1, p2, p3)))
    return out


def ellipse_at(cx, cy, a, b, phi):
    """The point of an ellipse seen from its centre at angle phi."""
    den = math.hypot(b * math.cos(phi), a * math.sin(phi))
    r = 0.0 if den == 0 else a * b / den
    return (cx + r * math.cos(phi), cy + r * math.sin(phi))


def arc_points(cx, cy, a, b, phi0, sweep, step=math.radians(0.25)):
    n = max(1, int(abs(sweep) / step))
    return [ellipse_at(cx, cy, a, b, phi0 + sweep * i / n) for i in range(n + 1)]


# --------------------------------------------------------------------------
# Our geometry, as the renderer evaluates it


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def to_int(x):
    if x != x:
        return 0
    return int(max(-2 ** 31, min(2 ** 31 - 1, math.trunc(x))))


def solve(formulas, adjust):
    res = [0] * len(formulas)

    def arg(kind, v):
        if kind == 1:
            return v & 0xFFFF
        if kind == 2:
            return adjust[v] if v < len(adjust) else 0
        if kind == 3:
            return res[v]
        if kind == 4:
            return {320: 10800, 321: 10800, 322: 21600, 323: 21600}.get(v, 0)
        return 0

    for i, (op, args) in enumerate(formulas):
        a, b, c = (arg(k, v) for k, v in args)
        if op == 0:
            r = a + b - c
        elif op == 1:
            r = a * b if c == 0 else trunc_div(a * b, c)
        elif op == 2:
            r = trunc_div(a + b, 2)
        elif op == 3:
            r = abs(a)
        elif op == 4:
            r = min(a, b)
        elif op == 5:
            r = max(a, b)
        elif op == 6:
            r = b if a > 0 else c
        elif op == 7:
            r = to_int(math.sqrt(float(a) * a + float(b) * b + float(c) * c))
        elif op == 8:
            r = to_int(math.degrees(math.atan2(b, a))) * 65536
        elif op == 9:
            r = to_int(a * math.sin(math.radians(b / 65536.0)))
        elif op == 10:
            r = to_int(a * math.cos(math.radians(b / 65536.0)))
        elif op == 11:
            r = to_int(a * math.cos(math.atan2(c, b)))
        elif op == 12:
            r = to_int(a * math.sin(math.atan2(c, b)))
        elif op == 13:
            r = 0 if a < 0 else to_int(math.sqrt(a))
        elif op == 14:
            r = a + b * 65536 - c * 65536
        elif op == 15:
            r = to_int(c * math.sqrt(1 - (a / b) ** 2)) if b and abs(a) <= abs(b) else 0
        elif op == 16:
            r = to_int(a * math.tan(math.radians(trunc_div(b, 65536))))
        else:
            continue
        if abs(r) >= 2 ** 31:
            raise ValueError('formula %d overflows' % i)
        res[i] = r
    return res


def our_outline(shape, adjust=None):
    res = solve(shape['formulas'], adjust or shape['adjust'])
    values = [res[v] if g else v for g, v in shape['vertices']]
    pos = [0]

    def take():
        if pos[0] >= len(values):
            raise ValueError('vertices run out')
        v = values[pos[0]]
        pos[0] += 1
        return v

    def point():
        x = take()
        return (float(x), float(take()))

    pts, cur = [], (0.0, 0.0)
    for ctype, count in shape['commands']:
        if ctype == 2:
            cur = point()
            pts.extend([None, cur])
        elif ctype == 0:
            for _ in range(count):
                cur = point()
                pts.append(cur)
        elif ctype == 1:
            for _ in range(count):
                p1, p2, p3 = point(), point(), point()
                pts.extend(bezier(cur, p1, p2, p3))
                cur = p3
        elif ctype in (12, 13):
            for i in range(count):
                t = point()
                horizontal = (i % 2 == 0) == (ctype == 12)
                f = cur
                for k in range(65):
                    th = math.pi / 2 * k / 64
                    if horizontal:
                        pts.append((f[0] + (t[0] - f[0]) * math.sin(th), t[1] + (f[1] - t[1]) * math.cos(th)))
                    else:
                        pts.append((t[0] + (f[0] - t[0]) * math.cos(th), f[1] + (t[1] - f[1]) * math.sin(th)))
                cur = t
        elif ctype in (8, 9, 10, 11):
            for _ in range(count):
                l, t = point()
                r, b = point()
                a, e = point(), point()
                cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, abs(r - l) / 2, abs(b - t) / 2
                p0 = math.atan2(a[1] - cy, a[0] - cx)
                p1 = math.atan2(e[1] - cy, e[0] - cx)
                sweep = p1 - p0
                if ctype in (10, 11):           # clockwise on the screen: growing angles
                    while sweep <= 1e-12:
                        sweep += 2 * math.pi
                else:
                    while sweep >= -1e-12:
                        sweep -= 2 * math.pi
                arc = arc_points(cx, cy, rx, ry, p0, sweep)
                pts.extend(arc)
                cur = arc[-1]
        elif ctype in (3, 4, 15, 16, 29, 30, 31, 32, 33):
            pass
        else:
            raise ValueError('command %d' % ctype)
    if pos[0] != len(values):
        raise ValueError('%d vertex values left over' % (len(values) - pos[0]))
    return pts, len(values) // 2


# --------------------------------------------------------------------------
# The published definition


ANGLES = {'cd2': 10800000, 'cd4': 5400000, 'cd8': 2700000, '3cd4': 16200000, '3cd8': 8100000,
          '5cd8': 13500000, '7cd8': 18900000}


def their_outline(node, first_adjust=None):
    w = h = SIZE
    env = {'w': w, 'h': h, 'l': 0.0, 't': 0.0, 'r': w, 'b': h, 'hc': w / 2, 'vc': h / 2,
           'ss': min(w, h), 'ls': max(w, h)}
    env.update({k: float(v) for k, v in ANGLES.items()})
    for base, size in (('w', w), ('h', h), ('ss', min(w, h))):
        for n in (2, 3, 4, 5, 6, 8, 10, 12, 16, 32):
            env['%sd%d' % (base, n)] = size / n
    constant = set(ANGLES)

    def val(t):
        try:
            return float(int(t))
        except ValueError:
            return env[t]

    def deg(a):
        return math.radians(a / 60000.0)

    for lst in ('avLst', 'gdLst'):
        el = node.find(NS + lst)
        if el is None:
            continue
        for k, gd in enumerate(el.findall(NS + 'gd')):
            f = gd.get('fmla').split()
            if lst == 'avLst' and k == 0 and first_adjust is not None:
                f = ['val', str(first_adjust)]
            x = [val(t) for t in f[1:4]]
            op = f[0]
            if op == 'val':
                r = x[0]
                if lst == 'gdLst' and (f[1] in constant or f[1].lstrip('-').isdigit()):
                    constant.add(gd.get('name'))
            elif op == '*/':
                r = x[0] * x[1] / x[2]
            elif op == '+-':
                r = x[0] + x[1] - x[2]
            elif op == '+/':
                r = (x[0] + x[1]) / x[2]
            elif op == '?:':
                r = x[1] if x[0] > 0 else x[2]
            elif op == 'abs':
                r = abs(x[0])
            elif op == 'at2':
                r = math.degrees(math.atan2(x[1], x[0])) * 60000
            elif op == 'cat2':
                r = x[0] * math.cos(math.atan2(x[2], x[1]))
            elif op == 'sat2':
                r = x[0] * math.sin(math.atan2(x[2], x[1]))
            elif op == 'cos':
                r = x[0] * math.cos(deg(x[1]))
            elif op == 'sin':
                r = x[0] * math.sin(deg(x[1]))
            elif op == 'tan':
                r = x[0] * math.tan(deg(x[1]))
            elif op == 'max':
                r = max(x[0], x[1])
            elif op == 'min':
                r = min(x[0], x[1])
            elif op == 'mod':
                r = math.sqrt(x[0] ** 2 + x[1] ** 2 + x[2] ** 2)
            elif op == 'pin':
                r = x[0] if x[1] < x[0] else x[2] if x[1] > x[2] else x[1]
            elif op == 'sqrt':
                r = math.sqrt(x[0])
            else:
                raise ValueError(op)
            env[gd.get('name')] = r

    pts, count = [], 0
    for path in node.find(NS + 'pathLst').findall(NS + 'path'):
        sx = w / float(path.get('w')) if path.get('w') else 1.0
        sy = h / float(path.get('h')) if path.get('h') else 1.0
        cur = start = (0.0, 0.0)
        for el in path:
            tag = el.tag[len(NS):]
            p = [(val(q.get('x')) * sx, val(q.get('y')) * sy) for q in el.findall(NS + 'pt')]
            if tag in ('moveTo', 'lnTo'):
                cur = p[0]
                if tag == 'moveTo':
                    pts.append(None)
                pts.append(cur)
                if tag == 'moveTo':
                    start = cur
                count += 1
            elif tag == 'cubicBezTo':
                pts.extend(bezier(cur, *p))
                cur = p[2]
                count += 3
            elif tag == 'quadBezTo':
                c1 = tuple(a + 2.0 / 3 * (b - a) for a, b in zip(cur, p[0]))
                c2 = tuple(a + 2.0 / 3 * (b - a) for a, b in zip(p[1], p[0]))
                pts.extend(bezier(cur, c1, c2, p[1]))
                cur = p[1]
                count += 3
            elif tag == 'arcTo':
                a, b = val(el.get('wR')) * sx, val(el.get('hR')) * sy
                st, sw = val(el.get('stAng')), val(el.get('swAng'))
                s = ellipse_at(0, 0, a, b, deg(st))
                cx, cy = cur[0] - s[0], cur[1] - s[1]
                arc = arc_points(cx, cy, a, b, deg(st), deg(sw))
                pts.extend(arc)
                cur = arc[-1]
                quarters = all(q.lstrip('-').isdigit() or q in constant for q in
                               (el.get('stAng'), el.get('swAng'))) and st % 5400000 == 0 \
                    and sw % 5400000 == 0 and 0 < abs(sw) <= 21600000
                count += int(abs(sw) // 5400000) if quarters else 4
            elif tag == 'close':
                cur = start
    return pts, count


# --------------------------------------------------------------------------


def read_dump(path):
    shapes, cur = {}, None
    for line in open(path):
        f = line.split()
        if not f:
            continue
        if f[0] == 'type':
            cur = {'adjust': [], 'formulas': [], 'vertices': [], 'commands': [], 'results': [], 'points': []}
            shapes[int(f[1])] = cur
        elif f[0] == 'adjust':
            cur['adjust'] = [int(v) for v in f[1:]]
        elif f[0] == 'formula':
            v = [int(t) for t in f[1:]]
            cur['formulas'].append((v[0], [(v[1], v[2]), (v[3], v[4]), (v[5], v[6])]))
        elif f[0] == 'vertex':
            cur['vertices'].append((int(f[1]), int(f[2])))
        elif f[0] == 'command':
            cur['commands'].append((int(f[1]), int(f[2])))
        elif f[0] == 'result':
            cur['results'].append((int(f[1]), int(f[2])))
        elif f[0] == 'point':
            cur['points'].append((int(f[1]), int(f[2])))
    return shapes


def read_presets(path):
    names = {}
    for raw in open(path):
        f = raw.split('#', 1)[0].split()
        if len(f) >= 2 and f[0].isdigit():
            names[int(f[0])] = f[1]
    return names


FIXED = {1: 'rect', 3: 'ellipse', 5: 'triangle', 20: 'line'}


def bbox(pts):
    xs, ys = [p[0] for p in pts if p], [p[1] for p in pts if p]
    return (min(xs), min(ys), max(xs), max(ys))


def segments(pts):
    return [(a, b) for a, b in zip(pts, pts[1:]) if a and b]


def distance(p, segs):
    best = float('inf')
    for (ax, ay), (bx, by) in segs:
        dx, dy = bx - ax, by - ay
        d2 = dx * dx + dy * dy
        t = 0.0 if d2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / d2))
        best = min(best, math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy))
    return best


CELL = 500.0


def grid(segs):
    """Segments by the cells of a coarse grid their boxes touch."""
    cells = {}
    for seg in segs:
        (ax, ay), (bx, by) = seg
        for i in range(int(math.floor(min(ax, bx) / CELL)), int(math.floor(max(ax, bx) / CELL)) + 1):
            for j in range(int(math.floor(min(ay, by) / CELL)), int(math.floor(max(ay, by) / CELL)) + 1):
                cells.setdefault((i, j), []).append(seg)
    return cells


def near(p, cells):
    """Distance from a point to the outline, looked for in the cells around
    it (anything farther than a cell counts as far)."""
    i, j = int(math.floor(p[0] / CELL)), int(math.floor(p[1] / CELL))
    found = [s for di in (-1, 0, 1) for dj in (-1, 0, 1) for s in cells.get((i + di, j + dj), ())]
    return distance(p, found)


def apart(ours, theirs, step=5):
    """How far the two outlines lie apart: the largest distance from a point
    of one to the other (every step-th point)."""
    c1, c2 = grid(segments(ours)), grid(segments(theirs))
    a = [p for p in ours if p]
    b = [p for p in theirs if p]
    if len(a) + len(b) < 400:
        step = 1
    return max(max(near(p, c2) for p in a[::step] + a[-1:]), max(near(p, c1) for p in b[::step] + b[-1:]))


def svg(path, ours, theirs):
    def poly(pts, colour, width):
        return ''.join('<polyline fill="none" stroke="%s" stroke-width="%d" points="%s"/>' % (
            colour, width, ' '.join('%.0f,%.0f' % p for p in run)) for run in runs(pts))
    with open(path, 'w') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="-12000 -12000 45600 45600" '
                'width="400" height="400">\n<rect x="0" y="0" width="21600" height="21600" '
                'fill="none" stroke="#ccc" stroke-width="60"/>\n%s\n%s\n</svg>\n'
                % (poly(theirs, '#e33', 300), poly(ours, '#33e', 120)))


def runs(pts):
    out, cur = [], []
    for p in pts:
        if p is None:
            if cur:
                out.append(cur)
            cur = []
        else:
            cur.append(p)
    if cur:
        out.append(cur)
    return out


def check_results(shapes):
    """The renderer's formula results and mapped vertices against solve()
    and the vertex values taken in pairs; one line per mismatch."""
    failed = []
    for t in sorted(shapes):
        shape = shapes[t]
        res = solve(shape['formulas'], shape['adjust'])
        theirs = list(enumerate(res))
        if shape['results'] != theirs:
            failed.append('%d: formula results differ: %s' % (
                t, [(a, b) for a, b in zip(shape['results'], theirs) if a != b][:3] or 'count'))
        values = [(res[v] if 0 <= v < len(res) else 0) if g else v for g, v in shape['vertices']]
        # Mapped from the 0..21600 space onto a 21600 rectangle in double
        # arithmetic, truncated: 24400 / 21600 * 21600 falls just short.
        values = [to_int(v / SIZE * SIZE) for v in values]
        pairs = list(zip(values[0::2], values[1::2]))
        if shape['points'] != pairs:
            failed.append('%d: points differ: %s' % (
                t, [(a, b) for a, b in zip(shape['points'], pairs) if a != b][:3] or 'count'))
    print('results and points checked for %d types' % len(shapes))
    return failed


def outline_area(pts, sx, sy):
    total, run = 0.0, []
    for p in pts + [None]:
        if p is None:
            if len(run) > 2:
                a = 0.0
                for (x0, y0), (x1, y1) in zip(run, run[1:] + run[:1]):
                    a += x0 * y1 - x1 * y0
                total += abs(a) / 2
            run = []
        else:
            run.append((p[0] * sx, p[1] * sy))
    return total


def print_areas(w, h, dump):
    for t, shape in sorted(read_dump(dump).items()):
        try:
            pts, _ = our_outline(shape)
        except (ValueError, ZeroDivisionError, IndexError):
            continue
        print('area %d %.1f' % (t, outline_area(pts, w / SIZE, h / SIZE)))
    return 0


def main(argv):
    if len(argv) == 5 and argv[1] == '--area':
        return print_areas(float(argv[2]), float(argv[3]), argv[4])
    results = '--results' in argv
    argv = [a for a in argv if a != '--results']
    dump, xml_path, legacy_path, outdir = argv[1:5]
    samples = [int(t.rstrip('+')) for t in argv[5:]]
    changed = [int(t.rstrip('+')) for t in argv[5:] if t.endswith('+')]
    shapes = read_dump(dump)
    names = read_presets(legacy_path)
    presets = {child.tag: child for child in ET.parse(xml_path).getroot()}
    os.makedirs(outdir, exist_ok=True)
    failed, within = [], 0
    for t in sorted(shapes):
        name = FIXED.get(t, names.get(t))
        if name not in presets:
            continue
        try:
            ours, n_ours = our_outline(shapes[t])
            theirs, n_theirs = their_outline(presets[name])
            b1, b2 = bbox(ours), bbox(theirs)
            diff = max(abs(a - b) for a, b in zip(b1, b2))
            svg(os.path.join(outdir, '%03d-%s.svg' % (t, name)), ours, theirs)
        except (ValueError, ZeroDivisionError) as e:
            n_ours, n_theirs, diff, b1, b2 = -1, -2, float('inf'), None, str(e)
        ok = n_ours == n_theirs and diff <= 1.0
        within += ok
        line = '%3d %-28s points %3d/%3d  box %s / %s  off %.1f' % (
            t, name, n_ours, n_theirs, b1 and tuple(round(v) for v in b1),
            b2 if isinstance(b2, str) else tuple(round(v) for v in b2), diff)
        print(('   ' if ok else ' ! ') + line)
        if t in samples and not ok:
            failed.append(line)
    print('%d of %d types agree within 1 unit' % (within, len(shapes)))
    for t in changed:
        name = names.get(t)
        adjust = list(shapes[t]['adjust'])
        adjust[0] = adjust[0] * 4 // 5
        ours, _ = our_outline(shapes[t], adjust)
        theirs, _ = their_outline(presets[name], int(round(adjust[0] / 0.216)))
        diff = apart(ours, theirs)
        svg(os.path.join(outdir, '%03d-%s-changed.svg' % (t, name)), ours, theirs)
        line = '%3d %-28s adjust %d: outlines %.1f apart' % (t, name, adjust[0], diff)
        print((' ' if diff <= 2.0 else '!') + line)
        if diff > 2.0:
            failed.append(line)
    for t in samples:
        if t not in shapes:
            failed.append('%d: not in the dump' % t)
    if results:
        failed.extend(check_results(shapes))
    for line in failed:
        print('MISMATCH ' + line)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
