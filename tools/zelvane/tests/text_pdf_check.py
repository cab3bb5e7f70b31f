#!/usr/bin/python3
"""A PDF with text (tools/zelvane/tests/data/web/hello.pdf, two lines that
LibreOffice wrote in an embedded TrueType font) through web-render, preview
and preview-local: each ends with status 0 and draws the text where
pdftoppm draws it, at the same size (tools/imgdiff over the page, and the
ink: most of pdftoppm's dark pixels dark in ours too, of a page that is
mostly white whatever is drawn on it).

    text_pdf_check.py HOST WORKDIR
"""
import os
import subprocess
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
IMGDIFF = os.path.join(HERE, "..", "..", "imgdiff")
DATA = os.path.join(HERE, "data", "web")
PDF = os.path.join(DATA, "hello.pdf")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


def ink(im):
    """The set of inked pixels of a picture (small text is grey more than
    black)."""
    im = im.convert("L")
    w, h = im.size
    data = im.load()
    return {(x, y) for y in range(h) for x in range(w) if data[x, y] < 192}


def compare(name, ours, ref):
    mine_im = Image.open(ours)
    theirs_im = Image.open(ref).convert("RGB")
    # pdftoppm rounds the width of a scaled page up, ours down: the same
    # page, a column apart at most.
    check(abs(mine_im.size[0] - theirs_im.size[0]) <= 1 and mine_im.size[1] == theirs_im.size[1],
          "%s: %s, pdftoppm %s" % (name, mine_im.size, theirs_im.size))
    theirs_im = theirs_im.crop((0, 0) + mine_im.size)
    ref = ref[:-4] + "-crop.png"
    theirs_im.save(ref)
    theirs, mine = ink(theirs_im), ink(mine_im)
    # The two lines make some hundreds of dark pixels at any of these sizes.
    check(len(theirs) > 150, "%s: pdftoppm drew %d dark pixels" % (name, len(theirs)))
    # Where pdftoppm's dark pixel is, ours is dark, or one pixel off.
    near = sum(1 for (x, y) in theirs if any((x + dx, y + dy) in mine for dx in (-1, 0, 1) for dy in (-1, 0, 1)))
    share = near / max(1, len(theirs))
    print("%s: %d of pdftoppm's %d dark pixels dark in ours, %d dark in ours" % (name, near, len(theirs), len(mine)))
    check(share >= 0.9, "%s: only %.0f %% of the text's ink where pdftoppm draws it" % (name, 100 * share))
    check(len(mine) <= 2 * len(theirs), "%s: ink where pdftoppm draws none (%d pixels)" % (name, len(mine)))
    p = subprocess.run(["/usr/bin/python3", IMGDIFF, ours, ref], capture_output=True, text=True)
    check(p.returncode == 0, "%s differs from pdftoppm: %s%s" % (name, p.stdout, p.stderr))


def run(command):
    p = subprocess.run(command, capture_output=True, text=True)
    check(p.returncode == 0, "%s: exit %d %s" % (" ".join(command[1:3]), p.returncode, p.stderr.strip()))
    return p.returncode == 0


def pdftoppm(out, *args):
    subprocess.run(["pdftoppm"] + list(args) + ["-png", "-f", "1", "-l", "1", "-singlefile", PDF, out], check=True)
    return out + ".png"


def main():
    host, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)

    # The A4 page in a view as wide as its points: one pixel a point.
    ours = os.path.join(work, "web.png")
    if run([host, "web-render", PDF, ours, "--width", "596", "--height", "842", "--capture"]):
        compare("web-render", ours, pdftoppm(os.path.join(work, "web-ref"), "-r", "72"))

    # The preview's first page, 512 pixels high.
    ours = os.path.join(work, "preview.png")
    ref = pdftoppm(os.path.join(work, "preview-ref"), "-scale-to", "512")
    if run([host, "preview", PDF, ours, "--cache", os.path.join(work, "cache")]):
        compare("preview", ours, ref)

    # The local documents' preview on the generator's worker thread.
    out = os.path.join(work, "local")
    if run([host, "preview-local", "--root", DATA, "--out", out, "/hello.pdf"]):
        compare("preview-local", os.path.join(out, "hello.pdf.png"), ref)

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
