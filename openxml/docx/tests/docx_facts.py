#!/usr/bin/python3
"""Prints what python3-docx reads of a package's main story, one fact a line:
  P INDEX ALIGN left=L right=R first=F before=B after=A line=N "TEXT"
  R INDEX b=0|1|- i=0|1|- u=0|1|- strike=0|1|- size=HALFPOINTS|- color=RRGGBB|- font=NAME|-
    caps=0|1|- smallcaps=0|1|- dstrike=0|1|- sup=0|1|- sub=0|1|- "TEXT"
  B INDEX border=VAL/SZ/COLOR|- shade=VAL/FILL|- "TEXT"  (a run with a w:bdr or w:shd of its own)
(lengths in twips, "-" for a value the run or paragraph does not set).
With --merged, runs without text are left out and consecutive runs of the
same facts are one, the automatic colour is "-" and so is a first-line
indent of 0 (as the engine holds them: runs one per stretch of formatting,
a first-line indent of 0 the same as none).
Usage: docx_facts.py PACKAGE [--merged]"""
import sys

import docx
from docx.oxml.ns import qn


def twips(length):
    return "-" if length is None else str(int(round(length.twips if hasattr(length, "twips") else length / 635)))


def flag(value):
    return "-" if value is None else ("1" if value else "0")


def main():
    merged = "--merged" in sys.argv[2:]
    d = docx.Document(sys.argv[1])
    for i, p in enumerate(d.paragraphs):
        f = p.paragraph_format
        align = "-" if p.alignment is None else str(p.alignment).split(" ")[0].split(".")[-1]
        line = f.line_spacing
        line = "-" if line is None else (str(int(line.twips)) if hasattr(line, "twips") else "%g" % line)
        first = twips(f.first_line_indent)
        if merged and first == "0":
            first = "-"
        print('P %d %s left=%s right=%s first=%s before=%s after=%s line=%s "%s"' % (
            i, align, twips(f.left_indent), twips(f.right_indent), first,
            twips(f.space_before), twips(f.space_after), line, p.text))
        runs = []
        lines = []
        for r in p.runs:
            pr = r._r.rPr
            bdr = pr.find(qn("w:bdr")) if pr is not None else None
            shd = pr.find(qn("w:shd")) if pr is not None else None
            if not merged and (bdr is not None or shd is not None):
                lines.append('B %d border=%s shade=%s "%s"' % (
                    i, "-" if bdr is None else "/".join(bdr.get(qn("w:" + a)) or "" for a in ("val", "sz", "color")),
                    "-" if shd is None else "/".join(shd.get(qn("w:" + a)) or "" for a in ("val", "fill")), r.text))
            font = r.font
            size = "-" if font.size is None else str(int(round(font.size.pt * 2)))
            color = "-" if font.color is None or font.color.type is None else str(font.color.rgb)
            if merged and color == "None":
                color = "-"
            facts = 'R %d b=%s i=%s u=%s strike=%s size=%s color=%s font=%s caps=%s smallcaps=%s dstrike=%s ' \
                'sup=%s sub=%s' % (
                    i, flag(r.bold), flag(r.italic), flag(r.underline), flag(font.strike), size, color,
                    font.name or "-", flag(font.all_caps), flag(font.small_caps), flag(font.double_strike),
                    flag(font.superscript), flag(font.subscript))
            if merged and not r.text:
                continue
            if merged and runs and runs[-1][0] == facts:
                runs[-1][1] += r.text
            else:
                runs.append([facts, r.text])
        for facts, text in runs:
            print('%s "%s"' % (facts, text))
        for line in lines:
            print(line)


if __name__ == "__main__":
    main()
