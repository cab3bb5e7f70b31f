#!/usr/bin/python3
"""Compares the pages `zelvane doc-render` draws with LibreOffice's:

    render_compare.py ZELVANE WORKDIR DOC...

LibreOffice's side: every DOC converted to PDF in one soffice command
(through the project's one runner), each page drawn at 72 dpi by
`pdftoppm -r 72` and its words read by `pdftotext -bbox-layout`. Ours:
`zelvane doc-render DOC DIR` at scale 1 (20 twips a pixel: 72 dpi).

A page qualifies when its lines start where LibreOffice's do: the same
paragraph and offset for every line of LibreOffice's page (the words aligned
as layout_compare.py aligns them) and for every line of ours that starts at
a word; it is compared whole. Of any other page, the band from the top down
to just above LibreOffice's first line that starts elsewhere is compared. Lines that LibreOffice stretches to the right margin
(justified paragraphs, whose gaps fall a pixel apart from theirs) are
masked across the page. A page whose sizes differ by a pixel is compared
over the common area. Each compared page goes through `tools/imgdiff` (in this process) with
the limits given in the environment (IMGDIFF_ARGS, default
"--mad 12 --within 40 --share 0.97").

Prints one JSON object per DOC: pages on both sides, the pages that
qualified, and for each compared page imgdiff's result line and status; then
one with the totals. Exit status 1 when a qualified page fails imgdiff.
"""
import glob
import importlib.machinery
import importlib.util
import json
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, HERE)
import layout_compare  # noqa: E402
import zvtools  # noqa: E402

# tools/imgdiff compares in this process: a start of python3 and numpy per
# page cost more than the comparison.
imgdiff = importlib.util.module_from_spec(importlib.util.spec_from_loader(
    "imgdiff", importlib.machinery.SourceFileLoader("imgdiff", os.path.join(ROOT, "tools", "imgdiff"))))
imgdiff.__loader__.exec_module(imgdiff)

XHTML = "{http://www.w3.org/1999/xhtml}"


