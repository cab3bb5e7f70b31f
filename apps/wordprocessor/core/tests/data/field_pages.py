#!/usr/bin/python3
"""The footer line LibreOffice prints on each page of a document.

    field_pages.py OUTDIR DOC

converts DOC to PDF with LibreOffice and prints, for each page, "N: " and the page's
last line of text (the footer of wpfields, "Page N of M"): a page-number field shows
the number of its own page, a stored result the same number on every page."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "..", "tools",
                                "testsupport"))
import zvtools  # noqa: E402


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    outdir, doc = (os.path.abspath(p) for p in argv)
    pdf = zvtools.convert(doc, "pdf", outdir)
    pages = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    count = int([line.split()[1] for line in pages.splitlines() if line.startswith("Pages:")][0])
    for page in range(1, count + 1):
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-"],
                              capture_output=True, text=True, check=True).stdout
        lines = [" ".join(line.split()) for line in text.splitlines() if line.strip()]
        print("%d: %s" % (page, lines[-1] if lines else ""))
    return 0


if __name__ == "__main__":
    sys.exit(zvtools.run_main(main, sys.argv[1:]))
