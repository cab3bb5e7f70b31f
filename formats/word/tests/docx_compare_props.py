#!/usr/bin/python3
"""Compares `zelvane doc-props --resolved` of a .doc with what python3-docx
reads from LibreOffice's .docx export of the same source, wherever
python3-docx reports a value: run bold, italic, underline, strike, size,
font and colour; paragraph alignment, indents, spacing and style; each
section's page size and margins. Values python3-docx leaves to the document
defaults (None all the way up the style chain) are not compared.

    docx_compare_props.py ZELVANE FILE.doc FILE.docx

Prints one line per difference, `DIFF` or, for a difference named in
EXPECTED below, `EXPECTED`, then `checked N`; exits 1 when a DIFF is found.
Runs are matched by their text: each .docx run's text is looked up in the
.doc main text after the previous match (doc_walk.py gives the text by CP).
"""
import os
import struct
import subprocess
import sys

import docx
from docx.enum.text import WD_ALIGN_PARAGRAPH
from docx.oxml.ns import qn
from docx.text.paragraph import Paragraph

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_walk  # noqa: E402

# Differences that follow from how the two exports differ, not from reading:
# (file name, property, doc value, docx value); "*" matches any value.
EXPECTED = [
]

# The sixteen colours of the 97 colour index.
COLOR97 = {1: "000000", 2: "0000FF", 3: "00FFFF", 4: "00FF00", 5: "FF00FF", 6: "FF0000", 7: "FFFF00",
           8: "FFFFFF", 9: "000080", 10: "008080", 11: "008000", 12: "800080", 13: "800000", 14: "808000",
           15: "808080", 16: "C0C0C0"}
ALIGN = {WD_ALIGN_PARAGRAPH.LEFT: 0, WD_ALIGN_PARAGRAPH.CENTER: 1, WD_ALIGN_PARAGRAPH.RIGHT: 2,
         WD_ALIGN_PARAGRAPH.JUSTIFY: 3, WD_ALIGN_PARAGRAPH.DISTRIBUTE: 4}


def props(text):
    out = {}
    for token in text.split(" "):
        if "=" in token and not token.startswith(("rev.", "tap.")):
            name, value = token.split("=", 1)
            out[name] = value
    return out


def doc_runs(zelvane, path):
    """(kind, cp, length, properties) of the main text's runs."""
    out = subprocess.run([zelvane, "doc-props", "--resolved", path], capture_output=True, text=True, check=True)
    runs = []
    for line in out.stdout.splitlines():
        kind, story, cp, length, *rest = line.split(" ", 4) + [""]
        if story == "main":
            runs.append((kind, int(cp), int(length), props(rest[0])))
    return runs


def style_names(zelvane, path):
    out = subprocess.run([zelvane, "doc-styles", path], capture_output=True, text=True, check=True)
    names = {}
    for line in out.stdout.splitlines():
        if line.startswith("istd="):
            fields = dict(f.split("=", 1) for f in line.split(" name=")[0].split(" "))
            names[int(fields["istd"])] = line.split(" name=", 1)[1]
    return names


def font_names(d):
    """The font table's names by index."""
    fc, lcb = d.pair(15)
    t, names = d.table, []
    if lcb < 4:
        return names
    count, extended = struct.unpack_from("<H", t, fc)[0], False
    pos = fc + 4
    if count == 0xFFFF:
        extended, count = True, struct.unpack_from("<H", t, fc + 2)[0]
        pos = fc + 6
    for _ in range(count):
        size = t[pos] + 1
        raw = t[pos + 40:pos + size]
        name = raw.decode("utf-16-le", "replace").split("\0")[0]
        names.append(name)
        pos += size
    del extended
    return names


def main_text(d):
    pieces, count, chars = d.pieces(), d.ccp(0), []
    for cp in range(count):
        for a, b, fc, uni, _ in pieces:
            if a <= cp < b:
                if uni:
                    o = fc + 2 * (cp - a)
                    chars.append(d.wd[o:o + 2].decode("utf-16-le", "surrogatepass"))
                else:
                    chars.append(doc_walk.cp1252(d.wd[fc + cp - a:fc + cp - a + 1]))
                break
    return "".join(chars)


def chain(style, get):
    seen = set()
    while style is not None and id(style) not in seen:
        seen.add(id(style))
        value = get(style)
        if value is not None:
            return value
        style = style.base_style
    return None


def run_value(run, paragraph, get_run, get_style):
    value = get_run(run)
    if value is None and run.style is not None:
        value = chain(run.style, get_style)
    if value is None and paragraph.style is not None:
        value = chain(paragraph.style, get_style)
    return value


def at(runs, kind, cp):
    for k, start, length, p in runs:
        if k == kind and start <= cp < start + length:
            return p
    return None


