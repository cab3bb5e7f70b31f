#!/usr/bin/python3
"""Where LibreOffice sets the words of a presentation and of its .ppt save.

usage: saved_text_places.py DECK.pptx SAVED.ppt PAGE [TOLERANCE]

Both files are exported to PDF by LibreOffice through the project's runner (tools/testsupport/zvtools.py)
and their words placed by pdftotext -bbox; every word of page PAGE (from 1) of the deck must be on the same
page of the save, its box's centre within TOLERANCE points (2 by default) of the deck's. Prints one line per
word "WORD X Y" (the deck's centre) or "WORD X Y moved DX DY" / "WORD missing", and exits with 1 when any
moved or is missing (the same word several times is matched in reading order)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402

WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>')


def words(pdf, page):
    out = subprocess.run(['pdftotext', '-bbox', '-f', str(page), '-l', str(page), pdf, '-'], capture_output=True,
                         text=True, check=True).stdout
    found = {}
    for m in WORD.finditer(out):
        x0, y0, x1, y1 = (float(m.group(k)) for k in range(1, 5))
        found.setdefault(m.group(5), []).append(((x0 + x1) / 2, (y0 + y1) / 2))
    return found


def main(deck, saved, page, tolerance='2'):
    zvtools.require_tool('soffice')
    zvtools.require_tool('pdftotext')
    page, tolerance = int(page), float(tolerance)
    work = tempfile.mkdtemp(prefix='zvtest-saved-text-')
    try:
        pdfs = []
        for i, path in enumerate((deck, saved)):
            folder = os.path.join(work, str(i))
            os.mkdir(folder)
            zvtools.convert(path, 'pdf', folder)
            pdfs.append(os.path.join(folder, os.path.splitext(os.path.basename(path))[0] + '.pdf'))
        ours, theirs = words(pdfs[0], page), words(pdfs[1], page)
        bad = False
        for word in sorted(ours):
            for n, (x, y) in enumerate(ours[word]):
                there = theirs.get(word, [])
                if n >= len(there):
                    print('%s missing' % word)
                    bad = True
                    continue
                dx, dy = there[n][0] - x, there[n][1] - y
                if abs(dx) > tolerance or abs(dy) > tolerance:
                    print('%s %.1f %.1f moved %.1f %.1f' % (word, x, y, dx, dy))
                    bad = True
                else:
                    print('%s %.1f %.1f' % (word, x, y))
        return 1 if bad else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    zvtools.run_main(main, *sys.argv[1:])
