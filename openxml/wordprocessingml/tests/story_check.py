#!/usr/bin/python3
"""Checks what zelvane wml-dump reads from the main document of a .docx
against python3-lxml and python3-docx.

usage: story_check.py ZELVANE PACKAGE

Per body paragraph, the texts of the journal's w:t elements, joined, must
equal the text lxml joins from the paragraph's w:t elements; where the
paragraph holds only runs and markers (python3-docx 0.8 leaves hyperlinks,
fields and revisions out of paragraph.text), the journal's run text (w:t,
tabs as "\\t", breaks as "\\n") must equal python3-docx's paragraph.text.
The hyperlinks' relationship ids and anchors, the bookmark names, the field
instructions (fldSimple and instrText, in order) and the form fields' names
and values must equal what lxml reads. Prints the problems; exits 1 on any.
"""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import props_check  # noqa: E402
import zvtools  # noqa: E402

W = props_check.W
R = props_check.R
PLAIN = {W + n for n in ("pPr", "r", "bookmarkStart", "bookmarkEnd", "commentRangeStart", "commentRangeEnd",
                         "proofErr", "permStart", "permEnd")}


def walk(node):
    """(getter, node) of every element below node, in document order."""
    for getter, child in node.children:
        yield getter, child
        yield from walk(child)


def texts(node, getters):
    return "".join("".join(n.values.get("Contents", [])) for g, n in walk(node) if g in getters)


def run_text(paragraph):
    out = ""
    for g, n in paragraph.children:
        if g != "GetrBuilder":
            continue
        for rg, rn in n.children:
            if rg == "GettBuilder":
                out += "".join(rn.values.get("Contents", []))
            elif rg == "GettabBuilder":
                out += "\t"
            elif rg in ("GetbrBuilder", "GetcrBuilder"):
                out += "\n"
    return out


def main(argv):
    zvtools.require_tool("python3-docx")
    zvtools.require_tool("python3-lxml")
    import docx
    from lxml import etree
    zelvane, package = argv[1], argv[2]
    p = subprocess.run([zelvane, "wml-dump", package, "word/document.xml"], capture_output=True, text=True)
    if p.returncode != 0:
        print("wml-dump: " + p.stderr.strip())
        return 1
    body = props_check.parse_journal(p.stdout).child("GetdocumentBuilder").child("GetbodyBuilder")
    with zipfile.ZipFile(package) as z:
        part = etree.fromstring(z.read("word/document.xml"))
    theirs = part.find(W + "body").findall(W + "p")
    ours = [n for g, n in body.children if g == "GetpBuilder"]
    problems = []
    if len(theirs) != len(ours):
        problems.append("%d paragraphs, %d read" % (len(theirs), len(ours)))
    python_docx = docx.Document(package).paragraphs
    compared = 0
    for i, (element, node) in enumerate(zip(theirs, ours)):
        want = "".join(t.text or "" for t in element.iter(W + "t"))
        got = texts(node, {"GettBuilder"})
        if want != got:
            problems.append("paragraph %d: text %r, journal %r" % (i, want, got))
        if all(child.tag in PLAIN for child in element):
            compared += 1
            if python_docx[i].text != run_text(node):
                problems.append("paragraph %d: python-docx text %r, journal %r"
                                % (i, python_docx[i].text, run_text(node)))
    everything = props_check.Node()
    everything.children = [("GetbodyBuilder", body)]
    nodes = list(walk(everything))
    pairs = (
        ("hyperlinks", [(h.get(R + "id"), h.get(W + "anchor")) for h in part.iter(W + "hyperlink")],
         [(n.value("set_r_id_Attribute"), n.value("set_anchor_Attribute")) for g, n in nodes
          if g == "GethyperlinkBuilder"]),
        ("bookmarks", [b.get(W + "name") for b in part.iter(W + "bookmarkStart")],
         [n.value("set_name_Attribute") for g, n in nodes if g == "GetbookmarkStartBuilder"]),
        ("field instructions",
         [e.get(W + "instr") if e.tag == W + "fldSimple" else e.text
          for e in part.iter(W + "fldSimple", W + "instrText")],
         [n.value("set_instr_Attribute") if g == "GetfldSimpleBuilder" else "".join(n.values.get("Contents", []))
          for g, n in nodes if g in ("GetfldSimpleBuilder", "GetinstrTextBuilder")]),
        ("form fields",
         [(props_check_val(f, "name"),) + tuple(props_check_val(k, leaf) for k in f.iter(W + "checkBox",
                                                                                        W + "textInput")
                                                 for leaf in ("default", "checked", "maxLength", "type"))
          + tuple(props_check_val(e, None) for e in f.iter(W + "listEntry")) for f in part.iter(W + "ffData")],
         [(n.value("Set_name_Leaf"),) + tuple(k.value("Set_%s_Leaf" % leaf) for g2, k in n.children
                                              if g2 in ("GetcheckBoxBuilder", "GettextInputBuilder")
                                              for leaf in ("default", "checked", "maxLength", "type"))
          + tuple(v for g2, k in n.children if g2 == "GetddListBuilder" for v in k.values.get("Set_listEntry_Leaf", []))
          for g, n in nodes if g == "GetffDataBuilder"]),
    )
    for what, want, got in pairs:
        if want != got:
            problems.append("%s %r, journal %r" % (what, want, got))
    for p in problems:
        print(p)
    print("story_check: %d paragraphs (%d against python-docx), %d hyperlinks, %d fields, %d problems"
          % (len(ours), compared, len(pairs[0][1]), len(pairs[2][1]), len(problems)))
    return 1 if problems or not ours else 0


def props_check_val(element, child):
    """The val of a child element (or of the element itself); on/off leaves
    without val are "1", as the journal gives them."""
    found = element if child is None else element.find(W + child)
    if found is None:
        return None
    value = found.get(W + "val")
    if value is None and child in ("checked", "default") and element.tag == W + "checkBox":
        return "1"
    if value in ("true", "on") and element.tag == W + "checkBox":
        return "1"
    if value in ("false", "off") and element.tag == W + "checkBox":
        return "0"
    return value


if __name__ == "__main__":
    sys.exit(main(sys.argv))
