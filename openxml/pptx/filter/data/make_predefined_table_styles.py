#!/usr/bin/python3
"""The predefined table styles as a table-styles part, and its bytes as a C++ array.

  make_predefined_table_styles.py --xml DATA.txt OUT.xml
      writes the part (one DrawingML tblStyleLst) that DATA.txt describes.
  make_predefined_table_styles.py --array DATA.txt OUT.cpp
      writes the part as the array that PptxPredefinedTableStyles.h declares (at build time).

DATA.txt (predefined-table-styles.txt beside this script) explains its own notation."""
import os
import re
import sys
from xml.sax.saxutils import quoteattr

DEFAULT = "{3C2FFA5D-87B4-456A-9821-1D502468CF0F}"
NS = "http://schemas.openxmlformats.org/drawingml/2006/main"
# The schema's order of the parts of a style.
PARTS = ["tblBg", "wholeTbl", "band1H", "band2H", "band1V", "band2V", "lastCol", "firstCol", "lastRow",
         "seCell", "swCell", "firstRow", "neCell", "nwCell"]
SIDES = ["left", "right", "top", "bottom", "insideH", "insideV"]
SCHEME = {"bg1", "tx1", "bg2", "tx2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6",
          "hlink", "folHlink", "phClr", "dk1", "lt1", "dk2", "lt2"}


class DataError(Exception):
    pass


def colour(text, a, b):
    """A scheme colour: NAME [tint|shade|alpha P %]."""
    words = text.split()
    if not words:
        raise DataError("no colour")
    name = {"A": a, "B": b}.get(words[0], words[0])
    if name is None or name not in SCHEME:
        raise DataError("unknown colour %r" % words[0])
    if len(words) == 1:
        return '<a:schemeClr val="%s"/>' % name
    if len(words) != 3 or words[1] not in ("tint", "shade", "alpha") or not words[2].endswith("%"):
        m = re.fullmatch(r"(\S+) (tint|shade|alpha) (\d+) %", text.strip())
        if not m:
            raise DataError("bad colour %r" % text)
        words = [m.group(1), m.group(2), m.group(3)]
    else:
        words[2] = words[2].rstrip("%")
    return '<a:schemeClr val="%s"><a:%s val="%d"/></a:schemeClr>' % (name, words[1], int(words[2]) * 1000)


def text_style(text, a, b):
    if text == "-":
        return ""
    items = [i.strip() for i in text.split(",")]
    attrs, children = "", ""
    if items and items[0] == "bold":
        attrs = ' b="on"'
        items = items[1:]
    for item in items:
        if item == "font minor":
            children += '<a:fontRef idx="minor"><a:scrgbClr r="0" g="0" b="0"/></a:fontRef>'
        elif item == "font minor (preset black)":
            children += '<a:fontRef idx="minor"><a:prstClr val="black"/></a:fontRef>'
        elif item == "font minor (no colour)":
            children += '<a:fontRef idx="minor"/>'
        elif item.startswith("colour "):
            children += colour(item[len("colour "):], a, b)
        else:
            raise DataError("bad text %r" % item)
    return "<a:tcTxStyle%s>%s</a:tcTxStyle>" % (attrs, children) if children else "<a:tcTxStyle%s/>" % attrs


def line(text, a, b):
    text = text.strip()
    if text == "no line":
        return "<a:ln><a:noFill/></a:ln>"
    m = re.fullmatch(r"ref (\d+) (.+)", text)
    if m:
        return '<a:lnRef idx="%s">%s</a:lnRef>' % (m.group(1), colour(m.group(2), a, b))
    m = re.fullmatch(r"(.+?) (\d+) pt( double)?", text)
    if m:
        return '<a:ln w="%d" cmpd="%s"><a:solidFill>%s</a:solidFill></a:ln>' % (
            int(m.group(2)) * 12700, "dbl" if m.group(3) else "sng", colour(m.group(1), a, b))
    raise DataError("bad line %r" % text)


def borders(text, a, b):
    if text == "(empty)":
        return "<a:tcBdr/>"
    given = {}
    for group in text.split(";"):
        sides, _, style = group.partition(":")
        for side in sides.split(","):
            side = side.strip()
            if side not in SIDES or side in given:
                raise DataError("bad side %r" % side)
            given[side] = line(style, a, b)
    return "<a:tcBdr>%s</a:tcBdr>" % "".join(
        "<a:%s>%s</a:%s>" % (side, given[side], side) for side in SIDES if side in given)


