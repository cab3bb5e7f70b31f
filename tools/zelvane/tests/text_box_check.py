"""Text boxes of a .doc against LibreOffice: the text LibreOffice keeps in a
text box of a header (as it saves a .docx whose header stands over a negative
top margin) and in a text box of the main text, each line of it where
doc-render --text draws it and where LibreOffice's PDF of the same .doc shows
it.

usage: text_box_check.py make WORKDIR: makes WORKDIR/header.docx (a header of
two lines over a top margin of -2880 twips, the first ending in the page's
number, a footer of one line, two pages) and
WORKDIR/box.docx (a floating text box of two lines in the body) and prints
their paths; text_box_check.py stories ZELVANE DOC prints the stories that
hold each line's first word ('WORD STORY', the story doc-text names, or
'WORD none'); text_box_check.py check ZELVANE WORKDIR prints one line per
line of text: 'NAME WORD same|differ ours=X,Y libreoffice=X,Y' (the line's
left edge and its baseline, points from the page's top-left corner; ours
'none' where doc-render draws no such line), and for the header's documents
'NAME header same|differ ours=WORDS libreoffice=WORDS' (the words of the
header's first line on page 1, joined by '_'), after LibreOffice has saved both
as .doc files and converted them (and WORKDIR/edited.doc, header.doc edited
and saved by the host, where there is one) into WORKDIR/lo.
text_box_check.py docx WORKDIR NAME... compares, for each NAME.doc, LibreOffice's
PDF of it (WORKDIR/lo/NAME.pdf) with its PDF of the .docx the host saved from
it (WORKDIR/lo-docx/NAME.pdf): one line per word of page 1,
'NAME WORD same|differ doc=X,Y docx=X,Y' (its left edge and its box's top;
'none' where a PDF lacks it, 'same' within 2 points), then 'NAME boxes
TEXT|TEXT...', the paragraphs of every w:txbxContent python-docx reads in
WORKDIR/NAME.docx.
"""
import os
import re
import subprocess
import sys

import docx

from docx.oxml import parse_xml
from docx.shared import Twips

from line_advances import lo_baselines

# Each line begins with a word no other line holds.
HEADER = ["Alpha header line", "Bravo header line"]
FOOTER = ["Charlie footer line"]
BOX = ["Delta boxed line", "Echo boxed line"]
BODY = ["Foxtrot body line"]
LINES = {"header.doc": HEADER + FOOTER + BODY, "box.doc": BOX + BODY, "edited.doc": HEADER + FOOTER + BODY}


def make(work):
    document = docx.Document()
    section = document.sections[0]
    section.top_margin = Twips(-2880)
    first = section.header.paragraphs[0]
    first.text = HEADER[0] + " "
    first._p.append(parse_xml('<w:fldSimple xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
                              'w:instr=" PAGE "><w:r><w:t>9</w:t></w:r></w:fldSimple>'))
    section.header.add_paragraph(HEADER[1])
    section.footer.paragraphs[0].text = FOOTER[0]
    document.add_paragraph(BODY[0])
    document.add_page_break()
    document.add_paragraph("Golf second page line")
    header = os.path.join(work, "header.docx")
    document.save(header)

    document = docx.Document()
    document.add_paragraph(BODY[0])
    anchor = document.add_paragraph("Anchor of the box.")
    box = ('<w:r xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
           'xmlns:v="urn:schemas-microsoft-com:vml"><w:pict>'
           '<v:shape id="box1" type="#_x0000_t202" style="position:absolute;margin-left:100pt;'
           'margin-top:50pt;width:200pt;height:60pt;z-index:1" filled="f" stroked="f"><v:textbox>'
           '<w:txbxContent>' + "".join('<w:p><w:r><w:t>%s</w:t></w:r></w:p>' % line for line in BOX) +
           '</w:txbxContent></v:textbox></v:shape></w:pict></w:r>')
    anchor._p.append(parse_xml(box))
    path = os.path.join(work, "box.docx")
    document.save(path)
    print(header)
    print(path)


def stories(zelvane, path):
    out = subprocess.run([zelvane, "doc-text", path], capture_output=True, text=True, check=True).stdout
    story, found = None, {}
    for line in out.splitlines():
        m = re.match(r"== (\S+) \d+$", line)
        if m:
            story = m.group(1)
            continue
        for text in HEADER + FOOTER + BOX + BODY:
            if text in line:
                found.setdefault(text.split()[0], story)
    for text in LINES[os.path.basename(path)]:
        word = text.split()[0]
        print("%s %s" % (word, found.get(word, "none")))


