#!/usr/bin/python3
"""What LibreOffice reads from a .docx and from the .doc saved from it, compared.

    docsave_check.py OUTDIR DOCX DOC [DOCX DOC ...]

Converts every file with LibreOffice (to flat ODF and to PDF, one office start each for them
all; the files' names differ) and compares, for each pair: the paragraph styles the text (out of drawings) is in and their parents by name, with each one's parent
style and outline level (its own or its parents'); the outline levels of the headings of the text; each picture frame's size and
crop (to 0.01 inch); a table's alignment when centred or to the right; each table cell's four lines (width to 0.1 point, style, colour) and background; the entries of each
table of contents (their text, tabs as tabs); each bookmark and the text it spans; the letter spacing, kerning and
position of the text's spans, of the paragraph styles used and of the default, and the formatting of the marks of
empty paragraphs; whether tracked changes are shown marked; the text of every header and footer of every page
style (by kind: header, header-left, header-first, ...; a page number or count shown as "#"), the pictures in them
and the fields in the page styles; the pages drawn by the PDF export (pdftoppm at 72 pixels an inch, through
tools/imgdiff: mean difference at most 12 a channel, 90 % of the pixels within 48). Prints the
differences and the drawing figures; exits 1 when anything differs."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402
import doc_headers_check  # noqa: E402

NS = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
      "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
      "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
      "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
      "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0"}


def a(element, prefix, name):
    return element.get("{%s}%s" % (NS[prefix], name))


def inches(text):
    """A length of ODF as inches, rounded to 0.01."""
    m = re.match(r"^(-?[\d.]+)(in|cm|mm|pt)$", text or "")
    if not m:
        return text
    v = float(m.group(1)) / {"in": 1, "cm": 2.54, "mm": 25.4, "pt": 72}[m.group(2)]
    return "%.2f" % v


def points(text):
    """A length of ODF as points, rounded to 0.1."""
    m = re.match(r"^(-?[\d.]+)(in|cm|mm|pt)$", text or "")
    if not m:
        return text
    return "%.1f" % (float(m.group(1)) * {"in": 72, "cm": 72 / 2.54, "mm": 72 / 25.4, "pt": 1}[m.group(2)])


def line(text):
    """A cell's line as LibreOffice writes it ("WIDTH STYLE COLOUR"), its width in points."""
    parts = (text or "none").split()
    if parts[0] == "none" or len(parts) != 3:
        return " ".join(parts)
    return "%spt %s %s" % (points(parts[0]), parts[1], parts[2].lower())


def plain_text(element):
    """The text of a paragraph, its tabs as tab characters."""
    out = [element.text or ""]
    for child in element:
        if child.tag == "{%s}tab" % NS["text"]:
            out.append("\t")
        elif child.tag == "{%s}s" % NS["text"]:
            out.append(" " * int(a(child, "text", "c") or "1"))
        else:
            out.append(plain_text(child))
        out.append(child.tail or "")
    return "".join(out)


def table_facts(root, body):
    """Each table cell's four lines and background, by table, row and column."""
    cells = {a(s, "style", "name"): s for s in root.iter("{%s}style" % NS["style"])
             if a(s, "style", "family") == "table-cell"}
    out = []
    table_tag = "{%s}table" % NS["table"]
    tables = {a(s, "style", "name"): s for s in root.iter("{%s}style" % NS["style"])
              if a(s, "style", "family") == "table"}
    for t, table in enumerate(body.iter(table_tag)):
        # A centred or right-aligned table (one at the start and one over
        # the margins stand at the same place here).
        style = tables.get(a(table, "table", "style-name"))
        props = style.find("{%s}table-properties" % NS["style"]) if style is not None else None
        align = a(props, "table", "align") if props is not None else None
        if align in ("center", "right"):
            out.append("table %d align %s" % (t, align))
        rows = [r for r in table.iter("{%s}table-row" % NS["table"])
                if next(r.iterancestors(table_tag)) is table]
        for r, row in enumerate(rows):
            for c, cell in enumerate(row.findall("{%s}table-cell" % NS["table"])):
                style = cells.get(a(cell, "table", "style-name"))
                props = style.find("{%s}table-cell-properties" % NS["style"]) if style is not None else None
                get = (lambda name: a(props, "fo", name)) if props is not None else (lambda name: None)
                sides = " ".join("%s %s" % (side, line(get("border-" + side) or get("border")))
                                 for side in ("top", "bottom", "left", "right"))
                back = (get("background-color") or "transparent").lower()
                out.append("cell %d/%d/%d %s back %s" % (t, r, c, sides, back))
    return out


