#!/usr/bin/python3
"""Figures of a converted .pptx's text against LibreOffice, per slide:

  compare_text.py ZELVANE DECK.pptx DECK.ppt OUTDIR [--slides N,N,...]

DECK.ppt is LibreOffice's .ppt of the same source as DECK.pptx. Prints

  texts N same|differ          zelvane ppt-text of the .pptx against the
                               texts LibreOffice reads from it
                               (lo_presentation.py list; a slide-number
                               field is "<number>" there, {#} here)
  format N P D                 of P positions of ppt-text --format, D
                               differ between the .pptx and the .ppt in
                               bold, italic, underline, size, colour or
                               alignment
  chars N P D                  of P positions, D differ between the size
                               and weight of ppt-text --format of the
                               .pptx and the character height and weight
                               LibreOffice reads from it
                               (lo_presentation.py chars)
  render N within|over LINE    tools/imgdiff of ppt-render of the .pptx
                               against ppt-render of the .ppt (960 pixels
                               wide; --mad 4 --within 32 --share 0.98):
                               within or over those bounds, and its mean
                               absolute difference line

for each slide (from 1), or each slide listed; the shapes with text are
taken in drawing order on both sides."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..', '..', '..'))
FORMAT_KEYS = ('b', 'i', 'u', 'size', 'colour', 'align')


def run(args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.stderr.write('%s: %s' % (' '.join(args), done.stderr.decode('utf-8', 'replace')))
        sys.exit(1)
    return done.stdout.decode('utf-8', 'replace')


def unhex(h):
    return ''.join(chr(int(h[i:i + 4], 16)) for i in range(0, len(h), 4))


def our_texts(listing):
    """Per slide (from 1), the texts of its shapes, breaks as LF (as
    LibreOffice, shapes without text left out)."""
    slides = {}
    for line in listing.splitlines():
        if line.startswith('\t'):
            continue
        slide, _path, _type, text = line.split('\t', 3)
        slides.setdefault(int(slide), [])
        if not text:
            continue
        text = (text.replace('\\r', '\n').replace('\\v', '\n').replace('\\t', '\t').replace('{#}', '<number>')
                .replace('\\\\', '\\'))
        slides.setdefault(int(slide), []).append(text)
    return slides


def our_format(listing):
    """Per slide, per shape in listing order, the tuple of values at each position."""
    slides = {}
    current = None
    for line in listing.splitlines():
        if line.startswith('\tf '):
            values = dict(part.split('=', 1) for part in line.split()[2:] if '=' in part)
            current.append(values)
        elif not line.startswith('\t'):
            current = []
            slides.setdefault(int(line.split('\t', 1)[0]), []).append(current)
    return slides


def lo_outputs(deck):
    out = run([sys.executable, os.path.join(ROOT, 'engines/presentation/ppt/tests/lo_presentation.py'),
               'list', deck, '+', 'chars', deck])
    listed, chars = out.split('\n+\n')
    texts = {}
    slide = 0
    for line in listed.splitlines():
        parts = line.split()
        if parts[0] == 'slide':
            slide = int(parts[1]) + 1
            texts[slide] = []
        elif parts[0] == 'text':
            texts[slide].append(unhex(parts[1]) if len(parts) > 1 else '')
    runs = {}
    for line in chars.splitlines():
        parts = line.split()
        if parts[0] == 'slide':
            slide = int(parts[1]) + 1
            runs[slide] = []
        elif parts[0] == 'shape':
            runs[slide].append([])
        elif parts[0] == 'c':
            units, height, weight = int(parts[1]), float(parts[2]), float(parts[3])
            runs[slide][-1] += [(height, weight)] * units
    return texts, runs


def compare_positions(ours, theirs, key):
    positions = differ = 0
    for i in range(max(len(ours), len(theirs))):
        a = ours[i] if i < len(ours) else []
        b = theirs[i] if i < len(theirs) else []
        for p in range(max(len(a), len(b))):
            positions += 1
            if p >= len(a) or p >= len(b) or key(a[p]) != key(b[p]):
                differ += 1
    return positions, differ


def main(argv):
    if len(argv) not in (5, 7):
        sys.stderr.write(__doc__)
        return 2
    zelvane, pptx, ppt, outdir = argv[1:5]
    listed = None
    if len(argv) == 7 and argv[5] == '--slides':
        listed = [int(n) for n in argv[6].split(',')]
    ours = our_texts(run([zelvane, 'ppt-text', pptx]))
    format_x = our_format(run([zelvane, 'ppt-text', '--format', pptx]))
    format_p = our_format(run([zelvane, 'ppt-text', '--format', ppt]))
    lo_texts, lo_chars = lo_outputs(pptx)
    run([zelvane, 'ppt-render', pptx, os.path.join(outdir, 'pptx'), '--width', '960'])
    run([zelvane, 'ppt-render', ppt, os.path.join(outdir, 'ppt'), '--width', '960'])
    slides = listed or sorted(lo_texts)
    for n in slides:
        print('texts %d %s' % (n, 'same' if ours.get(n, []) == lo_texts.get(n, []) else 'differ'))
    for n in slides:
        positions, differ = compare_positions(format_x.get(n, []), format_p.get(n, []),
                                              lambda v: tuple(v.get(k) for k in FORMAT_KEYS))
        print('format %d %d %d' % (n, positions, differ))
    for n in slides:
        mine = [[(float(v['size']), v['b'] == '1') for v in shape] for shape in format_x.get(n, [])]
        theirs = [[(round(h), w > 100) for h, w in shape] for shape in lo_chars.get(n, [])]
        positions, differ = compare_positions(mine, theirs, lambda v: v)
        print('chars %d %d %d' % (n, positions, differ))
    for n in slides:
        name = 'slide-%03d.png' % n
        diff = subprocess.run([sys.executable, os.path.join(ROOT, 'tools/imgdiff'), os.path.join(outdir, 'pptx', name),
                               os.path.join(outdir, 'ppt', name), '--mad', '4', '--within', '32', '--share', '0.98'], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        lines = diff.stdout.decode('utf-8', 'replace').strip().splitlines()
        print('render %d %s %s' % (n, 'within' if diff.returncode == 0 else 'over', lines[-1] if lines else 'no figures'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
