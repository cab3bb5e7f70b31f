#!/usr/bin/python3
"""Independent checks of documents edited by zelvane wp-edit.

  wp_edit_check.py facts FILE...
      What LibreOffice (python3-uno) reads of each file: "FILE" then one
      line per body paragraph:
      'P "TEXT" align=left|right|center|justify left=TWIPS first=TWIPS list=0|1'
      (the margins converted from 1/100 mm and rounded; list=1 when the
      paragraph has a numbering style), and one line per run of text that is
      bold, italic, underlined or coloured:
      'R b=0|1 i=0|1 u=0|1 color=RRGGBB|auto "TEXT"' (consecutive runs of the
      same formatting are one).
  wp_edit_check.py pictures FILE...
      The pictures LibreOffice reads in each file's drawing: "FILE" then
      one line per picture in text order:
      'G anchor=as-char|paragraph|char|page w=TWIPS h=TWIPS px=WxH "TEXT"'
      (its size rounded to 10 twips, its bitmap's pixels, and the text of
      its anchor's paragraph before the anchor), and for one that floats
      ' at=X,Y from=H,V' (its offsets, twips rounded to 10, and what they
      are measured from: LibreOffice's RelOrientation numbers), and for one
      cropped ' crop=L,T,R,B' (twips rounded to 10); the main text's only.
  wp_edit_check.py stats FILE...
      LibreOffice's document statistics of each file, counted afresh from
      its text: "FILE words W characters C paragraphs P".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402

# com.sun.star.style.ParagraphAdjust by number.
ALIGN = {0: "left", 1: "right", 2: "justify", 3: "center", 4: "justify"}


def twips(hundredths_mm):
    return int(round(hundredths_mm * 1440.0 / 2540.0))


def paragraph_facts(paragraph, out):
    adjust = ALIGN.get(int(paragraph.ParaAdjust), str(paragraph.ParaAdjust))
    listed = 1 if paragraph.NumberingStyleName else 0
    out.append('P "%s" align=%s left=%d first=%d list=%d' % (paragraph.getString(), adjust,
                                                          twips(paragraph.ParaLeftMargin),
                                                          twips(paragraph.ParaFirstLineIndent), listed))
    runs = []
    portions = paragraph.createEnumeration()
    while portions.hasMoreElements():
        portion = portions.nextElement()
        if portion.TextPortionType != "Text":
            continue
        text = portion.getString()
        if not text:
            continue
        bold = 1 if portion.CharWeight > 100 else 0
        italic = 1 if portion.CharPosture.value == "ITALIC" else 0
        underline = 1 if portion.CharUnderline != 0 else 0
        color = "auto" if portion.CharColor in (-1, 0) else "%06X" % (portion.CharColor & 0xFFFFFF)
        key = (bold, italic, underline, color)
        if runs and runs[-1][0] == key:
            runs[-1][1] += text
        else:
            runs.append([key, text])
    for (bold, italic, underline, color), text in runs:
        if bold or italic or underline or color != "auto":
            out.append('R b=%d i=%d u=%d color=%s "%s"' % (bold, italic, underline, color, text))


ANCHORS = {"AS_CHARACTER": "as-char", "PARAGRAPH": "paragraph", "AT_CHARACTER": "char", "AT_PAGE": "page"}


def picture_facts(doc):
    found = []
    page = doc.getDrawPage()
    for i in range(page.getCount()):
        shape = page.getByIndex(i)
        graphic = None
        try:
            graphic = shape.Graphic
        except AttributeError:
            pass
        if graphic is None:
            continue
        anchor = shape.getAnchor()
        body = doc.getText()
        try:
            body.compareRegionStarts(anchor, body.getStart())
        except Exception:
            continue  # a header's, a footnote's
        cursor = anchor.getText().createTextCursorByRange(anchor.getStart())
        cursor.gotoStartOfParagraph(True)
        before = cursor.getString()
        pixels = graphic.SizePixel
        size = shape.getSize()
        rounded = lambda hundredths_mm: int(round(twips(hundredths_mm) / 10.0)) * 10
        # The paragraph's place in the text orders the pictures.
        whole = anchor.getText().createTextCursor()
        whole.gotoStart(False)
        whole.gotoRange(anchor.getStart(), True)
        line = 'G anchor=%s w=%d h=%d px=%dx%d "%s"' % (
            ANCHORS.get(shape.AnchorType.value, shape.AnchorType.value), rounded(size.Width),
            rounded(size.Height), pixels.Width, pixels.Height, before)
        if shape.AnchorType.value != "AS_CHARACTER":
            line += " at=%d,%d from=%d,%d" % (rounded(shape.HoriOrientPosition), rounded(shape.VertOrientPosition),
                                              shape.HoriOrientRelation, shape.VertOrientRelation)
        crop = shape.GraphicCrop
        if crop.Left or crop.Top or crop.Right or crop.Bottom:
            line += " crop=%d,%d,%d,%d" % (rounded(crop.Left), rounded(crop.Top), rounded(crop.Right),
                                           rounded(crop.Bottom))
        found.append((len(whole.getString()), line))
    return [line for _, line in sorted(found, key=lambda f: f[0])]


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command not in ("facts", "pictures", "stats"):
        print(__doc__)
        return 2
    zvtools.require_tool("soffice")
    zvtools.require_tool("python3-uno")
    for path, doc in zvtools.each_document(sys.argv[2:]):
        if command == "facts":
            print(path)
            enumeration = doc.getText().createEnumeration()
            while enumeration.hasMoreElements():
                element = enumeration.nextElement()
                if element.supportsService("com.sun.star.text.Paragraph"):
                    lines = []
                    paragraph_facts(element, lines)
                    print("\n".join(lines))
        elif command == "pictures":
            print(path)
            for line in picture_facts(doc):
                print(line)
        else:
            # The text document's own counts, which Writer makes from the text
            # it loaded (not the statistics stored in the file).
            print("%s words %d characters %d paragraphs %d" % (path, doc.WordCount, doc.CharacterCount,
                                                               doc.ParagraphCount))
    return 0


if __name__ == "__main__":
    try:
        zvtools.run_main(main)
    except zvtools.ToolMissing as e:
        print("SKIP:", e)
        sys.exit(77)
