#!/usr/bin/python3
"""The numbering LibreOffice reads for every paragraph of the text shapes of
a presentation's first slide (python3-uno, through the project's runner
tools/testsupport/zvtools.py):

  read_lo_bullets.py FILE

prints "para SHAPE LEVEL TYPE START HEX" per paragraph: the shape's index
in drawing order, the paragraph's numbering level, the NumberingType and
StartWith of that level of the paragraph's numbering rules (-1 -1 for a
paragraph without numbering rules), and the paragraph's text as 4-digit hex
UTF-16 units."""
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
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(copy), "_blank", 0, (hidden,))
        try:
            page = doc.DrawPages.getByIndex(0)
            for i in range(page.Count):
                shape = page.getByIndex(i)
                if not hasattr(shape, "Text"):
                    continue
                paragraphs = shape.Text.createEnumeration()
                while paragraphs.hasMoreElements():
                    para = paragraphs.nextElement()
                    level = para.NumberingLevel
                    rules = para.NumberingRules if para.NumberingIsNumber else None
                    kind, start = level_rule(rules, level)
                    lines.append("para %d %d %d %d %s" % (i, level, kind, start, units(para.String)))
        finally:
            doc.close(True)
    print("\n".join(lines))


main()
