#!/usr/bin/python3
"""Builds the packed preset shape tables of EshShapeLib.

    make_shape_tables.py presetShapeDefinitions.xml legacy_shapes.txt OUTPUT.cpp [--report]

Each preset shape type of the binary drawing format (legacy_shapes.txt) is
translated from its DrawingML definition into the geometry the OfficeArt
renderer evaluates:

- coordinates live in the 21600 space; the definition's w and h are read from
  the geometry right and bottom properties (322, 323);
- DrawingML fractions (1/100000) become fractions of 21600 and angles
  (1/60000 degree) 16.16 fixed-point degrees; which guide is a fraction, an
  angle or a length is inferred from how the guides combine;
- guide operators become the renderer's formula operations (sum, product,
  if, min, max, atan2, sin, cos, cosatan2, ...);
- arcs become elliptical quadrants where start and sweep are whole quarter
  turns and box arcs otherwise; quadratic curves become cubic ones;
- each path ends with an end command; fill="none" and stroke="false" become
  the no-fill and no-line commands, the darken / lighten fills the shade
  commands with a restore after the path.

The result is written as C++ definitions of the static tables.
"""

import math
import re
import sys
import xml.etree.ElementTree as ET

NS = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
W_PROP, H_PROP = 322, 323
F_SCALE = 21600.0 / 100000.0        # DrawingML fraction -> 21600 space
A_SCALE = 65536.0 / 60000.0         # 1/60000 degree -> 16.16 degrees
QUARTER = 90 * 65536

# Formula operations of the renderer.
SUM, PROD, MID, ABS, MIN, MAX, IF, MOD, ATAN2, SIN, COS, COSATAN2, SINATAN2, SQRT = range(14)
TAN = 16

# Library command codes (decoded through the command type map of EshShapeLib).
LINE, CURVE, QUADX, QUADY, ANGLE_ELLIPSE, ARC, ARCTO, CWARCTO, CWARC, MOVE, NOFILL, NOLINE, END, CLOSE = range(14)
RESTORE, LIGHTEN_LESS, LIGHTEN, DARKEN_LESS, DARKEN = 14, 15, 16, 17, 18
SHADE = {'lightenLess': LIGHTEN_LESS, 'lighten': LIGHTEN, 'darkenLess': DARKEN_LESS, 'darken': DARKEN}
COMMAND_NAMES = {'line': LINE, 'curve': CURVE, 'quadx': QUADX, 'quady': QUADY, 'move': MOVE,
                 'nofill': NOFILL, 'noline': NOLINE, 'end': END, 'close': CLOSE}

ARG_ZERO, ARG_ADJUST, ARG_GUIDE, ARG_RIGHT, ARG_BOTTOM = 255, 100, 110, 200, 201
POOL_SIZE = 97
MAX_ARG_GUIDE = 254 - ARG_GUIDE


class ShapeError(Exception):
    pass


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def to_int(x):
    if x != x:
        return 0
    return int(max(-2 ** 31, min(2 ** 31 - 1, math.trunc(x))))


def eval_formula(op, a, b, c):
    """One formula operation as the renderer evaluates it."""
    if op == SUM:
        return a + b - c
    if op == PROD:
        return a * b if c == 0 else trunc_div(a * b, c)
    if op == MID:
        return trunc_div(a + b, 2)
    if op == ABS:
        return abs(a)
    if op == MIN:
        return a if a <= b else b
    if op == MAX:
        return a if a >= b else b
    if op == IF:
        return b if a > 0 else c
    if op == MOD:
        return to_int(math.sqrt(float(a) * a + float(b) * b + float(c) * c))
    if op == ATAN2:
        return to_int(math.degrees(math.atan2(b, a))) * 65536
    if op == SIN:
        return to_int(a * math.sin(math.radians(b / 65536.0)))
    if op == COS:
        return to_int(a * math.cos(math.radians(b / 65536.0)))
    if op == COSATAN2:
        return to_int(a * math.cos(math.atan2(c, b)))
    if op == SINATAN2:
        return to_int(a * math.sin(math.atan2(c, b)))
    if op == SQRT:
        return 0 if a < 0 else to_int(math.sqrt(a))
    if op == TAN:
        return to_int(a * math.tan(math.radians(trunc_div(b, 65536))))
    raise ValueError(op)


def fold(op, a, b, c):
    """A formula of constants, computed exactly and rounded."""
    if op == PROD:
        return a * b if c == 0 else int(round(a * b / c))
    if op == ATAN2:
        return int(round(math.degrees(math.atan2(b, a)) * 65536))
    if op == SIN:
        return int(round(a * math.sin(math.radians(b / 65536.0))))
    if op == COS:
        return int(round(a * math.cos(math.radians(b / 65536.0))))
    if op == COSATAN2:
        return int(round(a * math.cos(math.atan2(c, b))))
    if op == SINATAN2:
        return int(round(a * math.sin(math.atan2(c, b))))
    if op == MOD:
        return int(round(math.sqrt(a * a + b * b + c * c)))
    if op == SQRT:
        return 0 if a < 0 else int(round(math.sqrt(a)))
    if op == TAN:
        return int(round(a * math.tan(math.radians(b / 65536.0))))
    if op == MID:
        return int(round((a + b) / 2.0))
    return eval_formula(op, a, b, c)


# ---------------------------------------------------------------------------
# Reading the data


def read_legacy(path):
    types, fixed = [], {}
    flags = {'stroked-only': set(), 'neither': set(), 'limo': set(), 'leaders-first': set()}
    for raw in open(path, encoding='utf-8'):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        word = line.split()[0]
        if word in flags:
            flags[word].update(int(t) for t in line.split()[1:])
        elif word == 'fixed':
            _, t, rest = line.split(None, 2)
            key, values = rest.split(':', 1)
            fixed.setdefault(int(t), {})[key.strip()] = values.strip()
        else:
            conv = None
            if 'conv:' in line:
                line, conv = line.split('conv:', 1)
                conv = conv.strip()
            t, preset = line.split()
            types.append((int(t), preset, conv))
    return types, fixed, flags


