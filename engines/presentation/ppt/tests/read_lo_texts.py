#!/usr/bin/python3
"""What LibreOffice reads as the text of each slide shape of a presentation
(python3-uno, through the project's runner tools/testsupport/zvtools.py):

  texts FILE   one line "SLIDE<TAB>TEXT" per shape with a non-empty text,
               slides counted from 1, shapes in z-order with groups
               descended; TEXT as `zelvane ppt-text` writes it: paragraphs
               joined by \\r, a line break inside a paragraph as \\v, a tab
               as \\t, a backslash as \\\\, a slide-number field as {#}; each
               URL field follows the text as " {link BEGIN-END URL}", BEGIN
               and END counted in UTF-16 units from the text's start (END
               one past the field's representation). A table's cells
               come row by row.
  styles FILE  "title SIZE BOLD ITALIC FONT ALIGN" for the first slide's
               master page's title style, then "outlineN ..." for its
               outline styles 1 to 5: the font size in points, bold and
               italic as 0 or 1, the font name, and the alignment as the
               .ppt value (0 left, 1 centre, 2 right, 3 justify)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "tools", "testsupport"))
import zvtools  # noqa: E402


def units(text):
    return sum(2 if ord(c) > 0xFFFF else 1 for c in text)


def escaped(text):
    return (text.replace("\\", "\\\\").replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\\v")
            .replace("\t", "\\t").replace("\x0b", "\\v"))


def shape_text(shape):
    """The listing form of the shape's text, or None when it holds none."""
    try:
        paragraphs = shape.Text.createEnumeration()
    except Exception:
        return None
    out, links, position = [], [], 0
    first = True
    while paragraphs.hasMoreElements():
        paragraph = paragraphs.nextElement()
        if not first:
            out.append("\\r")
            position += 1
        first = False
        if not hasattr(paragraph, "createEnumeration"):
            continue
        portions = paragraph.createEnumeration()
        while portions.hasMoreElements():
            portion = portions.nextElement()
            kind = portion.TextPortionType
            text = portion.getString()
            if kind == "TextField":
                field = portion.TextField
                names = field.getSupportedServiceNames()
                if any(n.endswith("TextField.PageNumber") or n.endswith("TextField.PageNumberField") or
                       n.endswith("TextField.PageNumber") for n in names):
                    out.append("{#}")
                    position += 1
                    continue
                if any(n.endswith("TextField.URL") for n in names):
                    shown = field.Representation or text
                    links.append(" {link %d-%d %s}" % (position, position + units(shown), escaped(field.URL)))
                    out.append(escaped(shown))
                    position += units(shown)
                    continue
            out.append(escaped(text))
            position += units(text)
    text = "".join(out)
    return text + "".join(links)


def walk(shapes, lines, slide):
    for i in range(shapes.Count):
        shape = shapes.getByIndex(i)
        if shape.ShapeType == "com.sun.star.drawing.GroupShape":
            walk(shape, lines, slide)
            continue
        if shape.ShapeType == "com.sun.star.drawing.TableShape":
            table = shape.Model
            for row in range(table.Rows.Count):
                for column in range(table.Columns.Count):
                    text = shape_text(table.getCellByPosition(column, row))
                    if text:
                        lines.append("%d\t%s" % (slide, text))
            continue
        text = shape_text(shape)
        if text:
            lines.append("%d\t%s" % (slide, text))


def style_line(name, style):
    from com.sun.star.awt.FontWeight import BOLD
    from com.sun.star.awt.FontSlant import ITALIC
    adjust = style.ParaAdjust
    value = adjust if isinstance(adjust, int) else adjust.value
    if not isinstance(value, int):
        value = {"LEFT": 0, "RIGHT": 1, "BLOCK": 2, "CENTER": 3}.get(value, 0)
    ppt = {0: 0, 1: 2, 2: 3, 3: 1}.get(value, 0)
    return "%s %g %d %d %s %d" % (name, style.CharHeight, style.CharWeight >= BOLD, style.CharPosture == ITALIC,
                                  style.CharFontName, ppt)


def main():
    import uno
    from com.sun.star.beans import PropertyValue
    mode, path = sys.argv[1:3]
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    lines = []
    with zvtools.office() as desktop:
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0, (hidden,))
        try:
            if mode == "texts":
                for s in range(doc.DrawPages.Count):
                    walk(doc.DrawPages.getByIndex(s), lines, s + 1)
            elif mode == "styles":
                master = doc.DrawPages.getByIndex(0).MasterPage
                family = doc.StyleFamilies.getByName(master.Name)
                lines.append(style_line("title", family.getByName("title")))
                for level in range(1, 6):
                    lines.append(style_line("outline%d" % level, family.getByName("outline%d" % level)))
        finally:
            doc.close(True)
    print("\n".join(lines))


main()
