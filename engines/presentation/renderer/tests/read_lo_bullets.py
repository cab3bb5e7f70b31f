#!/usr/bin/python3
"""The numbering LibreOffice reads for every paragraph of the text shapes of
a presentation's first slide (python3-uno, through the project's runner
tools/testsupport/zvtools.py):

  read_lo_bullets.py FILE [--runs] [--slide N]

prints, for the first slide (or slide N, from 1), "para SHAPE LEVEL TYPE START HEX" per paragraph: the shape's index
in drawing order, the paragraph's numbering level, the NumberingType and
StartWith of that level of the paragraph's numbering rules (-1 -1 for a
paragraph without numbering rules), and the paragraph's text as 4-digit hex
UTF-16 units. A paragraph without a numbering level (LibreOffice gives none
to the empty text of a picture) is left out.

With --runs it prints, per non-empty paragraph, "para SHAPE ADJUST LABEL
RELSIZE": ParaAdjust (0 left, 1 right, 2 block, 3 centre), the numbering
label as hex ("-" without a number) and the bullet's relative size (0
without a number, character or picture bullet), then "run HEX WEIGHT HEIGHT ESCAPEMENT" per text portion
(CharWeight, CharHeight in points, the sign of CharEscapement). LibreOffice has no
label property in a presentation: the label is the level's Prefix, the
number counted as LibreOffice counts it (from StartWith, per level, deeper
levels starting again, a paragraph without number starting all again) and
the level's Suffix."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "tools", "testsupport"))
import zvtools  # noqa: E402


def units(text):
    return "".join("%04X" % ord(c) for c in text)


def level_rule(rules, level):
    if rules is None or level < 0 or level >= rules.Count:
        return -1, -1
    props = {p.Name: p.Value for p in rules.getByIndex(level)}
    return props.get("NumberingType", -1), props.get("StartWith", -1)


def number_text(kind, n):
    if kind in (0, 1):
        text = ""
        while n > 0:
            n -= 1
            text = chr(ord("A") + n % 26) + text
            n //= 26
        return text if kind == 0 else text.lower()
    if kind in (2, 3):
        text = ""
        for value, letters in ((1000, "M"), (900, "CM"), (500, "D"), (400, "CD"), (100, "C"), (90, "XC"),
                               (50, "L"), (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")):
            while n >= value:
                text += letters
                n -= value
        return text if kind == 2 else text.lower()
    return str(n)


def runs_of(shape, index, lines):
    counters = {}
    paragraphs = shape.Text.createEnumeration()
    while paragraphs.hasMoreElements():
        para = paragraphs.nextElement()
        if not para.String:
            continue
        level = para.NumberingLevel
        label, size = "-", 0
        rules = para.NumberingRules if para.NumberingIsNumber else None
        props = {p.Name: p.Value for p in rules.getByIndex(level)} if rules is not None else {}
        kind = props.get("NumberingType", -1)
        if 0 <= kind <= 4:
            counters = {k: v for k, v in counters.items() if k <= level}
            counters[level] = counters[level] + 1 if level in counters else props.get("StartWith", 1)
            label = units(props.get("Prefix", "") + number_text(kind, counters[level]) + props.get("Suffix", ""))
            size = props.get("BulletRelSize", 100)
        else:
            counters = {}
            if kind in (6, 8):
                size = props.get("BulletRelSize", 100)
        lines.append("para %d %d %s %d" % (index, int(para.ParaAdjust), label, size))
        portions = para.createEnumeration()
        while portions.hasMoreElements():
            portion = portions.nextElement()
            if portion.String:
                raised = (portion.CharEscapement > 0) - (portion.CharEscapement < 0)
                lines.append("run %s %g %g %d" % (units(portion.String), portion.CharWeight, portion.CharHeight,
                                                  raised))


def main():
    import uno
    from com.sun.star.beans import PropertyValue
    path = sys.argv[1]
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    lines = []
    # A private copy: LibreOffice puts a lock file beside what it opens.
    with tempfile.TemporaryDirectory(prefix="zvtest-lo-ppt-") as work, zvtools.office() as desktop:
        copy = os.path.join(work, os.path.basename(path))
        shutil.copyfile(path, copy)
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(copy), (hidden,))
        try:
            args = sys.argv[2:]
            slide = int(args[args.index("--slide") + 1]) if "--slide" in args else 1
            page = doc.DrawPages.getByIndex(slide - 1)
            for i in range(page.Count):
                shape = page.getByIndex(i)
                if not hasattr(shape, "Text"):
                    continue
                if "--runs" in sys.argv[2:]:
                    runs_of(shape, i, lines)
                    continue
                paragraphs = shape.Text.createEnumeration()
                while paragraphs.hasMoreElements():
                    para = paragraphs.nextElement()
                    level = para.NumberingLevel
                    if level is None:
                        continue
                    rules = para.NumberingRules if para.NumberingIsNumber else None
                    kind, start = level_rule(rules, level)
                    lines.append("para %d %d %d %d %s" % (i, level, kind, start, units(para.String)))
        finally:
            doc.close(True)
    print("\n".join(lines))


zvtools.run_main(main)
