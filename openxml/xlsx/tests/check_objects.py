#!/usr/bin/python3
"""Checks that a saved or rewritten package kept the drawings, charts and
embedded objects of its worksheets:

  check_objects.py ORIGINAL SAVED [ORIGINAL SAVED ...]

For every worksheet of ORIGINAL (matched in SAVED by its name):
  - its relationships are in SAVED with the same ids, types, targets and
    modes;
  - every part reached from them, and from those parts' own relationships
    in turn (drawing, chart, VML drawing, picture, embedded object), is in
    SAVED byte-identical, with its relationships part and content type;
  - the worksheet's drawing, legacyDrawing and oleObject elements (with
    their markup-compatibility forms) name the same relationships and
    carry the same attributes.
LibreOffice (one start for all files) reads the same charts (name and
ranges) and the same shapes (kind, name, place and size) on every sheet of
ORIGINAL and SAVED; an ORIGINAL without a chart or without another shape is
an error (nothing would be compared). Prints what LibreOffice reads of each
SAVED as "fact NAME: ..." lines, each difference, and "checked N"; exit 1
on a difference, 77 when a tool is missing outside CI.
"""
import os
import posixpath
import sys
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
PKG = "{http://schemas.openxmlformats.org/package/2006/relationships}"
CT = "{http://schemas.openxmlformats.org/package/2006/content-types}"
RID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
MC = "{http://schemas.openxmlformats.org/markup-compatibility/2006}"
OBJECTS = {MAIN + "drawing", MAIN + "legacyDrawing", MAIN + "legacyDrawingHF", MAIN + "oleObject",
           MAIN + "objectPr", MAIN + "anchor", MC + "AlternateContent", MC + "Choice", MC + "Fallback"}

problems = []


def problem(text):
    problems.append(text)
    print(text)


def rels_part(part):
    folder, name = posixpath.split(part)
    return posixpath.join(folder, "_rels", name + ".rels")


def relationships(package, part):
    """[(id, type, target, mode)] of a part, in order ([] without any)."""
    try:
        root = ET.fromstring(package.read(rels_part(part)))
    except KeyError:
        return []
    return [(r.get("Id"), r.get("Type"), r.get("Target"), r.get("TargetMode") or "Internal")
            for r in root.iter(PKG + "Relationship")]


def resolve(part, target):
    if target.startswith("/"):
        return target[1:]
    return posixpath.normpath(posixpath.join(posixpath.dirname(part), target))


def content_type(package, part):
    root = ET.fromstring(package.read("[Content_Types].xml"))
    for o in root.iter(CT + "Override"):
        if o.get("PartName") == "/" + part:
            return o.get("ContentType")
    extension = part.rsplit(".", 1)[-1].lower()
    for d in root.iter(CT + "Default"):
        if d.get("Extension").lower() == extension:
            return d.get("ContentType")
    return None


def worksheets(package):
    """{sheet name: worksheet part}."""
    book = ET.fromstring(package.read("xl/workbook.xml"))
    targets = {r[0]: resolve("xl/workbook.xml", r[2]) for r in relationships(package, "xl/workbook.xml")}
    return {s.get("name"): targets[s.get(RID)] for s in book.iter(MAIN + "sheet") if s.get(RID) in targets}


def object_elements(package, part):
    """The drawing and object elements of a worksheet in document order, as
    (tag, sorted attributes) without the namespace declarations."""
    root = ET.fromstring(package.read(part))
    return [(e.tag, sorted(e.attrib.items())) for e in root.iter() if e.tag in OBJECTS]