def pdf_lines(pdf, work):
    """[[ {"words": [word...], "box": [x0, y0, x1, y1]} per line ] per page], and the page widths."""
    html = os.path.join(work, "bbox.html")
    subprocess.run(["pdftotext", "-bbox-layout", pdf, html], check=True)
    pages, widths = [], []
    for page in ET.parse(html).getroot().iter(XHTML + "page"):
        widths.append(float(page.get("width")))
        lines = []
        last = None
        for word in page.iter(XHTML + "word"):
            box = [float(word.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")]
            if last is None or box[0] <= last[0] or box[1] >= last[3] - 0.1:
                lines.append({"words": [], "box": list(box)})
            line = lines[-1]
            line["words"].extend((word.text or "").split())
            line["box"] = [min(line["box"][0], box[0]), min(line["box"][1], box[1]),
                           max(line["box"][2], box[2]), max(line["box"][3], box[3])]
            last = box
        pages.append(lines)
    return pages, widths


def lo_line_starts(pages, words):
    """Per page, the (paragraph, offset) where each of LibreOffice's lines starts (None when unaligned)."""
    flat = [(p, n, w) for p, lines in enumerate(pages) for n, line in enumerate(lines) for w in line["words"]]
    matched = layout_compare.align(flat, words)
    starts = [[None] * len(lines) for lines in pages]
    seen = set()
    for (p, n, _), j in zip(flat, matched):
        if (p, n) in seen:
            continue
        seen.add((p, n))
        if j is not None:
            starts[p][n] = words[j][:2]
    return starts


def masks(lines, page_width, right):
    """Pixel boxes over the lines stretched to the right margin (justified): lines of several words that
    reach right, the furthest any line of a page of that width reaches."""
    out = []
    for line in lines:
        x0, y0, x1, y1 = line["box"]
        if len(line["words"]) > 1 and x1 >= right - 0.5:
            out.append("0,%d,%d,%d" % (int(y0) - 2, int(page_width) + 2, int(y1) + 3))
    return out


def common_size(a, b, work, index):
    """Copies of both pictures cut to their common size."""
    ia, ib = Image.open(a), Image.open(b)
    w, h = min(ia.width, ib.width), min(ia.height, ib.height)
    if (ia.width, ia.height) == (ib.width, ib.height):
        return a, b
    ca, cb = os.path.join(work, "a-%d.png" % index), os.path.join(work, "b-%d.png" % index)
    ia.crop((0, 0, w, h)).save(ca)
    ib.crop((0, 0, w, h)).save(cb)
    return ca, cb


def compare(zelvane, doc, pdf, work, limits):
    os.makedirs(work, exist_ok=True)
    paragraphs = layout_compare.paragraphs_of(zelvane, doc)
    words = layout_compare.words_of(paragraphs)
    ours = layout_compare.our_pages(zelvane, doc)
    pages, widths = pdf_lines(pdf, work)
    lo_starts = lo_line_starts(pages, words)
    word_starts = set((p, o) for p, o, _ in words)

    # Uncompressed pictures (pdftoppm's own format): the same pixels as -png, without the compression that
    # made most of pdftoppm's time.
    subprocess.run(["pdftoppm", "-r", "72", pdf, os.path.join(work, "lo")], check=True)
    lo_pngs = sorted(glob.glob(os.path.join(work, "lo-*.ppm")), key=lambda s: int(s.rsplit("-", 1)[1][:-4]))
    ours_dir = os.path.join(work, "ours")
    layout_compare.run([zelvane, "doc-render", doc, ours_dir])

    result = {"doc": os.path.basename(doc), "lo_pages": len(pages), "our_pages": len(ours),
              "qualified": [], "compared": []}
    for i in range(min(len(pages), len(ours), len(lo_pngs))):
        lo_list = lo_starts[i]
        ours_list = [s for s in ours[i] if s in word_starts]
        # The lines both sides start alike, from the top of the page.
        same = 0
        while same < len(lo_list) and same < len(ours_list) and lo_list[same] == ours_list[same]:
            same += 1
        whole = bool(lo_list) and same == len(lo_list) == len(ours_list)
        if whole:
            result["qualified"].append(i + 1)
        elif same == 0:
            continue
        a, b = common_size(os.path.join(ours_dir, "page-%d.png" % (i + 1)), lo_pngs[i], work, i + 1)
        args = [a, b] + limits
        right = max(line["box"][2] for n, lines in enumerate(pages) if widths[n] == widths[i] for line in lines)
        for box in masks(pages[i], widths[i], right):
            args += ["--mask", box]
        if not whole:
            # Down to just above LibreOffice's first line that starts elsewhere.
            top = int(pages[i][same]["box"][1]) - 1
            args += ["--crop", "0,0,%d,%d" % (Image.open(a).width, top)]
        lines, status = imgdiff.compare(args)
        result["compared"].append({"page": i + 1, "whole": whole, "lines": same, "status": status,
                                   "imgdiff": "\n".join(lines)})
    return result


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: render_compare.py ZELVANE WORKDIR DOC...")
    zelvane, work = sys.argv[1], os.path.abspath(sys.argv[2])
    docs = [os.path.abspath(d) for d in sys.argv[3:]]
    limits = os.environ.get("IMGDIFF_ARGS", "--mad 12 --within 40 --share 0.97").split()
    inputs = os.path.join(work, "in")
    pdfs = os.path.join(work, "pdf")
    os.makedirs(inputs, exist_ok=True)
    os.makedirs(pdfs, exist_ok=True)
    copies = []
    for n, doc in enumerate(docs):
        copy = os.path.join(inputs, "%d-%s" % (n, os.path.basename(doc)))
        shutil.copyfile(doc, copy)
        copies.append(copy)
    # One LibreOffice command for every file.
    status = zvtools.run_soffice(["--convert-to", "pdf", "--outdir", pdfs] + copies, pdfs, timeout=900)
    if status != 0:
        sys.exit("soffice failed (status %d); see %s" % (status, os.path.join(pdfs, "soffice.log")))
    pages = qualified = failed = 0
    for n, copy in enumerate(copies):
        pdf = os.path.join(pdfs, os.path.splitext(os.path.basename(copy))[0] + ".pdf")
        if not os.path.exists(pdf):
            sys.exit("soffice did not convert %s; see %s" % (copy, os.path.join(pdfs, "soffice.log")))
        result = compare(zelvane, copy, pdf, os.path.join(work, "doc-%d" % n), limits)
        print(json.dumps(result))
        sys.stdout.flush()
        pages += result["lo_pages"]
        qualified += len(result["qualified"])
        failed += sum(1 for c in result["compared"] if c["whole"] and c["status"] != 0)
    print(json.dumps({"pages": pages, "qualified": qualified, "share": qualified / pages if pages else 0.0,
                      "failed": failed}))
    # A page laid out alike must look alike.
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main())
