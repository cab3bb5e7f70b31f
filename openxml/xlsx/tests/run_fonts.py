#!/usr/bin/python3
"""The run fonts of the rich-text cells of .xlsx workbooks, as read from the
package and as LibreOffice reads them.

    run_fonts.py [--package-only] FILE [FILE ...]

For each FILE prints "== FILE" then, for every shared string that has runs,
one line per run: its text and the names of its rPr children in order ("-":
no rPr); then, unless --package-only, one line per text portion of every
cell of the first sheet as LibreOffice shows it: the cell, the text, the
font name, weight, height, colour and posture. Two files whose outputs
(past their headers) are the same have the same runs."""
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

S = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def package_runs(path):
    from lxml import etree
    out = []
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("xl/sharedStrings.xml"))
    for n, si in enumerate(root.findall(S + "si")):
        for r in si.findall(S + "r"):
            pr = r.find(S + "rPr")
            names = " ".join(etree.QName(c).localname for c in pr) if pr is not None else "-"
            out.append("si %d %r %s" % (n, "".join(t.text or "" for t in r.findall(S + "t")), names))
    return out


def shown_runs(paths):
    out = {}
    for path, doc in zvtools.each_document(paths, "zvtest-xlsx-runs-"):
        lines = []
        sheet = doc.Sheets.getByIndex(0)
        ranges = sheet.queryContentCells(4)
        cells = ranges.getCells().createEnumeration()
        while cells.hasMoreElements():
            cell = cells.nextElement()
            a = cell.getCellAddress()
            name = zvtools.column_name(a.Column) + str(a.Row + 1)
            for paragraph in cell.Text.createEnumeration():
                for portion in paragraph.createEnumeration():
                    lines.append("cell %s %r %s %.0f %.1f %d %s" % (
                        name, portion.String, portion.CharFontName, portion.CharWeight, portion.CharHeight,
                        portion.CharColor, portion.CharPosture.value))
        out[path] = sorted(lines)
    return out


def main():
    args = sys.argv[1:]
    package_only = bool(args) and args[0] == "--package-only"
    files = args[1:] if package_only else args
    if not files:
        sys.stderr.write(__doc__)
        return 2
    shown = {} if package_only else shown_runs(files)
    for path in files:
        print("== %s" % os.path.basename(path))
        for line in package_runs(path) + shown.get(path, []):
            print(line)
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