class Compare:
    def __init__(self, name):
        self.name, self.checked, self.diffs = name, 0, 0

    def check(self, where, prop, doc_value, docx_value):
        if docx_value is None:
            return
        self.checked += 1
        if doc_value == docx_value:
            return
        for file_name, p, dv, xv in EXPECTED:
            if file_name == self.name and p == prop and dv in ("*", doc_value) and xv in ("*", docx_value):
                print("EXPECTED %s %s %s doc=%s docx=%s" % (self.name, where, prop, doc_value, docx_value))
                return
        self.diffs += 1
        print("DIFF %s %s %s doc=%s docx=%s" % (self.name, where, prop, doc_value, docx_value))


def twips(length):
    return None if length is None else round(length / 635)


def main():
    zelvane, doc_path, docx_path = sys.argv[1:4]
    d = doc_walk.Doc(doc_path)
    text = main_text(d)
    runs = doc_runs(zelvane, doc_path)
    styles = style_names(zelvane, doc_path)
    fonts = font_names(d)
    document = docx.Document(docx_path)
    c = Compare(os.path.basename(doc_path))

    cursor = 0
    for element in document.element.body.iter(qn("w:p")):
        paragraph = Paragraph(element, document)
        first = None
        for run in paragraph.runs:
            if not run.text:
                continue
            found = text.find(run.text, cursor)
            if found < 0:
                continue
            cursor = found + len(run.text)
            if first is None:
                first = found
            for cp in range(found, found + len(run.text)):
                chp = at(runs, "chp", cp)
                if chp is None:
                    continue
                where = "cp %d %r" % (cp, run.text[:20])
                for prop, get_run, get_style in (
                        ("Bold", lambda r: r.bold, lambda s: s.font.bold),
                        ("Italic", lambda r: r.italic, lambda s: s.font.italic),
                        ("Strikethrough", lambda r: r.font.strike, lambda s: s.font.strike)):
                    v = run_value(run, paragraph, get_run, get_style)
                    c.check(where, prop, int(chp.get(prop, "0")) != 0, None if v is None else bool(v))
                v = run_value(run, paragraph, lambda r: r.underline, lambda s: s.font.underline)
                c.check(where, "Underline", int(chp.get("Underline", "0")) != 0, None if v is None else bool(v))
                v = run_value(run, paragraph, lambda r: r.font.size, lambda s: s.font.size)
                c.check(where, "FontSize", int(chp.get("FontSize", "20")), None if v is None else round(v.pt * 2))
                v = run_value(run, paragraph, lambda r: r.font.name, lambda s: s.font.name)
                index = int(chp.get("FontIndexForASCIIText", "0"))
                c.check(where, "Font", fonts[index] if index < len(fonts) else index, v)
                v = run_value(run, paragraph, lambda r: r.font.color.rgb if r.font.color.type else None,
                              lambda s: s.font.color.rgb if s.font.color.type else None)
                if "Color" in chp:
                    colour = chp["Color"].lstrip("#").upper()
                else:
                    colour = COLOR97.get(int(chp.get("Color97", "0")), "000000")
                c.check(where, "Color", colour, None if v is None else str(v).upper())
                break  # one CP per run is enough: the run's own formatting
        if first is None:
            continue
        pap = at(runs, "pap", first)
        if pap is None:
            continue
        where = "paragraph at %d %r" % (first, paragraph.text[:20])
        fmt, style = paragraph.paragraph_format, paragraph.style
        v = fmt.alignment if fmt.alignment is not None else chain(style, lambda s: s.paragraph_format.alignment)
        c.check(where, "Justification", int(pap.get("Justification", "0")), None if v is None else ALIGN.get(v, v))
        for prop, get in (("LeadingIndent", lambda f: f.left_indent), ("TrailingIndent", lambda f: f.right_indent),
                          ("FirstLineLeadingIndent", lambda f: f.first_line_indent),
                          ("SpaceBefore", lambda f: f.space_before), ("SpaceAfter", lambda f: f.space_after)):
            v = get(fmt)
            if v is None:
                v = chain(style, lambda s: get(s.paragraph_format))
            c.check(where, prop, int(pap.get(prop, "0")), twips(v))
        index = int(pap.get("ParagraphStyleIndex", "0"))
        c.check(where, "Style", styles.get(index, str(index)), style.name if style is not None else None)

    sections = [p for k, _, _, p in runs if k == "sep"]
    for i, (section, sep) in enumerate(zip(document.sections, sections)):
        where = "section %d" % i
        for prop, v in (("PageWidth", section.page_width), ("PageHeight", section.page_height),
                        ("TopMargin", section.top_margin), ("BottomMargin", section.bottom_margin),
                        ("LeftMargin", section.left_margin), ("RightMargin", section.right_margin)):
            c.check(where, prop, int(sep[prop]) if prop in sep else None, twips(v))
    print("checked %d" % c.checked)
    sys.exit(1 if c.diffs else 0)


if __name__ == "__main__":
    main()
