"""Makes and reads the descriptive properties of documents and workbooks.

make docx|xlsx OUT: a package made by python-docx or openpyxl with a title,
  subject, author, keywords, comments, last author, category and creation
  time, and a manager and company added to its extended properties.
read FILE: the properties as the other readers see them, one "name: value"
  a line in a fixed order: python-docx's or openpyxl's core properties and
  the extended properties part for a package, olefile's get_metadata
  (decoded in the set's code page) for a compound file; a time as
  YYYY-MM-DD hh:mm:ss, "set" for the last-saved time (the save's own).
"""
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
}
NAMES = ["title", "subject", "author", "keywords", "comments", "last_author", "category", "manager", "company",
         "created", "saved"]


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


def make(kind, out):
    if kind == "docx":
        import docx
        d = docx.Document()
        d.add_paragraph("Some text")
        p = d.core_properties
        p.title, p.subject, p.author = TEXTS["title"], TEXTS["subject"], TEXTS["author"]
        p.keywords, p.comments, p.last_modified_by = TEXTS["keywords"], TEXTS["comments"], TEXTS["last_author"]
        p.category, p.created = TEXTS["category"], CREATED
        d.save(out)
    else:
        import openpyxl
        wb = openpyxl.Workbook()
        wb.active["A1"] = 1
        p = wb.properties
        p.title, p.subject, p.creator = TEXTS["title"], TEXTS["subject"], TEXTS["author"]
        p.keywords, p.description, p.lastModifiedBy = TEXTS["keywords"], TEXTS["comments"], TEXTS["last_author"]
        p.category, p.created = TEXTS["category"], CREATED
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
                          created=p.created, saved=p.modified)
        else:
            import openpyxl
            p = openpyxl.load_workbook(path).properties
            values = dict(title=p.title, subject=p.subject, author=p.creator, keywords=p.keywords,
                          comments=p.description, last_author=p.lastModifiedBy, category=p.category,
                          created=p.created, saved=p.modified)
        values.update(extended(path))
    else:
        import olefile
        m = olefile.OleFileIO(path).get_metadata()

        def text(b, page):
            return b.decode("utf-8" if page in (65001, -535) else "cp1252") if b else ""

        values = dict(title=text(m.title, m.codepage), subject=text(m.subject, m.codepage),
                      author=text(m.author, m.codepage), keywords=text(m.keywords, m.codepage),
                      comments=text(m.comments, m.codepage), last_author=text(m.last_saved_by, m.codepage),
                      category=text(m.category, m.codepage_doc), manager=text(m.manager, m.codepage_doc),
                      company=text(m.company, m.codepage_doc), created=m.create_time, saved=m.last_saved_time)
    for name in NAMES:
        v = values.get(name)
        if name == "saved":
            v = "set" if v else ""
        elif name == "created":
            v = when(v)
        print("%s: %s" % (name, v or ""))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        read(sys.argv[2])