def read_presets(path):
    root = ET.parse(path).getroot()
    return {child.tag: child for child in root}


def is_number(token):
    return re.match(r'^-?\d+$', token) is not None


# ---------------------------------------------------------------------------
# Which guide is a length, a fraction or an angle


LENGTH, FRACTION, ANGLE = (0.0, 0.0), (1.0, 0.0), (0.0, 1.0)
ANGLE_BUILTINS = {'cd2': 10800000, 'cd4': 5400000, 'cd8': 2700000, '3cd4': 16200000,
                  '3cd8': 8100000, '5cd8': 13500000, '7cd8': 18900000}


def builtin_kind(name):
    if name in ANGLE_BUILTINS:
        return ANGLE
    if name in ('w', 'h', 'l', 't', 'r', 'b', 'hc', 'vc', 'ss', 'ls') or re.match(r'^(w|h|ss)d\d+$', name):
        return LENGTH
    return None


class Dimensions:
    """Infers the dimension (fraction and angle exponents) of every guide and
    of every constant as it is used."""

    def __init__(self):
        self.known = {}
        self.rules = []

    def var(self, key, kind=None):
        if kind is not None and key not in self.known:
            self.known[key] = kind
        return key

    def rule(self, *r):
        self.rules.append(r)

    def solve(self, defaults):
        def setv(k, v):
            if k not in self.known:
                self.known[k] = v
                return True
            return False

        def sub(a, b):
            return (a[0] - b[0], a[1] - b[1])

        def add(a, b):
            return (a[0] + b[0], a[1] + b[1])

        def run():
            changed = True
            while changed:
                changed = False
                for r in self.rules:
                    kind = r[0]
                    if kind == 'eq':
                        vals = [self.known[k] for k in r[1] if k in self.known]
                        if vals:
                            for k in r[1]:
                                changed |= setv(k, vals[0])
                    elif kind == 'fix':
                        changed |= setv(r[1], r[2])
                    elif kind == 'mul':       # r = x + y - z
                        res, x, y, z = r[1:]
                        k = {n: self.known.get(n) for n in (res, x, y, z)}
                        unknown = [n for n in (res, x, y, z) if k[n] is None]
                        if len(unknown) == 1:
                            u = unknown[0]
                            if u == res:
                                changed |= setv(res, sub(add(k[x], k[y]), k[z]))
                            elif u == x:
                                changed |= setv(x, sub(add(k[res], k[z]), k[y]))
                            elif u == y:
                                changed |= setv(y, sub(add(k[res], k[z]), k[x]))
                            else:
                                changed |= setv(z, sub(add(k[x], k[y]), k[res]))
                    elif kind == 'half':      # r = x / 2
                        res, x = r[1:]
                        if x in self.known:
                            changed |= setv(res, (self.known[x][0] / 2, self.known[x][1] / 2))
                        elif res in self.known:
                            changed |= setv(x, (self.known[res][0] * 2, self.known[res][1] * 2))

        run()
        for group in defaults:
            for k, v in group():
                setv(k, v)
            run()


# ---------------------------------------------------------------------------
# Compiling one preset


