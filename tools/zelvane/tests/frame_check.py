#!/usr/bin/python3
"""A package with a framed paragraph, and the frame's lines as LibreOffice
draws them.

make OUT: a paragraph in a frame 3000 twips wide, 1440 twips from the
  page's left edge (w:framePr, text wrapping around it), of forty words
  "wordN" after "FRAME", then a long paragraph of words "nextN".
lines PDF: the frame's lines in LibreOffice's PDF, one a line (the words of
  a line joined by spaces), then "left X": the left edge of its first word
  in twips from the page's.
"""
import subprocess
import sys
import zipfile


def make(out):
    import docx
    d = docx.Document()
    d.add_paragraph("FRAME " + " ".join("word%d" % i for i in range(40)))
    d.add_paragraph("After " + " ".join("next%d" % i for i in range(60)))
    d.save(out)
    with zipfile.ZipFile(out) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    frame = (b'<w:p><w:pPr><w:framePr w:w="3000" w:wrap="around" w:vAnchor="text" w:hAnchor="page" w:x="1440" '
             b'w:y="20"/></w:pPr><w:r><w:t>FRAME')
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == "word/document.xml":
                data = data.replace(b"<w:p><w:r><w:t>FRAME", frame, 1)
            z.writestr(info.filename, data)


def lines(pdf):
    import re
    text = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"], capture_output=True,
                          text=True, check=True).stdout
    rows = {}
    for x, y, word in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', text):
        if word == "FRAME" or word.startswith("word"):
            rows.setdefault(round(float(y)), []).append((float(x), word))
    left = None
    for y in sorted(rows):
        words = sorted(rows[y])
        left = words[0][0] if left is None else left
        print(" ".join(w for _, w in words))
    print("left %d" % round(left * 20))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        lines(sys.argv[2])
