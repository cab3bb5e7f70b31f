#!/usr/bin/python3
"""Prints the summary of a theme as `zelvane dml-theme` prints it, from an
ElementTree reading of the theme part; with a second file, compares it with
what dml-theme printed.

usage: theme_check.py PACKAGE-OR-THEME [PRINTED.txt]

The package's theme is found through its main part's relationships, as
dml-theme does. Exit status 0 when the two are equal (or nothing to compare),
1 else.
"""
import posixpath
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/package/2006/relationships}"
COLOURS = ("dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink",
           "folHlink")


def local(tag):
    return tag.split("}")[-1]


def target(z, part, kind):
    folder = posixpath.dirname(part)
    rels = posixpath.join(folder, "_rels", posixpath.basename(part) + ".rels")
    if rels not in z.namelist():
        return None
    for r in ET.fromstring(z.read(rels)).iter(R + "Relationship"):
        if r.get("Type", "").endswith("/" + kind) and r.get("TargetMode") != "External":
            t = r.get("Target")
            return posixpath.normpath(t[1:] if t.startswith("/") else posixpath.join(folder, t))
    return None


def percent(text):
    if text.endswith("%"):
        return str(round(float(text[:-1]) * 1000))
    m = re.match(r"[+-]?\d+", text)
    return str(int(m.group(0))) if m else "0"


def colour(element):
    out = []
    for model in element:
        kind = local(model.tag)
        words = [kind]
        if kind == "srgbClr":
            words.append("%06X" % int(model.get("val"), 16))
        elif kind == "sysClr":
            words.append(model.get("val"))
            if model.get("lastClr") is not None:
                words.append("%06X" % int(model.get("lastClr"), 16))
        elif kind in ("schemeClr", "prstClr"):
            words.append(model.get("val"))
        elif kind == "scrgbClr":
            words += [percent(model.get(a)) for a in ("r", "g", "b") if model.get(a) is not None]
        elif kind == "hslClr":
            words += [(model.get(a) if a == "hue" else percent(model.get(a)))
                      for a in ("hue", "sat", "lum") if model.get(a) is not None]
        for transform in model:
            words.append(local(transform.tag))
            if transform.get("val") is not None:
                name = local(transform.tag)
                words.append(transform.get("val") if name in ("hue", "hueOff") else percent(transform.get("val")))
        out.append(" ".join(words))
    return " + ".join(out)


def summary(theme):
    lines = ["name " + theme.get("name", "")]
    elements = theme.find(A + "themeElements")
    scheme = elements.find(A + "clrScheme") if elements is not None else None
    if scheme is not None:
        lines.append("clrScheme " + scheme.get("name", ""))
        for c in scheme:
            if local(c.tag) in COLOURS:
                lines.append(local(c.tag) + " " + colour(c))
    fonts = elements.find(A + "fontScheme") if elements is not None else None
    if fonts is not None:
        lines.append("fontScheme " + fonts.get("name", ""))
        for which in ("majorFont", "minorFont"):
            collection = fonts.find(A + which)
            if collection is None:
                continue
            for font in collection:
                name = local(font.tag)
                if name == "extLst":
                    continue
                words = [which[:5], name]
                if name == "font":
                    words += [font.get(a) for a in ("script", "typeface") if font.get(a) is not None]
                elif font.get("typeface") is not None:
                    words.append(font.get("typeface"))
                lines.append(" ".join(words))
    fmt = elements.find(A + "fmtScheme") if elements is not None else None
    for name in ("fillStyleLst", "lnStyleLst", "effectStyleLst", "bgFillStyleLst"):
        styles = fmt.find(A + name) if fmt is not None else None
        lines.append("%s %d" % (name, len(styles) if styles is not None else 0))
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    if zipfile.is_zipfile(argv[1]):
        with zipfile.ZipFile(argv[1]) as z:
            main_part = target(z, "", "officeDocument")
            theme = ET.fromstring(z.read(target(z, main_part, "theme")))
    else:
        theme = ET.parse(argv[1]).getroot()
    text = summary(theme)
    if len(argv) == 2:
        sys.stdout.write(text)
        return 0
    with open(argv[2], encoding="utf-8") as f:
        printed = f.read()
    if printed != text:
        print("dml-theme printed\n%sElementTree gives\n%s" % (printed, text))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
