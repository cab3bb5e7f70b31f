#!/usr/bin/python3
"""Checks zelvane wml-echo on a .docx package against what other readers make
of IN and OUT.

usage: echo_check.py ZELVANE PACKAGE [--office] [--format] [--styles] [--sections] [--frames] [--tables]
                    [--valid]

Runs wml-echo PACKAGE OUT, then: wml_same.py finds the main documents,
numbering parts and extended properties (docProps/app.xml, by the package's
relationship) of IN and OUT equal; every other member is byte-identical;
each of OUT's written parts validates against wml.xsd (the extended
properties against shared-documentPropertiesExtended.xsd) when IN's does
(xmllint, with a small schema for xml:space, which
wml.xsd imports without a location), with --valid whether IN's does or
not, as a consumer of markup compatibility reads it (ignorable namespaces
left out, alternate content by its fallback); python3-docx reads the same paragraph
texts and style names and the same inline shapes (width, height) from both; with --office, LibreOffice's text export of
both is identical; with --format, python3-docx reads the same paragraph
formats and run fonts from both; with --styles, LibreOffice converts both to
.odt with the same automatic paragraph and text styles (content.xml, the
styles' properties compared with their names set aside); with --sections,
python3-docx reads the same page sizes, orientations, margins and
first-page header settings; with --frames, LibreOffice converts both to .odt
with the same frames and shapes (name, anchor, size, position, and whether a
frame holds a picture or an object) in the body and the page styles; with
--tables, python3-docx reads the same cell texts and merged spans of every
table (nested ones too), and LibreOffice converts both to .odt with the same
tables (cells, spans, texts and the properties of their table, column, row
and cell styles). Prints the problems; exits 1 on any.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402
import wml_same  # noqa: E402

XSD_DIR = os.path.join(HERE, "..", "..", "codegen", "xsd")
XSD = os.path.join(XSD_DIR, "wml.xsd")
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
# The extended document properties (docProps/app.xml).
APP_XSD = os.path.join(XSD_DIR, "shared-documentPropertiesExtended.xsd")
APP = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"
# VML, with the Office and Word extensions it imports.
VML_XSD = os.path.join(XSD_DIR, "vml-main.xsd")
VML = "urn:schemas-microsoft-com:vml"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
XML_XSD = """<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" targetNamespace="http://www.w3.org/XML/1998/namespace">
  <xsd:attribute name="space">
    <xsd:simpleType>
      <xsd:restriction base="xsd:NCName">
        <xsd:enumeration value="default"/>
        <xsd:enumeration value="preserve"/>
      </xsd:restriction>
    </xsd:simpleType>
  </xsd:attribute>
</xsd:schema>
"""
WRAP = """<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:zelvane:check">
  <xsd:import namespace="http://www.w3.org/XML/1998/namespace" schemaLocation="xml.xsd"/>
  <xsd:import namespace="%s" schemaLocation="%s"/>
</xsd:schema>
"""


def compatible(part):
    """The part as a consumer of markup compatibility reads it: elements and
    attributes of the namespaces mc:Ignorable names left out, each
    mc:AlternateContent replaced by its fallback's content, mc:Ignorable
    removed."""
    from lxml import etree
    root = etree.fromstring(part)
    ignorable = {root.nsmap.get(p) for p in root.get("{%s}Ignorable" % MC, "").split()} - {None}
    for e in list(root.iter()):
        if not isinstance(e.tag, str):
            continue
        if etree.QName(e).namespace == MC and etree.QName(e).localname == "AlternateContent":
            fallback = e.find("{%s}Fallback" % MC)
            parent, at = e.getparent(), e.getparent().index(e)
            parent.remove(e)
            for i, c in enumerate(list(fallback) if fallback is not None else []):
                parent.insert(at + i, c)
            continue
        for a in list(e.attrib):
            if etree.QName(a).namespace in ignorable | {MC}:
                del e.attrib[a]
    for e in list(root.iter()):
        if isinstance(e.tag, str) and etree.QName(e).namespace in ignorable and e.getparent() is not None:
            e.getparent().remove(e)
    etree.cleanup_namespaces(root)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)


def validate(part, work, schema=XSD, namespace=W):
    """None when the part validates against the schema of its namespace
    (wml.xsd), else xmllint's complaint."""
    zvtools.require_tool("xmllint")
    with open(os.path.join(work, "xml.xsd"), "w") as f:
        f.write(XML_XSD)
    with open(os.path.join(work, "wrap.xsd"), "w") as f:
        f.write(WRAP % (namespace, os.path.abspath(schema)))
    path = os.path.join(work, "document.xml")
    with open(path, "wb") as f:
        f.write(part)
    r = subprocess.run(["xmllint", "--noout", "--schema", os.path.join(work, "wrap.xsd"), path],
                       capture_output=True, text=True)
    return None if r.returncode == 0 else r.stderr[-2000:]


