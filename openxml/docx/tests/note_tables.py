#!/usr/bin/python3
"""A package whose footnote and comment each hold a table, and the tables of
a package's notes parts:

    note_tables.py make OUT.docx [nested]
    note_tables.py list IN.docx

nested: the first cell of each table (and of a table in the main text)
holds a table of its own after its paragraph, and an empty paragraph
after that. list prints one line per
table of word/footnotes.xml, word/comments.xml and (where it has one)
word/document.xml: the part, a '>' for each table it stands in, then each
row's cell texts, those of the cell's own paragraphs ("footnotes a1,b1 /
a2,b2", "footnotes > ia1,ib1 / ia2,ib2").
"""
import sys
import zipfile
import xml.etree.ElementTree as ET

W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
W = "{%s}" % W_NS
NS = 'xmlns:w="%s"' % W_NS
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml."


def table(prefix, nested=False):
    border = '<w:%s w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
    borders = "".join(border % side for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
    rows = ""
    for r in (1, 2):
        cells = "".join('<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr>'
                        '<w:p><w:r><w:t>%s%s%d</w:t></w:r></w:p>%s</w:tc>'
                        % (prefix, c, r, table(prefix + "i") + "<w:p/>" if nested and (r, c) == (1, "a") else "")
                        for c in "ab")
        rows += "<w:tr>%s</w:tr>" % cells
    return ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblBorders>%s</w:tblBorders></w:tblPr>'
            '<w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>%s</w:tbl>' % (borders, rows))


def make(out, nested=False):
    document = ('<w:document %s><w:body><w:p><w:r><w:t>Main text</w:t></w:r><w:r><w:footnoteReference w:id="1"/>'
                '</w:r><w:r><w:t xml:space="preserve"> and </w:t></w:r><w:commentRangeStart w:id="0"/><w:r>'
                '<w:t>commented</w:t></w:r><w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r>'
                '<w:r><w:t xml:space="preserve"> words.</w:t></w:r></w:p>%s<w:sectPr/></w:body></w:document>'
                % (NS, table("m", True) + "<w:p/>" if nested else ""))
    footnotes = ('<w:footnotes %s><w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p>'
                 '</w:footnote><w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/>'
                 '</w:r></w:p></w:footnote><w:footnote w:id="1"><w:p><w:r><w:footnoteRef/></w:r><w:r>'
                 '<w:t xml:space="preserve"> Note before</w:t></w:r></w:p>%s<w:p><w:r><w:t>Note after</w:t></w:r></w:p>'
                 '</w:footnote></w:footnotes>' % (NS, table("", nested)))
    comments = ('<w:comments %s><w:comment w:id="0" w:author="Ada" w:initials="A" w:date="2026-03-01T10:15:00Z">'
                '<w:p><w:r><w:t>Comment before</w:t></w:r></w:p>%s<w:p><w:r><w:t>Comment after</w:t></w:r></w:p>'
                '</w:comment></w:comments>' % (NS, table("c", nested)))
    types = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/word/document.xml" ContentType="%sdocument.main+xml"/>'
             '<Override PartName="/word/footnotes.xml" ContentType="%sfootnotes+xml"/>'
             '<Override PartName="/word/comments.xml" ContentType="%scomments+xml"/></Types>' % (TYPE, TYPE, TYPE))
    rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%sofficeDocument" Target="word/document.xml"/></Relationships>' % REL)
    parts = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
             '<Relationship Id="rId1" Type="%sfootnotes" Target="footnotes.xml"/>'
             '<Relationship Id="rId2" Type="%scomments" Target="comments.xml"/></Relationships>' % (REL, REL))
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", rels)
        z.writestr("word/document.xml", document)
        z.writestr("word/_rels/document.xml.rels", parts)
        z.writestr("word/footnotes.xml", footnotes)
        z.writestr("word/comments.xml", comments)


def list_tables(path):
    package = zipfile.ZipFile(path)

    def walk(part, element, depth):
        for tbl in element.findall(W + "tbl"):
            rows = [",".join("".join(t.text or "" for p in tc.findall(W + "p") for t in p.iter(W + "t"))
                             for tc in tr.findall(W + "tc")) for tr in tbl.findall(W + "tr")]
            print(part, "> " * depth + " / ".join(rows))
            for tc in (tc for tr in tbl.findall(W + "tr") for tc in tr.findall(W + "tc")):
                walk(part, tc, depth + 1)

    for part in ("footnotes", "comments", "document"):
        name = "word/%s.xml" % part
        if name not in package.namelist():
            continue
        root = ET.fromstring(package.read(name))
        for story in [root.find(W + "body")] if part == "document" else list(root):
            if story is not None:
                walk(part, story, 0)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3:] == ["nested"])
    else:
        list_tables(sys.argv[2])
