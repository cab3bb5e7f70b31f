#!/usr/bin/python3
"""A package with a framed paragraph, and the frame's lines as LibreOffice
draws them.

make OUT [WRAP [COUNT [bordered]]]: a paragraph in a frame 3000 twips
  wide, 1440 twips from the page's left edge (w:framePr, text wrapping as
  WRAP says, around by default), of forty words "wordN" after "FRAME",
  then a paragraph of COUNT (60) words "nextN" after "After"; bordered: the
  frame's paragraph shaded yellow with a red line below it.
lines PDF: the frame's lines in LibreOffice's PDF, one a line (the words of
  a line joined by spaces), then "left X": the left edge of its first word
  in twips from the page's.
after PDF: the lines of the paragraph after the frame, one a line.
"""
import subprocess
import sys
import zipfile


def make(out, wrap="around", count=60, bordered=False):
    import docx
    d = docx.Document()
    d.add_paragraph("FRAME " + " ".join("word%d" % i for i in range(40)))
    d.add_paragraph("After " + " ".join("next%d" % i for i in range(count)))
    d.save(out)
    with zipfile.ZipFile(out) as z:
        members = [(i, z.read(i.filename)) for i in z.infolist()]
    frame = (b'<w:p><w:pPr><w:framePr w:w="3000" w:wrap="' + wrap.encode() + b'" w:vAnchor="text" '
             b'w:hAnchor="page" w:x="1440" w:y="20"/>' +
             (b'<w:pBdr><w:bottom w:val="single" w:sz="24" w:space="1" w:color="FF0000"/></w:pBdr>'
              b'<w:shd w:val="clear" w:color="auto" w:fill="FFFF00"/>' if bordered else b'') +
             b'</w:pPr><w:r><w:t>FRAME')
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in members:
            if info.filename == "word/document.xml":
                data = data.replace(b"<w:p><w:r><w:t>FRAME", frame, 1)
            z.writestr(info.filename, data)


def lines(pdf, first="FRAME", rest="word"):
    import re
    text = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"], capture_output=True,
                          text=True, check=True).stdout
    rows = {}
    for x, y, word in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>', text):
        if word == first or word.startswith(rest):
            rows.setdefault(round(float(y)), []).append((float(x), word))
    left = None
    for y in sorted(rows):
        words = sorted(rows[y])
        left = words[0][0] if left is None else left
        print(" ".join(w for _, w in words))
    return left


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], *sys.argv[3:4], *[int(n) for n in sys.argv[4:5]], *[True for _ in sys.argv[5:6]])
    elif sys.argv[1] == "after":
        lines(sys.argv[2], "After", "next")
    else:
        print("left %d" % round(lines(sys.argv[2]) * 20))
