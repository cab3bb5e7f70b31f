#!/usr/bin/python3
"""Compares what `zelvane dml-dump` printed with an ElementTree reading of the
same part.

usage: dump_check.py shapes PRESET-SHAPES.xml DUMP.txt
       dump_check.py theme PACKAGE.pptx DUMP.txt

shapes: for each preset shape (a child of the root), the guide getter calls
under avLst and under gdLst, the path-command getters by kind, the point,
ahXY, ahPolar and cxn getters of the dump equal the counts of those elements,
and the fmla texts arrive unchanged, in order.

theme: the twelve colours of the colour scheme (ppt/theme/theme1.xml): for
each, the dump's colour kind and value equal the element's.

Prints one line per difference; exit status 0 when there is none, 1 else.
"""
import collections
import sys
import xml.etree.ElementTree as ET
import zipfile

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
COMMANDS = ("close", "moveTo", "lnTo", "arcTo", "quadBezTo", "cubicBezTo")


def unquote(text):
    """A text as the journal quotes it."""
    assert text[0] == '"' and text[-1] == '"', text
    out, i, body = [], 0, text[1:-1]
    escapes = {'"': '"', "\\": "\\", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t"}
    while i < len(body):
        if body[i] == "\\":
            if body[i + 1] == "u":
                out.append(chr(int(body[i + 2:i + 6], 16)))
                i += 6
                continue
            out.append(escapes[body[i + 1]])
            i += 2
            continue
        out.append(body[i])
        i += 1
    return "".join(out)


def entries(dump):
    """(path, lines) of each entry of the dump."""
    found = []
    for line in dump.split("\n"):
        if line.startswith("# "):
            found.append((line[2:], []))
        elif line and found:
            found[-1][1].append(line)
    return found


def dumped_shapes(dump):
    shapes = collections.defaultdict(lambda: {"counts": collections.Counter(), "fmla": []})
    for path, lines in entries(dump):
        parts = path.strip("/").split("/")
        if len(parts) != 3:
            continue
        shape = shapes[parts[1]]
        for line in lines:
            op, _, value = line.partition(" ")
            if op == "GetgdBuilder":
                shape["counts"]["gd/" + parts[2]] += 1
            elif op.startswith("Get") and op.endswith("Builder"):
                shape["counts"][op[3:-7]] += 1
            elif op == "set_fmla_Attribute":
                shape["fmla"].append(unquote(value))
    return shapes


def read_shapes(path):
    shapes = {}
    for shape in ET.parse(path).getroot():
        counts = collections.Counter()
        for lst in ("avLst", "gdLst"):
            for element in shape.findall(A + lst):
                counts["gd/" + lst] += len(element.findall(A + "gd"))
        for name in COMMANDS + ("path", "pt", "ahXY", "ahPolar", "cxn"):
            counts[name] += len(list(shape.iter(A + name)))
        fmla = [gd.get("fmla") for lst in ("avLst", "gdLst") for e in shape.findall(A + lst)
                for gd in e.findall(A + "gd")]
        shapes[shape.tag] = {"counts": +counts, "fmla": fmla}
    return shapes


def check_shapes(preset, dump):
    problems = []
    theirs = read_shapes(preset)
    ours = dumped_shapes(dump)
    # pos of handles and sites is not compared: ElementTree is not asked for it.
    for name, expected in theirs.items():
        got = ours.get(name)
        if got is None:
            problems.append("%s: not in the dump" % name)
            continue
        counts = +collections.Counter({k: v for k, v in got["counts"].items() if k != "pos"})
        if counts != expected["counts"]:
            problems.append("%s: counts %s, expected %s" % (name, dict(counts), dict(expected["counts"])))
        if got["fmla"] != expected["fmla"]:
            problems.append("%s: formulas differ" % name)
    for name in ours:
        if name not in theirs:
            problems.append("%s: in the dump only" % name)
    if len(theirs) != 187:
        problems.append("%d shapes, expected 187" % len(theirs))
    return problems


def check_theme(package, dump):
    with zipfile.ZipFile(package) as z:
        theme = ET.fromstring(z.read("ppt/theme/theme1.xml"))
    scheme = theme.find(".//" + A + "clrScheme")
    expected = {}
    for colour in scheme:
        (model,) = list(colour)
        kind = model.tag[len(A):]
        if kind == "srgbClr":
            value = (int(model.get("val"), 16),)
        elif kind == "sysClr":
            value = (model.get("val"), int(model.get("lastClr"), 16))
        else:
            value = (model.get("val"),)
        expected[colour.tag[len(A):]] = (kind, value)
    got = {}
    names = set(expected) | {"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5",
                             "accent6", "hlink", "folHlink"}
    lines = [l for _, entry in entries(dump) for l in entry]
    # Each scheme colour's getter is followed by its colour model's getter and
    # the model's setters, whether the colour is an entry of its own or read
    # inside the theme's.
    for i, line in enumerate(lines):
        if not (line.startswith("Get") and line.endswith("Builder") and line[3:-7] in names):
            continue
        name = line[3:-7]
        j = i + 1
        while j < len(lines) and not (lines[j].startswith("Get") and lines[j].endswith("Builder")):
            j += 1
        if j == len(lines):
            got[name] = ([], [])
            continue
        kind = lines[j][3:-7]
        values = []
        j += 1
        while j < len(lines) and lines[j] != "FinishAttributes":
            if lines[j].startswith("set_"):
                values.append(lines[j].split(" ", 1)[1])
            j += 1
        if kind == "srgbClr":
            value = (int(values[0], 16),)
        elif kind == "sysClr":
            value = (values[0], int(values[1], 16))
        else:
            value = tuple(values)
        got[name] = (kind, value)
    problems = []
    if len(expected) != 12:
        problems.append("%d colours in the scheme, expected 12" % len(expected))
    if got != expected:
        problems.append("dump %s, expected %s" % (got, expected))
    return problems


def main(argv):
    if len(argv) != 4 or argv[1] not in ("shapes", "theme"):
        sys.stderr.write(__doc__)
        return 2
    with open(argv[3], encoding="utf-8") as f:
        dump = f.read()
    problems = (check_shapes if argv[1] == "shapes" else check_theme)(argv[2], dump)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
