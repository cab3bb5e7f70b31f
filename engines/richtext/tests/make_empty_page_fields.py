#!/usr/bin/python3
"""Writes two-page .docx packages into DIR whose footer holds a PAGE field
with no result, as some writers leave them: a complex field with its
separator, one without, a simple field, and one alone in a centred footer;
and packages named body-* whose body lines hold the first three instead.
usage: make_empty_page_fields.py DIR"""
import os
import sys
import zipfile

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
BEGIN = '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
CODE = '<w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>'
SEP = '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
END = '<w:r><w:fldChar w:fldCharType="end"/></w:r>'
BEFORE = '<w:r><w:t xml:space="preserve">Page </w:t></w:r>'
AFTER = '<w:r><w:t xml:space="preserve"> end</w:t></w:r>'
FOOTERS = {
    'separated': '<w:p>' + BEFORE + BEGIN + CODE + SEP + END + AFTER + '</w:p>',
    'unseparated': '<w:p>' + BEFORE + BEGIN + CODE + END + AFTER + '</w:p>',
    'simple': '<w:p>' + BEFORE + '<w:fldSimple w:instr=" PAGE "/>' + AFTER + '</w:p>',
    'alone': '<w:p><w:pPr><w:jc w:val="center"/></w:pPr>' + BEGIN + CODE + SEP + END + '</w:p>',
}


def package(path, footer, field=''):
    body = ('<w:p><w:r><w:t>Body one</w:t></w:r>%s</w:p><w:p><w:r><w:br w:type="page"/></w:r>'
            '<w:r><w:t>Body two</w:t></w:r>%s</w:p>') % (field, field)
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body>%s'
                '<w:sectPr><w:footerReference w:type="default" r:id="rId2"/><w:pgSz w:w="12240" w:h="15840"/>'
                '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" '
                'w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>') % (W, body)
    types = ('<?xml version="1.0" encoding="UTF-8"?><Types '
             'xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/word/document.xml" ContentType="application/'
             'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
             '<Override PartName="/word/footer1.xml" ContentType="application/'
             'vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"/>'
             '<Override PartName="/word/styles.xml" ContentType="application/'
             'vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/></Types>')
    # The face and size both readers take for text of no style.
    styles = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles %s><w:docDefaults><w:rPrDefault>'
              '<w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman"/>'
              '<w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults></w:styles>') % W
    rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships '
            'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    parts = ('<?xml version="1.0" encoding="UTF-8"?><Relationships '
             'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
             '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
             'relationships/footer" Target="footer1.xml"/><Relationship Id="rId3" '
             'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" '
             'Target="styles.xml"/></Relationships>')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', types)
        z.writestr('_rels/.rels', rels)
        z.writestr('word/document.xml', document)
        z.writestr('word/_rels/document.xml.rels', parts)
        z.writestr('word/styles.xml', styles)
        z.writestr('word/footer1.xml',
                   '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:ftr %s>%s</w:ftr>' % (W, footer))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, footer in FOOTERS.items():
        package(os.path.join(out, name + '.docx'), footer)
    # In the body: a footer of an empty paragraph, the field between the
    # line's words ("Page " and " end" around it).
    for name in ('separated', 'unseparated', 'simple'):
        field = FOOTERS[name][len('<w:p>'):-len('</w:p>')].replace(BEFORE, BEFORE.replace('>Page ', '> Page '))
        package(os.path.join(out, 'body-' + name + '.docx'), '<w:p/>', field)


if __name__ == '__main__':
    main()