def ours(zelvane, path, out_dir):
    """The left edge and baseline of each line of page 1 by its first word, and
    the words of the line that begins with the header's first word."""
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    drawn, pieces = {}, []
    for line in out.splitlines():
        m = re.match(r'text 1 (-?\d+) (-?\d+) "(.*)"$', line)
        if m and m.group(3).strip():
            drawn.setdefault(m.group(3).split()[0], (int(m.group(1)), int(m.group(2))))
            pieces.append((int(m.group(2)), int(m.group(1)), m.group(3)))
    first = drawn.get(HEADER[0].split()[0])
    words = " ".join(t for y, x, t in sorted(pieces) if first and y == first[1]).split()
    return drawn, " ".join(words)


def theirs(pdf, work):
    html = os.path.join(work, os.path.basename(pdf) + ".words.html")
    subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html], check=True)
    text = open(html, encoding="utf-8").read()
    baselines = lo_baselines(pdf, work)[0]
    shown, words = {}, []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>', text):
        left, top, bottom = float(m.group(1)), float(m.group(2)), float(m.group(3))
        inside = [y for y in baselines if top <= y <= bottom]
        if inside:
            shown.setdefault(m.group(4), (round(left, 1), round(inside[0], 1)))
            words.append((round(inside[0], 1), left, m.group(4)))
    first = shown.get(HEADER[0].split()[0])
    return shown, " ".join(w for y, x, w in sorted(words) if first and y == first[1])


def check(zelvane, work):
    for name, lines in LINES.items():
        if not os.path.exists(os.path.join(work, "lo", name[:-4] + ".pdf")):
            continue
        drawn, our_header = ours(zelvane, os.path.join(work, name), os.path.join(work, name + "-pages"))
        shown, their_header = theirs(os.path.join(work, "lo", name[:-4] + ".pdf"), work)
        if HEADER[0] in lines:
            print("%s header %s ours=%s libreoffice=%s" % (name, "same" if our_header == their_header else "differ",
                                                         our_header.replace(" ", "_"),
                                                         their_header.replace(" ", "_")))
        for text in lines:
            word = text.split()[0]
            a, b = drawn.get(word), shown.get(word)
            same = a is not None and b is not None and abs(a[0] - b[0]) <= 1.5 and abs(a[1] - b[1]) <= 1.5
            print("%s %s %s ours=%s libreoffice=%s" % (name, word, "same" if same else "differ",
                                                       "%d,%d" % a if a else "none",
                                                       "%.1f,%.1f" % b if b else "none"))


def page_words(pdf, work):
    """The left edge and top of each word of page 1 (its first place)."""
    html = os.path.join(work, os.path.basename(pdf) + ".page.html")
    subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html], check=True)
    words = {}
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>',
                         open(html, encoding="utf-8").read()):
        words.setdefault(m.group(3), (float(m.group(1)), float(m.group(2))))
    return words


def saved_docx(work, names):
    for name in names:
        ours = page_words(os.path.join(work, "lo", name + ".pdf"), work)
        saved = page_words(os.path.join(work, "lo-docx", name + ".pdf"), work)
        for word in sorted(set(ours) | set(saved)):
            a, b = ours.get(word), saved.get(word)
            same = a is not None and b is not None and abs(a[0] - b[0]) <= 2 and abs(a[1] - b[1]) <= 2
            print("%s %s %s doc=%s docx=%s" % (name, word, "same" if same else "differ",
                                               "%.1f,%.1f" % a if a else "none", "%.1f,%.1f" % b if b else "none"))
        package = docx.Document(os.path.join(work, name + ".docx"))
        w = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
        texts = []
        for part in [package.part] + [r.target_part for r in package.part.rels.values()
                                      if r.reltype.endswith(("/header", "/footer"))]:
            for box in part.element.iter(w + "txbxContent"):
                texts += ["".join(t.text or "" for t in p.iter(w + "t")) for p in box.iter(w + "p")]
        print("%s boxes %s" % (name, "|".join(texts)))


def main():
    verb = sys.argv[1]
    if verb == "make":
        make(os.path.abspath(sys.argv[2]))
    elif verb == "docx":
        saved_docx(os.path.abspath(sys.argv[2]), sys.argv[3:])
    elif verb == "stories":
        stories(sys.argv[2], sys.argv[3])
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
