"""Line positions of a document as `zelvane doc-render --text` draws them and
as LibreOffice's PDF of it holds them (pdftotext -bbox), per page, and the
advances from each line to the next: what the layout checks compare."""
import collections
import os
import re
import subprocess


def our_lines(zelvane, path, out_dir):
    out = subprocess.run([zelvane, "doc-render", path, out_dir, "--text"], capture_output=True, text=True,
                         check=True).stdout
    pages = collections.defaultdict(set)
    for line in out.splitlines():
        m = re.match(r'text (\d+) (-?\d+) (-?\d+) "(.*)"$', line)
        if m and m.group(4).strip():
            pages[int(m.group(1))].add(int(m.group(3)))
    return [sorted(pages[n]) for n in sorted(pages)]


def lo_lines(pdf, work):
    html = os.path.join(work, os.path.basename(pdf) + ".html")
    subprocess.run(["pdftotext", "-bbox", pdf, html], check=True)
    pages = []
    for page in open(html, encoding="utf-8").read().split("<page")[1:]:
        bottoms = []
        for m in re.finditer(r'<word [^>]*yMax="([\d.]+)">', page):
            y = float(m.group(1))
            if not any(abs(y - b) < 2 for b in bottoms):
                bottoms.append(y)
        pages.append(sorted(bottoms))
    return pages


def advances(pages):
    return [round(b - a, 1) for page in pages for a, b in zip(page, page[1:])]
