"""A negative top margin (an exact margin: the margin as given, which the
header does not push) against LibreOffice: makes a .docx with python-docx whose
top margin is -2880 twips (two inches) under a short header, LibreOffice saves
it as a .doc, whose top-margin modifier is then set to -2880 too (LibreOffice
writes the size alone), and the first body line's baseline that doc-render
--text draws must be LibreOffice's (its PDF's) within 1.5 points.

usage: exact_margin_check.py make WORKDIR: makes WORKDIR/margins.docx and
prints its path; exact_margin_check.py patch DOC: sets the top margin of the
.doc's sections to -2880; exact_margin_check.py check ZELVANE WORKDIR prints
one line per file: 'NAME first=same|differ ours=Y libreoffice=Y' (points
below the page's top), after LibreOffice has converted WORKDIR/margins.docx
into WORKDIR/lo and WORKDIR/margins.doc into WORKDIR/lo-doc.
"""
import os
import re
import subprocess
import sys
import zipfile

import docx

from line_advances import lo_baselines

TOP = -2880


def make(work):
    document = docx.Document()
    header = document.sections[0].header
    header.paragraphs[0].text = "Header line one"
    header.add_paragraph("Header line two")
    for i in range(3):
        document.add_paragraph("Body paragraph %d with some words." % i)
    plain = os.path.join(work, "plain.docx")
    document.save(plain)
    path = os.path.join(work, "margins.docx")
    with zipfile.ZipFile(plain) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for item in src.infolist():
            data = src.read(item.filename)
            if item.filename == "word/document.xml":
                data = re.sub(rb'w:top="\d+"', b'w:top="%d"' % TOP, data)
            out.writestr(item, data)
    print(path)


def patch(path):
    # The top-margin modifier (opcode 0x9023) LibreOffice writes for the
    # section, with the margin's size: its operand becomes the negative one.
    data = open(path, "rb").read()
    written = b"\x23\x90" + (-TOP).to_bytes(2, "little")
    found = data.count(written)
    if found == 1:
        data = data.replace(written, b"\x23\x90" + (TOP & 0xFFFF).to_bytes(2, "little"))
        open(path, "wb").write(data)
    print("patched %d" % found)


def ours_first(zelvane, path, out_dir):
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    for line in out.splitlines():
        m = re.match(r'text 1 (-?\d+) (-?\d+) "(.*)"$', line)
        if m and m.group(3).startswith("Body"):
            return int(m.group(2))
    return None


def lo_first(pdf, work):
    html = os.path.join(work, os.path.basename(pdf) + ".body.html")
    subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html], check=True)
    box = re.search(r'<word [^>]*yMin="([\d.]+)"[^>]*yMax="([\d.]+)">Body</word>', open(html, encoding="utf-8").read())
    if not box:
        return None
    top, bottom = float(box.group(1)), float(box.group(2))
    inside = [y for y in lo_baselines(pdf, work)[0] if top <= y <= bottom]
    return round(inside[0], 1) if inside else None


def check(zelvane, work):
    for name, pdf in (("margins.docx", os.path.join(work, "lo", "margins.pdf")),
                      ("margins.doc", os.path.join(work, "lo-doc", "margins.pdf"))):
        ours = ours_first(zelvane, os.path.join(work, name), os.path.join(work, name + "-pages"))
        theirs = lo_first(pdf, work)
        same = ours is not None and theirs is not None and abs(ours - theirs) <= 1.5
        print("%s first=%s ours=%s libreoffice=%s" % (name, "same" if same else "differ", ours, theirs))


def main():
    verb = sys.argv[1]
    if verb == "make":
        make(os.path.abspath(sys.argv[2]))
    elif verb == "patch":
        patch(sys.argv[2])
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
