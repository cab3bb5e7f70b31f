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
  runs FILE    reads `zelvane ppt-text FILE --runs` from stdin and checks
               each character run that marks bold, italic, size or an RGB
               colour present against LibreOffice's text portions over the
               same characters of the same shape (shapes with a text, in
               order): CharWeight bold or not, CharPosture italic or not,
               CharHeight in points, CharColor (not for a URL field, which
               LibreOffice shows in its link colour). Prints "checked N" (N
               run and portion pairs) and one "mismatch ..." line per
               disagreement.
  format FILE  reads `zelvane ppt-text FILE --format` from stdin and checks,
               for each shape with a text (placeholders and text boxes,
               paired with our shapes with a text in order), the first
               position of each of LibreOffice's text portions in
               a paragraph of outline level 0: size in points, bold, italic,
               underline and the RGB colour (an automatic colour as black).
               Prints "checked N" and one "mismatch ..." line per
               disagreement.
  shapes FILE FIRST
               "pages N", then per slide from FIRST on (counted from 1) one
               line "SLIDE KIND X Y WIDTH HEIGHT TEXT" per shape: KIND the
               last part of its shape type (TitleTextShape, OutlinerShape,
               SubtitleShape ...), position and size in 1/100 mm, TEXT as
               in texts
  edits FILE   "pages N", then per shape of every slide "SLIDE INDEX KIND X
               Y WIDTH HEIGHT ROTATION FILL ANCHOR TEXT": INDEX its place in
               the slide's z-order from 0, position and size in 1/100 mm,
               RotateAngle in 1/100 degree, FILL "none", the RRGGBB of a
               solid fill or "-", ANCHOR the TextVerticalAdjust (TOP,
               CENTER, BOTTOM, BLOCK), TEXT as in texts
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


def portions(shape):
    """(start, end, weight, posture, height, colour) of each text portion of
    the shape, positions in UTF-16 units with a paragraph break as one."""
    from com.sun.star.awt.FontSlant import ITALIC
    out, position, first = [], 0, True
    paragraphs = shape.Text.createEnumeration()
    while paragraphs.hasMoreElements():
        paragraph = paragraphs.nextElement()
        if not first:
            position += 1
        first = False
        if not hasattr(paragraph, "createEnumeration"):
            continue
        parts = paragraph.createEnumeration()
        while parts.hasMoreElements():
            part = parts.nextElement()
            length = units(part.getString()) if part.TextPortionType == "Text" else 1
            link = part.TextPortionType == "TextField" and any(
                n.endswith("TextField.URL") for n in part.TextField.getSupportedServiceNames())
            if link:
                length = units(part.TextField.Representation or part.getString())
            # LibreOffice shows a URL field in its own link colour.
            out.append((position, position + length, part.CharWeight, part.CharPosture == ITALIC,
                        part.CharHeight, None if link else part.CharColor))
            position += length
    return out


def text_shapes(shapes, out):
    for i in range(shapes.Count):
        shape = shapes.getByIndex(i)
        if shape.ShapeType == "com.sun.star.drawing.GroupShape":
            text_shapes(shape, out)
        elif shape.ShapeType == "com.sun.star.drawing.TableShape":
            table = shape.Model
            for row in range(table.Rows.Count):
                for column in range(table.Columns.Count):
                    cell = table.getCellByPosition(column, row)
                    if shape_text(cell):
                        out.append(cell)
        elif shape_text(shape):
            out.append(shape)


def paired_shapes(doc, listing, marker, add):
    """Our shapes with a text (slide, the values add gathered from their
    lines starting with marker), each with LibreOffice's shape with a text
    at the same place in order."""
    ours = []
    for line in listing.splitlines():
        if not line:
            continue
        if not line.startswith("\t"):
            fields = line.split("\t")
            ours.append((int(fields[0]), fields[3] != "", []))
        elif line.startswith(marker):
            add(ours[-1][2], line[len(marker):])
    ours = [(slide, values) for slide, has_text, values in ours if has_text]
    shapes = []
    for s in range(doc.DrawPages.Count):
        found = []
        text_shapes(doc.DrawPages.getByIndex(s), found)
        shapes += found
    return zip(ours, shapes)


