#!/usr/bin/python3
"""Has LibreOffice draw every slide of a flat presentation (.fodp) to a PNG.

    slide_pngs.py INPUT.fodp OUT_DIR WIDTH HEIGHT

LibreOffice's PNG export draws only the first slide of a document, so for
each slide a copy of the .fodp keeping only that slide is made and exported:
    soffice --headless --convert-to 'png:impress_png_Export:{PixelWidth, PixelHeight}' COPY
(through tools/testsupport/zvtools.py, a private profile per run). The
pictures are OUT_DIR/slide-1.png, slide-2.png, ...; their paths are printed,
one a line. Exit status 0 when every slide was drawn.
"""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "tools", "testsupport"))
import zvtools  # noqa: E402

PAGE = re.compile(r"<draw:page[ >].*?</draw:page>", re.S)


def png_filter(width, height):
    return ('png:impress_png_Export:{"PixelWidth":{"type":"long","value":"%d"},'
            '"PixelHeight":{"type":"long","value":"%d"}}' % (width, height))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, outdir, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    with open(source, encoding="utf-8") as f:
        text = f.read()
    pages = list(PAGE.finditer(text))
    if not pages:
        sys.exit("no slide in " + source)
    os.makedirs(outdir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zvtest-slides-")
    try:
        for number, page in enumerate(pages, 1):
            # The copy keeps this slide only: the text before the first
            # slide, this slide, and the text after the last one.
            copy = text[:pages[0].start()] + page.group(0) + text[pages[-1].end():]
            path = os.path.join(work, "slide-%d.fodp" % number)
            with open(path, "w", encoding="utf-8") as f:
                f.write(copy)
            print(zvtools.convert(path, png_filter(width, height), outdir))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except zvtools.ToolMissing as missing:
        sys.exit(str(missing))
