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
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.lang import Locale

STYLES = ["ARABIC", "ROMAN_LOWER", "ROMAN_UPPER", "CHARS_LOWER_LETTER_N", "CHARS_UPPER_LETTER_N"]
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "numbering_pieces.txt")


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


with tempfile.TemporaryDirectory() as profile:
    pipe = "zvnumbering%d" % os.getpid()
    office = subprocess.Popen(["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--invisible",
                               "--norestore", "--accept=pipe,name=%s;urp;" % pipe],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(120):
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                time.sleep(0.5)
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
        try:
            ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx).terminate()
        except Exception:
            pass
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
