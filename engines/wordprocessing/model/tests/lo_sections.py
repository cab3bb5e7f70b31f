#!/usr/bin/python3
"""The page geometry LibreOffice gives each page style that a .doc's sections
start (python3-uno, a headless soffice with a private profile):

    lo_sections.py IN.doc OUT

OUT gets one line per page style change, in text order: width, height, left,
right, top and bottom margins, header and footer heights (twips, from
1/100 mm; a height is -1 when the page style has no header or footer),
landscape (0 or 1) and the page number the section starts with (0 when it
continues). LibreOffice keeps a header's distance from the page edge as the
page style's margin and the rest of the section's margin, with the header's
spacing, as the header's height.
Exits 0 when LibreOffice read the file.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "formats", "storage", "tests"))
import make_office_fixtures as lo  # noqa: E402
import zvtools  # noqa: E402
import uno  # noqa: E402


def twips(mm100):
    return int(round(mm100 * 1440.0 / 2540.0))


def main():
    src, out = sys.argv[1:3]
    lines = []
    with lo.office("zvtest-lo-profile-") as desktop:
        doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(src)), (lo.prop("Hidden", True),))
        if doc is None:
            return 1
        styles = doc.StyleFamilies.getByName("PageStyles")
        first = True
        for para in doc.Text.createEnumeration():
            if not para.supportsService("com.sun.star.text.Paragraph"):
                continue
            name = para.PageDescName if not first else (para.PageDescName or para.PageStyleName)
            first = False
            if not name:
                continue
            page = styles.getByName(name)
            start = para.PageNumberOffset if para.PageNumberOffset is not None else 0
            header = twips(page.HeaderHeight) if page.HeaderIsOn else -1
            footer = twips(page.FooterHeight) if page.FooterIsOn else -1
            lines.append("%d %d %d %d %d %d %d %d %d %d" % (
                twips(page.Width), twips(page.Height), twips(page.LeftMargin), twips(page.RightMargin),
                twips(page.TopMargin), twips(page.BottomMargin), header, footer,
                1 if page.IsLandscape else 0, start or 0))
        doc.close(True)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
