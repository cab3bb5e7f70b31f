#!/usr/bin/python3
"""Checks what zelvane wml-dump reads from the content controls, VML
pictures, objects, ruby and smart tags of a .docx against python3-lxml.

usage: controls_check.py ZELVANE PACKAGE

In document order: every content control's alias, tag, id and list items
(display text, value), every VML image's relationship id, title and crops
(read by the fraction rule: "Nf" is N/65536, "N%" N/100, a plain number as
it is), every object's sizes, every ruby's sizes and every smart tag's
element and attributes must equal what lxml finds. Prints the problems;
exits 1 on any.
"""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import props_check  # noqa: E402
import story_check  # noqa: E402
import zvtools  # noqa: E402

W = props_check.W
R = props_check.R
O = "{urn:schemas-microsoft-com:office:office}"
V = "{urn:schemas-microsoft-com:vml}"


def fraction(text):
    """The crop as the fraction rule reads it, to six places."""
    if text is None:
        return None
    try:
        if text.endswith("f"):
            return round(float(text[:-1]) / 65536.0, 6)
        if text.endswith("%"):
            return round(float(text[:-1]) / 100.0, 6)
        return round(float(text), 6)
    except ValueError:
        return 0.0


def number(text):
    return None if text is None else round(float(text), 6)


def val(element, child):
    found = element.find(child)
    return found.get(W + "val") if found is not None else None


def main(argv):
    zvtools.require_tool("python3-lxml")
    from lxml import etree
    zelvane, package = argv[1], argv[2]
    p = subprocess.run([zelvane, "wml-dump", package, "word/document.xml"], capture_output=True, text=True)
    if p.returncode != 0:
        print("wml-dump: " + p.stderr.strip())
        return 1
    nodes = list(story_check.walk(props_check.parse_journal(p.stdout)))
    with zipfile.ZipFile(package) as z:
        part = etree.fromstring(z.read("word/document.xml"))

    def read(getter):
        return [n for g, n in nodes if g == getter]
    checks = [
        ("controls",
         [(val(e, W + "alias"), val(e, W + "tag"), val(e, W + "id"),
           [(i.get(W + "displayText"), i.get(W + "value")) for i in e.iter(W + "listItem")])
          for e in part.iter(W + "sdtPr")],
         [(n.value("Set_alias_Leaf"), n.value("Set_tag_Leaf"), n.value("Set_id_Leaf"),
           [(i.value("set_displayText_Attribute"), i.value("set_value_Attribute"))
            for g, i in story_check.walk(n) if g == "GetlistItemBuilder"])
          for n in read("GetsdtPrBuilder")]),
        ("images",
         [(e.get(R + "id"), e.get(O + "title")) + tuple(fraction(e.get(c)) for c in
                                                         ("cropleft", "croptop", "cropright", "cropbottom"))
          for e in part.iter(V + "imagedata")],
         [(n.value("set_r_id_Attribute"), n.value("set_title_Attribute")) +
          tuple(number(n.value("set_%s_Attribute" % c)) for c in ("cropleft", "croptop", "cropright", "cropbottom"))
          for n in read("GetimagedataBuilder")]),
        ("shapes", [e.get("id") for e in part.iter(V + "shape")],
         [n.value("set_id_Attribute") for n in read("GetshapeBuilder")]),
        ("objects", [(e.get(W + "dxaOrig"), e.get(W + "dyaOrig")) for e in part.iter(W + "object")],
         [(n.value("set_dxaOrig_Attribute"), n.value("set_dyaOrig_Attribute")) for n in read("GetobjectBuilder")]),
        ("ruby", [(val(e, W + "hps"), val(e, W + "hpsRaise"), val(e, W + "hpsBaseText"), val(e, W + "lid"))
                  for e in part.iter(W + "rubyPr")],
         [(n.value("Set_hps_Leaf"), n.value("Set_hpsRaise_Leaf"), n.value("Set_hpsBaseText_Leaf"),
           n.value("Set_lid_Leaf")) for n in read("GetrubyPrBuilder")]),
        ("smart tags", [(e.get(W + "element"), [(a.get(W + "name"), a.get(W + "val")) for a in e.iter(W + "attr")])
                        for e in part.iter(W + "smartTag")],
         [(n.value("set_element_Attribute"), [(a.value("set_name_Attribute"), a.value("set_val_Attribute"))
                                              for g, a in story_check.walk(n) if g == "GetattrBuilder"])
          for n in read("GetsmartTagBuilder")]),
    ]
    problems = ["%s %r, journal %r" % (what, want, got) for what, want, got in checks if want != got]
    for p in problems:
        print(p)
    print("controls_check: %s, %d problems" % (", ".join("%d %s" % (len(w), what) for what, w, _ in checks),
                                                 len(problems)))
    return 1 if problems or not checks[0][1] else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
