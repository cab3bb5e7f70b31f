#!/usr/bin/python3
"""Writes chars.fodt, one paragraph per character property with the property
on a marked fragment ("Fnn" text), and converts it to chars.doc (and
chars.docx, for the python3-docx comparison) with LibreOffice (through the
project's one runner):

    make_chars_fixture.py [OUTDIR]     (default: the data folder beside this script)

chars-expected.txt (committed beside them, written by hand from the styles
below) says, per fragment, which properties the character modifiers of the
fragment's run must give: Name=value, or Name alone for "present with any
value" (font indices depend on LibreOffice's font table).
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
 <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" style:font-family-generic="swiss"/>
 <style:font-face style:name="Liberation Mono" svg:font-family="'Liberation Mono'" style:font-family-generic="modern"/>
</office:font-face-decls>
"""

# Fragment number, text properties of its span.
FRAGMENTS = [
    ("bold", 'fo:font-weight="bold"'),
    ("italic", 'fo:font-style="italic"'),
    ("underline", 'style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="#0000ff"'),
    ("double-underline", 'style:text-underline-style="solid" style:text-underline-type="double" style:text-underline-width="auto" style:text-underline-color="font-color"'),
    ("strike", 'style:text-line-through-style="solid" style:text-line-through-type="single"'),
    ("double-strike", 'style:text-line-through-style="solid" style:text-line-through-type="double"'),
    ("caps", 'fo:text-transform="uppercase"'),
    ("small-caps", 'fo:font-variant="small-caps"'),
    ("hidden", 'text:display="none"'),
    ("superscript", 'style:text-position="super 58%"'),
    ("subscript", 'style:text-position="sub 58%"'),
    ("raised", 'style:text-position="33% 100%"'),
    ("size-7", 'fo:font-size="7pt"'),
    ("size-14", 'fo:font-size="14pt"'),
    ("size-36", 'fo:font-size="36pt"'),
    ("font-serif", 'style:font-name="Liberation Serif"'),
    ("font-sans", 'style:font-name="Liberation Sans"'),
    ("font-mono", 'style:font-name="Liberation Mono"'),
    ("red", 'fo:color="#ff0000"'),
    ("rgb", 'fo:color="#3366cc"'),
    ("highlight", 'fo:background-color="#ffff00"'),
    ("spacing", 'fo:letter-spacing="0.1cm"'),
    ("scale", 'style:text-scale="150%"'),
    ("german", 'fo:language="de" fo:country="DE"'),
    ("outline", 'style:text-outline="true"'),
    ("shadow", 'fo:text-shadow="1pt 1pt"'),
    ("emboss", 'style:font-relief="embossed"'),
    ("engrave", 'style:font-relief="engraved"'),
    ("border", 'fo:border="0.5pt solid #000000" fo:padding="0cm"'),
    ("shading", 'fo:background-color="#c0c0c0" loext:char-shading-value="0"'),
]


def chars_fodt():
    styles = ["<office:automatic-styles>"]
    paras = []
    for i, (name, props) in enumerate(FRAGMENTS):
        styles.append(' <style:style style:name="T%d" style:family="text"><style:text-properties %s/></style:style>'
                      % (i, props))
        paras.append('<text:p>%s: <text:span text:style-name="T%d">F%02dX</text:span> plain</text:p>' % (name, i, i))
    styles.append("</office:automatic-styles>")
    return (HEAD + "\n".join(styles) + "\n<office:body><office:text>\n" + "\n".join(paras) +
            "\n</office:text></office:body></office:document>\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, "chars.fodt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(chars_fodt())
    print(zvtools.convert(path, "doc", out))
    print(zvtools.convert(path, "docx", out))


if __name__ == "__main__":
    main()
