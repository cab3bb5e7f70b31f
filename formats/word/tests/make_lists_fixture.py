#!/usr/bin/python3
"""Writes lists.fodt: a bulleted list, a decimal list, a lower-roman list, an
upper-letter list, a three-level outline (1. / a) / i.), a decimal list that
restarts at 5, a list style linked to a paragraph style (Numbered Para) and
text in five fonts. Converts it to lists.doc and lists.docx with LibreOffice
(through the project's one runner):

    make_lists_fixture.py [OUTDIR]     (default: the data folder beside this script)

docx_lists.py reads the numbering and font names from the .docx for the
independent check of doc-lists.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

FONTS = ["Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans", "DejaVu Serif"]


def font_decls():
    return "\n".join(
        ' <style:font-face style:name="%s" svg:font-family="&apos;%s&apos;"/>' % (f, f) for f in FONTS)


def font_styles():
    return "\n".join(
        ' <style:style style:name="F%d" style:family="text"><style:text-properties style:font-name="%s"/></style:style>'
        % (i, f) for i, f in enumerate(FONTS))


def number_style(name, formats, suffix="."):
    levels = []
    for i, fmt in enumerate(formats):
        levels.append(
            '  <text:list-level-style-number text:level="%d" style:num-format="%s" style:num-suffix="%s"'
            ' text:display-levels="1">\n'
            '   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">'
            '<style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in"'
            ' fo:margin-left="%.2fin"/></style:list-level-properties>\n'
            '  </text:list-level-style-number>' % (i + 1, fmt, suffix[i] if isinstance(suffix, list) else suffix,
                                                   0.5 * (i + 1)))
    return ' <text:list-style style:name="%s">\n%s\n </text:list-style>' % (name, "\n".join(levels))


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
%(fontdecls)s
</office:font-face-decls>
<office:styles>
 <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
%(fontstyles)s
 <text:list-style style:name="Bullets">
  <text:list-level-style-bullet text:level="1" text:bullet-char="\u2022">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment"><style:list-level-label-alignment text:label-followed-by="listtab" fo:text-indent="-0.25in" fo:margin-left="0.5in"/></style:list-level-properties>
  </text:list-level-style-bullet>
 </text:list-style>
%(decimal)s
%(roman)s
%(letter)s
%(outline)s
%(linked)s
 <style:style style:name="Numbered_20_Para" style:display-name="Numbered Para" style:family="paragraph"
  style:parent-style-name="Standard" style:list-style-name="Linked"/>
</office:styles>
<office:body><office:text>
<text:p>Fonts: <text:span text:style-name="F0">serif</text:span> <text:span text:style-name="F1">sans</text:span> <text:span text:style-name="F2">mono</text:span> <text:span text:style-name="F3">dejavu sans</text:span> <text:span text:style-name="F4">dejavu serif</text:span></text:p>
<text:list text:style-name="Bullets"><text:list-item><text:p>bullet one</text:p></text:list-item><text:list-item><text:p>bullet two</text:p></text:list-item></text:list>
<text:list text:style-name="Decimal"><text:list-item><text:p>decimal one</text:p></text:list-item><text:list-item><text:p>decimal two</text:p></text:list-item></text:list>
<text:list text:style-name="Roman"><text:list-item><text:p>roman one</text:p></text:list-item><text:list-item><text:p>roman two</text:p></text:list-item></text:list>
<text:list text:style-name="Letter"><text:list-item><text:p>letter one</text:p></text:list-item><text:list-item><text:p>letter two</text:p></text:list-item></text:list>
<text:list text:style-name="Outline"><text:list-item><text:p>outline 1</text:p>
 <text:list><text:list-item><text:p>outline 1.a</text:p>
  <text:list><text:list-item><text:p>outline 1.a.i</text:p></text:list-item></text:list>
 </text:list-item></text:list></text:list-item></text:list>
<text:list text:style-name="Restart"><text:list-item text:start-value="5"><text:p>five</text:p></text:list-item><text:list-item><text:p>six</text:p></text:list-item></text:list>
<text:p text:style-name="Numbered_20_Para">linked one</text:p>
<text:p text:style-name="Numbered_20_Para">linked two</text:p>
</office:text></office:body></office:document>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    text = FODT % {
        "fontdecls": font_decls(),
        "fontstyles": font_styles(),
        "decimal": number_style("Decimal", ["1"]),
        "roman": number_style("Roman", ["i"]),
        "letter": number_style("Letter", ["A"]),
        "outline": number_style("Outline", ["1", "a", "i"], [".", ")", "."]),
        "linked": number_style("Linked", ["1"], ")"),
    }
    text = text.replace("</office:styles>", number_style("Restart", ["1"]) + "\n</office:styles>")
    path = os.path.join(out, "lists.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(zvtools.convert(path, "doc", out))
    print(zvtools.convert(path, "docx", out))


if __name__ == "__main__":
    main()
