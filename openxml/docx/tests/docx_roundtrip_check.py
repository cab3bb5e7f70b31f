#!/usr/bin/python3
"""Checks that a saved package holds everything of the original's main
document and numbering: docx_roundtrip_check.py IN OUT [--text].

Each element, attribute and text of IN's main document part (found through
the package's office-document relationship) and of its numbering part (when
it has one) must stand in OUT's part under the same parent, in the same
order; inside a section's properties and in the numbering part OUT may
hold more elements between them (they are written whole from the model). Left out of the comparison, as the
filter leaves them out by design: the attributes w:rsid* (revision session
caches), the elements w:proofErr and w:lastRenderedPageBreak (caches a
writer rebuilds), w14:paraId and w14:textId, and the namespace declarations
and mc:Ignorable entries of prefixes nothing uses any more. Text is
compared exactly. Prints one line per difference ("missing PATH ...",
"attribute PATH NAME ...", "text PATH ...", "extra PATH ...") and exits 1
when there is one.

With --text, also the paragraphs' texts as python3-docx reads them from
both packages must be the same ("docx-text" lines for differences); it
reads documents only, so templates and macro-enabled packages are not
compared this way."""
import posixpath
import sys
import zipfile

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
DROPPED_ELEMENTS = {"{%s}proofErr" % W, "{%s}lastRenderedPageBreak" % W}
# Elements written whole from the model: OUT may hold children IN lacks (a
# save without the source's styles writes runs' resolved properties).
WHOLE = {"{%s}sectPr" % W, "{%s}rPr" % W}
DROPPED_ATTRIBUTES = {"{%s}paraId" % W14, "{%s}textId" % W14, "{%s}Ignorable" % MC}


def main_part(z):
    rels = etree.fromstring(z.read("_rels/.rels"))
    for r in rels:
        if r.get("Type", "").endswith("/officeDocument"):
            return posixpath.normpath(r.get("Target").lstrip("/"))
    raise SystemExit("no main document in %s" % z.filename)


def numbering_part(z):
    """The numbering part the main document relates to, or None."""
    main = main_part(z)
    folder, name = posixpath.split(main)
    rels = posixpath.join(folder, "_rels", name + ".rels")
    if rels not in z.namelist():
        return None
    for r in etree.fromstring(z.read(rels)):
        if r.get("Type", "").endswith("/numbering") and r.get("TargetMode") != "External":
            return posixpath.normpath(posixpath.join(folder, r.get("Target")))
    return None


def kept(attribute):
    if attribute in DROPPED_ATTRIBUTES:
        return False
    return not (attribute.startswith("{%s}rsid" % W))


def children(e):
    return [c for c in e if isinstance(c.tag, str) and c.tag not in DROPPED_ELEMENTS]


def compare(a, b, path, out):
    if a.tag != b.tag:
        out.append("missing %s/%s (found %s)" % (path, a.tag, b.tag))
        return
    for name, value in a.attrib.items():
        if not kept(name):
            continue
        if b.get(name) != value:
            out.append("attribute %s %s %r -> %r" % (path, name, value, b.get(name)))
    if (a.text or "") != (b.text or "") and children(a) == [] and children(b) == []:
        out.append("text %s %r -> %r" % (path, a.text, b.text))
    ca, cb = children(a), children(b)
    if a.tag == "{%s}pPr" % W:
        # A paragraph's section is written where the schema puts it (some
        # writers put it first): compared on its own.
        sa = [c for c in ca if c.tag == "{%s}sectPr" % W]
        sb = [c for c in cb if c.tag == "{%s}sectPr" % W]
        if sa and not sb:
            out.append("missing %s/sectPr" % path)
        elif sa:
            compare(sa[0], sb[0], path + "/sectPr", out)
        ca = [c for c in ca if c.tag != "{%s}sectPr" % W]
        cb = [c for c in cb if c.tag != "{%s}sectPr" % W]
    if a.tag not in WHOLE and not path.startswith("numbering:"):
        for i, c in enumerate(ca):
            here = "%s/%s[%d]" % (path, etree.QName(c).localname, i)
            if i >= len(cb):
                out.append("missing %s" % here)
                continue
            compare(c, cb[i], here, out)
        for c in cb[len(ca):]:
            out.append("extra %s/%s" % (path, etree.QName(c).localname))
        return
    at = 0
    for i, c in enumerate(ca):
        here = "%s/%s[%d]" % (path, etree.QName(c).localname, i)
        found = next((j for j in range(at, len(cb)) if cb[j].tag == c.tag), None)
        if found is None:
            out.append("missing %s" % here)
            continue
        compare(c, cb[found], here, out)
        at = found + 1


def docx_text(path):
    import docx
    d = docx.Document(path)
    texts = [p.text for p in d.paragraphs]
    for t in d.tables:
        for row in t.rows:
            for cell in row.cells:
                texts += [p.text for p in cell.paragraphs]
    return texts


def main():
    args = [a for a in sys.argv[1:] if a != "--text"]
    original, saved = args
    zi, zo = zipfile.ZipFile(original), zipfile.ZipFile(saved)
    a = etree.fromstring(zi.read(main_part(zi)))
    b = etree.fromstring(zo.read(main_part(zo)))
    out = []
    compare(a, b, "", out)
    numbering_in, numbering_out = numbering_part(zi), numbering_part(zo)
    if numbering_in:
        if not numbering_out:
            out.append("missing numbering part")
        else:
            compare(etree.fromstring(zi.read(numbering_in)), etree.fromstring(zo.read(numbering_out)),
                    "numbering:", out)
    if "--text" in sys.argv[1:] and b"wordprocessingml.document.main+xml" in zi.read("[Content_Types].xml"):
        ta, tb = docx_text(original), docx_text(saved)
        if ta != tb:
            out.append("docx-text %r -> %r" % (ta, tb))
    for line in out:
        print(line)
    return 1 if out else 0


if __name__ == "__main__":
    sys.exit(main())
