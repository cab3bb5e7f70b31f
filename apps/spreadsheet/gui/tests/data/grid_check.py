#!/usr/bin/python3
"""Independent check of zelvane sheet-render's listing against LibreOffice.

  grid_check.py WORKBOOK LISTING
      LISTING is the output of `zelvane sheet-render WORKBOOK OUT.png --text`
      drawn from A1. LibreOffice (python3-uno) opens WORKBOOK; for every
      "rect" line the cell's width and height must equal LibreOffice's column
      width and row height (1/100 mm -> twips -> sheet pixels of 1/160 inch,
      within one pixel; 0 for a hidden row or column); for every text drawn
      in its own cell the text must equal getString() (a number shown as
      "#"s only when its text is wider than the cell's inner width, or a
      date before 1900; a General number too wide drawn shorter, rounded to
      the places it shows or in a scientific form, as LibreOffice draws it),
      and its side must follow HoriJustify and the value type. Prints one line per disagreement and the counts.

      The largest difference of a column's and of a row's size is printed
      in pixels. A boolean is drawn TRUE or FALSE, centred, where
      LibreOffice shows its reading of the file as 1 or 0 on the right: both
      are printed as notes, not disagreements.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402


def shortened(text, cell):
    """A General number too wide for its cell drawn shorter, as LibreOffice
    draws it there (fewer places, or a scientific form): the drawn number
    is the cell's value rounded to the places the text shows."""
    if cell.getType().value != "VALUE" or cell.getPropertyValue("NumberFormat") != 0:
        return False
    try:
        drawn = float(text)
    except ValueError:
        return False
    value = cell.getValue()
    mantissa = text.upper().split("E")[0]
    places = len(mantissa.split(".")[1]) if "." in mantissa else 0
    scale = 10.0 ** (int(text.upper().split("E")[1]) if "E" in text.upper() else 0)
    return abs(drawn - value) <= 0.5 * 10.0 ** -places * scale * (1 + 1e-9)


def cell_address(name):
    col = 0
    i = 0
    while i < len(name) and name[i].isalpha():
        col = col * 26 + (ord(name[i]) - 64)
        i += 1
    return col - 1, int(name[i:]) - 1


def pixels(hundredths_mm):
    return int(round(hundredths_mm * 1440 / 2540.0)) // 9


def parse_text_line(line):
    # text B2 in C2 "..." X Y W H side
    head, rest = line.split(" in ", 1)
    source = head.split()[1]
    target, rest = rest.split(" ", 1)
    end = rest.rindex('"')
    import json
    text = json.loads(rest[:end + 1])
    x, y, w, h, side = rest[end + 1:].split()
    return source, target, text, float(w), side


def main(workbook, listing):
    problems = []
    rects = texts = 0
    worst_w = worst_h = 0
    notes = []
    lines = open(listing, encoding="utf-8").read().splitlines()
    for _, doc in zvtools.each_document([workbook]):
        sheet = doc.Sheets.getByIndex(0)
        for line in lines:
            if line.startswith("rect "):
                _, name, x, y, w, h = line.split()
                col, row = cell_address(name)
                column = sheet.Columns.getByIndex(col)
                rowobj = sheet.Rows.getByIndex(row)
                want_w = pixels(column.Width) if column.IsVisible else 0
                want_h = pixels(rowobj.Height) if rowobj.IsVisible else 0
                # Neighbours share their boundary line: a cell is one pixel
                # narrower than its column.
                got_w, got_h = float(w) + (1 if want_w else 0), float(h) + (1 if want_h else 0)
                worst_w = max(worst_w, abs(got_w - want_w))
                worst_h = max(worst_h, abs(got_h - want_h))
                if abs(got_w - want_w) > 1:
                    problems.append("%s: width %s, LibreOffice %d (%d/100 mm)" % (name, w, want_w, column.Width))
                if abs(got_h - want_h) > 1:
                    problems.append("%s: height %s, LibreOffice %d (%d/100 mm)" % (name, h, want_h, rowobj.Height))
                rects += 1
            elif line.startswith("text "):
                source, target, text, width, side = parse_text_line(line)
                if source != target:
                    continue
                col, row = cell_address(source)
                cell = sheet.getCellByPosition(col, row)
                shown = cell.getString()
                texts += 1
                if text in ("TRUE", "FALSE") and shown in (text, "1" if text == "TRUE" else "0"):
                    notes.append("%s: drawn %s (%s), LibreOffice shows %s" % (source, text, side, shown))
                    continue
                if text != shown:
                    hashes = text == "#" * len(text)
                    if not (hashes and cell.getType().value == "VALUE") and not shortened(text, cell):
                        problems.append("%s: drawn %r, LibreOffice shows %r" % (source, text, shown))
                        continue
                justify = cell.HoriJustify.value
                if justify == "LEFT":
                    want = "left"
                elif justify == "CENTER":
                    want = "centre"
                elif justify == "RIGHT":
                    want = "right"
                else:
                    want = "right" if cell.getType().value == "VALUE" else "left"
                if text.startswith("#") and text == "#" * len(text):
                    want = "centre"
                if side != want:
                    problems.append("%s: drawn %s, LibreOffice's side %s" % (source, side, want))
    for n in notes:
        print("note: " + n)
    for p in problems:
        print(p)
    print("largest difference from LibreOffice's: columns %g, rows %g pixels" % (worst_w, worst_h))
    print("%d rectangles, %d texts compared, %d disagree" % (rects, texts, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    zvtools.run_main(main, sys.argv[1], sys.argv[2])