def check_runs(doc, listing):
    """Our runs per shape with a text, in order, against the portions."""
    from com.sun.star.awt.FontWeight import BOLD

    def add(runs, line):
        words = line.split(" ")
        props = dict(w.split("=", 1) for w in words[1:] if "=" in w)
        colour = line.split("colour=")[1].split(" ")[0] if "colour=#" in line else None
        runs.append((int(words[0]), props, colour))
    lines, checked = [], 0
    for (slide, runs), shape in paired_shapes(doc, listing, "\tc ", add):
        parts = portions(shape)
        start = 0
        for length, props, colour in runs:
            end = start + length
            for p in parts:
                if p[1] <= start or p[0] >= end or p[1] - p[0] == 0:
                    continue
                wants = []
                if "bold" in props:
                    wants.append(("bold", props["bold"] == "1", p[2] >= BOLD))
                if "italic" in props:
                    wants.append(("italic", props["italic"] == "1", p[3]))
                if "size" in props:
                    wants.append(("size", float(props["size"]), round(p[4], 1)))
                if colour is not None and p[5] is not None:
                    wants.append(("colour", int(colour[1:], 16), p[5]))
                for name, mine, theirs in wants:
                    checked += 1
                    if mine != theirs:
                        lines.append("mismatch slide %d %s %d-%d ours %s theirs %s" % (
                            slide, name, start, end, mine, theirs))
            start = end
    return ["checked %d" % checked] + lines


def check_format(doc, listing):
    """Our flattened values at the start of each portion."""
    from com.sun.star.awt.FontSlant import ITALIC
    from com.sun.star.awt.FontWeight import BOLD

    def add(values, line):
        words = line.split(" ")
        values.append((int(words[0]), dict(w.split("=", 1) for w in words[1:])))
    lines, checked = [], 0
    for (slide, found), shape in paired_shapes(doc, listing, "\tf ", add):
        values = dict(found)
        position, first = 0, True
        paragraphs = shape.Text.createEnumeration()
        while paragraphs.hasMoreElements():
            paragraph = paragraphs.nextElement()
            if not first:
                position += 1
            first = False
            level = getattr(paragraph, "NumberingLevel", 0)
            parts = paragraph.createEnumeration()
            while parts.hasMoreElements():
                part = parts.nextElement()
                length = units(part.getString()) if part.TextPortionType == "Text" else 1
                mine = values.get(position)
                if length and level == 0 and part.TextPortionType == "Text" and mine:
                    colour = part.CharColor if part.CharColor != -1 else 0
                    wants = [("size", mine["size"], "%d" % round(part.CharHeight)),
                             ("bold", mine["b"], "1" if part.CharWeight >= BOLD else "0"),
                             ("italic", mine["i"], "1" if part.CharPosture == ITALIC else "0"),
                             ("underline", mine["u"], "1" if part.CharUnderline != 0 else "0"),
                             ("colour", mine["colour"][-7:], "#%06X" % (colour & 0xFFFFFF))]
                    for name, a, b in wants:
                        checked += 1
                        if a != b:
                            lines.append("mismatch slide %d %s at %d ours %s theirs %s" % (
                                slide, name, position, a, b))
                position += length
    return ["checked %d" % checked] + lines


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
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
        try:
            if mode == "texts":
                for s in range(doc.DrawPages.Count):
                    walk(doc.DrawPages.getByIndex(s), lines, s + 1)
            elif mode == "shapes":
                pages = doc.DrawPages
                lines.append("pages %d" % pages.Count)
                for n in range(int(sys.argv[3]) - 1, pages.Count):
                    page = pages.getByIndex(n)
                    for i in range(page.Count):
                        shape = page.getByIndex(i)
                        lines.append("%d %s %d %d %d %d %s" % (
                            n + 1, shape.ShapeType.split(".")[-1], shape.Position.X, shape.Position.Y,
                            shape.Size.Width, shape.Size.Height, shape_text(shape) or ""))
            elif mode == "edits":
                pages = doc.DrawPages
                lines.append("pages %d" % pages.Count)
                for n in range(pages.Count):
                    page = pages.getByIndex(n)
                    for i in range(page.Count):
                        shape = page.getByIndex(i)
                        fill = "-"
                        style = getattr(shape, "FillStyle", None)
                        if style is not None and style.value == "NONE":
                            fill = "none"
                        elif style is not None and style.value == "SOLID":
                            fill = "%06X" % (shape.FillColor & 0xFFFFFF)
                        adjust = getattr(shape, "TextVerticalAdjust", None)
                        lines.append("%d %d %s %d %d %d %d %d %s %s %s" % (
                            n + 1, i, shape.ShapeType.split(".")[-1], shape.Position.X, shape.Position.Y,
                            shape.Size.Width, shape.Size.Height, getattr(shape, "RotateAngle", 0), fill,
                            adjust.value if adjust is not None else "-", shape_text(shape) or ""))
            elif mode == "runs":
                lines += check_runs(doc, sys.stdin.read())
            elif mode == "format":
                lines += check_format(doc, sys.stdin.read())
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
