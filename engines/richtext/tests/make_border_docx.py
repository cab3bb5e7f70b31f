#!/usr/bin/python3
"""Writes a WordprocessingML document of boxed paragraphs, one for each line
style named, every side of its box in that style, 3 points wide:

    make_border_docx.py OUT.docx STYLE...

STYLE is a w:val of a paragraph border (single, thinThickSmallGap,
threeDEmboss, ...). The package holds the main part alone; its text is
12-point Liberation Serif on a Letter page with margins of an inch. Saved as
.doc by `zelvane doc-save`, each box keeps the Word line style code of its
name, which LibreOffice reads back from the .doc."""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def paragraph(style):
    sides = "".join('<w:%s w:val="%s" w:sz="24" w:space="4" w:color="000000"/>' % (side, style)
                    for side in ("top", "left", "bottom", "right"))
    return ('<w:p><w:pPr><w:pBdr>%s</w:pBdr><w:spacing w:before="0" w:after="140"/></w:pPr><w:r><w:rPr>'
            '<w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif"/><w:sz w:val="24"/></w:rPr>'
            '<w:t>%s box</w:t></w:r></w:p>' % (sides, style))


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_border_docx.py OUT.docx STYLE...")
    body = "".join(paragraph(style) for style in sys.argv[2:])
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="%s"><w:body>%s<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>'
                '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720"'
                ' w:gutter="0"/></w:sectPr></w:body></w:document>' % (MAIN, body))
    types = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
             'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
             'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/'
             'document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.'
             'main+xml"/></Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
            '2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", rels)
        z.writestr("word/document.xml", document)


if __name__ == "__main__":
    main()