def properties_member(z):
    """The extended properties' member by the package's relationship, or None."""
    from lxml import etree
    try:
        rels = etree.fromstring(z.read("_rels/.rels"))
    except KeyError:
        return None
    for r in rels:
        kind = r.get("Type", "")
        if kind.endswith("/extended-properties") or kind.endswith("/extendedProperties"):
            name = r.get("Target", "").lstrip("/")
            return name if name in z.namelist() else None
    return None


def odt_frames(path, work):
    """The frames and shapes of LibreOffice's .odt of the package (a VML
    shape comes back as a path), in document order (the body, then the page
    styles' headers): name, anchor, size and position, and for a frame what
    it holds."""
    from lxml import etree
    out = os.path.join(work, "frames-" + os.path.basename(path))
    os.makedirs(out, exist_ok=True)
    zvtools.run_soffice(["--convert-to", "odt", "--outdir", out, path], work)
    name = os.path.splitext(os.path.basename(path))[0] + ".odt"
    draw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
    svg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
    text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
    found = []
    with zipfile.ZipFile(os.path.join(out, name)) as z:
        for member in ("content.xml", "styles.xml"):
            shapes = ["{%s}%s" % (draw, k) for k in ("frame", "custom-shape", "path", "rect", "g")]
            for e in etree.fromstring(z.read(member)).iter(*shapes):
                held = sorted({etree.QName(c).localname for c in e if isinstance(c.tag, str)} &
                              {"image", "object", "object-ole"})
                found.append((member, etree.QName(e).localname, e.get("{%s}name" % draw),
                               e.get("{%s}anchor-type" % text)) +
                             tuple(e.get("{%s}%s" % (svg, a)) for a in ("width", "height", "x", "y")) +
                             (tuple(held),))
    return found


def docx_view(path):
    import docx
    d = docx.Document(path)
    return [(p.text, p.style.name if p.style is not None else None) for p in d.paragraphs] + \
        [("inline shape", s.width, s.height) for s in d.inline_shapes]


PARAGRAPH_FORMAT = ("alignment", "first_line_indent", "keep_together", "keep_with_next", "left_indent",
                    "line_spacing", "line_spacing_rule", "page_break_before", "right_indent", "space_after",
                    "space_before", "widow_control")
FONT = ("all_caps", "bold", "complex_script", "cs_bold", "cs_italic", "double_strike", "emboss", "hidden",
        "highlight_color", "imprint", "italic", "math", "name", "no_proof", "outline", "rtl", "shadow", "size",
        "small_caps", "snap_to_grid", "spec_vanish", "strike", "subscript", "superscript", "underline",
        "web_hidden")


def format_view(path):
    """Every paragraph's format and tab stops, and every run's font, as python3-docx reads them."""
    import docx
    d = docx.Document(path)
    view = []
    for p in d.paragraphs:
        f = p.paragraph_format
        view.append(("p",) + tuple(str(getattr(f, a)) for a in PARAGRAPH_FORMAT) +
                    tuple((str(t.position), str(t.alignment), str(t.leader)) for t in f.tab_stops))
        for r in p.runs:
            font = r.font
            colour = font.color
            view.append(("r",) + tuple(str(getattr(font, a)) for a in FONT) +
                        (str(colour.type), str(colour.rgb) if colour.type is not None and colour.rgb is not None else
                         None, str(colour.theme_color) if colour.type is not None else None))
    return view


