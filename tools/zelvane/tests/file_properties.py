"""Makes and reads the descriptive properties of documents and workbooks.

make docx|xlsx OUT: a package made by python-docx or openpyxl with a title,
  subject, author, keywords, comments, last author, category, revision
  number, content status, language, version and creation time, and a manager and company added to its extended properties; a
  document gets user-defined properties of each kind (CUSTOM) in a custom
  properties part.
read FILE: the properties as the other readers see them, one "name: value"
  a line in a fixed order: python-docx's or openpyxl's core properties and
  the extended properties part for a package, olefile's get_metadata
  (decoded in the set's code page; the content status, language and
  document version at their ids 0x1B-0x1D) for a compound file; a time as
  YYYY-MM-DD hh:mm:ss, "set" for the last-saved time (the save's own).
  Then each user-defined property as "custom: NAME KIND VALUE" (text, int,
  number, bool, time), from the package's custom part or the second
  section of the compound file's "DocumentSummaryInformation".
"""
import struct
import datetime
import re
import sys
import zipfile

CREATED = datetime.datetime(2020, 5, 6, 7, 8, 9)
TEXTS = {
    "title": "Ελληνικά & <report>",
    "subject": "Finance ü",
    "author": "Ann Author",
    "keywords": "alpha, beta",
    "comments": "Line one; 5 > 3",
    "last_author": "Bob Editor",
    "category": "Reports",
    "manager": "Mia Manager",
    "company": "Acme € Ltd",
    "revision": "7",
    "content_status": "Draft ü",
    "language": "de-DE",
    "version": "1.2",
}
# The user-defined properties: name, the custom part's value type, value.
CUSTOM = [("Client", "lpwstr", "Zürich € & <Co>"), ("Город", "lpwstr", "Да"), ("Count", "i4", "-42"),
          ("Ratio", "r8", "2.5"), ("Done", "bool", "true"), ("Due", "filetime", "2026-03-04T05:06:07Z")]
KINDS = {"lpwstr": "text", "lpstr": "text", "i4": "int", "r8": "number", "bool": "bool", "filetime": "time"}
NAMES = ["title", "subject", "author", "keywords", "comments", "last_author", "category", "manager", "company",
         "revision", "content_status", "language", "version", "created", "saved"]


def add_extended(path):
    with zipfile.ZipFile(path) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    extra = ("<Manager>%s</Manager><Company>%s</Company>" % (TEXTS["manager"], TEXTS["company"])).encode()
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == "docProps/app.xml":
                data = re.sub(rb"<Manager\s*/>|<Company\s*/>", b"", data).replace(b"</Properties>",
                                                                                 extra + b"</Properties>")
            z.writestr(info.filename, data)


def add_custom(path):
    def esc(t):
        return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
    props = "".join('<property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="%d" name="%s"><vt:%s>%s</vt:%s>'
                    "</property>" % (i + 2, esc(n), t, esc(v), t) for i, (n, t, v) in enumerate(CUSTOM))
    part = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Properties xmlns="http://schemas.'
            'openxmlformats.org/officeDocument/2006/custom-properties" xmlns:vt="http://schemas.openxmlformats.org/'
            'officeDocument/2006/docPropsVTypes">' + props + "</Properties>").encode()
    with zipfile.ZipFile(path) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == "[Content_Types].xml":
                data = data.replace(b"</Types>", b'<Override PartName="/docProps/custom.xml" ContentType="application/'
                                    b'vnd.openxmlformats-officedocument.custom-properties+xml"/></Types>')
            elif info.filename == "_rels/.rels":
                data = data.replace(b"</Relationships>", b'<Relationship Id="rIdC" Type="http://schemas.openxml'
                                    b'formats.org/officeDocument/2006/relationships/custom-properties" '
                                    b'Target="docProps/custom.xml"/></Relationships>')
            z.writestr(info.filename, data)
        z.writestr("docProps/custom.xml", part)


def value_text(kind, v):
    if kind == "number":
        return repr(float(v))
    if kind == "bool":
        return "true" if v in (True, "true", "1") else "false"
    if kind == "time" and isinstance(v, str):
        return v.replace("T", " ").rstrip("Z")
    return str(v)


def package_custom(path):
    z = zipfile.ZipFile(path)
    if "docProps/custom.xml" not in z.namelist():
        return []
    text = z.read("docProps/custom.xml").decode("utf-8")
    out = []
    for name, vt, value in re.findall(r'<property [^>]*name="([^"]*)"[^>]*><vt:(\w+)>(.*?)</vt:\w+>', text, re.S):
        unesc = lambda t: t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&amp;", "&")
        kind = KINDS.get(vt, vt)
        out.append((unesc(name), kind, value_text(kind, unesc(value))))
    return out