def compare_packages(original, saved):
    checked = 0
    with zipfile.ZipFile(original) as a, zipfile.ZipFile(saved) as b:
        sheets_a, sheets_b = worksheets(a), worksheets(b)
        for name, part in sheets_a.items():
            other = sheets_b.get(name)
            if other is None:
                problem("%s: sheet %s is missing" % (os.path.basename(saved), name))
                continue
            checked += 1
            if relationships(a, part) != relationships(b, other):
                problem("%s: the relationships of %s differ: %r, saved %r" % (
                    os.path.basename(saved), name, relationships(a, part), relationships(b, other)))
            checked += 1
            if object_elements(a, part) != object_elements(b, other):
                problem("%s: the objects of %s differ: %r, saved %r" % (
                    os.path.basename(saved), name, object_elements(a, part), object_elements(b, other)))
            # Every part reached from the worksheet, followed through the
            # parts' own relationships.
            todo = [resolve(part, r[2]) for r in relationships(a, part) if r[3] == "Internal"]
            seen = set()
            while todo:
                member = todo.pop()
                if member in seen or member.endswith(".rels"):
                    continue
                seen.add(member)
                checked += 1
                try:
                    same = a.read(member) == b.read(member)
                except KeyError:
                    problem("%s: %s is missing" % (os.path.basename(saved), member))
                    continue
                if not same:
                    problem("%s: %s changed" % (os.path.basename(saved), member))
                if content_type(a, member) != content_type(b, member):
                    problem("%s: the content type of %s is %r, saved %r" % (
                        os.path.basename(saved), member, content_type(a, member), content_type(b, member)))
                own = relationships(a, member)
                if own != relationships(b, member):
                    problem("%s: the relationships of %s differ" % (os.path.basename(saved), member))
                todo.extend(resolve(member, r[2]) for r in own if r[3] == "Internal")
    return checked


def lo_objects(paths):
    """{path: [fact]}: the charts and shapes LibreOffice reads on each sheet."""
    out = {}
    for path, doc in zvtools.each_document(paths, "zvtest-xlsx-objects-"):
        facts = []
        for sheet in doc.Sheets:
            for name in sheet.Charts.ElementNames:
                ranges = ["%d:%d,%d:%d,%d" % (r.StartColumn, r.StartRow, r.EndColumn, r.EndRow, r.Sheet)
                          for r in sheet.Charts.getByName(name).getRanges()]
                facts.append("chart %s on %s over %s" % (name, sheet.Name, " ".join(ranges)))
            page = sheet.DrawPage
            for k in range(page.Count):
                shape = page.getByIndex(k)
                kind = shape.ShapeType.rsplit(".", 1)[-1]
                if kind == "OLE2Shape" and shape.Model is not None and shape.Model.supportsService(
                        "com.sun.star.chart2.ChartDocument"):
                    kind = "chart"
                facts.append("shape %s %r on %s at %d,%d size %dx%d" % (
                    kind, shape.Name, sheet.Name, shape.Position.X, shape.Position.Y,
                    shape.Size.Width, shape.Size.Height))
        out[path] = sorted(facts)
    return out


def main(argv):
    if len(argv) < 3 or len(argv) % 2 == 0:
        sys.stderr.write(__doc__)
        return 2
    try:
        for tool in ("python3-uno", "soffice"):
            zvtools.require_tool(tool)
    except zvtools.ToolMissing as e:
        print(e)
        return 77
    pairs = list(zip(argv[1::2], argv[2::2]))
    checked = 0
    for original, saved in pairs:
        checked += compare_packages(original, saved)
    read = lo_objects([p for pair in pairs for p in pair])
    for original, saved in pairs:
        a, b = read[original], read[saved]
        if not any(f.startswith("chart ") for f in a) or not any(
                f.startswith("shape ") and not f.startswith("shape chart ") for f in a):
            problem("%s: LibreOffice reads no chart or no other shape" % os.path.basename(original))
        for fact in b:
            print("fact %s: %s" % (os.path.basename(saved), fact))
        for fact in sorted(set(a) | set(b)):
            checked += 1
            if fact not in b:
                problem("%s: %s is missing after the save" % (os.path.basename(saved), fact))
            elif fact not in a:
                problem("%s: the save adds %s" % (os.path.basename(saved), fact))
    print("checked %d" % checked)
    return 1 if problems else 0


if __name__ == "__main__":
    zvtools.run_main(main, sys.argv)
