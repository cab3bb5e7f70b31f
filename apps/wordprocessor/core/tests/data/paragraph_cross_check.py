#!/usr/bin/python3
"""Paragraph settings that a save as the other kind (.docx to .doc, .doc to .docx) must carry.

  paragraph_cross_check.py make OUT.docx
      A .docx (python3-docx, its w:pPr children added by hand) of one paragraph per setting, each named by
      its first word: right to left, no hyphenation, no line numbers, a font alignment, a heading level, a
      distributed line, a frame.
  paragraph_cross_check.py SAVED...
      Prints, for each SAVED, what LibreOffice (python3-uno) reads of each setting, one line a file.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402

SETTINGS = [
    ("rtl", "<w:bidi/>"),
    ("nohyph", "<w:suppressAutoHyphens/>"),
    ("nolines", "<w:suppressLineNumbers/>"),
    ("middle", '<w:textAlignment w:val="center"/>'),
    ("heading", '<w:outlineLvl w:val="2"/>'),
    ("spread", '<w:jc w:val="distribute"/>'),
    ("framed", '<w:framePr w:w="2000" w:h="1000" w:wrap="around" w:vAnchor="text" w:hAnchor="page" '
               'w:x="3000" w:y="200"/>'),
    ("plain", ""),
]


def make(out):
    zvtools.require_tool("python3-docx")
    import docx
    from docx.oxml import parse_xml
    document = docx.Document()
    # Hyphenation on for the document, so that a paragraph's own "no" shows.
    settings = document.settings.element
    settings.append(parse_xml('<w:autoHyphenation xmlns:w="http://schemas.openxmlformats.org/'
                              'wordprocessingml/2006/main"/>'))
    for name, xml in SETTINGS:
        paragraph = document.add_paragraph(name + " " + "word " * 12)
        ppr = paragraph._p.get_or_add_pPr()
        extra = parse_xml('<w:pPr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">%s'
                          '</w:pPr>' % xml)
        for e in list(extra):
            ppr.append(e)
    document.save(out)
    return 0


def check(paths):
    zvtools.require_tool("python3-uno")
    for path, doc in zvtools.each_document(paths):
        seen = {}
        texts = doc.Text.createEnumeration()
        while texts.hasMoreElements():
            p = texts.nextElement()
            if p.supportsService("com.sun.star.text.Paragraph") and p.String:
                seen[p.String.split(" ")[0]] = p
        frames = doc.TextFrames
        framed = [frames.getByIndex(i) for i in range(frames.getCount())]
        facts = [
            "rtl=%d" % seen["rtl"].WritingMode,
            "nohyph=%d/%d" % (seen["nohyph"].ParaIsHyphenation, seen["plain"].ParaIsHyphenation),
            "nolines=%d/%d" % (seen["nolines"].ParaLineNumberCount, seen["plain"].ParaLineNumberCount),
            "middle=%d" % seen["middle"].ParaVertAlignment,
            "heading=%d" % seen["heading"].OutlineLevel,
            "spread=%d/%d" % (seen["spread"].ParaAdjust, seen["spread"].ParaLastLineAdjust),
            "frames=%s" % ",".join("%s@%d,%d" % (f.String.split(" ")[0], round(f.HoriOrientPosition / 100),
                                                 round(f.VertOrientPosition / 100)) for f in framed),
        ]
        print(" ".join(facts))
    return 0


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "make":
        return make(sys.argv[2])
    if len(sys.argv) >= 2:
        return check(sys.argv[1:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    zvtools.run_main(main)