def contents_facts(body):
    """The entries of each table of contents (the paragraphs of its body but its title)."""
    out = []
    for n, toc in enumerate(body.iter("{%s}table-of-content" % NS["text"])):
        index = toc.find("{%s}index-body" % NS["text"])
        if index is None:
            continue
        for p in index.iter("{%s}p" % NS["text"]):
            if any(x.tag == "{%s}index-title" % NS["text"] for x in p.iterancestors()):
                continue
            out.append("contents %d entry %r" % (n, plain_text(p)))
    return out


def mark_facts(body):
    """Each bookmark with the text it spans (paragraphs ended by a line
    feed; an end right after a paragraph's mark is the same place as one
    before it). Of a bookmark starting among the entries of a table of
    contents only the name: LibreOffice moves the ends inside a .doc's
    table of contents to its end."""
    text, starts, out = [], {}, []
    tag = lambda name: "{%s}%s" % (NS["text"], name)

    def walk(element, inside=False, entries=False):
        inside = inside or element.tag in (tag("p"), tag("h"))
        entries = (entries or element.tag == tag("index-body")) and element.tag != tag("index-title")
        if element.tag == tag("bookmark"):
            out.append("bookmark %s" % a(element, "text", "name") + ("" if entries else " ''"))
        elif element.tag == tag("bookmark-start"):
            starts[a(element, "text", "name")] = (len("".join(text)), entries)
        elif element.tag == tag("bookmark-end"):
            name = a(element, "text", "name")
            if name in starts:
                at, among = starts.pop(name)
                spanned = "".join(text)[at:]
                spanned = spanned[:-1] if spanned.endswith("\n") else spanned
                out.append("bookmark %s" % name + ("" if among else " %r" % spanned))
        elif element.tag == tag("tab"):
            text.append("\t")
        elif element.tag == tag("s"):
            text.append(" " * int(a(element, "text", "c") or "1"))
        else:
            text.append(element.text or "" if inside else "")
            for child in element:
                walk(child, inside, entries)
                text.append(child.tail or "" if inside else "")
            if element.tag in (tag("p"), tag("h")):
                text.append("\n")

    walk(body)
    return out


# The character properties compared: letter spacing (to 0.01 inch), kerning,
# raised or lowered position; size, weight and colour where an empty
# paragraph's mark has them.
SPACING = ("fo", "letter-spacing"), ("style", "letter-kerning"), ("style", "text-position")
MARK = ("fo", "font-size"), ("fo", "font-weight"), ("fo", "color")


def text_properties(style, names):
    """The properties named of a style's text, "-" when unset; lengths in
    inches."""
    props = style.find("{%s}text-properties" % NS["style"]) if style is not None else None
    values = []
    for prefix, name in names:
        value = a(props, prefix, name) if props is not None else None
        values.append("%s=%s" % (name, inches(value) if name == "letter-spacing" and value else (value or "-")))
    return " ".join(values)


