#!/usr/bin/python3
"""Applies a zelvane edit script to a new LibreOffice Writer document through
the UNO text API and prints what the document then holds, in the compared
form that `uno_edit.py listing` also makes of a zelvane doc-edit listing:

    uno_edit.py run SCRIPT...       each script on a new document, in one
                                    LibreOffice, each result after "== NAME"
                                    (the script's file name)
    uno_edit.py run --on DOC SCRIPT...  each script on DOC as LibreOffice opens it
    uno_edit.py read DOC...         what LibreOffice reads from each DOC, in the
                                    same form, after "== NAME"; then the text of
                                    each page style's header and footer
                                    (`header STYLE "TEXT"`, `footer STYLE "TEXT"`)
                                    and the number of text fields (`fields N`)
    uno_edit.py listing FILE        the compared form of a doc-edit listing
    uno_edit.py lists DOC...        the list membership and number of each
                                    main-text paragraph as LibreOffice reads
                                    DOC, after "== NAME"
    uno_edit.py listnumbers FILE    the same form of a doc-open/doc-edit listing
    uno_edit.py cells DOC OURDIR SCRIPT...
                                    for each SCRIPT, what LibreOffice makes of
                                    DOC by the script's "# uno:" lines (after
                                    "== NAME libreoffice") and what it reads
                                    from OURDIR/NAME.doc, doc-edit's result of
                                    the script (after "== NAME zelvane"), in
                                    the cell form

The cell form: one line per main-text paragraph, `P "<text>"`, and for each
table `T <index>` then one line per cell, `C <name> "<text>"`. The "# uno:"
lines of a script name what LibreOffice does through a table cursor over a
cell range of the table with that index: `clear INDEX A1:C2` empties each
cell of the range, `type INDEX A1:C2 "TEXT"` empties them and puts TEXT in
the first.

The list form: one line per paragraph, `L <level> "<number>"`, level `-` for
a paragraph outside lists and the number empty for bullets and outside lists.

The compared form: one line per paragraph, `P <align> "<text>"`, then one
line per run of characters (paragraph mark left out) with equal formatting:
`  C <start> <length> b= i= u= s= size=<half-points> font=<name> color=<RRGGBB>`,
offsets counted from the paragraph's start. The default font of either side
prints as `default`, an automatic colour as 000000.

Positions are UTF-16 offsets with a paragraph break counting one, as Writer's
cursor moves over it. Exits 0 when it ran, 1 on an error.
"""
import json
import os
import re
import shlex
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "formats", "storage", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

ALIGN_OF_ZV = {"0": "left", "1": "center", "2": "right", "3": "left"}
ZV_DEFAULT_FONT = "Times New Roman"


def compared(paragraphs):
    """paragraphs: list of (align, text, [attrs per character])."""
    out = []
    for align, text, attrs in paragraphs:
        out.append('P %s %s' % (align, json.dumps(text, ensure_ascii=False)))
        start = 0
        while start < len(attrs):
            end = start
            while end < len(attrs) and attrs[end] == attrs[start]:
                end += 1
            out.append("  C %d %d %s" % (start, end - start, attrs[start]))
            start = end
    return "\n".join(out) + "\n"


def attr_text(b, i, u, s, size, font, color):
    return "b=%d i=%d u=%d s=%d size=%d font=%s color=%s" % (b, i, u, s, size, font, color)


