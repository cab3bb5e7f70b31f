#!/usr/bin/python3
"""Prints one line per section of a .docx, read with python3-docx:
`INDEX WIDTH HEIGHT ORIENTATION TOP BOTTOM LEFT RIGHT HEADER FIRSTPAGE`,
lengths in twips, ORIENTATION portrait or landscape, FIRSTPAGE 0 or 1:

    docx_sections.py FILE.docx
"""
import sys

import docx
from docx.enum.section import WD_ORIENT


def twips(length):
    return "-" if length is None else str(round(length / 635))


def main():
    for i, s in enumerate(docx.Document(sys.argv[1]).sections):
        print(i, twips(s.page_width), twips(s.page_height),
              "landscape" if s.orientation == WD_ORIENT.LANDSCAPE else "portrait",
              twips(s.top_margin), twips(s.bottom_margin), twips(s.left_margin), twips(s.right_margin),
              twips(s.header_distance), 1 if s.different_first_page_header_footer else 0)


if __name__ == "__main__":
    main()