def character_facts(root, body):
    """The spacing, kerning and position of each span of text in an
    automatic style, of the paragraph styles used and of the default style;
    the formatting of each empty paragraph's mark (its automatic style)."""
    automatic = {a(s, "style", "name"): s for s in root.iter("{%s}style" % NS["style"])
                 if s.getparent().tag == "{%s}automatic-styles" % NS["office"]}
    named = {a(s, "style", "name"): s for s in root.iter("{%s}style" % NS["style"])
             if s.getparent().tag == "{%s}styles" % NS["office"] and a(s, "style", "family") == "paragraph"}
    out = []
    # Text in shapes and text boxes is a drawing's, which a .doc saved from
    # a .docx leaves out.
    drawn = lambda e: any(x.tag.startswith("{%s}" % NS["draw"]) for x in e.iterancestors())
    for span in body.iter("{%s}span" % NS["text"]):
        if drawn(span):
            continue
        style = automatic.get(a(span, "text", "style-name"))
        if style is not None:
            out.append("span %r %s" % ("".join(span.itertext()), text_properties(style, SPACING)))
    # Kerning by default: the default paragraph style's, else the default
    # style's (a .doc holds it in the former), else off.
    kerning = "false"
    for s in list(root.iter("{%s}default-style" % NS["style"])) + [named.get("Standard")]:
        if s is not None and a(s, "style", "family") == "paragraph":
            props = s.find("{%s}text-properties" % NS["style"])
            if props is not None and a(props, "style", "letter-kerning"):
                kerning = a(props, "style", "letter-kerning")
    out.append("default letter-kerning=%s" % kerning)
    used = set()
    for tag in ("p", "h"):
        for p in body.iter("{%s}%s" % (NS["text"], tag)):
            if drawn(p):
                continue
            name = a(p, "text", "style-name")
            style = automatic.get(name)
            if style is not None:
                name = a(style, "style", "parent-style-name")
            used.add(name)
            if not "".join(p.itertext()) and not len(p):
                out.append("empty paragraph %s" % text_properties(style, MARK))
    for name in sorted(n for n in used if n in named):
        s = named[name]
        out.append("style %s %s" % (a(s, "style", "display-name") or name, text_properties(s, SPACING[:1])))
    return out


def header_facts(path, root):
    """The headers and footers of the page styles with their text and
    pictures, and the fields in the page styles."""
    out = [f for f in doc_headers_check.facts(path) if f.startswith(("header ", "picture "))]
    for page in root.iter("{%s}master-page" % NS["style"]):
        for name in doc_headers_check.FIELDS:
            for _ in page.iter("{%s}%s" % (NS["text"], name)):
                out.append("page field " + name)
    return out


