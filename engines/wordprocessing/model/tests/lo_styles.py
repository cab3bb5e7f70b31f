#!/usr/bin/python3
"""The formatting LibreOffice gives each paragraph of a .doc's main text, and
each stretch of text within it (python3-uno, a headless soffice with a
private profile):

    lo_styles.py IN.doc OUT

OUT gets, per paragraph in text order, one line
    P INDEX LEFT FIRST-LINE ABOVE BELOW ALIGN LISTED
(indents and spacing in twips, from 1/100 mm; ALIGN 0 left, 1 centred,
2 right, 3 justified; LISTED 1 for a numbered or bulleted paragraph, else 0)
and then one line per text
portion
    R INDEX OFFSET HEIGHT BOLD ITALIC UNDERLINE COLOUR FONT
(OFFSET in UTF-16 units from the paragraph's start, HEIGHT in twips, BOLD,
ITALIC and UNDERLINE 0 or 1, COLOUR RRGGBB with automatic as 000000, FONT the
rest of the line). Exits 0 when LibreOffice read the
file.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "formats", "storage", "tests"))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402
from com.sun.star.awt.FontWeight import NORMAL  # noqa: E402
from com.sun.star.awt.FontSlant import NONE  # noqa: E402


# LibreOffice's paragraph adjustment (left, right, block, centre) as Word's
# justification code.
ALIGN = {0: 0, 1: 2, 2: 3, 3: 1}


def twips(mm100):
    return int(round(mm100 * 1440.0 / 2540.0))


def units(text):
    return len(text.encode("utf-16-le")) // 2


def main():
    src, out = sys.argv[1:3]
    lines = []
    with lo.office("zvtest-lo-profile-") as desktop:
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(src)), (lo.prop("Hidden", True),))
        if doc is None:
            return 1
        index = 0
        for para in doc.Text.createEnumeration():
            if not para.supportsService("com.sun.star.text.Paragraph"):
                continue
            listed = 1 if para.NumberingStyleName and para.NumberingIsNumber else 0
            lines.append("P %d %d %d %d %d %d %d" % (index, twips(para.ParaLeftMargin), twips(para.ParaFirstLineIndent),
                                                     twips(para.ParaTopMargin), twips(para.ParaBottomMargin),
                                                     ALIGN.get(int(para.ParaAdjust), 0), listed))
            offset = 0
            for portion in para.createEnumeration():
                if portion.TextPortionType != "Text" or not portion.String:
                    continue
                colour = portion.CharColor if portion.CharColor >= 0 else 0
                lines.append("R %d %d %d %d %d %d %06X %s" % (
                    index, offset, int(round(portion.CharHeight * 20)), 1 if portion.CharWeight > NORMAL else 0,
                    0 if portion.CharPosture == NONE else 1, 1 if portion.CharUnderline else 0, colour,
                    portion.CharFontName))
                offset += units(portion.String)
            index += 1
        doc.close(True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