def fill(text, a, b):
    text = text.strip()
    if text == "-":
        return ""
    if text == "none":
        return "<a:fill><a:noFill/></a:fill>"
    m = re.fullmatch(r"ref (\d+) (.+)", text)
    if m:
        return '<a:fillRef idx="%s">%s</a:fillRef>' % (m.group(1), colour(m.group(2), a, b))
    return "<a:fill><a:solidFill>%s</a:solidFill></a:fill>" % colour(text, a, b)


def background(text, a, b):
    m = re.fullmatch(r"fillRef (\d+) (.+); effectRef (\d+) (.+)", text.strip())
    if not m:
        raise DataError("bad background %r" % text)
    return '<a:tblBg><a:fillRef idx="%s">%s</a:fillRef><a:effectRef idx="%s">%s</a:effectRef></a:tblBg>' % (
        m.group(1), colour(m.group(2), a, b), m.group(3), colour(m.group(4), a, b))


def parse(path):
    families = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            try:
                if text.startswith("family "):
                    families.append({"name": text[7:], "styles": [], "rows": {}, "plain": {}})
                elif text.startswith("style "):
                    guid, name, colours = text[6:].split("|")
                    style = {"guid": guid, "name": name, "A": None, "B": None, "plain": False}
                    for word in colours.split():
                        if word == "plain":
                            style["plain"] = True
                        elif word[:2] in ("A=", "B="):
                            style[word[0]] = word[2:]
                        else:
                            raise DataError("bad style word %r" % word)
                    families[-1]["styles"].append(style)
                elif text.startswith("plain-text "):
                    part, _, value = text[11:].partition("|")
                    families[-1]["plain"][part.strip()] = value.strip()
                else:
                    cells = [c.strip() for c in text.split("|")]
                    if len(cells) not in (4, 5) or cells[0] not in PARTS or cells[0] in families[-1]["rows"]:
                        raise DataError("bad row")
                    families[-1]["rows"][cells[0]] = cells
            except (DataError, ValueError, IndexError) as e:
                raise SystemExit("%s:%d: %s" % (path, number, e))
    return families


def style_xml(family, style):
    a, b = style["A"], style["B"]
    out = ["<a:tblStyle styleId=%s styleName=%s>" % (quoteattr(style["guid"]), quoteattr(style["name"]))]
    for part in PARTS:
        row = family["rows"].get(part)
        if not row:
            continue
        if part == "tblBg":
            out.append(background(row[3], a, b))
            continue
        text = family["plain"].get(part, row[1]) if style["plain"] else row[1]
        filled = row[4] if style["plain"] and len(row) == 5 else row[3]
        out.append("<a:%s>%s<a:tcStyle>%s%s</a:tcStyle></a:%s>" % (
            part, text_style(text, a, b), borders(row[2], a, b), fill(filled, a, b), part))
    out.append("</a:tblStyle>")
    return "".join(out)


def part_text(path):
    families = parse(path)
    styles = []
    for family in families:
        for style in family["styles"]:
            try:
                styles.append(style_xml(family, style))
            except DataError as e:
                raise SystemExit("%s: %s: %s" % (path, style["name"], e))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<a:tblStyleLst xmlns:a="%s" def="%s">\n%s\n</a:tblStyleLst>\n' % (NS, DEFAULT, "\n".join(styles)))


def write(out, text):
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, out)


def array(data, out):
    raw = part_text(data).encode("utf-8")
    lines = ["// Generated by openxml/pptx/filter/data/make_predefined_table_styles.py from",
             "// predefined-table-styles.txt. Do not edit.",
             '#include "openxml/pptx/filter/PptxPredefinedTableStyles.h"', "",
             "namespace ORX { namespace PZX_Filter {", "",
             "static const unsigned char kPart[] = {"]
    for i in range(0, len(raw), 24):
        lines.append("    " + ",".join(str(c) for c in raw[i:i + 24]) + ",")
    lines += ["};", "", "const unsigned char* PredefinedTableStyles(std::size_t& size)", "{",
              "    size = sizeof kPart;", "    return kPart;", "}", "", "} } // namespace ORX::PZX_Filter", ""]
    write(out, "\n".join(lines))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--xml":
        write(sys.argv[3], part_text(sys.argv[2]))
    elif len(sys.argv) == 4 and sys.argv[1] == "--array":
        array(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