def from_listing(path):
    """The compared form of a doc-edit listing."""
    paragraphs = []
    for line in open(path, encoding="utf-8"):
        if line.startswith("P "):
            m = re.match(r'P \d+ (\d+) (\d+) .*just=(\d+) .*table=\d+ (?:num=".*?" )?(".*")$', line.rstrip("\n"))
            start, length, just, text = int(m.group(1)), int(m.group(2)), m.group(3), json.loads(m.group(4))
            paragraphs.append([ALIGN_OF_ZV[just], text, [None] * (length - 1), start])
        elif line.startswith("  R "):
            m = re.match(r'  R (\d+) (\d+) font="(.*)" size=(\d+) b=(\d+) i=(\d+) u=(\d+) s=(\d+) pos=\d+ '
                         r'color=([0-9A-F]{6})', line)
            start, length = int(m.group(1)), int(m.group(2))
            font = m.group(3)
            font = "default" if font == ZV_DEFAULT_FONT else font
            attrs = attr_text(int(m.group(5)) != 0, int(m.group(6)) != 0, int(m.group(7)) != 0,
                              int(m.group(8)) != 0, int(m.group(4)), font, m.group(9))
            p = paragraphs[-1]
            for k in range(start, start + length):
                if p[3] <= k < p[3] + len(p[2]):
                    p[2][k - p[3]] = attrs
    return compared([(p[0], p[1], p[2]) for p in paragraphs])


def list_line(level, label):
    return "L %s %s\n" % (level, json.dumps(label, ensure_ascii=False))


def listnumbers(path):
    """The list form of a doc-open or doc-edit listing."""
    out = []
    for line in open(path, encoding="utf-8"):
        if line.startswith("== "):
            break  # the main text only
        if line.startswith("P "):
            m = re.search(r' list=(\d+):(\d+) table=\d+ (?:num=(".*?") )?"', line)
            index, level, num = int(m.group(1)), m.group(2), m.group(3)
            out.append(list_line(level if index not in (0, 2047) else "-", json.loads(num) if num else ""))
    return "".join(out)


def lists(paths):
    import make_office_fixtures as lo

    out = []
    with lo.office("zvtest-lo-lists-") as desktop:
        for path in paths:
            doc = load(desktop, path)
            out.append("== %s\n" % os.path.basename(path))
            for para in doc.Text.createEnumeration():
                if not para.supportsService("com.sun.star.text.Paragraph"):
                    continue
                if not para.ListId or para.NumberingRules is None:
                    out.append(list_line("-", ""))
                    continue
                level = para.NumberingLevel
                rule = {p.Name: p.Value for p in para.NumberingRules.getByIndex(level)}
                # Bullets (CHAR_SPECIAL 6, BITMAP 8) and NUMBER_NONE (5) show no number here.
                numbered = rule.get("NumberingType") not in (5, 6, 8) and para.NumberingIsNumber
                out.append(list_line(str(level), para.ListLabelString if numbered else ""))
            doc.close(True)
    return "".join(out)


def commands(path):
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        words = shlex.split(line, comments=True)
        if words:
            yield number, words


def run(scripts, on=None):
    import make_office_fixtures as lo

    out = []
    with lo.office("zvtest-lo-edit-") as desktop:
        for script in scripts:
            out.append("== %s\n" % os.path.basename(script))
            out.append(run_one(desktop, script, on))
    return "".join(out)


def load(desktop, path):
    import make_office_fixtures as lo
    import uno

    url = "private:factory/swriter" if path is None else uno.systemPathToFileUrl(os.path.abspath(path))
    return zvtools.load_component(desktop, url, (lo.prop("Hidden", True),))


def read(paths):
    import make_office_fixtures as lo

    out = []
    with lo.office("zvtest-lo-read-") as desktop:
        for path in paths:
            doc = load(desktop, path)
            out.append("== %s\n" % os.path.basename(path))
            out.append(contents(doc, doc.Text.createTextCursor().CharFontName))
            styles = doc.StyleFamilies.getByName("PageStyles")
            for name in sorted(styles.ElementNames):
                style = styles.getByName(name)
                if style.HeaderIsOn:
                    out.append("header %s %s\n" % (name, json.dumps(style.HeaderText.String, ensure_ascii=False)))
                if style.FooterIsOn:
                    out.append("footer %s %s\n" % (name, json.dumps(style.FooterText.String, ensure_ascii=False)))
            fields = doc.TextFields.createEnumeration()
            count = 0
            while fields.hasMoreElements():
                fields.nextElement()
                count += 1
            out.append("fields %d\n" % count)
            doc.close(True)
    return "".join(out)