class Program:
    """The formulas of one shape, with the value of each at the default
    adjust values (w = h = 21600)."""

    def __init__(self, pool, adjust_defaults):
        self.pool = pool                      # None: every 16-bit constant allowed
        self.formulas = []
        self.values = []
        self.memo = {}
        self.adjust_defaults = adjust_defaults
        self.used_constants = set()
        self.adjust_dependent = set()

    def value(self, operand):
        kind, v = operand
        if kind == 'c':
            return v
        if kind == 'a':
            return self.adjust_defaults.get(v, 0)
        if kind == 'p':
            return 21600
        return self.values[v]

    def emit(self, op, a=('c', 0), b=('c', 0), c=('c', 0)):
        """The result of a formula: folded when every argument is a constant,
        shared when the same formula was made before."""
        if a[0] == 'c' and b[0] == 'c' and c[0] == 'c':
            return ('c', fold(op, a[1], b[1], c[1]))
        return self.append(op, a, b, c)

    def append(self, op, a, b, c):
        key = (op, a, b, c)
        if key in self.memo:
            return self.memo[key]
        args = tuple(self.arg(x) for x in (a, b, c))
        self.formulas.append((op,) + args)
        self.values.append(eval_formula(op, *(self.value(x) for x in args)))
        result = ('g', len(self.formulas) - 1)
        if any(self.depends(x) for x in args):
            self.adjust_dependent.add(result[1])
        self.memo[key] = result
        return result

    def arg(self, operand):
        """An operand that an argument byte can name: constants outside the
        pool become guides."""
        kind, v = operand
        if kind == 'c':
            if v == 0 or (0 < v <= 0xFFFF and (self.pool is None or v in self.pool)):
                if v:
                    self.used_constants.add(v)
                return operand
            return self.materialize(v)
        return operand

    def depends(self, operand):
        """Whether an operand changes with the adjust values."""
        return operand[0] == 'a' or (operand[0] == 'g' and operand[1] in self.adjust_dependent)

    def poolable(self, v):
        return v == 0 or (0 < v <= 0xFFFF and (self.pool is None or v in self.pool))

    def materialize(self, v):
        """A guide holding a constant that no argument byte can name."""
        key = ('const', v)
        if key in self.memo:
            return self.memo[key]
        pool = [0] + sorted(self.pool if self.pool is not None else [])
        result = None
        if self.pool is None:
            # First pass, which only counts the constants in use.
            self.formulas.append((SUM, ('c', v), ('c', 0), ('c', 0)))
            self.values.append(v)
            result = ('g', len(self.formulas) - 1)
        for p in pool:
            if result is not None:
                break
            for q in pool:
                if q and p + q == v:
                    result = self.append(SUM, ('c', p), ('c', q), ('c', 0))
                elif p - q == v:
                    result = self.append(SUM, ('c', p), ('c', 0), ('c', q))
                elif p and q and p * q == v:
                    result = self.append(PROD, ('c', p), ('c', q), ('c', 0))
                else:
                    continue
                break
        if result is None:
            if v < 0:
                result = self.append(SUM, ('c', 0), ('c', 0), self.operand_of(-v))
            else:
                # v = q * f + r with f the largest usable constant not above v.
                f = max(p for p in pool if p <= v and self.poolable(p))
                q, r = divmod(v, f)
                t = self.append(PROD, self.operand_of(q), ('c', f), ('c', 0)) if q != 1 else ('c', f)
                result = self.append(SUM, t, self.operand_of(r), ('c', 0)) if r else t
        self.memo[key] = result
        return result

    def operand_of(self, v):
        return ('c', v) if self.poolable(v) else self.materialize(v)

    def vertex(self, operand):
        """The 16-bit vertex value of an operand: a plain coordinate or ~guide."""
        kind, v = operand
        if kind == 'c' and 0 <= v <= 0x7FFF:
            return v
        if kind != 'g':
            operand = self.arg(operand)
            if operand[0] != 'g':
                operand = self.append(SUM, operand, ('c', 0), ('c', 0))
        return -operand[1] - 1


    def finalize(self, vertex_lists):
        """Renumbers the guides so that every guide some formula names comes
        first (argument bytes reach guides 0 to 144 only, and not 90 and 91,
        whose bytes name the geometry width and height); guides read only by
        vertices and text boxes follow. The order stays a valid evaluation
        order, since what a named guide uses is named too."""
        # Guides nothing reads are dropped.
        live = set(-v - 1 for lst in vertex_lists if lst is not None for v in lst if v < 0)
        for i in range(len(self.formulas) - 1, -1, -1):
            if i in live:
                live.update(a[1] for a in self.formulas[i][1:] if a[0] == 'g')
        named = set(a[1] for i in live for a in self.formulas[i][1:] if a[0] == 'g')
        order = [i for i in range(len(self.formulas)) if i in named]
        if len(order) > ARG_RIGHT - ARG_GUIDE:
            order[ARG_RIGHT - ARG_GUIDE:ARG_RIGHT - ARG_GUIDE] = [None, None]
        if len(order) > MAX_ARG_GUIDE + 1:
            raise ShapeError('%d guides named by arguments' % len(named))
        order += [i for i in range(len(self.formulas)) if i in live and i not in named]
        new_index = {old: new for new, old in enumerate(order) if old is not None}
        remap = lambda a: ('g', new_index[a[1]]) if a[0] == 'g' else a
        formulas, values = [], []
        for old in order:
            if old is None:
                formulas.append((SUM, ('c', 0), ('c', 0), ('c', 0)))
                values.append(0)
            else:
                f = self.formulas[old]
                formulas.append((f[0],) + tuple(remap(a) for a in f[1:]))
                values.append(self.values[old])
        self.formulas, self.values = formulas, values
        for lst in vertex_lists:
            if lst is not None:
                lst[:] = [v if v >= 0 else -new_index[-v - 1] - 1 for v in lst]


def encode_adjust(v):
    if v == 180 * 65536:
        return 30001
    if v == -180 * 65536:
        return 30000
    if -32768 <= v <= 32767 and v not in (30000, 30001):
        return v
    return None


