#!/usr/bin/python3
"""Opens a .ppt written by the tests in LibreOffice: it must convert to PDF
without error, and python3-uno must find as many slides in it as in the file
its records came from.

Usage: check_written_ppt_office.py WRITTEN.ppt SOURCE.ppt OUTDIR
Prints "slides N N" and exits 1 when a check fails."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def slide_count(desktop, path):
    import uno
    from com.sun.star.beans import PropertyValue

    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    doc = zvtools.load_component(desktop, uno.systemPathToFileUrl(os.path.abspath(path)), (hidden,))
    try:
        return doc.getDrawPages().getCount()
    finally:
        doc.close(True)


def main():
    written, source, outdir = sys.argv[1:4]
    pdf = zvtools.convert(written, "pdf", outdir)
    if os.path.getsize(pdf) == 0:
        sys.exit("FAILED: empty PDF")
    with zvtools.office() as desktop:
        ours, theirs = slide_count(desktop, written), slide_count(desktop, source)
    print("slides %d %d" % (ours, theirs))
    sys.exit(0 if ours == theirs and ours > 0 else 1)


zvtools.run_main(main)
