"""Paragraphs split by a page's end, drawn: makes .docx files with python-docx
(widow control off, so that a line may stand alone on a page) whose first
paragraph grows until a page ends after its next paragraph's first line
("first-alone") or before that paragraph's last line ("last-alone"), and one
paragraph long enough to fill a whole page between two others ("three").
For each, every line doc-pages lists must be drawn once by doc-render --text
on its page, and LibreOffice's PDF (pdftotext -bbox) must have as many lines
on each page, each page beginning with the same words.

usage: page_split_check.py make ZELVANE WORKDIR: makes the files and prints
their paths (WORKDIR/cases.txt names them); LibreOffice then converts them to
PDF into WORKDIR/lo; page_split_check.py check ZELVANE WORKDIR prints one line
per case: 'NAME pages=N drawn=ok|MISSING... lo=same|differ ...'
(MISSING names the page and the first words of each line not drawn).
"""
import collections
import os
import re
import subprocess
import sys

import docx

WORDS = "pack my box with five dozen liquor jugs while the quick brown fox jumps over a lazy dog".split()


def make(path, counts):
    document = docx.Document()
    document.styles["Normal"].paragraph_format.widow_control = False
    i = 0
    for n in counts:
        document.add_paragraph(" ".join(WORDS[(i + k) % len(WORDS)] for k in range(n)))
        i += n
    document.save(path)


def listed_pages(zelvane, path):
    out = subprocess.run([zelvane, "doc-pages", path], capture_output=True, text=True, check=True).stdout
    pages = []
    for line in out.splitlines():
        if line.startswith("page "):
            pages.append([])
            continue
        m = re.match(r'\s+(-?\d+) (\d+) "(.*)"$', line)
        if m and pages is not None:
            pages[-1].append(m.group(3))
    return pages


def kinds(pages):
    found = set()
    for a, b in zip(pages, pages[1:]):
        if not a or not b:
            continue
        ends = lambda t: t.endswith("\\n")
        if (len(a) < 2 or ends(a[-2])) and not ends(a[-1]):
            found.add("first-alone")
        if ends(b[0]) and not ends(a[-1]):
            found.add("last-alone")
    for page in pages[1:-1]:
        if page and not any(t.endswith("\\n") for t in page):
            found.add("three")
    return found


def words_of(text):
    return " ".join(text.replace("\\n", " ").split())


def drawn_pages(zelvane, path, out_dir):
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    pages = collections.defaultdict(collections.OrderedDict)
    for line in out.splitlines():
        m = re.match(r'text (\d+) (-?\d+) (-?\d+) "(.*)"$', line)
        if m:
            page = pages[int(m.group(1))]
            baseline = int(m.group(3))
            page[baseline] = page.get(baseline, "") + " " + m.group(4)
    return [[words_of(t) for t in pages[n].values() if t.strip()] for n in sorted(pages)]


def lo_pages(pdf, work):
    html = os.path.join(work, os.path.basename(pdf) + ".html")
    subprocess.run(["pdftotext", "-bbox", pdf, html], check=True)
    text = open(html, encoding="utf-8").read()
    pages = []
    for page in text.split("<page")[1:]:
        lines = collections.OrderedDict()
        for m in re.finditer(r'<word [^>]*yMax="([\d.]+)">([^<]*)</word>', page):
            lines.setdefault(round(float(m.group(1))), []).append(m.group(2))
        pages.append([" ".join(w) for w in lines.values()])
    return pages


def make_cases(zelvane, work):
    cases = {}
    for first in range(560, 900, 4):
        if "first-alone" in cases and "last-alone" in cases:
            break
        path = os.path.join(work, "grow-%d.docx" % first)
        make(path, [first, 60, 45])
        for kind in kinds(listed_pages(zelvane, path)) - set(cases):
            cases[kind] = path
    path = os.path.join(work, "three.docx")
    make(path, [20, 2000, 30])
    if "three" in kinds(listed_pages(zelvane, path)):
        cases["three"] = path
    with open(os.path.join(work, "cases.txt"), "w", encoding="utf-8") as out:
        for kind in sorted(cases):
            out.write("%s %s\n" % (kind, cases[kind]))
            print(cases[kind])
    for kind in ("first-alone", "last-alone", "three"):
        if kind not in cases:
            print(kind, "not made")


def check_cases(zelvane, work):
    cases = {}
    for line in open(os.path.join(work, "cases.txt"), encoding="utf-8"):
        kind, path = line.split()
        cases[kind] = path
    for kind in sorted(cases):
        path = cases[kind]
        listed = [[words_of(t) for t in page if words_of(t)] for page in listed_pages(zelvane, path)]
        drawn = drawn_pages(zelvane, path, os.path.join(work, kind + "-pages"))
        # Each page's lines drawn in the order listed, none left out or
        # drawn twice (lines of the same words repeat: the whole sequence).
        missing = []
        for n, page in enumerate(listed):
            shown = list(drawn[n]) if n < len(drawn) else []
            if shown == page:
                continue
            for line in page:
                if line in shown:
                    shown.remove(line)
                else:
                    missing.append("%d:%s" % (n + 1, line[:30]))
            missing += ["%d:twice or unlisted:%s" % (n + 1, line[:30]) for line in shown]
        if len(drawn) > len(listed):
            missing.append("pages drawn %d" % len(drawn))
        lo = lo_pages(os.path.join(work, "lo", os.path.basename(path)[:-5] + ".pdf"), work)
        same = [len(p) for p in lo] == [len(p) for p in listed] and all(
            a[0].split()[:6] == b[0].split()[:6] for a, b in zip(lo, listed) if a and b)
        print("%s pages=%d drawn=%s lo=%s ours=%s libreoffice=%s" %
              (kind, len(listed), "ok" if not missing else "MISSING " + "|".join(missing),
               "same" if same else "differ", [len(p) for p in listed], [len(p) for p in lo]))


def main():
    verb, zelvane, work = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    if verb == "make":
        make_cases(zelvane, work)
    else:
        check_cases(zelvane, work)


if __name__ == "__main__":
    main()
