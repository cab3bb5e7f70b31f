#!/usr/bin/python3
"""What LibreOffice reads of the text boxes of a presentation (python3-uno,
through the project's runner tools/testsupport/zvtools.py):

  /usr/bin/python3 read_lo_boxes.py FILE...

prints, for the files in order (F counted from 0) and their slides (S
counted from 0), one line per slide and one per shape with text in drawing
order:

  page F S NUMBER
  box F S X Y WIDTH HEIGHT GROW LARGEST HEX

NUMBER the number the slide's number fields show;
X, Y, WIDTH and HEIGHT in 1/100 mm; GROW 1 when the shape's height follows
its text (TextAutoGrowHeight), else 0; LARGEST the largest character height
of its text in points; HEX the text's UTF-16 units as 4-digit hex,
paragraphs joined by line feeds."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "tools", "testsupport"))
import zvtools  # noqa: E402


def hexed(text):
    return "".join("%04X" % ord(c) for c in text.replace("\r\n", "\n").replace("\r", "\n"))


def largest(shape):
    size = 0.0
    paragraphs = shape.Text.createEnumeration()
    while paragraphs.hasMoreElements():
        portions = paragraphs.nextElement().createEnumeration()
        while portions.hasMoreElements():
            size = max(size, portions.nextElement().CharHeight)
    return size


def main():
    import uno  # noqa: F401 (makes the com.sun.star modules importable)
    from com.sun.star.beans import PropertyValue
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    lines = []
    with zvtools.office() as desktop:
        for f, path in enumerate(sys.argv[1:]):
            read(desktop, f, path, hidden, lines)
    print("\n".join(lines))


def read(desktop, f, path, hidden, lines):
    import uno
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
    try:
        for s in range(doc.DrawPages.Count):
            page = doc.DrawPages.getByIndex(s)
            lines.append("page %d %d %d" % (f, s, page.Number))
            for i in range(page.Count):
                shape = page.getByIndex(i)
                if not hasattr(shape, "String") or not shape.String:
                    continue
                info = shape.getPropertySetInfo()
                grow = info.hasPropertyByName("TextAutoGrowHeight") and shape.TextAutoGrowHeight
                lines.append("box %d %d %d %d %d %d %d %g %s" % (
                    f, s, shape.Position.X, shape.Position.Y, shape.Size.Width, shape.Size.Height, grow,
                    largest(shape), hexed(shape.String)))
    finally:
        doc.close(True)


zvtools.run_main(main)