def run_one(desktop, script, on=None):
    import uno
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK

    doc = load(desktop, on)
    text = doc.Text
    default_font = text.createTextCursor().CharFontName

    def cursor(a, b=None):
        c = text.createTextCursor()
        c.gotoStart(False)
        c.goRight(a, False)
        if b is not None and b != a:
            c.goRight(b - a, True)
        return c

    def span(w):
        a, b = int(w[1]), int(w[2])
        return (a, b) if a <= b else (b, a)

    for number, w in commands(script):
        verb = w[0]
        if verb == "insert" and len(w) == 3:
            text.insertString(cursor(int(w[1])), w[2], False)
        elif verb == "insert":
            a, b = span(w)
            c = cursor(a, b)
            c.setString(w[3])
        elif verb == "type":
            for k, ch in enumerate(w[2]):
                text.insertString(cursor(int(w[1]) + k), ch, False)
        elif verb == "enter":
            a, b = span(w)
            text.insertControlCharacter(cursor(a, b), PARAGRAPH_BREAK, True)
        elif verb in ("backspace", "delete"):
            pieces = [(int(w[k]), int(w[k + 1])) for k in range(1, len(w), 2)]
            if verb == "backspace" and len(pieces) == 1 and pieces[0][0] == pieces[0][1]:
                if pieces[0][0] > 0:
                    cursor(pieces[0][0] - 1, pieces[0][0]).setString("")
                continue
            removed = 0
            for a, b in pieces:
                a, b = min(a, b) - removed, max(a, b) - removed
                if b > a:
                    cursor(a, b).setString("")
                removed += b - a
        elif verb in ("bold", "italic", "underline", "strike"):
            a, b = span(w)
            if a == b:
                continue
            on = w[3] == "on"
            name, value = {"bold": ("CharWeight", 150.0 if on else 100.0),
                           "italic": ("CharPosture", uno.Enum("com.sun.star.awt.FontSlant",
                                                              "ITALIC" if on else "NONE")),
                           "underline": ("CharUnderline", 1 if on else 0),
                           "strike": ("CharStrikeout", 1 if on else 0)}[verb]
            cursor(a, b).setPropertyValue(name, value)
        elif verb == "size":
            a, b = span(w)
            cursor(a, b).CharHeight = int(w[3]) / 2.0
        elif verb == "font":
            a, b = span(w)
            cursor(a, b).CharFontName = w[3]
        elif verb == "color":
            a, b = span(w)
            cursor(a, b).CharColor = int(w[3], 16)
        elif verb in ("align", "indent", "spacing"):
            a, b = span(w)
            c = cursor(a, b)
            if verb == "align":
                c.ParaAdjust = uno.Enum("com.sun.star.style.ParagraphAdjust",
                                        {"left": "LEFT", "center": "CENTER", "right": "RIGHT"}[w[3]])
            elif verb == "indent":
                c.ParaLeftMargin = round(int(w[3]) * 2540 / 1440)
                c.ParaFirstLineIndent = round(int(w[4]) * 2540 / 1440)
            else:
                c.ParaTopMargin = round(int(w[3]) * 2540 / 1440)
                c.ParaBottomMargin = round(int(w[4]) * 2540 / 1440)
        elif verb == "undo":
            doc.UndoManager.undo()
        elif verb == "redo":
            doc.UndoManager.redo()
        else:
            raise ValueError("line %d: %s is not compared with LibreOffice" % (number, verb))

    result = contents(doc, default_font)
    doc.close(True)
    return result


