#!/usr/bin/python3
"""What a .docx holds that the filter does not model comes back in place:
kept_roundtrip_check.py ZELVANE [ROW...].

One row per construct: a package made here from python3-docx's document
(edited as a script, since LibreOffice cannot write most of these), run
through `zelvane wml-echo` and `zelvane docx-save`, read back by python3-docx
and compared with the source as XML: the elements the row names, each
canonicalised (attributes sorted, booleans spelt one way), must be the same
in the same order. Prints one line per row and road, "ok ROW ROAD" or
"FAIL ROW ROAD: why"; exit status 1 when any row fails."""
import io
import os
import subprocess
import sys
import tempfile
import zipfile

import docx
from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
W10 = "urn:schemas-microsoft-com:office:word"
V = "urn:schemas-microsoft-com:vml"
NS = {"w": W, "w10": W10, "v": V, "w14": "http://schemas.microsoft.com/office/word/2010/wordml",
      "x": "urn:zelvane-test:extension"}
BOOLEANS = {"true": "1", "t": "1", "on": "1", "1": "1", "false": "0", "f": "0", "off": "0", "0": "0"}
BOOLEAN_ATTRIBUTES = {"shadow"}


def base_package():
    d = docx.Document()
    d.add_paragraph("Before the construct.")
    d.add_paragraph("After the construct.")
    out = io.BytesIO()
    d.save(out)
    with zipfile.ZipFile(io.BytesIO(out.getvalue())) as z:
        return [(i.filename, z.read(i.filename)) for i in z.infolist()]


def with_document(members, edit):
    out = []
    for name, data in members:
        if name == "word/document.xml":
            text = data.decode("utf-8")
            changed = edit(text)
            if changed == text:
                raise RuntimeError("the row's edit changed nothing")
            data = changed.encode("utf-8")
        out.append((name, data))
    return out


def write_package(path, members):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), data)


def canonical(element):
    """The element as text: attributes sorted, W10 booleans spelt 1/0, text stripped, children in order."""
    e = etree.fromstring(etree.tostring(element))
    for node in e.iter():
        if not isinstance(node.tag, str):
            continue
        items = sorted(node.attrib.items())
        node.attrib.clear()
        for k, v in items:
            local = k.split("}")[-1]
            node.set(k, BOOLEANS.get(v, v) if local in BOOLEAN_ATTRIBUTES else v)
        if node.text is not None:
            node.text = node.text.strip() or None
        if node.tail is not None:
            node.tail = node.tail.strip() or None
    return etree.tostring(e, method="c14n", exclusive=True).decode("utf-8")


def body_texts(path):
    return [p.text for p in docx.Document(path).paragraphs]


def elements(path, xpath, member="word/document.xml"):
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read(member))
    return [canonical(e) for e in root.xpath(xpath, namespaces=NS)]


def body(inner):
    return lambda t: t.replace("<w:body>", "<w:body>" + inner, 1)


def before_body(inner):
    return lambda t: t.replace("<w:body>", inner + "<w:body>", 1)


PARA = "<w:p><w:r><w:t>%s</w:t></w:r></w:p>"