def table_view(table):
    """A table's grid of cell texts as python3-docx reads it, each cell with
    its span (a merged cell is one object over several grid places) and the
    tables nested in it."""
    rows, keep = [], []  # the cells' elements kept alive, so that their ids stay theirs
    for r, row in enumerate(table.rows):
        cells = []
        for c in range(len(table.columns)):
            try:
                cell = table.cell(r, c)
            except IndexError:
                cells.append(None)
                continue
            keep.append(cell._tc)
            cells.append((cell.text, id(cell._tc), [table_view(t) for t in cell.tables]))
        rows.append(cells)
    # The identities of merged cells as the place each first appears.
    first = {}
    for r, cells in enumerate(rows):
        for c, cell in enumerate(cells):
            if cell is not None:
                first.setdefault(cell[1], (r, c))
    return [[None if cell is None else (cell[0], first[cell[1]], cell[2]) for cell in cells] for cells in rows]


def tables_view(path):
    import docx
    return [table_view(t) for t in docx.Document(path).tables]


def odt_tables(path, work):
    """The tables of LibreOffice's .odt of the package: each table:table with
    its style names replaced by their styles' properties."""
    from lxml import etree
    out = os.path.join(work, "odt-tables-" + os.path.basename(path))
    os.makedirs(out, exist_ok=True)
    zvtools.run_soffice(["--convert-to", "odt", "--outdir", out, path], work)
    name = os.path.splitext(os.path.basename(path))[0] + ".odt"
    with zipfile.ZipFile(os.path.join(out, name)) as z:
        root = etree.fromstring(z.read("content.xml"))
    ns = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
          "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
          "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0"}
    styles = {}
    for s in root.iterfind("office:automatic-styles/style:style", ns):
        props = "".join(etree.tostring(c, method="c14n").decode("utf-8") for c in s)
        styles[s.get("{%s}name" % ns["style"])] = "%s:%s" % (s.get("{%s}family" % ns["style"]), props)
    tables = []
    for t in root.iterfind("office:body/office:text/table:table", ns):
        for e in t.iter():
            for a in list(e.attrib):
                if etree.QName(a).localname == "style-name":
                    e.set(a, styles.get(e.get(a), e.get(a)))
            if etree.QName(e).localname == "table" and "{%s}name" % ns["table"] in e.attrib:
                del e.attrib["{%s}name" % ns["table"]]
        tables.append(etree.tostring(t, method="c14n").decode("utf-8"))
    return tables


def sections_view(path):
    import docx
    return [(s.page_width, s.page_height, str(s.orientation), s.left_margin, s.right_margin, s.top_margin,
             s.bottom_margin, s.header_distance, s.footer_distance, s.gutter, str(s.start_type),
             s.different_first_page_header_footer) for s in docx.Document(path).sections]


def odt_styles(path, work):
    """The automatic paragraph and text styles of LibreOffice's .odt of the package: each style's
    family and properties with the style names set aside, sorted."""
    from lxml import etree
    out = os.path.join(work, "odt-" + os.path.basename(path))
    os.makedirs(out, exist_ok=True)
    zvtools.run_soffice(["--convert-to", "odt", "--outdir", out, path], work)
    name = os.path.splitext(os.path.basename(path))[0] + ".odt"
    with zipfile.ZipFile(os.path.join(out, name)) as z:
        root = etree.fromstring(z.read("content.xml"))
    ns = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
          "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0"}
    name_attrs = {"{%s}name" % ns["style"], "{%s}display-name" % ns["style"]}
    styles = []
    for s in root.iterfind("office:automatic-styles/style:style", ns):
        if s.get("{%s}family" % ns["style"]) not in ("paragraph", "text"):
            continue
        for a in list(s.attrib):
            if a in name_attrs:
                del s.attrib[a]
        styles.append(etree.tostring(s, method="c14n").decode("utf-8"))
    return sorted(styles)


