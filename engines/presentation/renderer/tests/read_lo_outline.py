#!/usr/bin/python3
"""What LibreOffice reads from the placeholders and the master text styles
of a presentation (python3-uno, through the project's runner
tools/testsupport/zvtools.py):

  texts FILE   "text SLIDE HEX" per title or outline placeholder, slides
               counted from 0, placeholders in drawing order; HEX is the
               text's UTF-16 units as 4-digit hex, paragraphs joined by
               line feeds
  styles FILE  "style NAME SIZE BOLD ITALIC ALIGN" for the first slide's
               master page's title style and outline styles 1 to 5: the
               font size in points, bold and italic as 0 or 1, and the
               alignment as left, right, center or justify"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "tools", "testsupport"))
import zvtools  # noqa: E402

PLACEHOLDERS = ("com.sun.star.presentation.TitleTextShape", "com.sun.star.presentation.OutlinerShape")


def units(text):
    out = []
    for c in text.replace("\r\n", "\n").replace("\r", "\n"):
        code = ord(c)
        if code > 0xFFFF:
            code -= 0x10000
            out += [0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF)]
        else:
            out.append(code)
    return "".join("%04X" % u for u in out)


def style_line(name, style):
    from com.sun.star.awt.FontWeight import BOLD
    from com.sun.star.awt.FontSlant import ITALIC
    adjust = {0: "left", 1: "right", 2: "justify", 3: "center"}
    para_adjust = style.ParaAdjust
    value = para_adjust if isinstance(para_adjust, int) else para_adjust.value
    if not isinstance(value, int):
        value = {"LEFT": 0, "RIGHT": 1, "BLOCK": 2, "CENTER": 3}.get(value, 0)
    return "style %s %g %d %d %s" % (name, style.CharHeight, style.CharWeight >= BOLD,
                                     style.CharPosture == ITALIC, adjust.get(value, "left"))


def main():
    import uno
    from com.sun.star.beans import PropertyValue
    mode, path = sys.argv[1:3]
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    lines = []
    with zvtools.office() as desktop:
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
        try:
            if mode == "texts":
                for s in range(doc.DrawPages.Count):
                    page = doc.DrawPages.getByIndex(s)
                    for i in range(page.Count):
                        shape = page.getByIndex(i)
                        if shape.ShapeType in PLACEHOLDERS:
                            lines.append("text %d %s" % (s, units(shape.String)))
            elif mode == "styles":
                master = doc.DrawPages.getByIndex(0).MasterPage
                family = doc.StyleFamilies.getByName(master.Name)
                lines.append(style_line("title", family.getByName("title")))
                for level in range(1, 6):
                    lines.append(style_line("outline%d" % level, family.getByName("outline%d" % level)))
        finally:
            doc.close(True)
    print("\n".join(lines))


zvtools.run_main(main)