def facts(path):
    from lxml import etree
    root = etree.parse(path).getroot()
    styles = {}
    for s in root.iter("{%s}style" % NS["style"]):
        if a(s, "style", "family") != "paragraph" or s.getparent().tag != "{%s}styles" % NS["office"]:
            continue
        styles[a(s, "style", "name")] = s
    out = []

    def outline(name, seen=()):
        s = styles.get(name)
        if s is None or name in seen:
            return ""
        level = a(s, "style", "default-outline-level")
        if level is not None:
            return level
        return outline(a(s, "style", "parent-style-name"), seen + (name,))

    # The styles the text is in (an automatic style stands for its parent),
    # and their parents: LibreOffice adds styles of its own that nothing uses.
    body = root.find("{%s}body" % NS["office"])
    automatic_paragraphs = {a(s, "style", "name"): a(s, "style", "parent-style-name")
                            for s in root.iter("{%s}style" % NS["style"])
                            if a(s, "style", "family") == "paragraph" and s.getparent().tag ==
                            "{%s}automatic-styles" % NS["office"]}
    used = set()
    for tag in ("p", "h"):
        for p in body.iter("{%s}%s" % (NS["text"], tag)):
            # Text in shapes and text boxes is a drawing's, which a .doc saved
            # from a .docx leaves out.
            if any(x.tag.startswith("{%s}" % NS["draw"]) for x in p.iterancestors()):
                continue
            name = a(p, "text", "style-name")
            name = automatic_paragraphs.get(name, name)
            while name in styles and name not in used:
                used.add(name)
                name = a(styles[name], "style", "parent-style-name")
    for name in sorted(used):
        s = styles[name]
        display = a(s, "style", "display-name") or name
        parent = a(s, "style", "parent-style-name") or "-"
        parent = a(styles[parent], "style", "display-name") or parent if parent in styles else parent
        out.append("style %s parent %s outline %s" % (display, parent, outline(name) or "-"))
    for h in body.iter("{%s}h" % NS["text"]):
        out.append("heading %s %s" % (a(h, "text", "outline-level"), "".join(h.itertext()).strip()))
    automatic = {a(s, "style", "name"): s for s in root.iter("{%s}style" % NS["style"])
                 if a(s, "style", "family") == "graphic"}
    for frame in body.iter("{%s}frame" % NS["draw"]):
        clip = "-"
        style = automatic.get(a(frame, "draw", "style-name"))
        if style is not None:
            for p in style.iter("{%s}graphic-properties" % NS["style"]):
                if a(p, "fo", "clip"):
                    clip = ",".join(inches(v.strip()) for v in a(p, "fo", "clip")[5:-1].split(","))
        out.append("frame %sx%s clip %s" % (inches(a(frame, "svg", "width")), inches(a(frame, "svg", "height")),
                                            clip))
    # Whether tracked changes are shown marked.
    for item in root.iter("{urn:oasis:names:tc:opendocument:xmlns:config:1.0}config-item"):
        if item.get("{urn:oasis:names:tc:opendocument:xmlns:config:1.0}name") == "ShowRedlineChanges":
            out.append("settings show changes %s" % item.text)
    return (out + table_facts(root, body) + contents_facts(body) + mark_facts(body) + character_facts(root, body) +
            header_facts(path, root))


def pages(pdf, stem):
    subprocess.run(["/usr/bin/pdftoppm", "-r", "72", "-png", pdf, stem], check=True)
    folder = os.path.dirname(stem)
    base = os.path.basename(stem)
    return sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.startswith(base + "-"))


def compare_pair(outdir, flat, pdf):
    """Prints the differences of one pair (its flat files and PDFs, the
    .docx's first) and the drawing figures; 1 when anything differs."""
    status = 0
    theirs, ours = facts(flat[0]), facts(flat[1])
    for line in sorted(set(theirs) ^ set(ours)):
        print(("docx: " if line in theirs else "doc:  ") + line)
        status = 1
    a_pages = pages(pdf[0], os.path.join(outdir, "docx"))
    b_pages = pages(pdf[1], os.path.join(outdir, "doc"))
    if len(a_pages) != len(b_pages):
        print("pages: %d from the .docx, %d from the .doc" % (len(a_pages), len(b_pages)))
        return 1
    for x, y in zip(a_pages, b_pages):
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "imgdiff"), x, y, "--mad", "12",
                            "--within", "48", "--share", "0.90"], capture_output=True, text=True)
        print("page %s: %s" % (os.path.basename(y), r.stdout.strip()))
        if r.returncode != 0:
            print(r.stderr.strip())
            status = 1
    return status


def main():
    outdir, files = sys.argv[1], sys.argv[2:]
    if not files or len(files) % 2:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(outdir, exist_ok=True)
    flat = zvtools.convert_all(files, "fodt", os.path.join(outdir, "flat"))
    pdf = zvtools.convert_all(files, "pdf", os.path.join(outdir, "pdf"))
    status = 0
    for i in range(0, len(files), 2):
        if len(files) > 2:
            print("== %s" % os.path.basename(files[i]))
        pair = os.path.join(outdir, "pair%d" % (i // 2))
        os.makedirs(pair, exist_ok=True)
        status = compare_pair(pair, flat[i:i + 2], pdf[i:i + 2]) or status
    return status


if __name__ == "__main__":
    zvtools.run_main(main)
