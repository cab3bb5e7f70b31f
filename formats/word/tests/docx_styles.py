#!/usr/bin/python3
"""Prints one line per style of a .docx, read with python3-docx:
`NAME|TYPE|BASE` with TYPE 1 paragraph, 2 character, 3 table, 4 numbering
and BASE the name of the base style (empty for none):

    docx_styles.py FILE.docx
"""
import sys

import docx
from docx.enum.style import WD_STYLE_TYPE

TYPES = {WD_STYLE_TYPE.PARAGRAPH: 1, WD_STYLE_TYPE.CHARACTER: 2, WD_STYLE_TYPE.TABLE: 3, WD_STYLE_TYPE.LIST: 4}


def main():
    for s in docx.Document(sys.argv[1]).styles:
        base = s.base_style.name if getattr(s, "base_style", None) is not None else ""
        print("%s|%d|%s" % (s.name, TYPES.get(s.type, 0), base))


if __name__ == "__main__":
    main()
