"""Line numbers in the margin, against LibreOffice: makes flat text
documents of 40 paragraphs of one to four lines over three pages, their
lines numbered every second line, on through the document
(WORKDIR/lines.fodt) or again on each page (WORKDIR/pagelines.fodt); the
lines of two paragraphs on the first page are neither numbered nor counted.

usage: line_numbers_check.py make WORKDIR: writes the two files and prints
their paths; line_numbers_check.py numbers ZELVANE FILE OUTDIR [PDF] prints
'page N: ...' for each page doc-render draws, the numbers left of the text
(x below 72 points) from the top down; with PDF, 'lo page N: ...' for each
page of LibreOffice's PDF alike.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import footnote_check  # noqa: E402


def make(work):
    for name, restart in (("lines", "false"), ("pagelines", "true")):
        # Paragraphs 5 and 6 take no numbers and are not counted.
        body = ['<text:p text:style-name="%s">%s</text:p>' % ("Unnumbered" if p in (5, 6) else "Standard",
                                                             footnote_check.text(12 + 17 * (p % 4), p))
                for p in range(40)]
        conf = ('<text:linenumbering-configuration text:number-lines="true" text:increment="2" text:offset="0.5cm"'
                ' style:num-format="1" text:number-position="left" text:restart-on-page="%s"/>' % restart)
        conf += ('<style:style style:name="Unnumbered" style:family="paragraph" style:parent-style-name="Standard">'
                 '<style:paragraph-properties text:number-lines="false"/></style:style>')
        footnote_check.write_document(os.path.join(work, name + ".fodt"), body, styles=conf)


def ours(zelvane, path, out_dir):
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    pages = {}
    for line in out.splitlines():
        m = re.match(r'text (\d+) (-?\d+) (-?\d+) "(\d+)"$', line)
        if m and int(m.group(2)) < 72:
            pages.setdefault(int(m.group(1)), []).append(m.group(4))
    for n in sorted(pages):
        print("page %d: %s" % (n, " ".join(pages[n])))


def libreoffice(pdf):
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    for n, page in enumerate(out.split("<page")[1:], 1):
        words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">(\d+)</word>', page)
        numbers = [w for x, y, w in sorted(words, key=lambda w: float(w[1])) if float(x) < 72]
        if numbers:
            print("lo page %d: %s" % (n, " ".join(numbers)))


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(os.path.abspath(sys.argv[2]))
    else:
        ours(*sys.argv[2:5])
        if len(sys.argv) > 5:
            libreoffice(sys.argv[5])
