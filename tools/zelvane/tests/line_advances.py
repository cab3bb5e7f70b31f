"""Line positions of a document as `zelvane doc-render --text` draws them and
as LibreOffice's PDF of it holds them, per page, and the advances from each
line to the next: what the layout checks compare. Both are baselines: the
bottoms of pdftotext's word boxes lie the font's depth below them, lower
under larger text, so that lines of mixed sizes would seem misplaced."""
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


def advances(pages):
    return [round(b - a, 1) for page in pages for a, b in zip(page, page[1:])]


def _tokens(data):
    """The operands and operators of a content stream, strings as b'()'."""
    i, n = 0, len(data)
    while i < n:
        c = data[i:i + 1]
        if c in b" \t\r\n\f\x00":
            i += 1
        elif c == b"%":
            while i < n and data[i:i + 1] not in b"\r\n":
                i += 1
        elif c == b"(":
            depth, i = 1, i + 1
            while i < n and depth:
                if data[i:i + 1] == b"\\":
                    i += 1
                elif data[i:i + 1] == b"(":
                    depth += 1
                elif data[i:i + 1] == b")":
                    depth -= 1
                i += 1
            yield b"()"
        elif c == b"<" and data[i + 1:i + 2] != b"<":
            i = data.find(b">", i) + 1 or n
            yield b"()"
        elif c in b"[]":
            i += 1
            yield c
        else:
            m = re.match(rb"<<|>>|/?[^\s()<>\[\]{}/%]+", data[i:i + 256])
            if not m:
                i += 1
                continue
            i += len(m.group(0))
            yield m.group(0)


def _times(a, b):
    return (a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
            a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5])


def _stream_baselines(data):
    """The page y of the baseline of every text shown in a content stream."""
    identity = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    ctm, saved, tm, lm, leading = identity, [], identity, identity, 0.0
    operands, found = [], []
    for token in _tokens(data):
        try:
            operands.append(float(token))
            continue
        except ValueError:
            pass
        if token in (b"()", b"[", b"]") or token.startswith(b"/"):
            operands.append(token)
            continue
        numbers = [v for v in operands if isinstance(v, float)]
        if token == b"q":
            saved.append(ctm)
        elif token == b"Q" and saved:
            ctm = saved.pop()
        elif token == b"cm" and len(numbers) >= 6:
            ctm = _times(tuple(numbers[-6:]), ctm)
        elif token == b"BT":
            tm = lm = identity
        elif token == b"Tm" and len(numbers) >= 6:
            tm = lm = tuple(numbers[-6:])
        elif token in (b"Td", b"TD") and len(numbers) >= 2:
            if token == b"TD":
                leading = -numbers[-1]
            tm = lm = _times((1.0, 0.0, 0.0, 1.0, numbers[-2], numbers[-1]), lm)
        elif token == b"TL" and numbers:
            leading = numbers[-1]
        elif token in (b"T*", b"'", b'"'):
            tm = lm = _times((1.0, 0.0, 0.0, 1.0, 0.0, -leading), lm)
        if token in (b"Tj", b"TJ", b"'", b'"'):
            found.append(_times(tm, ctm)[5])
        operands = []
    return found


def lo_baselines(pdf, work):
    """The baselines of LibreOffice's lines per page, in points below the page's
    top: where its PDF's content streams (decompressed by qpdf) show text, kept
    where pdftotext -bbox finds a word whose box spans it (a text of spaces
    alone shows no word). Text inside form objects is not read."""
    data = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", pdf, "-"], capture_output=True,
                          check=True).stdout
    html = os.path.join(work, os.path.basename(pdf) + ".html")
    subprocess.run(["pdftotext", "-bbox", pdf, html], check=True)
    text = open(html, encoding="utf-8").read()
    boxes, heights = [], []
    for page in text.split("<page")[1:]:
        m = re.search(r'height="([\d.]+)"', page)
        heights.append(float(m.group(1)) if m else 0.0)
        boxes.append([(float(a), float(b)) for a, b in
                      re.findall(r'<word [^>]*yMin="([\d.]+)"[^>]*yMax="([\d.]+)">[^<]*\S[^<]*</word>', page)])
    streams = collections.defaultdict(list)
    for m in re.finditer(rb"%% Contents for page (\d+)\n.*?\nstream\n(.*?)\nendstream", data, re.S):
        streams[int(m.group(1))].append(m.group(2))
    pages = []
    for number, (height, words) in enumerate(zip(heights, boxes), start=1):
        lines = []
        for y in (height - y for chunk in streams[number] for y in _stream_baselines(chunk)):
            if any(top <= y <= bottom for top, bottom in words) and not any(abs(y - b) < 0.5 for b in lines):
                lines.append(y)
        pages.append(sorted(lines))
    return pages
