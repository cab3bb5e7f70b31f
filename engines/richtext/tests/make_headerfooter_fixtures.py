#!/usr/bin/python3
"""Writes the flat OpenDocument source of the header and footer fixture:

    make_headerfooter_fixtures.py [OUTDIR]     (default: data/ beside this script)

headers.fodt: three page styles in turn, so three sections in a .doc:
  A  a first page of its own ("HeadFirst"), odd and even headers and footers
     ("HeadOdd"/"HeadEven", "FootOdd"/"FootEven"), about three pages;
  B  a header five lines tall ("HeadTall ... Line5") and a footer with a
     page-number field ("FootPage" and the number), about three pages;
  C  no header or footer of its own, about two pages.
Header and footer words begin with a capital letter; the main text's words
are w1, w2, ... in order, so that a page's first main-text word tells where
its main text starts. Letter pages with 1-inch margins, Liberation Serif
12 pt.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Liberation Serif"
 svg:font-family="&apos;Liberation Serif&apos;"/></office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:orphans="0" fo:widows="0"/>
  <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt" fo:hyphenate="false"
   fo:language="en" fo:country="US"/>
 </style:default-style>
 <style:style style:name="Standard" style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0in"/>
 </style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="PA" style:family="paragraph" style:parent-style-name="Standard" style:master-page-name="MA"/>
 <style:style style:name="PB" style:family="paragraph" style:parent-style-name="Standard" style:master-page-name="MB"/>
 <style:style style:name="PC" style:family="paragraph" style:parent-style-name="Standard" style:master-page-name="MC"/>
%s
</office:automatic-styles>
<office:master-styles>
%s
</office:master-styles>
<office:body><office:text>
"""
TAIL = "</office:text></office:body></office:document>\n"


def layout(name, header, footer):
    part = ('<style:%s-style><style:header-footer-properties fo:min-height="0in" fo:margin-%s="0.2in"/>'
            '</style:%s-style>')
    return ('<style:page-layout style:name="%s" style:page-usage="all"><style:page-layout-properties '
            'fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="0.6in" fo:margin-bottom="0.6in" '
            'fo:margin-left="1in" fo:margin-right="1in"/>%s%s</style:page-layout>' % (
                name, part % ("header", "bottom", "header") if header else "",
                part % ("footer", "top", "footer") if footer else ""))


def p(text):
    return '<text:p text:style-name="Standard">%s</text:p>' % text


def masters():
    a = ('<style:master-page style:name="MA" style:page-layout-name="LA">'
         '<style:header>%s</style:header><style:header-left>%s</style:header-left>'
         '<style:header-first>%s</style:header-first>'
         '<style:footer>%s</style:footer><style:footer-left>%s</style:footer-left>'
         '<style:footer-first>%s</style:footer-first></style:master-page>' % (
             p("HeadOdd Of A"), p("HeadEven Of A"), p("HeadFirst Of A"), p("FootOdd Of A"), p("FootEven Of A"),
             p("FootFirst Of A")))
    tall = "".join(p("HeadTall Line%d" % i) for i in range(1, 6))
    b = ('<style:master-page style:name="MB" style:page-layout-name="LB">'
         '<style:header>%s</style:header><style:footer>%s</style:footer></style:master-page>' % (
             tall, p("FootPage <text:page-number text:select-page=\"current\">1</text:page-number>")))
    c = '<style:master-page style:name="MC" style:page-layout-name="LC"/>'
    return "\n".join([a, b, c])


def body():
    out = []
    word = 1
    for section, style, paras in (("A", "PA", 16), ("B", "PB", 14), ("C", "PC", 10)):
        for i in range(paras):
            words = []
            for _ in range(60 + (i * 13) % 40):
                words.append("w%d" % word)
                word += 1
            out.append('<text:p text:style-name="%s">%s</text:p>' % (style if i == 0 else "Standard",
                                                                      " ".join(words)))
    return "\n".join(out)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "data")
    os.makedirs(out, exist_ok=True)
    styles = "\n".join([layout("LA", True, True), layout("LB", True, True), layout("LC", False, False)])
    with open(os.path.join(out, "headers.fodt"), "w", encoding="utf-8") as f:
        f.write(HEAD % (styles, masters()) + body() + "\n" + TAIL)


if __name__ == "__main__":
    main()
