#!/usr/bin/python3
"""Checks what zelvane wml-dump reads from the styles and numbering parts of
a .docx against python3-docx and python3-lxml.

usage: styles_check.py ZELVANE PACKAGE

The styles part's journal must hold one style per style python3-docx reads
(document.styles, in document order) with its id, type, based-on, next and
name, and its run and paragraph settings as props_check.py compares them;
the document defaults' run size and the latent styles' count and exceptions
as lxml finds them. The numbering part's journal must hold every abstract
numbering (id, nsid, type), level (ilvl, start, format, text, justification,
indents) and instance (id, abstract id, overrides with their starts) that
lxml finds in numbering.xml, in order. Prints the problems; exits 1 on any.
"""
import os
import subprocess
import sys
import types
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import props_check  # noqa: E402
import zvtools  # noqa: E402

W = props_check.W
TYPES = {"PARAGRAPH": "paragraph", "CHARACTER": "character", "TABLE": "table", "LIST": "numbering"}


def dump(zelvane, package, member):
    p = subprocess.run([zelvane, "wml-dump", package, member], capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError("wml-dump %s %s: %s" % (package, member, p.stderr.strip()))
    return props_check.parse_journal(p.stdout)


def children(node, getter):
    return [n for g, n in node.children if g == getter] if node else []


def val(element, child):
    found = element.find(W + child) if element is not None else None
    return found.get(W + "val") if found is not None else None


def check_styles(zelvane, package, problems):
    import docx
    document = docx.Document(package)
    root = dump(zelvane, package, "word/styles.xml").child("GetstylesBuilder")
    ours = children(root, "GetstyleBuilder")
    theirs = list(document.styles)
    # python-docx skips no w:style element; a count that differs is a problem of its own.
    if len(ours) != len(document.styles.element.findall(W + "style")):
        problems.append("styles: %d read, %d in the part" % (len(ours), len(document.styles.element.findall(W + "style"))))
    for style, node in zip(theirs, ours):
        where = "style %s" % style.style_id
        element = style.element
        checks = (("id", style.style_id, node.value("set_styleId_Attribute")),
                  ("type", TYPES[str(style.type).split(" ")[0]], node.value("set_type_Attribute") or "paragraph"),
                  ("name", element.name_val, node.value("Set_name_Leaf")),
                  ("based on", element.basedOn_val, node.value("Set_basedOn_Leaf")),
                  ("next", val(element, "next"), node.value("Set_next_Leaf")),
                  ("link", val(element, "link"), node.value("Set_link_Leaf")),
                  ("hidden", style.hidden, props_check.onoff(node, "semiHidden") or False),
                  ("priority", style.priority, int(node.value("Set_uiPriority_Leaf"))
                   if node.value("Set_uiPriority_Leaf") else None),
                  ("quick style", style.quick_style, props_check.onoff(node, "qFormat") or False))
        for what, a, b in checks:
            if a != b:
                problems.append("%s: %s %r, journal %r" % (where, what, a, b))
        if element.rPr is not None and hasattr(style, "font"):
            shim = types.SimpleNamespace(font=style.font, _r=types.SimpleNamespace(rPr=element.rPr))
            props_check.check_run(shim, node.child("GetrPrBuilder"), problems, where)
        if element.pPr is not None and hasattr(style, "paragraph_format"):
            props_check.check_paragraph(style, node.child("GetpPrBuilder"), problems, where)
    from lxml import etree
    with zipfile.ZipFile(package) as z:
        part = etree.fromstring(z.read("word/styles.xml"))
    latent = part.find(W + "latentStyles")
    node = root.child("GetlatentStylesBuilder")
    if latent is not None:
        exceptions = [e.get(W + "name") for e in latent.findall(W + "lsdException")]
        read = [n.value("set_name_Attribute") for n in children(node, "GetlsdExceptionBuilder")]
        if exceptions != read or latent.get(W + "count") != node.value("set_count_Attribute"):
            problems.append("latent styles: %d exceptions, %d read" % (len(exceptions), len(read)))
    size = part.find(W + "docDefaults/" + W + "rPrDefault/" + W + "rPr/" + W + "sz")
    defaults = root.child("GetdocDefaultsBuilder")
    rpr = defaults.child("GetrPrDefaultBuilder").child("GetrPrBuilder") if defaults and \
        defaults.child("GetrPrDefaultBuilder") else None
    if (size.get(W + "val") if size is not None else None) != (rpr.value("Set_sz_Leaf") if rpr else None):
        problems.append("document defaults: size differs")
    return len(ours)


def check_numbering(zelvane, package, problems):
    from lxml import etree
    with zipfile.ZipFile(package) as z:
        if "word/numbering.xml" not in z.namelist():
            return 0
        part = etree.fromstring(z.read("word/numbering.xml"))
    root = dump(zelvane, package, "word/numbering.xml").child("GetnumberingBuilder")
    abstracts = part.findall(W + "abstractNum")
    read = children(root, "GetabstractNumBuilder")
    if len(abstracts) != len(read):
        problems.append("numbering: %d abstract numberings, %d read" % (len(abstracts), len(read)))
    checked = 0
    for a, node in zip(abstracts, read):
        where = "abstractNum %s" % a.get(W + "abstractNumId")
        if a.get(W + "abstractNumId") != node.value("set_abstractNumId_Attribute"):
            problems.append("%s: id differs" % where)
        nsid = val(a, "nsid")
        if (int(nsid, 16) if nsid else None) != (int(node.value("Set_nsid_Leaf"), 16)
                                                if node.value("Set_nsid_Leaf") else None):
            problems.append("%s: nsid differs" % where)
        if val(a, "multiLevelType") != node.value("Set_multiLevelType_Leaf"):
            problems.append("%s: multi-level type differs" % where)
        levels = a.findall(W + "lvl")
        lread = children(node, "GetlvlBuilder")
        if len(levels) != len(lread):
            problems.append("%s: %d levels, %d read" % (where, len(levels), len(lread)))
        for lvl, ln in zip(levels, lread):
            text = lvl.find(W + "lvlText")
            tn = ln.child("GetlvlTextBuilder")
            ind = lvl.find(W + "pPr/" + W + "ind")
            pn = ln.child("GetpPrBuilder")
            indn = pn.child("GetindBuilder") if pn else None
            pairs = (("ilvl", lvl.get(W + "ilvl"), ln.value("set_ilvl_Attribute")),
                     ("start", val(lvl, "start"), ln.value("Set_start_Leaf")),
                     ("format", val(lvl, "numFmt"), ln.value("Set_numFmt_Leaf")),
                     ("text", text.get(W + "val") if text is not None else None,
                      tn.value("set_val_Attribute") if tn else None),
                     ("justification", val(lvl, "lvlJc"), ln.value("Set_lvlJc_Leaf")),
                     ("suffix", val(lvl, "suff"), ln.value("Set_suff_Leaf")),
                     ("left", ind.get(W + "left") if ind is not None else None,
                      indn.value("set_left_Attribute") if indn else None),
                     ("hanging", ind.get(W + "hanging") if ind is not None else None,
                      indn.value("set_hanging_Attribute") if indn else None))
            for what, x, y in pairs:
                if x != y:
                    problems.append("%s level %s: %s %r, journal %r" % (where, lvl.get(W + "ilvl"), what, x, y))
            checked += 1
    nums = part.findall(W + "num")
    nread = children(root, "GetnumBuilder")
    if len(nums) != len(nread):
        problems.append("numbering: %d instances, %d read" % (len(nums), len(nread)))
    for num, node in zip(nums, nread):
        overrides = [(o.get(W + "ilvl"), val(o, "startOverride")) for o in num.findall(W + "lvlOverride")]
        read = [(o.value("set_ilvl_Attribute"), o.value("Set_startOverride_Leaf"))
                for o in children(node, "GetlvlOverrideBuilder")]
        if (num.get(W + "numId"), val(num, "abstractNumId"), overrides) != \
                (node.value("set_numId_Attribute"), node.value("Set_abstractNumId_Leaf"), read):
            problems.append("num %s differs" % num.get(W + "numId"))
    return checked


def main(argv):
    zvtools.require_tool("python3-docx")
    zvtools.require_tool("python3-lxml")
    zelvane, package = argv[1], argv[2]
    problems = []
    styles = check_styles(zelvane, package, problems)
    levels = check_numbering(zelvane, package, problems)
    for p in problems:
        print(p)
    print("styles_check: %d styles, %d levels, %d problems" % (styles, levels, len(problems)))
    return 1 if problems or styles == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
