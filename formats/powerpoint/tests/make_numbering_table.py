#!/usr/bin/python3
"""Asks LibreOffice's numbering provider (com.sun.star.text.DefaultNumberingProvider,
makeNumberingString) for the number texts of 1 to 4002 in five styles and
writes them to data/numbering_pieces.txt, one line per number:

    N ARABIC ROMAN_LOWER ROMAN_UPPER CHARS_LOWER_LETTER_N CHARS_UPPER_LETTER_N

The two letter series repeat one letter; they are written as the letter and
the count ("t154" for 154 t's) to keep the file small.

Usage: /usr/bin/python3 formats/powerpoint/tests/make_numbering_table.py
(starts soffice headless in a private profile, talks to it over a pipe)."""
import os
import sys

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.lang import Locale

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

STYLES = ["ARABIC", "ROMAN_LOWER", "ROMAN_UPPER", "CHARS_LOWER_LETTER_N", "CHARS_UPPER_LETTER_N"]
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "numbering_pieces.txt")


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


with zvtools.office_context() as ctx:
    provider = ctx.ServiceManager.createInstanceWithContext("com.sun.star.text.DefaultNumberingProvider", ctx)
    locale = Locale("en", "US", "")
    types = [uno.getConstantByName("com.sun.star.style.NumberingType." + s) for s in STYLES]
    # The repeated-letter series must go a ... z, aa, bb, ...
    assert provider.makeNumberingString((prop("NumberingType", types[3]), prop("Value", 27)), locale) == "aa"
    with open(OUT, "w") as f:
        f.write("# n " + " ".join(STYLES) + " (LibreOffice DefaultNumberingProvider)\n")
        for n in range(1, 4003):
            pieces = [provider.makeNumberingString((prop("NumberingType", t), prop("Value", n)), locale)
                      for t in types]
            for k in (3, 4):
                assert pieces[k] == pieces[k][0] * len(pieces[k]), pieces[k]
                pieces[k] = "%s%d" % (pieces[k][0], len(pieces[k]))
            f.write("%d %s\n" % (n, " ".join(pieces)))