def office_text(path, work):
    out = os.path.join(work, "txt-" + os.path.basename(path))
    os.makedirs(out, exist_ok=True)
    zvtools.run_soffice(["--convert-to", "txt:Text (encoded):UTF8", "--outdir", out, path], work)
    name = os.path.splitext(os.path.basename(path))[0] + ".txt"
    with open(os.path.join(out, name), "rb") as f:
        return f.read()


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    zelvane, package = argv[1], argv[2]
    problems = []
    with tempfile.TemporaryDirectory(prefix="zvtest-wmlecho-") as work:
        out = os.path.join(work, "out.docx")
        r = subprocess.run([zelvane, "wml-echo", package, out], capture_output=True, text=True)
        if r.returncode != 0 or r.stderr:
            print("wml-echo: status %d: %s" % (r.returncode, r.stderr))
            return 1
        a, b = zipfile.ZipFile(package), zipfile.ZipFile(out)
        if a.namelist() != b.namelist():
            problems.append("members %r against %r" % (a.namelist(), b.namelist()))
        # The parts written back, found as the package names them.
        written = ["word/document.xml"] + [n for n in a.namelist() if n.endswith("/numbering.xml")]
        app = properties_member(a)
        written += [app] if app else []
        for name in a.namelist():
            if name not in written and name in b.namelist() and a.read(name) != b.read(name):
                problems.append("%s differs" % name)
        for name in written:
            d = wml_same.same(package, out, name)
            if d:
                problems.append("%s: %s" % (name, d))
        # The written part validates whenever the part read does (kept
        # elements are written as they were, schema faults included).
        for name in written:
            schema = (APP_XSD, APP) if name == app else (XSD, W)
            valid = "--valid" in argv[3:]
            complaint = validate(compatible(b.read(name)) if valid else b.read(name), work, *schema)
            if complaint and (valid or not validate(a.read(name), work, *schema)):
                problems.append("written %s does not validate: %s" % (name, complaint))
        if docx_view(package) != docx_view(out):
            problems.append("python3-docx reads other paragraphs: %r against %r" % (docx_view(package), docx_view(out)))
        if "--format" in argv[3:]:
            fa, fb = format_view(package), format_view(out)
            for i, (x, y) in enumerate(zip(fa, fb)):
                if x != y:
                    problems.append("python3-docx reads another format at item %d: %r against %r" % (i, x, y))
            if len(fa) != len(fb):
                problems.append("python3-docx reads %d paragraphs and runs against %d" % (len(fa), len(fb)))
        if "--sections" in argv[3:] and sections_view(package) != sections_view(out):
            problems.append("python3-docx reads other sections: %r against %r" % (sections_view(package), sections_view(out)))
        if "--tables" in argv[3:] and tables_view(package) != tables_view(out):
            problems.append("python3-docx reads other tables: %r against %r" % (tables_view(package), tables_view(out)))
        copy = os.path.join(work, "in.docx")
        with open(package, "rb") as f, open(copy, "wb") as g:
            g.write(f.read())
        if "--office" in argv[3:]:
            if office_text(copy, work) != office_text(out, work):
                problems.append("LibreOffice exports another text")
        if "--frames" in argv[3:]:
            fa, fb = odt_frames(copy, work), odt_frames(out, work)
            if fa != fb:
                problems.append("LibreOffice places other frames: %r against %r" % (fa, fb))
            elif not fa:
                problems.append("LibreOffice finds no frame")
        if "--tables" in argv[3:]:
            ta, tb = odt_tables(copy, work), odt_tables(out, work)
            if ta != tb:
                problems.append("LibreOffice makes other tables: %s" % next(
                    ("%r against %r" % (x, y) for x, y in zip(ta, tb) if x != y), "%d against %d" % (len(ta), len(tb))))
        if "--styles" in argv[3:]:
            sa, sb = odt_styles(copy, work), odt_styles(out, work)
            if sa != sb:
                problems.append("LibreOffice makes other automatic styles: %r against %r"
                                % (sorted(set(sa) - set(sb)), sorted(set(sb) - set(sa))))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
