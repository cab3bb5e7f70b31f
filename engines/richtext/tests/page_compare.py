#!/usr/bin/python3
"""Compares page 1 of each document as `zelvane doc-render` draws it with
LibreOffice's:

    page_compare.py ZELVANE WORKDIR SOURCE...

Each flat OpenDocument source is converted to .doc by LibreOffice (a .doc
source, one the project's own writer made, or a .docx is taken as it is), the .doc
to PDF (both through the project's one runner), and the PDF's first page
drawn at 72 dpi by `pdftoppm -r 72`; ours is `zelvane doc-render DOC DIR`
at scale 1 (20 twips a pixel: 72 dpi). The two pictures are compared by
`tools/imgdiff` over the whole page and, stricter, over the band that holds
something on either side (from the first to the last row that is not
white, the full width), where a blank page hides no difference;
LibreOffice's picture is cut or padded with white to our page's size first.
Only the whole page decides the status.

Prints one JSON object per source: imgdiff's result line and status, and
the words `doc-render --text` drew; exit status 1 when any page fails.
The limits come from IMGDIFF_ARGS (default "--mad 12 --within 48 --share 0.90").
"""
import glob
import importlib.machinery
import importlib.util
import json
import os
import subprocess
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402

imgdiff = importlib.util.module_from_spec(importlib.util.spec_from_loader(
    "imgdiff", importlib.machinery.SourceFileLoader("imgdiff", os.path.join(ROOT, "tools", "imgdiff"))))
imgdiff.__loader__.exec_module(imgdiff)


def rows_used(path):
    a = np.asarray(Image.open(path).convert("L"))
    rows = np.nonzero((a < 200).any(axis=1))[0]
    return (int(rows[0]), int(rows[-1]) + 1) if rows.size else None


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: page_compare.py ZELVANE WORKDIR SOURCE...")
    zelvane, work, sources = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    os.makedirs(work, exist_ok=True)
    taken = (".doc", ".docx")
    flat = [s for s in sources if not s.endswith(taken)]
    made = iter(zvtools.convert_all(flat, "doc", os.path.join(work, "doc")) if flat else [])
    docs = [s if s.endswith(taken) else next(made) for s in sources]
    pdfs = zvtools.convert_all(docs, "pdf", os.path.join(work, "pdf"))
    limits = os.environ.get("IMGDIFF_ARGS", "--mad 12 --within 48 --share 0.90").split()
    failed = 0
    for doc, pdf in zip(docs, pdfs):
        name = os.path.splitext(os.path.basename(doc))[0]
        theirs = os.path.join(work, name + "-lo")
        # Uncompressed (pdftoppm's own format): the pixels of -png without the time its compression takes.
        subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, theirs], check=True)
        ours = os.path.join(work, name + "-ours")
        r = subprocess.run([zelvane, "doc-render", doc, ours, "--text"], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        result = {"doc": name}
        if r.returncode != 0:
            result.update(status=1, error=r.stderr.decode("utf-8", "replace"))
            failed += 1
            print(json.dumps(result, sort_keys=True))
            continue
        drawn = []
        for line in r.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("text 1 "):
                drawn.append(line.split('"', 1)[1].rsplit('"', 1)[0])
        result["text"] = " ".join(drawn)
        mine = os.path.join(ours, "page-1.png")
        page = Image.open(mine).convert("RGB")
        fitted = Image.new("RGB", page.size, (255, 255, 255))
        fitted.paste(Image.open(theirs + ".ppm").convert("RGB"), (0, 0))
        fitted_path = theirs + "-fitted.png"
        fitted.save(fitted_path)
        out, status = imgdiff.compare([mine, fitted_path] + limits)
        result.update(imgdiff=" ".join(out), status=status)
        bands = [b for b in (rows_used(mine), rows_used(fitted_path)) if b]
        if bands:
            band = "0,%d,%d,%d" % (min(b[0] for b in bands), page.size[0], max(b[1] for b in bands))
            result["band"] = " ".join(imgdiff.compare([mine, fitted_path] + limits + ["--crop", band])[0])
        failed += 1 if status else 0
        print(json.dumps(result, sort_keys=True))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
