#!/usr/bin/python3
"""Writes paras.fodt, one paragraph per paragraph property, each starting
with its mark ("Pnn"), and converts it to paras.doc (and paras.docx, for
the python3-docx comparison) with LibreOffice (through the project's one runner):

    make_paras_fixture.py [OUTDIR]     (default: the data folder beside this script)

paras-expected.txt (committed beside them, written by hand from the styles
below) says, per paragraph, which properties the paragraph modifiers of the
paragraph's run must give: Name=value, or Name alone for "present with any
value".
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'" style:font-family-generic="roman"/>
</office:font-face-decls>
"""

TABS = ('<style:tab-stops>'
        '<style:tab-stop style:position="1in"/>'
        '<style:tab-stop style:position="2in" style:type="center" style:leader-style="dotted" style:leader-text="."/>'
        '<style:tab-stop style:position="3in" style:type="right" style:leader-style="solid" style:leader-text="_"/>'
        '<style:tab-stop style:position="4in" style:type="char" style:char="." style:leader-style="dash" style:leader-text="-"/>'
        '</style:tab-stops>')

# Name, paragraph properties, child elements of the properties.
PARAGRAPHS = [
    ("left", 'fo:text-align="start"', ""),
    ("centre", 'fo:text-align="center"', ""),
    ("right", 'fo:text-align="end"', ""),
    ("justified", 'fo:text-align="justify"', ""),
    ("left-indent", 'fo:margin-left="1in"', ""),
    ("right-indent", 'fo:margin-right="0.5in"', ""),
    ("first-line", 'fo:text-indent="0.5in"', ""),
    ("hanging", 'fo:margin-left="1in" fo:text-indent="-0.5in"', ""),
    ("space-before", 'fo:margin-top="12pt"', ""),
    ("space-after", 'fo:margin-bottom="6pt"', ""),
    ("single", 'fo:line-height="100%"', ""),
    ("one-and-a-half", 'fo:line-height="150%"', ""),
    ("double", 'fo:line-height="200%"', ""),
    ("exact", 'fo:line-height="20pt"', ""),
    ("at-least", 'style:line-height-at-least="20pt"', ""),
    ("keep-with-next", 'fo:keep-with-next="always"', ""),
    ("keep-together", 'fo:keep-together="always"', ""),
    ("page-break", 'fo:break-before="page"', ""),
    ("widows-off", 'fo:widows="0" fo:orphans="0"', ""),
    ("box", 'fo:border="0.5pt solid #000000" fo:padding="0.05in"', ""),
    ("top-border", 'fo:border-top="1.5pt solid #ff0000" fo:padding-top="0.05in"', ""),
    ("shading", 'fo:background-color="#ffff00"', ""),
    ("tabs", "", TABS),
    ("drop-cap", "", '<style:drop-cap style:lines="3" style:length="1" style:distance="0.1in"/>'),
    ("outline", "", ""),
    ("right-to-left", 'style:writing-mode="rl-tb" fo:text-align="end"', ""),
]


def paras_fodt():
    styles = ["<office:automatic-styles>"]
    paras = []
    for i, (name, props, children) in enumerate(PARAGRAPHS):
        outline = ' style:default-outline-level="2"' if name == "outline" else ""
        styles.append(' <style:style style:name="P%d" style:family="paragraph"%s>'
                      '<style:paragraph-properties %s>%s</style:paragraph-properties></style:style>'
                      % (i, outline, props, children))
        if name == "outline":
            paras.append('<text:h text:style-name="P%d" text:outline-level="2">P%02dX %s paragraph</text:h>'
                         % (i, i, name))
        else:
            paras.append('<text:p text:style-name="P%d">P%02dX %s paragraph\ttab</text:p>' % (i, i, name))
    styles.append("</office:automatic-styles>")
    return (HEAD + "\n".join(styles) + "\n<office:body><office:text>\n" + "\n".join(paras) +
            "\n</office:text></office:body></office:document>\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "paras.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(paras_fodt())
    print(zvtools.convert(path, "doc", out))
    print(zvtools.convert(path, "docx", out))


if __name__ == "__main__":
    main()
