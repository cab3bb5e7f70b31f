#!/usr/bin/python3
"""Facts about the pictures of .docx packages, as other readers see them:
  picture_check.py shapes PACKAGE...
      python3-docx's inline shapes of each package: "PACKAGE N" then
      "inline CX CY" per shape (EMU)
  picture_check.py graphics PACKAGE...
      LibreOffice's graphic objects (python3-uno): "PACKAGE N" then
      "graphic WIDTH HEIGHT crop T B L R" per object (1/100 mm), sorted
  picture_check.py inline-valid PACKAGE
      each wp:inline of the main part checked with xmllint against the
      word-processing drawing schema: "valid N" or the complaint (exit 1)
  picture_check.py members PACKAGE DIR
      each file of DIR against the package's member of that base name under
      word/media/: "same NAME" or "differs NAME" (exit 1 on a difference)
  picture_check.py types PACKAGE
      the content type of each picture member: "MEMBER TYPE"
"""
import os
import posixpath
import sys
import tempfile
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "wordprocessingml", "tests"))
import zvtools  # noqa: E402

WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
XSD = os.path.join(HERE, "..", "..", "codegen", "xsd", "dml-wordprocessingDrawing.xsd")


def main_part(z):
    rels = etree.fromstring(z.read("_rels/.rels"))
    return next(posixpath.normpath(r.get("Target").lstrip("/")) for r in rels
                if r.get("Type", "").endswith("/officeDocument"))


def shapes(paths):
    import docx
    for path in paths:
        d = docx.Document(path)
        print(path if len(paths) == 1 else os.path.basename(path), len(d.inline_shapes))
        for s in d.inline_shapes:
            print("inline", int(s.width), int(s.height))


def graphics(paths):
    import zvtools
    for path, doc in zvtools.each_document(paths):
        found = []
        objects = doc.getGraphicObjects()
        for name in objects.getElementNames():
            g = objects.getByName(name)
            size = g.getPropertyValue("Size")
            crop = g.getPropertyValue("GraphicCrop")
            found.append("graphic %d %d crop %d %d %d %d" % (size.Width, size.Height, crop.Top, crop.Bottom,
                                                              crop.Left, crop.Right))
        print(os.path.basename(path), len(found))
        for line in sorted(found):
            print(line)


def inline_valid(path):
    import echo_check
    z = zipfile.ZipFile(path)
    root = etree.fromstring(z.read(main_part(z)))
    frames = root.findall(".//{%s}inline" % WP)
    with tempfile.TemporaryDirectory(prefix="zvtest-inline-") as work:
        for frame in frames:
            complaint = echo_check.validate(etree.tostring(frame), work, XSD, WP)
            if complaint:
                print(complaint)
                return 1
    print("valid", len(frames))
    return 0


def members(path, folder):
    z = zipfile.ZipFile(path)
    media = {posixpath.basename(n): n for n in z.namelist() if n.startswith("word/media/")}
    bad = 0
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            same = name in media and f.read() == z.read(media[name])
        print("same" if same else "differs", name)
        bad += not same
    return 1 if bad else 0


def types(path):
    z = zipfile.ZipFile(path)
    ct = etree.fromstring(z.read("[Content_Types].xml"))
    ns = "{http://schemas.openxmlformats.org/package/2006/content-types}"
    defaults = {d.get("Extension").lower(): d.get("ContentType") for d in ct.iter(ns + "Default")}
    overrides = {o.get("PartName").lstrip("/"): o.get("ContentType") for o in ct.iter(ns + "Override")}
    for name in sorted(z.namelist()):
        if "/media/" in name:
            print(name, overrides.get(name) or defaults.get(name.rsplit(".", 1)[-1].lower(), "-"))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "shapes":
        return shapes(args)
    if command == "graphics":
        return graphics(args)
    if command == "inline-valid":
        return inline_valid(args[0])
    if command == "members":
        return members(args[0], args[1])
    if command == "types":
        return types(args[0])
    print("unknown command", command)
    return 2


if __name__ == "__main__":
    zvtools.run_main(main)
