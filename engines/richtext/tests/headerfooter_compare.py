#!/usr/bin/python3
"""Compares the headers and footers `zelvane doc-render --text` draws with
LibreOffice's, page by page:

    headerfooter_compare.py ZELVANE WORKDIR FODT

The flat OpenDocument source (make_headerfooter_fixtures.py) is converted to
.doc by LibreOffice and the .doc to PDF (through the project's one runner);
LibreOffice's words come from `pdftotext -bbox-layout`. Header and footer
words begin with a capital letter or are numbers; the main text's words are
w1, w2, ... On each page the header is the header words above the first
main-text word, the footer those below the last one.

Prints one JSON object: both page counts; the pages whose header or footer
differs (a page-number field is compared by its words before the number:
LibreOffice updates the number, we show the result stored in the file);
the numbers we show in such footers; the stored results of the page-number
footer in the file (`doc-open --text`); and the largest distance, in LibreOffice's
lines, between the first main-text words of two pages of the same number
(and those words, LibreOffice's/ours, page by page).
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import table_compare  # noqa: E402

MAIN = re.compile(r"^w(\d+)$")
TEXT = re.compile(r'^text (\d+) (-?\d+) (-?\d+) "(.*)"$')


def pages_of(words):
    """[(page, x, y, word)] -> {page: {"header": [...], "footer": [...], "first": n}}."""
    by_page = {}
    for seq, (page, x, y, word) in enumerate(words):
        by_page.setdefault(page, []).append((y, x, seq, word))
    out = {}
    for page, items in by_page.items():
        items.sort()
        mains = [(y, int(MAIN.match(w).group(1))) for y, x, _, w in items if MAIN.match(w)]
        top = mains[0][0] if mains else None
        bottom = mains[-1][0] if mains else None
        other = [(y, w) for y, x, _, w in items if not MAIN.match(w) and (w[:1].isupper() or w.isdigit())]
        out[page] = {
            "header": [w for y, w in other if top is None or y < top],
            "footer": [w for y, w in other if bottom is not None and y > bottom],
            "first": mains[0][1] if mains else None,
        }
    return out


def lo_words(pdf, work):
    html = os.path.join(work, "headers-bbox.html")
    subprocess.run(["pdftotext", "-bbox-layout", pdf, html], check=True)
    root = ET.parse(html).getroot()
    words = []
    for number, page in enumerate((e for e in root.iter() if e.tag.endswith("page")), start=1):
        for w in page.iter():
            if w.tag.endswith("word") and w.text and w.text.strip():
                # The baseline is near the box's bottom; ours are baselines.
                words.append((number, float(w.get("xMin")), float(w.get("yMax")), w.text.strip()))
    return words


def our_words(zelvane, doc, work):
    out = tempfile.mkdtemp(prefix="render-", dir=work)
    r = subprocess.run([zelvane, "doc-render", doc, out, "--text"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("doc-render failed: " + r.stderr.decode("utf-8", "replace"))
    words = []
    for line in r.stdout.decode("utf-8").splitlines():
        m = TEXT.match(line)
        if m:
            for word in m.group(4).split():
                words.append((int(m.group(1)), int(m.group(2)), int(m.group(3)), word))
    return words


def stored_page_numbers(zelvane, doc):
    r = subprocess.run([zelvane, "doc-open", doc, "--text"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("doc-open failed: " + r.stderr.decode("utf-8", "replace"))
    headers = r.stdout.decode("utf-8", "replace").split("\n== headers ", 1)
    # The field's result follows its separator (U+0014).
    return sorted(set(re.findall(r"FootPage\s*\x13[^\x14]*\x14(\d+)", headers[1] if len(headers) > 1 else "")))


def without_number(words):
    return [w for w in words if not w.isdigit()]


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: headerfooter_compare.py ZELVANE WORKDIR FODT")
    zelvane, work, source = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    os.makedirs(work, exist_ok=True)
    doc = table_compare.convert_all([source], "doc", os.path.join(work, "doc"))[0]
    pdf = table_compare.convert_all([doc], "pdf", os.path.join(work, "pdf"))[0]
    lo_all = lo_words(pdf, work)
    lo = pages_of(lo_all)
    # LibreOffice's line of each main-text word, counted through the document.
    line_of, last, count = {}, None, -1
    for page, x, y, word in sorted(lo_all, key=lambda w: (w[0], round(w[2]), w[1])):
        m = MAIN.match(word)
        if m:
            if (page, round(y)) != last:
                last, count = (page, round(y)), count + 1
            line_of[int(m.group(1))] = count
    ours = pages_of(our_words(zelvane, doc, work))
    result = {"lo_pages": len(lo), "our_pages": len(ours), "differing": [], "page_numbers_shown": [],
              "lo_page_numbers_shown": [],
              "stored_page_numbers": stored_page_numbers(zelvane, doc), "first_line_diff": 0, "first_words": [], "pages": []}
    for page in sorted(set(lo) | set(ours)):
        a, b = lo.get(page), ours.get(page)
        if not a or not b:
            result["differing"].append("page %d on one side only" % page)
            continue
        result["pages"].append(" ".join(b["header"][:1] + b["footer"][:1]))
        for part in ("header", "footer"):
            if "FootPage" in a[part] or "FootPage" in b[part]:
                result["page_numbers_shown"] += [w for w in b[part] if w.isdigit()]
                result["lo_page_numbers_shown"] += [w for w in a[part] if w.isdigit()]
                same = without_number(a[part]) == without_number(b[part])
            else:
                same = a[part] == b[part]
            if not same:
                result["differing"].append("page %d %s: LibreOffice %s, ours %s" % (page, part, a[part], b[part]))
        if a["first"] is not None and b["first"] is not None:
            if a["first"] in line_of and b["first"] in line_of:
                result["first_line_diff"] = max(result["first_line_diff"],
                                                abs(line_of[a["first"]] - line_of[b["first"]]))
            result["first_words"].append("%d/%d" % (a["first"], b["first"]))
    result["page_numbers_shown"] = sorted(set(result["page_numbers_shown"]))
    result["lo_page_numbers_shown"] = sorted(set(result["lo_page_numbers_shown"]))
    print(json.dumps(result, sort_keys=True))


if __name__ == "__main__":
    main()