# name, edit of the main part, XPath of what must come back, roads (echo: wml-echo, save: docx-save)
ROWS = [
    ("three bodies",
     before_body("<w:body>%s</w:body><w:body>%s</w:body>" % (PARA % "first body", PARA % "second body")),
     "/w:document/w:body", ("echo",)),
    ("W10 border shadows of every boolean spelling",
     body('<w:p><w:r><w:pict><v:shape xmlns:v="%s" id="s1" style="width:20pt;height:20pt">'
          '<w10:bordertop xmlns:w10="%s" type="single" width="4" shadow="true"/>'
          '<w10:borderleft xmlns:w10="%s" type="dot" shadow="off"/></v:shape></w:pict></w:r></w:p>' % (V, W10, W10)),
     "//w10:bordertop|//w10:borderleft", ("echo", "save")),
    ("underline colour",
     body('<w:p><w:r><w:rPr><w:u w:val="double" w:color="FF0000" w:themeColor="accent2"/></w:rPr>'
          '<w:t>underlined</w:t></w:r></w:p>'),
     "//w:u", ("echo", "save")),
    ("alternative chunk in place",
     body('<w:altChunk xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" r:id="rIdChunk"/>'),
     "/w:document/w:body/*[self::w:p or self::w:altChunk]", ("echo", "save")),
    ("unknown children of the document and the background",
     before_body('<w:background w:color="FFFF00"><x:mark xmlns:x="urn:zelvane-test:extension" x:n="1"/>'
                 '</w:background><x:docExtra xmlns:x="urn:zelvane-test:extension" x:n="2"/>'),
     "/w:document/*[not(self::w:body)]|/w:document/w:background/*", ("echo", "save")),
    ("extension inside a tracked change's record",
     body('<w:p><w:pPr><w:rPr><w:ins w:id="7" w:author="A" w:date="2024-01-01T00:00:00Z"/></w:rPr>'
          '<w:pPrChange w:id="8" w:author="A" w:date="2024-01-01T00:00:00Z"><w:pPr><w:jc w:val="center"/>'
          '</w:pPr><x:record xmlns:x="urn:zelvane-test:extension" x:n="4"/></w:pPrChange></w:pPr>'
          '<w:ins w:id="9" w:author="A" w:date="2024-01-01T00:00:00Z">'
          '<w:r><w:t>inserted</w:t></w:r><x:note xmlns:x="urn:zelvane-test:extension" x:n="3"/></w:ins></w:p>'),
     "//w:ins[w:r]|//w:pPrChange", ("echo", "save")),
    ("extensions before and between the runs of a tracked deletion",
     body('<w:p><w:r><w:t>kept </w:t></w:r><w:del w:id="10" w:author="B" w:date="2024-01-02T00:00:00Z">'
          '<x:lead xmlns:x="urn:zelvane-test:extension" x:n="6"/>'
          '<w:r><w:delText>one</w:delText></w:r><x:mid xmlns:x="urn:zelvane-test:extension" x:n="5"/>'
          '<w:r><w:delText>two</w:delText></w:r></w:del><w:r><w:t> after</w:t></w:r></w:p>'),
     "//w:del", ("echo", "save")),
    ("grid column without a width",
     body('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/>'
          '<w:gridCol/><w:gridCol w:w="3000"/></w:tblGrid><w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc>'
          '<w:tc><w:p/></w:tc></w:tr></w:tbl>'),
     "//w:tblGrid", ("echo", "save")),
    ("table at indent 0",
     body('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/><w:tblInd w:w="0" w:type="dxa"/></w:tblPr>'
          '<w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>'),
     "//w:tblInd", ("echo", "save", "save-twice")),
]

CHUNK_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/aFChunk"


def add_chunk(members):
    out = []
    for name, data in members:
        if name == "word/_rels/document.xml.rels":
            data = data.replace(b"</Relationships>", ('<Relationship Id="rIdChunk" Type="%s" Target="chunk.txt"/>'
                                                       "</Relationships>" % CHUNK_TYPE).encode())
        elif name == "[Content_Types].xml":
            data = data.replace(b"</Types>", b'<Default Extension="txt" ContentType="text/plain"/></Types>')
        out.append((name, data))
    return out + [("word/chunk.txt", b"A chunk of plain text.\n")]


def run(zelvane, verb, source, out):
    r = subprocess.run([zelvane, verb, source, out], capture_output=True, text=True, timeout=600)
    return r.returncode, r.stderr.strip()


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    zelvane, wanted = argv[1], set(argv[2:])
    base = base_package()
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zv-kept-") as work:
        for index, (name, edit, xpath, roads) in enumerate(ROWS):
            if wanted and name not in wanted:
                continue
            members = with_document(base, edit)
            if "altChunk" in xpath:
                members = add_chunk(members)
            source = os.path.join(work, "in%d.docx" % index)
            write_package(source, members)
            expected = elements(source, xpath)
            if not expected:
                raise RuntimeError("%s: the source holds nothing at %s" % (name, xpath))
            for road in roads:
                verb = "wml-echo" if road == "echo" else "docx-save"
                out = os.path.join(work, "out%d-%s.docx" % (index, road))
                status, err = run(zelvane, verb, source, out)
                if status == 0 and road == "save-twice":
                    again = os.path.join(work, "again%d.docx" % index)
                    status, err = run(zelvane, verb, out, again)
                    out = again
                why = None
                if status != 0:
                    why = "%s exited %d: %s" % (verb, status, err)
                else:
                    try:
                        body_texts(out)  # python3-docx reads the package
                        got = elements(out, xpath)
                        if got != expected:
                            why = "expected %s, got %s" % (expected, got)
                    except Exception as e:  # noqa: BLE001 - any failure to read is the row's failure
                        why = "cannot be read back: %s" % e
                if why:
                    failures += 1
                    print("FAIL %s %s: %s" % (name, road, why))
                else:
                    print("ok %s %s" % (name, road))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
