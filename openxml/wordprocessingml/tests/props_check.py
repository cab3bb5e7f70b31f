#!/usr/bin/python3
"""Checks what zelvane wml-dump reads from the paragraph, run and section
properties of a .docx against python3-docx and python3-lxml.

usage: props_check.py ZELVANE PACKAGE

Every w:pPr of a body paragraph, w:rPr of a run and w:sectPr is cut out of
the main document with python3-lxml, written as an XML file of its own and
read with `ZELVANE wml-dump FILE`; the journal's values must equal what
python3-docx reads (paragraph_format, run.font, section) and, for what it
does not read, what lxml finds. Prints the problems; exits 1 on any.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
EMU_PER_TWIP = 635
EMU_PER_HALF_POINT = 6350


class Node:
    """One element of a journal: its values by operation, its children."""

    def __init__(self):
        self.values = {}      # operation -> list of values
        self.children = []    # (getter, Node)

    def value(self, operation):
        found = self.values.get(operation)
        return found[-1] if found else None

    def child(self, getter):
        for name, node in self.children:
            if name == getter:
                return node
        return None


def parse_journal(text):
    root = Node()
    stack = [root]
    pending = None
    for line in text.split("\n"):
        if not line:
            continue
        op, _, value = line.partition(" ")
        if op.startswith("Get") and op.endswith("Builder"):
            pending = op
        elif op == "InitializeElement":
            if pending:
                node = Node()
                stack[-1].children.append((pending, node))
                stack.append(node)
                pending = None
        elif op == "FinishChildren":
            if len(stack) > 1:
                stack.pop()
        elif op.startswith("set_") or op.startswith("Set_") or op == "Contents":
            if value.startswith('"') and value.endswith('"'):
                # Quoted as the event dump quotes texts: JSON's escapes.
                value = json.loads(value)
            stack[-1].values.setdefault(op, []).append(value)
    return root


class Dumper:
    def __init__(self, zelvane, folder):
        self.zelvane = zelvane
        self.folder = folder
        self.count = 0

    def read(self, element, etree):
        self.count += 1
        path = os.path.join(self.folder, "fragment%d.xml" % self.count)
        with open(path, "wb") as f:
            f.write(etree.tostring(element))
        p = subprocess.run([self.zelvane, "wml-dump", path], capture_output=True, text=True)
        if p.returncode != 0:
            raise RuntimeError("wml-dump %s: %s" % (path, p.stderr.strip()))
        return parse_journal(p.stdout)


def twips(node, operation):
    v = node.value(operation) if node else None
    return int(v) * EMU_PER_TWIP if v is not None else None


def onoff(node, leaf):
    v = node.value("Set_%s_Leaf" % leaf)
    return None if v is None else v == "1"


def enum_name(value):
    return None if value is None else str(value).split(" ")[0]


ALIGN = {"LEFT": "left", "CENTER": "center", "RIGHT": "right", "JUSTIFY": "both", "DISTRIBUTE": "distribute",
         "JUSTIFY_MED": "mediumKashida", "JUSTIFY_HI": "highKashida", "JUSTIFY_LOW": "lowKashida",
         "THAI_JUSTIFY": "thaiDistribute"}
UNDERLINE = {"SINGLE": "single", "WORDS": "words", "DOUBLE": "double", "THICK": "thick", "DOTTED": "dotted",
             "DOTTED_HEAVY": "dottedHeavy", "DASH": "dash", "DASH_HEAVY": "dashedHeavy", "DASH_LONG": "dashLong",
             "DASH_LONG_HEAVY": "dashLongHeavy", "DOT_DASH": "dotDash", "DOT_DASH_HEAVY": "dashDotHeavy",
             "DOT_DOT_DASH": "dotDotDash", "DOT_DOT_DASH_HEAVY": "dashDotDotHeavy", "WAVY": "wave",
             "WAVY_HEAVY": "wavyHeavy", "WAVY_DOUBLE": "wavyDouble", "NONE": "none"}
HIGHLIGHT = {"BLACK": "black", "BLUE": "blue", "TURQUOISE": "cyan", "BRIGHT_GREEN": "green", "PINK": "magenta",
             "RED": "red", "YELLOW": "yellow", "WHITE": "white", "DARK_BLUE": "darkBlue", "TEAL": "darkCyan",
             "GREEN": "darkGreen", "VIOLET": "darkMagenta", "DARK_RED": "darkRed", "DARK_YELLOW": "darkYellow",
             "GRAY_50": "darkGray", "GRAY_25": "lightGray"}
START = {"CONTINUOUS": "continuous", "NEW_COLUMN": "nextColumn", "NEW_PAGE": "nextPage", "EVEN_PAGE": "evenPage",
         "ODD_PAGE": "oddPage"}


def check_paragraph(paragraph, node, problems, where):
    f = paragraph.paragraph_format
    jc = node.value("Set_jc_Leaf")
    if (ALIGN.get(enum_name(f.alignment)) if f.alignment is not None else None) != jc:
        problems.append("%s: alignment %s, journal %s" % (where, f.alignment, jc))
    ind = node.child("GetindBuilder")
    first = None
    if ind and ind.value("set_hanging_Attribute") is not None:
        first = -twips(ind, "set_hanging_Attribute")
    elif ind and ind.value("set_firstLine_Attribute") is not None:
        first = twips(ind, "set_firstLine_Attribute")
    for name, ours in (("left_indent", twips(ind, "set_left_Attribute")),
                       ("right_indent", twips(ind, "set_right_Attribute")), ("first_line_indent", first)):
        theirs = getattr(f, name)
        if theirs != ours:
            problems.append("%s: %s %s, journal %s" % (where, name, theirs, ours))
    spacing = node.child("GetspacingBuilder")
    for name, op in (("space_before", "set_before_Attribute"), ("space_after", "set_after_Attribute")):
        if getattr(f, name) != twips(spacing, op):
            problems.append("%s: %s %s, journal %s" % (where, name, getattr(f, name), twips(spacing, op)))
    if spacing and spacing.value("set_line_Attribute") is not None:
        line = int(spacing.value("set_line_Attribute"))
        rule = spacing.value("set_lineRule_Attribute")
        ours = line / 240.0 if rule in (None, "auto") else line * EMU_PER_TWIP
        if f.line_spacing != ours:
            problems.append("%s: line_spacing %s, journal %s (%s)" % (where, f.line_spacing, line, rule))
    for name, leaf in (("keep_together", "keepLines"), ("keep_with_next", "keepNext"),
                       ("page_break_before", "pageBreakBefore"), ("widow_control", "widowControl")):
        if getattr(f, name) != onoff(node, leaf):
            problems.append("%s: %s %s, journal %s" % (where, name, getattr(f, name), onoff(node, leaf)))


def check_run(run, node, problems, where):
    font = run.font
    for name, leaf in (("bold", "b"), ("italic", "i"), ("strike", "strike"), ("all_caps", "caps"),
                       ("small_caps", "smallCaps"), ("double_strike", "dstrike"), ("hidden", "vanish")):
        if getattr(font, name) != onoff(node, leaf):
            problems.append("%s: %s %s, journal %s" % (where, name, getattr(font, name), onoff(node, leaf)))
    sz = node.value("Set_sz_Leaf")
    if font.size != (int(sz) * EMU_PER_HALF_POINT if sz is not None else None):
        problems.append("%s: size %s, journal %s" % (where, font.size, sz))
    fonts = node.child("GetrFontsBuilder")
    ascii_font = fonts.value("set_ascii_Attribute") if fonts else None
    if font.name != ascii_font:
        problems.append("%s: name %s, journal %s" % (where, font.name, ascii_font))
    color = node.child("GetcolorBuilder")
    ours = color.value("set_val_Attribute") if color else None
    theirs = str(font.color.rgb) if font.color.type is not None and font.color.rgb is not None else None
    if theirs != ours and not (theirs is None and ours == "auto"):
        problems.append("%s: colour %s, journal %s" % (where, theirs, ours))
    underline = node.child("GetuBuilder")
    u = underline.value("set_val_Attribute") if underline else None
    theirs = font.underline
    theirs = None if theirs is None else "single" if theirs is True else "none" if theirs is False \
        else UNDERLINE[enum_name(theirs)]
    if theirs != u:
        problems.append("%s: underline %s, journal %s" % (where, font.underline, u))
    h = node.value("Set_highlight_Leaf")
    theirs = HIGHLIGHT.get(enum_name(font.highlight_color)) if font.highlight_color is not None else None
    if theirs != h and not (theirs is None and h == "none"):
        problems.append("%s: highlight %s, journal %s" % (where, font.highlight_color, h))
    va = node.value("Set_vertAlign_Leaf")
    if font.superscript != (None if va is None else va == "superscript") or \
            font.subscript != (None if va is None else va == "subscript"):
        problems.append("%s: vertical alignment %s/%s, journal %s" % (where, font.superscript, font.subscript, va))
    element = run._r.rPr
    for leaf in ("spacing", "position", "kern"):
        found = element.find(W + leaf)
        ours = node.value("Set_%s_Leaf" % leaf)
        if (found.get(W + "val") if found is not None else None) != ours:
            problems.append("%s: %s %s, journal %s" % (where, leaf, found, ours))
    lang = element.find(W + "lang")
    ours = node.child("GetlangBuilder")
    if (lang.get(W + "val") if lang is not None else None) != (ours.value("set_val_Attribute") if ours else None):
        problems.append("%s: language differs" % where)


def check_section(section, node, problems, where):
    pg = node.child("GetpgSzBuilder")
    for name, op in (("page_width", "set_w_Attribute"), ("page_height", "set_h_Attribute")):
        if getattr(section, name) != twips(pg, op):
            problems.append("%s: %s %s, journal %s" % (where, name, getattr(section, name), twips(pg, op)))
    orient = pg.value("set_orient_Attribute") if pg else None
    if enum_name(section.orientation) != ("LANDSCAPE" if orient == "landscape" else "PORTRAIT"):
        problems.append("%s: orientation %s, journal %s" % (where, section.orientation, orient))
    mar = node.child("GetpgMarBuilder")
    for name in ("top", "bottom", "left", "right", "header", "footer", "gutter"):
        attr = name + "_margin" if name in ("top", "bottom", "left", "right") else name + "_distance" \
            if name in ("header", "footer") else name
        if getattr(section, attr) != twips(mar, "set_%s_Attribute" % name):
            problems.append("%s: %s %s, journal %s" % (where, attr, getattr(section, attr),
                                                      twips(mar, "set_%s_Attribute" % name)))
    if section.different_first_page_header_footer != bool(onoff(node, "titlePg")):
        problems.append("%s: title page %s, journal %s" % (where, section.different_first_page_header_footer,
                                                         onoff(node, "titlePg")))
    t = node.value("Set_type_Leaf")
    if START[enum_name(section.start_type)] != (t or "nextPage"):
        problems.append("%s: start type %s, journal %s" % (where, section.start_type, t))
    element = section._sectPr
    for kind in ("headerReference", "footerReference"):
        theirs = [(e.get(R + "id"), e.get(W + "type")) for e in element.findall(W + kind)]
        ours = [(n.value("set_r_id_Attribute"), n.value("set_type_Attribute"))
                for g, n in node.children if g == "Get%sBuilder" % kind]
        if theirs != ours:
            problems.append("%s: %s %s, journal %s" % (where, kind, theirs, ours))
    cols = element.find(W + "cols")
    ours = node.child("GetcolsBuilder")
    if (cols.get(W + "num") if cols is not None else None) != (ours.value("set_num_Attribute") if ours else None):
        problems.append("%s: columns differ" % where)


def main(argv):
    zvtools.require_tool("python3-docx")
    zvtools.require_tool("python3-lxml")
    import docx
    from lxml import etree
    zelvane, package = argv[1], argv[2]
    document = docx.Document(package)
    problems = []
    checked = 0
    with tempfile.TemporaryDirectory() as folder:
        dumper = Dumper(zelvane, folder)
        for n, paragraph in enumerate(document.paragraphs):
            if paragraph._p.pPr is not None:
                check_paragraph(paragraph, dumper.read(paragraph._p.pPr, etree), problems, "paragraph %d" % n)
                checked += 1
            for m, run in enumerate(paragraph.runs):
                if run._r.rPr is not None and len(run._r.rPr):
                    check_run(run, dumper.read(run._r.rPr, etree), problems, "paragraph %d run %d" % (n, m))
                    checked += 1
        for n, section in enumerate(document.sections):
            check_section(section, dumper.read(section._sectPr, etree), problems, "section %d" % n)
            checked += 1
    for p in problems:
        print(p)
    print("props_check: %d property sets, %d problems" % (checked, len(problems)))
    return 1 if problems or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