def contents(doc, default_font):
    """The compared form of the document's main text."""
    # Each portion's character properties come in one call: every call is a
    # round trip to the office, and a document has thousands of portions.
    names = ("CharFontName", "CharColor", "CharWeight", "CharPosture", "CharUnderline", "CharStrikeout",
             "CharHeight")
    paragraphs = []
    for para in doc.Text.createEnumeration():
        align = {0: "left", 1: "right", 3: "center"}.get(para.ParaAdjust, "left")
        attrs = []
        for portion in para.createEnumeration():
            s = portion.String
            if not s:
                continue
            font, color, weight, posture, underline, strikeout, height = portion.getPropertyValues(names)
            font = "default" if font == default_font else font
            attrs += [attr_text(weight > 100.0, posture.value != "NONE", underline != 0, strikeout != 0,
                                int(round(height * 2)), font,
                                "000000" if color == -1 else "%06X" % (color & 0xFFFFFF))] * len(s)
        paragraphs.append((align, para.String, attrs))
    return compared(paragraphs)


def cell_form(doc):
    out = []
    tables = {}
    for k in range(doc.TextTables.Count):
        tables[doc.TextTables.getByIndex(k).Name] = k
    for part in doc.Text.createEnumeration():
        if part.supportsService("com.sun.star.text.TextTable"):
            out.append("T %d\n" % tables[part.Name])
            for name in part.CellNames:
                out.append("C %s %s\n" % (name, json.dumps(part.getCellByName(name).String, ensure_ascii=False)))
        else:
            out.append("P %s\n" % json.dumps(part.String, ensure_ascii=False))
    return "".join(out)


def cell_range(doc, index, names):
    """The cells of a range such as A1:C2, through a table cursor."""
    table = doc.TextTables.getByIndex(index)
    first, last = names.split(":")
    cursor = table.createCursorByCellName(first)
    cursor.gotoCellByName(last, True)
    block = table.getCellRangeByName(cursor.RangeName)
    rows, cols = len(block.DataArray), len(block.DataArray[0])
    return [block.getCellByPosition(c, r) for r in range(rows) for c in range(cols)]


def cells(doc_path, ours, scripts):
    import make_office_fixtures as lo

    out = []
    with lo.office("zvtest-lo-cells-") as desktop:
        for script in scripts:
            name = os.path.splitext(os.path.basename(script))[0]
            doc = load(desktop, doc_path)
            for number, line in enumerate(open(script, encoding="utf-8"), 1):
                if not line.startswith("# uno:"):
                    continue
                w = shlex.split(line[len("# uno:"):])
                if w[0] not in ("clear", "type") or len(w) != (3 if w[0] == "clear" else 4):
                    raise ValueError("%s:%d: not a cell command" % (script, number))
                targets = cell_range(doc, int(w[1]), w[2])
                for cell in targets:
                    cell.setString("")
                if w[0] == "type":
                    targets[0].setString(w[3])
            out.append("== %s libreoffice\n" % name)
            out.append(cell_form(doc))
            doc.close(True)
            doc = load(desktop, os.path.join(ours, name + ".doc"))
            out.append("== %s zelvane\n" % name)
            out.append(cell_form(doc))
            doc.close(True)
    return "".join(out)


def main():
    try:
        if sys.argv[1] == "cells":
            sys.stdout.write(cells(sys.argv[2], sys.argv[3], sys.argv[4:]))
            return 0
        if sys.argv[1] == "lists":
            sys.stdout.write(lists(sys.argv[2:]))
            return 0
        if sys.argv[1] == "listnumbers":
            sys.stdout.write(listnumbers(sys.argv[2]))
            return 0
        if sys.argv[1] == "run" and sys.argv[2] == "--on":
            sys.stdout.write(run(sys.argv[4:], sys.argv[3]))
        elif sys.argv[1] == "run":
            sys.stdout.write(run(sys.argv[2:]))
        elif sys.argv[1] == "read":
            sys.stdout.write(read(sys.argv[2:]))
        else:
            sys.stdout.write(from_listing(sys.argv[2]))
        return 0
    except Exception as e:  # LibreOffice failed or the input is not what is compared
        sys.stderr.write("uno_edit.py: %s\n" % e)
        return 1


if __name__ == "__main__":
    zvtools.run_main(main)
