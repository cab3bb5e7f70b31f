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
it (WORKDIR/lo-docx/NAME.pdf): one line per word of page 1 (WORD#N its Nth
place),
'NAME WORD same|differ doc=X,Y docx=X,Y' (its left edge and its box's top;
'none' where a PDF lacks it, 'same' within 2 points), then 'NAME boxes
TEXT|TEXT...', the paragraphs of every w:txbxContent python-docx reads in
WORKDIR/NAME.docx.
text_box_check.py make-frame WORKDIR makes WORKDIR/frame.fodt (a text frame of
two lines, yellow with a line, 3 inches from the page's left edge and 0.5 inch
below its anchor paragraph's top) and WORKDIR/vml.docx (a VML text box alone,
yellow with a red line, placed from the page's corner) and prints their paths; text_box_check.py
docx-lines ZELVANE WORKDIR NAME... prints, for each WORKDIR/NAME.docx, one line
per line of text: 'NAME WORD same|differ ours=X,Y libreoffice=X,Y' (as check
does, within 2 points), LibreOffice's PDF of the same .docx being
WORKDIR/lo/NAME.pdf.
text_box_check.py make-float WORKDIR makes WORKDIR/float.docx (a red picture
of 2 by 1 inches floating 3 inches from the page's left edge and 0.5 inch
below its anchor paragraph's top, text around it) and
WORKDIR/headerfloat.docx (one of 1.5 by 0.5 inches in the header, 5 inches
from the page's left edge and 0.25 inch from its top) and prints their paths;
text_box_check.py picture WORKDIR NAME prints 'NAME picture doc=L,T,R,B
docx=L,T,R,B' (the red picture's box on page 1 of either PDF, in points; 'none'
where there is none); text_box_check.py boxes PACKAGE prints its text boxes'
paragraphs as the docx verb does.
"""
import os
import re
import struct
import subprocess
import sys
import zlib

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


# The first words of the lines of each .docx docx-lines compares: its boxes'
# lines and its body's.
DOCX_LINES = {"frame": ["Papa", "Quebec", "Romeo", "Sierra", "Tango"],
              "frame-edited": ["Typed", "Quebec", "Romeo", "Sierra", "Tango"],
              "wpboxlook": ["Anchor", "Hotel", "India", "Juliet"],
              "vml": ["Uniform", "Victor", "Whiskey", "Xray"],
              "headerbox": ["Alpha", "1", "Bravo", "Foxtrot", "Charlie"]}


def make_frame(work):
    path = os.path.join(work, "frame.fodt")
    office = "urn:oasis:names:tc:opendocument:xmlns:"
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>'
                '<office:document xmlns:office="%soffice:1.0" xmlns:style="%sstyle:1.0" xmlns:text="%stext:1.0" '
                'xmlns:draw="%sdrawing:1.0" xmlns:fo="%sxsl-fo-compatible:1.0" xmlns:svg="%ssvg-compatible:1.0" '
                'office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">'
                '<office:automatic-styles><style:style style:name="fr1" style:family="graphic">'
                '<style:graphic-properties fo:background-color="#ffff00" draw:fill="solid" draw:fill-color="#ffff00" '
                'fo:border="0.06pt solid #ff0000" fo:padding="0.1cm" style:wrap="parallel" '
                'style:vertical-pos="from-top" style:vertical-rel="paragraph" style:horizontal-pos="from-left" '
                'style:horizontal-rel="page"/></style:style></office:automatic-styles>'
                '<office:body><office:text><text:p>Papa first paragraph of the body.</text:p>'
                '<text:p><draw:frame draw:style-name="fr1" draw:name="Frame1" text:anchor-type="paragraph" '
                'svg:x="3in" svg:y="0.5in" svg:width="2.5in" draw:z-index="0"><draw:text-box fo:min-height="0.8in">'
                '<text:p>Quebec framed line</text:p><text:p>Romeo framed line</text:p></draw:text-box></draw:frame>'
                'Sierra anchor paragraph text.</text:p><text:p>Tango last paragraph.</text:p>'
                '</office:text></office:body></office:document>' % ((office,) * 6))
    print(path)
    # A VML text box alone (as older writers keep one), yellow with a red
    # line, placed from the page's corner. LibreOffice sets the text in by
    # the line's width beyond the insets (as its frames' borders do): a thin
    # line keeps that within the comparison's 2 points.
    document = docx.Document()
    document.add_paragraph("Uniform body line")
    anchor = document.add_paragraph("Victor anchor line.")
    box = ('<w:r xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
           'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:w10="urn:schemas-microsoft-com:office:word" '
           'xmlns:o="urn:schemas-microsoft-com:office:office"><w:pict>'
           '<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
           '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>'
           '<v:shape id="box2" type="#_x0000_t202" style="position:absolute;margin-left:250pt;margin-top:200pt;'
           'width:180pt;height:50pt;z-index:1;mso-position-horizontal-relative:page;'
           'mso-position-vertical-relative:page" fillcolor="yellow" strokecolor="#FF0000" strokeweight="1pt">'
           '<v:textbox inset="7.2pt,3.6pt,7.2pt,3.6pt"><w:txbxContent><w:p><w:r><w:t>Whiskey boxed line</w:t></w:r>'
           '</w:p><w:p><w:r><w:t>Xray boxed line</w:t></w:r></w:p></w:txbxContent></v:textbox>'
           '<w10:wrap type="none"/></v:shape></w:pict></w:r>')
    anchor._p.append(parse_xml(box))
    path = os.path.join(work, "vml.docx")
    document.save(path)
    print(path)


def docx_lines(zelvane, work, names):
    for name in names:
        drawn, _ = ours(zelvane, os.path.join(work, name + ".docx"), os.path.join(work, name + "-pages"))
        shown, _ = theirs(os.path.join(work, "lo", name + ".pdf"), work)
        for word in DOCX_LINES[name]:
            a, b = drawn.get(word), shown.get(word)
            same = a is not None and b is not None and abs(a[0] - b[0]) <= 2 and abs(a[1] - b[1]) <= 2
            print("%s %s %s ours=%s libreoffice=%s" % (name, word, "same" if same else "differ",
                                                       "%d,%d" % a if a else "none",
                                                       "%.1f,%.1f" % b if b else "none"))


def page_words(pdf, work):
    """The left edge and top of each word of page 1, by the word (its first
    place) or WORD#N (its Nth)."""
    html = os.path.join(work, os.path.basename(pdf) + ".page.html")
    subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, html], check=True)
    words, seen = {}, {}
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>',
                         open(html, encoding="utf-8").read()):
        n = seen[m.group(3)] = seen.get(m.group(3), 0) + 1
        words[m.group(3) if n == 1 else "%s#%d" % (m.group(3), n)] = (float(m.group(1)), float(m.group(2)))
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
        print("%s boxes %s" % (name, box_texts(os.path.join(work, name + ".docx"))))