class ShapeCompiler:
    def __init__(self, node, conv, pool, fold_size=False):
        self.node = node
        self.conv = conv
        self.pool = pool
        # The definition's w and h: the geometry width and height, or the
        # numbers of the 21600 space when a shape has too many guides to be
        # evaluated with them.
        self.size = (('c', 21600), ('c', 21600)) if fold_size else (('p', W_PROP), ('p', H_PROP))

    def find(self, tag):
        return self.node.find(NS + tag)

    def gd_list(self, tag):
        el = self.find(tag)
        # A few published guides carry a trailing extra operand: it is ignored.
        return [] if el is None else [(g.get('name'), g.get('fmla').split()[:4]) for g in el.findall(NS + 'gd')]

    # -- dimensions ---------------------------------------------------------
    def infer(self):
        dims = Dimensions()
        self.av = self.gd_list('avLst')
        self.gd = self.gd_list('gdLst')
        names = set(n for n, _ in self.av + self.gd)
        self.av_names = [n for n, _ in self.av]

        def operand_var(token, where):
            if is_number(token):
                return dims.var(('const',) + where)
            if token in names:
                return dims.var(('name', token))
            kind = builtin_kind(token)
            if kind is None:
                raise ShapeError('unknown name ' + token)
            return dims.var(('builtin', token), kind)

        for idx, (name, f) in enumerate(self.av + self.gd):
            res = dims.var(('name', name))
            op, args = f[0], [operand_var(t, (idx, i)) for i, t in enumerate(f[1:])]
            if op in ('val', 'abs', 'sqrt'):
                dims.rule('half', res, args[0]) if op == 'sqrt' else dims.rule('eq', [res, args[0]])
            elif op in ('+-', 'min', 'max', 'mod', 'pin'):
                dims.rule('eq', [res] + args)
            elif op == '?:':
                dims.rule('eq', [res, args[1], args[2]])
            elif op == '*/':
                dims.rule('mul', res, args[0], args[1], args[2])
            elif op == '+/':
                dims.rule('eq', [args[0], args[1]])
                dims.rule('mul', res, args[0], ('unit',), args[2])
                dims.var(('unit',), LENGTH)
            elif op in ('sin', 'cos', 'tan'):
                dims.rule('eq', [res, args[0]])
                dims.rule('fix', args[1], ANGLE)
            elif op == 'at2':
                dims.rule('eq', [args[0], args[1]])
                dims.rule('fix', res, ANGLE)
            elif op in ('cat2', 'sat2'):
                dims.rule('eq', [res, args[0]])
                dims.rule('eq', [args[1], args[2]])
            else:
                raise ShapeError('unknown operator ' + op)

        def use(token, kind):
            if not is_number(token):
                if token in names:
                    dims.rule('fix', ('name', token), kind)

        for path in self.paths():
            for el in path:
                tag = el.tag[len(NS):]
                for pt in el.findall(NS + 'pt'):
                    use(pt.get('x'), LENGTH)
                    use(pt.get('y'), LENGTH)
                if tag == 'arcTo':
                    use(el.get('wR'), LENGTH)
                    use(el.get('hR'), LENGTH)
                    use(el.get('stAng'), ANGLE)
                    use(el.get('swAng'), ANGLE)
        rect = self.find('rect')
        if rect is not None:
            for k in 'ltrb':
                use(rect.get(k), LENGTH)

        def adjust_defaults():
            return [(('name', n), FRACTION) for n in self.av_names]

        def guide_defaults():
            return [(k, LENGTH) for r in dims.rules for k in
                    (r[1] if r[0] == 'eq' else r[1:]) if isinstance(k, tuple) and k[0] == 'name']

        def const_defaults():
            return [(k, LENGTH) for r in dims.rules for k in
                    (r[1] if r[0] == 'eq' else r[1:]) if isinstance(k, tuple) and k[0] == 'const']

        dims.solve([adjust_defaults, guide_defaults, const_defaults])
        self.dims = dims.known

    @staticmethod
    def scale(value, kind):
        return int(round(value * F_SCALE ** kind[0] * A_SCALE ** kind[1]))

    def paths(self):
        lst = self.find('pathLst')
        return [] if lst is None else lst.findall(NS + 'path')

    # -- guides ---------------------------------------------------------------
    def compile(self, fixed_adjusts=()):
        self.infer()
        av_defaults = {}
        for name, f in self.av:
            if f[0] != 'val' or not is_number(f[1]):
                raise ShapeError('adjust default is not a number')
            av_defaults[name] = self.scale(int(f[1]), self.dims[('name', name)])

        # Legacy adjust values and the preset's adjust values computed from them.
        legacy_defaults = {}
        env = {}
        conv_rules = []
        if self.conv is None:
            for i, (name, _) in enumerate(self.av):
                if name in fixed_adjusts:
                    env[name] = ('c', av_defaults[name])
                else:
                    env[name] = ('a', i)
                    legacy_defaults[i] = av_defaults[name]
        elif self.conv == 'none':
            for name, _ in self.av:
                env[name] = ('c', av_defaults[name])
        else:
            conv_rules = [tuple(part.split('=', 1)) for part in self.conv.split(';')]
            conv_rules = [(n.strip(), f.split()) for n, f in conv_rules]
            legacy_defaults = self.solve_conversion(conv_rules, av_defaults)
            if any(encode_adjust(v) is None for v in legacy_defaults.values()):
                raise ShapeError('a stored adjust value cannot hold its default')
        self.legacy_defaults = legacy_defaults
        self.angles = {}
        prog = Program(self.pool, legacy_defaults)
        self.prog = prog

        builtins = {}
        w, h = self.size

        def builtin(name):
            if name in builtins:
                return builtins[name]
            if name in ANGLE_BUILTINS:
                r = ('c', self.scale(ANGLE_BUILTINS[name], ANGLE))
            elif name in ('l', 't'):
                r = ('c', 0)
            elif name in ('w', 'r'):
                r = w
            elif name in ('h', 'b'):
                r = h
            elif name == 'hc':
                r = prog.emit(PROD, w, ('c', 1), ('c', 2))
            elif name == 'vc':
                r = prog.emit(PROD, h, ('c', 1), ('c', 2))
            elif name == 'ss':
                r = prog.emit(MIN, w, h)
            elif name == 'ls':
                r = prog.emit(MAX, w, h)
            else:
                m = re.match(r'^(w|h|ss)d(\d+)$', name)
                if not m:
                    raise ShapeError('unknown name ' + name)
                base = builtin(m.group(1))
                r = prog.emit(PROD, base, ('c', 1), ('c', int(m.group(2))))
            builtins[name] = r
            return r

        self.builtin = builtin

        if conv_rules:
            conv_env = {'L%d' % i: ('a', i) for i in range(10)}
            for name, f in conv_rules:
                conv_env[name] = self.compile_formula(f, lambda t: ('c', int(t)) if is_number(t) else conv_env[t])
            for name, _ in self.av:
                env[name] = conv_env.get(name, ('c', av_defaults[name]))

        for idx, (name, f) in enumerate(self.gd):
            gidx = len(self.av) + idx

            def resolve(token, i=None, gidx=gidx):
                return self.resolve(token, env, (gidx, i))
            env[name] = self.compile_formula(f, resolve, scaled=True)
        self.env = env
        return prog

    def resolve(self, token, env, where):
        if is_number(token):
            return ('c', self.scale(int(token), self.dims.get(('const',) + where, LENGTH)))
        if token in env:
            return env[token]
        return self.builtin(token)

    def compile_formula(self, f, resolve, scaled=False):
        op = f[0]
        if scaled:
            args = [resolve(t, i) for i, t in enumerate(f[1:])]
        else:
            args = [resolve(t) for t in f[1:]]
        p = self.prog
        if op == 'val':
            return args[0]
        if op == '*/':
            x, y, z = args
            if z == ('c', 1):
                z = ('c', 0)
            if y == ('c', 1) and z == ('c', 0):
                return x
            return p.emit(PROD, x, y, z)
        if op == '+-':
            return p.emit(SUM, *args)
        if op == '+/':
            x, y, z = args
            if z == ('c', 2):
                return p.emit(MID, x, y)
            return p.emit(PROD, p.emit(SUM, x, y), ('c', 1), z)
        if op == '?:':
            return p.emit(IF, *args)
        if op == 'abs':
            return p.emit(ABS, args[0])
        if op == 'at2':
            return self.atan2(args[0], args[1])
        if op == 'cat2':
            return p.emit(COSATAN2, *args)
        if op == 'sat2':
            return p.emit(SINATAN2, *args)
        if op in ('cos', 'sin') and args[1] in self.angles:
            # The cosine or sine of an angle between two lengths needs no angle.
            x, y = self.angles[args[1]]
            return p.emit(COSATAN2 if op == 'cos' else SINATAN2, args[0], x, y)
        if op == 'cos':
            return p.emit(COS, args[0], args[1])
        if op == 'sin':
            return p.emit(SIN, args[0], args[1])
        if op == 'tan':
            return p.emit(TAN, args[0], args[1])
        if op == 'max':
            return p.emit(MAX, args[0], args[1])
        if op == 'min':
            return p.emit(MIN, args[0], args[1])
        if op == 'mod':
            return p.emit(MOD, *args)
        if op == 'pin':
            return p.emit(MAX, args[0], p.emit(MIN, args[1], args[2]))
        if op == 'sqrt':
            return p.emit(SQRT, args[0])
        raise ShapeError('unknown operator ' + op)

    def atan2(self, x, y):
        """The angle of (x, y) in 16.16 degrees. The renderer's atan2 gives
        whole degrees only; the rest is the small angle left after turning
        (x, y) back by them: y' / |v| radians, with y' = y cos a - x sin a."""
        p = self.prog
        whole = p.emit(ATAN2, x, y)
        if whole[0] == 'c':
            return whole
        rest = p.emit(SUM, p.emit(COS, y, whole), ('c', 0), p.emit(SIN, x, whole))
        length = p.emit(PROD, p.emit(MOD, x, y), ('c', 500), ('c', 32768))
        # y' * (180 / pi * 65536) / |v|, in two steps that stay in 32 bits.
        result = p.emit(SUM, whole, p.emit(PROD, rest, ('c', 57296), length))
        self.angles[result] = (x, y)
        return result

    def solve_conversion(self, rules, av_defaults):
        """Legacy defaults that make each converted adjust value equal the
        preset's default (each conversion is linear in one stored value)."""
        def run(legacy):
            env = {'L%d' % i: legacy.get(i, 0) for i in range(10)}
            for name, f in rules:
                vals = [int(t) if is_number(t) else env[t] for t in f[1:]]
                op = {'val': None, '*/': PROD, '+-': SUM, '+/': None}[f[0]]
                if op is None:
                    env[name] = vals[0] if f[0] == 'val' else (vals[0] + vals[1]) / vals[2]
                elif op == PROD:
                    env[name] = vals[0] * vals[1] / vals[2]
                else:
                    env[name] = vals[0] + vals[1] - vals[2]
            return env

        defaults = {}
        for name, _ in self.av:
            base = run(defaults)
            if name not in base:
                continue
            for i in range(10):
                probe = dict(defaults)
                probe[i] = probe.get(i, 0) + 1000
                slope = (run(probe)[name] - base[name]) / 1000.0
                if slope:
                    defaults[i] = defaults.get(i, 0) + int(round((av_defaults[name] - base[name]) / slope))
                    break
        return defaults

    # -- paths ----------------------------------------------------------------
    def build(self, limo, leaders_first=False):
        """Vertices, commands and text box of the paths. Coordinates are
        worked out in the path's own units (a path may have its own w and h)
        and brought into the shape's space as they become vertices. Numbers
        are kept as reals ('f') as long as a point is all numbers, so that
        small path spaces keep their precision."""
        prog = self.prog
        vertices, commands = [], []
        w, h = self.size

        def coord(t):
            return ('f', float(t)) if is_number(t) else self.resolve(t, self.env, None)

        paths = self.paths()
        if leaders_first:
            paths.sort(key=lambda p: p.get('fill') != 'none')
        for path in paths:
            pw, ph = path.get('w'), path.get('h')
            pw = None if pw is None else int(pw)
            ph = None if ph is None else int(ph)

            def to_space(o, size, prop):
                if size is None:
                    return ('c', int(round(o[1]))) if o[0] == 'f' else o
                if o[0] == 'f':
                    if not limo:
                        # Shapes without a limo point always have the 21600
                        # space: numbers of the path's own space fold.
                        return ('c', int(round(o[1] * 21600.0 / size)))
                    return prog.emit(PROD, ('c', int(round(o[1] * 21600.0 / size))), prop, ('c', 21600))
                return prog.emit(PROD, o, prop, ('c', size))

            def add(code, *points):
                for x, y in points:
                    vertices.append(prog.vertex(to_space(x, pw, w)))
                    vertices.append(prog.vertex(to_space(y, ph, h)))
                commands.append(code)

            def pt(el):
                return (coord(el.get('x')), coord(el.get('y')))

            fill, stroke = path.get('fill', 'norm'), path.get('stroke', 'true')
            if fill == 'none':
                commands.append(NOFILL)
            elif fill in SHADE:
                commands.append(SHADE[fill])
            if stroke in ('false', '0'):
                commands.append(NOLINE)
            cur = start = (('f', 0.0), ('f', 0.0))
            for el in path:
                tag = el.tag[len(NS):]
                pts = [pt(p) for p in el.findall(NS + 'pt')]
                if tag == 'moveTo':
                    add(MOVE, pts[0])
                    cur = start = pts[0]
                elif tag == 'lnTo':
                    add(LINE, pts[0])
                    cur = pts[0]
                elif tag == 'cubicBezTo':
                    add(CURVE, *pts)
                    cur = pts[2]
                elif tag == 'quadBezTo':
                    q, e = pts
                    add(CURVE, self.third(cur, q), self.third(e, q), e)
                    cur = e
                elif tag == 'arcTo':
                    cur = self.arc(el, cur, coord, add)
                elif tag == 'close':
                    commands.append(CLOSE)
                    cur = start
                else:
                    raise ShapeError('unknown path element ' + tag)
            commands.append(END)
            if fill in SHADE:
                commands.append(RESTORE)

        textbox = None
        rect = self.find('rect')
        if rect is not None:
            textbox = [prog.vertex(self.operand(coord(rect.get(k)))) for k in 'ltrb']
        return vertices, commands, textbox

    @staticmethod
    def operand(o):
        return ('c', int(round(o[1]))) if o[0] == 'f' else o

    def third(self, a, q):
        """The cubic control point (a + 2q) / 3 of a quadratic curve."""
        if all(o[0] == 'f' for o in a + q):
            return tuple(('f', (x[1] + 2 * y[1]) / 3.0) for x, y in zip(a, q))
        p = self.prog
        return tuple(p.emit(PROD, p.emit(SUM, self.operand(x), p.emit(PROD, self.operand(y), ('c', 2))),
                            ('c', 1), ('c', 3)) for x, y in zip(a, q))

    def arc(self, el, cur, coord, add):
        prog = self.prog
        wr, hr = coord(el.get('wR')), coord(el.get('hR'))
        st = self.resolve(el.get('stAng'), self.env, None) if not is_number(el.get('stAng')) \
            else ('c', self.scale(int(el.get('stAng')), ANGLE))
        sw = self.resolve(el.get('swAng'), self.env, None) if not is_number(el.get('swAng')) \
            else ('c', self.scale(int(el.get('swAng')), ANGLE))
        numbers = all(o[0] == 'f' for o in cur + (wr, hr))
        if st[0] == 'c' and sw[0] == 'c' and st[1] % QUARTER == 0 and sw[1] % QUARTER == 0 \
                and 0 < abs(sw[1]) <= 4 * QUARTER:
            # Whole quarter turns: elliptical quadrants through the quarter
            # points; the first leaves horizontally when the arc starts at
            # the top or bottom of its ellipse.
            cos = (1, 0, -1, 0)
            sin = (0, 1, 0, -1)
            j = st[1] // QUARTER
            step = 1 if sw[1] > 0 else -1
            code = QUADX if sin[j % 4] else QUADY
            points = []
            x, y = cur
            for _ in range(abs(sw[1]) // QUARTER):
                dx, dy = cos[(j + step) % 4] - cos[j % 4], sin[(j + step) % 4] - sin[j % 4]
                if numbers:
                    x, y = ('f', x[1] + dx * wr[1]), ('f', y[1] + dy * hr[1])
                else:
                    x = self.shift(x, dx, wr)
                    y = self.shift(y, dy, hr)
                points.append((x, y))
                j += step
            add((code, len(points)), *points)
            return points[-1]

        # A box arc from the current point: the centre lies back along the
        # start angle, the end point on the end angle. Angles are those seen
        # on the ellipse; the point on an ellipse at angle a is
        # (wR cos t, hR sin t) with t = atan2(wR sin a, hR cos a).
        clockwise = prog.value(sw) >= 0
        code = CWARCTO if clockwise else ARCTO
        if numbers and st[0] == 'c' and sw[0] == 'c':
            def at(a):
                a = math.radians(a / 65536.0)
                t = math.atan2(wr[1] * math.sin(a), hr[1] * math.cos(a))
                return wr[1] * math.cos(t), hr[1] * math.sin(t)
            dx, dy = at(st[1])
            cx, cy = cur[0][1] - dx, cur[1][1] - dy
            ex, ey = at(st[1] + sw[1])
            end = (('f', cx + ex), ('f', cy + ey))
            box = [(('f', cx - wr[1]), ('f', cy - hr[1])), (('f', cx + wr[1]), ('f', cy + hr[1]))]
            add(code, box[0], box[1], cur, end)
            return end
        cur = tuple(self.operand(o) for o in cur)
        wr, hr = self.operand(wr), self.operand(hr)
        fixed_ratio = not prog.depends(wr) and not prog.depends(hr)

        def on_ellipse(a):
            if a[0] == 'c' and fixed_ratio:
                # The ellipse's proportions do not change with the adjust
                # values: the parameter angle is a number.
                r = math.radians(a[1] / 65536.0)
                t = ('c', int(round(math.degrees(math.atan2(prog.value(wr) * math.sin(r),
                                                            prog.value(hr) * math.cos(r))) * 65536)))
                return prog.emit(COS, wr, t), prog.emit(SIN, hr, t)
            p = prog.emit(COS, hr, a)
            q = prog.emit(SIN, wr, a)
            return prog.emit(COSATAN2, wr, p, q), prog.emit(SINATAN2, hr, p, q)
        dx, dy = on_ellipse(st)
        cx, cy = prog.emit(SUM, cur[0], ('c', 0), dx), prog.emit(SUM, cur[1], ('c', 0), dy)
        ex, ey = on_ellipse(prog.emit(SUM, st, sw))
        end = (prog.emit(SUM, cx, ex), prog.emit(SUM, cy, ey))
        box = [(prog.emit(SUM, cx, ('c', 0), wr), prog.emit(SUM, cy, ('c', 0), hr)),
               (prog.emit(SUM, cx, wr), prog.emit(SUM, cy, hr))]
        add(code, box[0], box[1], cur, end)
        return end

    def shift(self, v, sign, r):
        v, r = self.operand(v), self.operand(r)
        if sign > 0:
            return self.prog.emit(SUM, v, r)
        if sign < 0:
            return self.prog.emit(SUM, v, ('c', 0), r)
        return v


def compile_shape(node, conv, pool, limo, leaders_first, fold_size=False):
    """One preset. Adjust values whose default cannot be stored are fixed at
    their default; a shape without a limo point whose guides do not fit the
    argument bytes is compiled again with w and h fixed at 21600."""
    fixed_adjusts = set()
    while True:
        comp = ShapeCompiler(node, conv, pool, fold_size)
        prog = comp.compile(fixed_adjusts)
        bad = [] if conv else [comp.av[i][0] for i, v in comp.legacy_defaults.items()
                               if encode_adjust(v) is None and comp.av[i][0] not in fixed_adjusts]
        if not bad:
            break
        fixed_adjusts.update(bad)
    vertices, commands, textbox = comp.build(limo, leaders_first)
    try:
        prog.finalize([vertices, textbox])
    except ShapeError:
        if limo or fold_size:
            raise
        return compile_shape(node, conv, pool, limo, leaders_first, True)
    count = max(comp.legacy_defaults) + 1 if comp.legacy_defaults else 0
    adjust = [encode_adjust(comp.legacy_defaults.get(i, 0)) for i in range(count)]
    return {
        'formulas': prog.formulas, 'values': prog.values, 'vertices': vertices,
        'commands': commands, 'textbox': textbox, 'adjust': adjust,
        'constants': prog.used_constants, 'fixed_adjusts': sorted(fixed_adjusts),
        'fixed_size': fold_size,
    }


# ---------------------------------------------------------------------------
# Rows written out in full


def fixed_row(entry):
    def value(tok):
        return -int(tok[1:]) - 1 if tok.startswith('G') else int(tok)

    def arg(tok):
        if tok.startswith('A'):
            return ('a', int(tok[1:]))
        if tok.startswith('G'):
            return ('g', int(tok[1:]))
        if tok in ('w', 'h'):
            return ('p', W_PROP if tok == 'w' else H_PROP)
        return ('c', int(tok))

    formulas = []
    for part in entry.get('guides', '').split('|'):
        if part.strip():
            f = part.split()
            formulas.append((int(f[0]),) + tuple(arg(t) for t in f[1:]))
    commands = []
    for tok in entry.get('commands', '').split():
        name, _, n = tok.partition('*')
        commands.append((COMMAND_NAMES[name], int(n or 1)))
    return {
        'formulas': formulas, 'vertices': [value(t) for t in entry.get('vertices', '').split()],
        'commands': commands,
        'textbox': [value(t) for t in entry['textbox'].split()] if 'textbox' in entry else None,
        'adjust': [int(t) for t in entry.get('adjust', '').split()],
        'constants': set(a[1] for f in formulas for a in f[1:] if a[0] == 'c' and a[1]),
        'fixed_adjusts': [],
    }


# ---------------------------------------------------------------------------
# Packing


def pack_commands(codes):
    """Command bytes: runs of lines and curves share one byte; quadrants and
    everything else are written one command per byte (a run of quadrants of
    one arc is already merged by the arc)."""
    out = []
    i = 0
    while i < len(codes):
        code = codes[i]
        n = 1
        if isinstance(code, tuple):              # (code, repetitions) of a quadrant run
            code, n = code
            i += 1
        else:
            limit = 63 if code == LINE else 15 if code == CURVE else 1
            while i + n < len(codes) and codes[i + n] == code and n < limit:
                n += 1
            i += n
        if code == LINE:
            out.append(0xC0 | n)
        elif 1 <= code <= 11 and code != MOVE and code != NOFILL and code != NOLINE:
            out.append(code << 4 | n)
        else:
            out.append(code - 9)
    return out


def arg_byte(operand, pool_index):
    kind, v = operand
    if kind == 'c':
        return ARG_ZERO if v == 0 else pool_index[v]
    if kind == 'a':
        return ARG_ADJUST + v
    if kind == 'p':
        return ARG_RIGHT if v == W_PROP else ARG_BOTTOM
    if v > MAX_ARG_GUIDE or ARG_GUIDE + v in (ARG_RIGHT, ARG_BOTTOM):
        raise ShapeError('guide %d cannot be an argument' % v)
    return ARG_GUIDE + v


def c_list(values, per_line=16):
    values = list(values)
    lines = []
    for i in range(0, len(values), per_line):
        lines.append('    ' + ','.join(str(v) for v in values[i:i + per_line]) + ',')
    return '\n'.join(lines)


def main(argv):
    xml_path, legacy_path, out_path = argv[1:4]
    report = '--report' in argv
    presets = read_presets(xml_path)
    types, fixed, flags = read_legacy(legacy_path)

    def compile_all(pool):
        rows = {}
        problems = {}
        for t, preset, conv in types:
            if preset.startswith('=') or preset == '-':
                continue
            try:
                if preset == 'fixed':
                    rows[t] = fixed_row(fixed[t])
                else:
                    if preset not in presets:
                        raise ShapeError('no preset ' + preset)
                    rows[t] = compile_shape(presets[preset], conv, pool, t in flags['limo'],
                                            t in flags['leaders-first'])
                    rows[t]['preset'] = preset
            except (ShapeError, RecursionError) as e:
                problems[t] = str(e)
        return rows, problems

    # First pass: which constants the formulas use, and how many shapes use each.
    rows, _ = compile_all(None)
    usage = {}
    for r in rows.values():
        for c in r['constants']:
            usage[c] = usage.get(c, 0) + 1
    for c in (1, 2, 3, 4, 5, 6, 8, 10, 16, 64, 90, 256, 1024):   # building blocks of other constants
        usage[c] = usage.get(c, 0) + 1000
    # Argument bytes 0 to 96 name the pool; 97 to 99 are never written.
    pool = sorted(sorted(usage, key=lambda c: (-usage[c], c))[:POOL_SIZE])
    rows, problems = compile_all(set(pool))
    pool_index = {c: i for i, c in enumerate(pool)}

    shape_rows = []
    index_map = [255] * 204
    row_of = {}
    adjusts, formulas, params, command_bytes, textboxes = [], [], [], [], []
    textbox_index = {}
    present = []
    for t, preset, conv in types:
        if preset.startswith('='):
            continue
        flag = 0x10                       # line join 1
        if t not in flags['neither']:
            flag |= 0x08
            if t not in flags['stroked-only']:
                flag |= 0x04
        if t in flags['limo']:
            flag |= 0x01
        r = rows.get(t)
        geometry = r is not None
        if r is not None:
            try:
                fbytes = [[f[0]] + [arg_byte(a, pool_index) for a in f[1:]] for f in r['formulas']]
                cbytes = pack_commands(r['commands'])
                if len(fbytes) > 255 or len(r['vertices']) > 255 or len(cbytes) > 255 or len(r['adjust']) > 10:
                    raise ShapeError('too large: %d formulas, %d values, %d command bytes'
                                     % (len(fbytes), len(r['vertices']), len(cbytes)))
            except ShapeError as e:
                problems[t] = str(e)
                geometry = False
        if not geometry:
            fbytes, cbytes, r = [], [], {'vertices': [], 'adjust': [], 'textbox': None}
        tb = 255
        if r['textbox'] is not None:
            key = tuple(r['textbox'])
            if key not in textbox_index:
                textbox_index[key] = len(textboxes)
                textboxes.append(key)
            tb = textbox_index[key]
        row_of[t] = len(shape_rows)
        shape_rows.append((len(adjusts), len(formulas), len(params), len(command_bytes),
                           len(fbytes), len(r['vertices']), len(cbytes), t, flag, len(r['adjust']), tb, 0))
        present.append(geometry or preset == '-')
        adjusts.extend(r['adjust'])
        formulas.extend(fbytes)
        params.extend(r['vertices'])
        command_bytes.extend(cbytes)
        index_map[t] = row_of[t]
    for t, preset, conv in types:
        if preset.startswith('='):
            index_map[t] = row_of[int(preset[1:])]

    if max(len(adjusts), len(formulas), len(params), len(command_bytes)) > 0xFFFF or len(textboxes) > 255:
        raise SystemExit('tables too large')

    present_bits = [0] * ((len(shape_rows) + 7) // 8)
    for i, p in enumerate(present):
        if p:
            present_bits[i // 8] |= 1 << (i % 8)

    out = []
    out.append('// Generated by formats/officeart/shapegen/make_shape_tables.py from')
    out.append('// presetShapeDefinitions.xml and legacy_shapes.txt. Do not edit.')
    out.append('#include "formats/officeart/EshShapeLib.h"')
    out.append('')
    out.append('const uint8_t EshShapeLib::sm_abShapeIdToIndexMap[204] = {\n%s\n};' % c_list(index_map, 24))
    out.append('const EshShapeLib::Shape EshShapeLib::sm_aShapes[%d] = {' % len(shape_rows))
    for row in shape_rows:
        out.append('    {%s},' % ','.join(str(v) for v in row))
    out.append('};')
    out.append('const uint16_t EshShapeLib::sm_nShapes = %d;' % len(shape_rows))
    out.append('const int16_t EshShapeLib::sm_anAdjustValues[%d] = {\n%s\n};' % (len(adjusts), c_list(adjusts)))
    out.append('const uint16_t EshShapeLib::sm_nAdjustValues = %d;' % len(adjusts))
    out.append('const uint8_t EshShapeLib::sm_aFormulas[%d][4] = {\n%s\n};'
               % (len(formulas), c_list(['{%d,%d,%d,%d}' % tuple(f) for f in formulas], 8)))
    out.append('const uint16_t EshShapeLib::sm_nFormulas = %d;' % len(formulas))
    out.append('const uint16_t EshShapeLib::sm_aunFormulaArgVals[%d] = {\n%s\n};'
               % (POOL_SIZE, c_list(pool + [0] * (POOL_SIZE - len(pool)))))
    out.append('const int16_t EshShapeLib::sm_aPathParams[%d] = {\n%s\n};' % (len(params), c_list(params)))
    out.append('const uint16_t EshShapeLib::sm_nPathParams = %d;' % len(params))
    out.append('const uint8_t EshShapeLib::sm_aPathCommands[%d] = {\n%s\n};'
               % (len(command_bytes), c_list(command_bytes, 24)))
    out.append('const uint16_t EshShapeLib::sm_nPathCommands = %d;' % len(command_bytes))
    out.append('const int16_t EshShapeLib::sm_aTextBoxes[%d][4] = {\n%s\n};'
               % (len(textboxes), c_list(['{%d,%d,%d,%d}' % tb for tb in textboxes], 6)))
    out.append('const uint16_t EshShapeLib::sm_nTextBoxes = %d;' % len(textboxes))
    out.append('const uint8_t EshShapeLib::sm_abGeometryPresent[%d] = {\n%s\n};'
               % (len(present_bits), c_list(present_bits, 24)))
    text = '\n'.join(out) + '\n'
    try:
        unchanged = open(out_path, encoding='utf-8').read() == text
    except OSError:
        unchanged = False
    if not unchanged:
        with open(out_path, 'w', encoding='utf-8') as f:
            f.write(text)

    if report:
        print('rows %d, adjust values %d, formulas %d, path values %d, command bytes %d, text boxes %d, '
              'constants %d' % (len(shape_rows), len(adjusts), len(formulas), len(params), len(command_bytes),
                                len(textboxes), len(usage)))
        for t in sorted(problems):
            print('type %d: no geometry: %s' % (t, problems[t]))
        for t in sorted(rows):
            if rows[t].get('fixed_size'):
                print('type %d: evaluated in the fixed 21600 space' % t)
            if rows[t].get('fixed_adjusts'):
                print('type %d: adjust values fixed at their defaults: %s' % (t, rows[t]['fixed_adjusts']))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