def compound_custom(path):
    import olefile
    o = olefile.OleFileIO(path)
    if not o.exists("\x05DocumentSummaryInformation"):
        return []
    d = o.openstream("\x05DocumentSummaryInformation").read()
    if struct.unpack_from("<I", d, 24)[0] < 2:
        return []
    base = struct.unpack_from("<I", d, 28 + 20 + 16)[0]
    count = struct.unpack_from("<I", d, base + 4)[0]
    offsets = dict(struct.unpack_from("<II", d, base + 8 + 8 * i) for i in range(count))
    page = struct.unpack_from("<h", d, base + offsets[1] + 4)[0] if 1 in offsets else 1252
    codec = {1200: "utf-16-le", 65001: "utf-8", -535: "utf-8"}.get(page, "cp%d" % (page & 0xFFFF))
    names = {}
    if 0 in offsets:
        at = base + offsets[0]
        for _ in range(struct.unpack_from("<I", d, at)[0]):
            pid, n = struct.unpack_from("<II", d, at + 4)
            size = n * 2 if page == 1200 else n
            names[pid] = d[at + 12:at + 12 + size].decode(codec).rstrip("\0")
            at += 8 + size + ((4 - size % 4) % 4 if page == 1200 else 0)
    out = []
    for pid in sorted(p for p in offsets if p > 1 and p in names):
        at = base + offsets[pid]
        vt = struct.unpack_from("<H", d, at)[0]
        if vt == 30:
            n = struct.unpack_from("<I", d, at + 4)[0]
            out.append((names[pid], "text", d[at + 8:at + 8 + n].decode(codec).rstrip("\0")))
        elif vt == 31:
            n = struct.unpack_from("<I", d, at + 4)[0]
            out.append((names[pid], "text", d[at + 8:at + 8 + 2 * n].decode("utf-16-le").rstrip("\0")))
        elif vt == 3:
            out.append((names[pid], "int", str(struct.unpack_from("<i", d, at + 4)[0])))
        elif vt == 5:
            out.append((names[pid], "number", repr(struct.unpack_from("<d", d, at + 4)[0])))
        elif vt == 11:
            out.append((names[pid], "bool", "true" if struct.unpack_from("<H", d, at + 4)[0] else "false"))
        elif vt == 64:
            ticks = struct.unpack_from("<Q", d, at + 4)[0]
            t = datetime.datetime(1601, 1, 1) + datetime.timedelta(microseconds=ticks // 10)
            out.append((names[pid], "time", when(t)))
    return out


def make(kind, out):
    if kind == "docx":
        import docx
        d = docx.Document()
        d.add_paragraph("Some text")
        p = d.core_properties
        p.title, p.subject, p.author = TEXTS["title"], TEXTS["subject"], TEXTS["author"]
        p.keywords, p.comments, p.last_modified_by = TEXTS["keywords"], TEXTS["comments"], TEXTS["last_author"]
        p.category, p.created = TEXTS["category"], CREATED
        p.revision, p.content_status = int(TEXTS["revision"]), TEXTS["content_status"]
        p.language, p.version = TEXTS["language"], TEXTS["version"]
        d.save(out)
        add_custom(out)
    else:
        import openpyxl
        wb = openpyxl.Workbook()
        wb.active["A1"] = 1
        p = wb.properties
        p.title, p.subject, p.creator = TEXTS["title"], TEXTS["subject"], TEXTS["author"]
        p.keywords, p.description, p.lastModifiedBy = TEXTS["keywords"], TEXTS["comments"], TEXTS["last_author"]
        p.category, p.created = TEXTS["category"], CREATED
        p.revision, p.contentStatus = TEXTS["revision"], TEXTS["content_status"]
        p.language, p.version = TEXTS["language"], TEXTS["version"]
        wb.save(out)
    add_extended(out)


def extended(path):
    with zipfile.ZipFile(path) as z:
        text = z.read("docProps/app.xml").decode("utf-8")
    found = {}
    for name in ("Manager", "Company"):
        m = re.search(r"<%s>(.*?)</%s>" % (name, name), text, re.S)
        found[name.lower()] = (m.group(1).replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
                               if m else "")
    return found


def when(t):
    return t.strftime("%Y-%m-%d %H:%M:%S") if t else ""


def read(path):
    with open(path, "rb") as f:
        head = f.read(8)
    if head.startswith(b"PK"):
        if "word/document.xml" in zipfile.ZipFile(path).namelist():
            import docx
            p = docx.Document(path).core_properties
            values = dict(title=p.title, subject=p.subject, author=p.author, keywords=p.keywords,
                          comments=p.comments, last_author=p.last_modified_by, category=p.category,
                          revision=str(p.revision) if p.revision else "", content_status=p.content_status,
                          language=p.language, version=p.version, created=p.created, saved=p.modified)
        else:
            import openpyxl
            p = openpyxl.load_workbook(path).properties
            values = dict(title=p.title, subject=p.subject, author=p.creator, keywords=p.keywords,
                          comments=p.description, last_author=p.lastModifiedBy, category=p.category,
                          revision=p.revision, content_status=p.contentStatus, language=p.language,
                          version=p.version, created=p.created, saved=p.modified)
        values.update(extended(path))
    else:
        import olefile
        ole = olefile.OleFileIO(path)
        m = ole.get_metadata()
        # The content status, language and document version by their ids
        # (0x1B-0x1D): olefile's names for them sit one id lower.
        ids = ole.getproperties("\x05DocumentSummaryInformation") if ole.exists(
            "\x05DocumentSummaryInformation") else {}

        def text(b, page):
            return b.decode("utf-8" if page in (65001, -535) else "cp1252") if b else ""

        values = dict(title=text(m.title, m.codepage), subject=text(m.subject, m.codepage),
                      author=text(m.author, m.codepage), keywords=text(m.keywords, m.codepage),
                      comments=text(m.comments, m.codepage), last_author=text(m.last_saved_by, m.codepage),
                      category=text(m.category, m.codepage_doc), manager=text(m.manager, m.codepage_doc),
                      company=text(m.company, m.codepage_doc), revision=text(m.revision_number, m.codepage),
                      content_status=text(ids.get(0x1B), m.codepage_doc),
                      language=text(ids.get(0x1C), m.codepage_doc), version=text(ids.get(0x1D), m.codepage_doc),
                      created=m.create_time, saved=m.last_saved_time)
    for name in NAMES:
        v = values.get(name)
        if name == "saved":
            v = "set" if v else ""
        elif name == "created":
            v = when(v)
        print("%s: %s" % (name, v or ""))
    for name, kind, value in (package_custom(path) if head.startswith(b"PK") else compound_custom(path)):
        print("custom: %s %s %s" % (name, kind, value))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2])