def box_texts(path):
    """The paragraphs of every w:txbxContent of the package's main part,
    headers and footers python-docx reads (but those of a fallback), joined
    by '|'."""
    package = docx.Document(path)
    w = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    texts = []
    for part in [package.part] + [r.target_part for r in package.part.rels.values()
                                  if r.reltype.endswith(("/header", "/footer"))]:
        # A box's alternate content for other readers (mc:Fallback) repeats it.
        for box in part.element.iter(w + "txbxContent"):
            if any(a.tag == "{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback"
                   for a in box.iterancestors()):
                continue
            texts += ["".join(t.text or "" for t in p.iter(w + "t")) for p in box.iter(w + "p")]
    return "|".join(texts)


def red_png(width, height):
    rows = b"".join(b"\0" + bytes((200, 30, 30)) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def float_picture(paragraph, picture, width, height, horizontal, vertical, wrap):
    """Adds the picture to the paragraph, floating at (horizontal,
    vertical): each a relation and an offset in inches."""
    from docx.shared import Inches
    run = paragraph.add_run()
    run.add_picture(picture, width=Inches(width), height=Inches(height))
    inline = run._r.xpath(".//wp:inline")[0]
    inner = re.sub(r"</wp:inline>$", "", re.sub(r"^<wp:inline[^>]*>", "", inline.xml.strip()))
    extent = re.search(r"<wp:extent[^>]*/>", inner).group(0)
    anchor = ('<wp:anchor xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
              'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
              'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
              'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" distT="0" distB="0" '
              'distL="114300" distR="114300" simplePos="0" relativeHeight="1" behindDoc="0" locked="0" '
              'layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
              '<wp:positionH relativeFrom="%s"><wp:posOffset>%d</wp:posOffset></wp:positionH>'
              '<wp:positionV relativeFrom="%s"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
              % (horizontal[0], horizontal[1] * 914400, vertical[0], vertical[1] * 914400)
              + extent + wrap + inner.replace(extent, "") + '</wp:anchor>')
    inline.getparent().replace(inline, parse_xml(anchor))


def make_float(work):
    picture = os.path.join(work, "red.png")
    with open(picture, "wb") as f:
        f.write(red_png(40, 20))
    document = docx.Document()
    document.add_paragraph("Kilo first paragraph.")
    paragraph = document.add_paragraph("Lima anchor paragraph, " * 12)
    float_picture(paragraph, picture, 2, 1, ("page", 3), ("paragraph", 0.5), '<wp:wrapSquare wrapText="bothSides"/>')
    document.add_paragraph("Mike after paragraph.")
    path = os.path.join(work, "float.docx")
    document.save(path)
    print(path)
    document = docx.Document()
    header = document.sections[0].header.paragraphs[0]
    header.text = "November header words"
    float_picture(header, picture, 1.5, 0.5, ("page", 5), ("page", 0.25), "<wp:wrapNone/>")
    document.add_paragraph("Oscar body text.")
    path = os.path.join(work, "headerfloat.docx")
    document.save(path)
    print(path)


def red_box(pdf, work):
    from PIL import Image
    stem = os.path.join(work, os.path.basename(pdf) + ".page")
    subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, stem], check=True)
    image = Image.open(stem + ".png").convert("RGB")
    pixels = image.load()
    red = [(x, y) for y in range(image.height) for x in range(image.width)
           if pixels[x, y][0] > 150 and pixels[x, y][1] < 90 and pixels[x, y][2] < 90]
    if not red:
        return "none"
    xs, ys = [x for x, y in red], [y for x, y in red]
    return "%d,%d,%d,%d" % (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def picture(work, name):
    print("%s picture doc=%s docx=%s" % (name, red_box(os.path.join(work, "lo", name + ".pdf"), work),
                                         red_box(os.path.join(work, "lo-docx", name + ".pdf"), work)))


def main():
    verb = sys.argv[1]
    if verb == "make":
        make(os.path.abspath(sys.argv[2]))
    elif verb == "make-frame":
        make_frame(os.path.abspath(sys.argv[2]))
    elif verb == "docx-lines":
        docx_lines(sys.argv[2], os.path.abspath(sys.argv[3]), sys.argv[4:])
    elif verb == "make-float":
        make_float(os.path.abspath(sys.argv[2]))
    elif verb == "picture":
        picture(os.path.abspath(sys.argv[2]), sys.argv[3])
    elif verb == "boxes":
        print(box_texts(sys.argv[2]))
    elif verb == "docx":
        saved_docx(os.path.abspath(sys.argv[2]), sys.argv[3:])
    elif verb == "stories":
        stories(sys.argv[2], sys.argv[3])
    else:
        check(sys.argv[2], os.path.abspath(sys.argv[3]))


if __name__ == "__main__":
    main()
