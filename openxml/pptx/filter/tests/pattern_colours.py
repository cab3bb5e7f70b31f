#!/usr/bin/python3
"""Whether a picture shows a pattern's two colours in an area.

usage: pattern_colours.py PICTURE.png X0,Y0,X1,Y1 FORE BACK [SHARE]

FORE and BACK are RRGGBB. Prints the shares of the area's pixels within 48 per channel of each colour and
exits with 1 unless each is at least SHARE (0.2 by default)."""
import sys

sys.path.insert(0, __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)),
                                              '..', '..', '..', '..', 'tools', 'testsupport'))
import zvtools  # noqa: E402


def main(picture, area, fore, back, share='0.2'):
    zvtools.require_tool('python3-PIL')
    from PIL import Image
    x0, y0, x1, y1 = (int(v) for v in area.split(','))
    image = Image.open(picture).convert('RGB')
    colours = [tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) for c in (fore, back)]
    counts = [0, 0]
    total = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = image.getpixel((x, y))
            total += 1
            for k, c in enumerate(colours):
                if all(abs(a - b) <= 48 for a, b in zip(p, c)):
                    counts[k] += 1
    shares = [n / max(1, total) for n in counts]
    print('fore %.3f back %.3f' % tuple(shares))
    return 0 if min(shares) >= float(share) else 1


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
