#!/usr/bin/python3
"""Draws the presentation screen's toolbar icon table (our own pictures) into
PrezmoViewerRes beside this script:

  toolbar.png   the command icons, cells 32 x 28 points (9 columns, 4 rows),
                white on clear, at the cells the command list names:
                (0,0) new slide, (1,0) slide show, (2,0) format, (4,0) common
                shapes, (5,0) actions (undo/redo), (7,0) keyboard, (8,0)
                search, (0,3) clipboard, (1,3) copy, (2,3) paste, (3,3) cut.

  DoneButton.png  the phone's landscape "Done" button, 30 x 30 points:
                a dark blue rounded button with a lighter top half, its
                middle column stretched to the title's width

  make_toolbar_art.py [FOLDER]   (default: PrezmoViewerRes beside this script)

Run it again after changing a picture here and commit its output with it."""
import os
import sys

from PIL import Image, ImageDraw

W, H = 32, 28
COLS, ROWS = 9, 4
K = 4  # supersampling
WHITE = (255, 255, 255, 255)


def box(col, row):
    return col * W * K, row * H * K


def draw_icons(d):
    def rect(col, row, x0, y0, x1, y1, width=2, fill=None):
        ox, oy = box(col, row)
        d.rectangle([ox + x0 * K, oy + y0 * K, ox + x1 * K, oy + y1 * K], outline=WHITE, width=width * K, fill=fill)

    def line(col, row, pts, width=2):
        ox, oy = box(col, row)
        d.line([(ox + x * K, oy + y * K) for x, y in pts], fill=WHITE, width=width * K)

    def poly(col, row, pts):
        ox, oy = box(col, row)
        d.polygon([(ox + x * K, oy + y * K) for x, y in pts], fill=WHITE)

    # New slide: a page with a plus.
    rect(0, 0, 6, 6, 22, 20)
    line(0, 0, [(24, 14), (30, 14)])
    line(0, 0, [(27, 11), (27, 17)])
    # Slide show: a screen with a play triangle.
    rect(1, 0, 4, 5, 28, 21)
    poly(1, 0, [(13, 9), (13, 17), (20, 13)])
    # Format: the letters' bar and a brush.
    line(2, 0, [(8, 20), (16, 6), (24, 20)])
    line(2, 0, [(11, 15), (21, 15)])
    # Common shapes: a square and a circle.
    rect(4, 0, 4, 8, 16, 20)
    ox, oy = box(4, 0)
    d.ellipse([ox + 15 * K, oy + 6 * K, ox + 28 * K, oy + 19 * K], outline=WHITE, width=2 * K)
    # Actions: a turning arrow.
    ox, oy = box(5, 0)
    d.arc([ox + 7 * K, oy + 6 * K, ox + 25 * K, oy + 24 * K], 200, 520, fill=WHITE, width=2 * K)
    poly(5, 0, [(5, 12), (11, 12), (8, 18)])
    # Keyboard: keys.
    rect(7, 0, 4, 8, 28, 22)
    for x in (8, 13, 18, 23):
        rect(7, 0, x, 12, x + 2, 14, width=1, fill=WHITE)
    line(7, 0, [(10, 18), (22, 18)])
    # Search: a magnifier.
    ox, oy = box(8, 0)
    d.ellipse([ox + 7 * K, oy + 5 * K, ox + 19 * K, oy + 17 * K], outline=WHITE, width=2 * K)
    line(8, 0, [(17, 16), (25, 23)], width=3)
    # Clipboard: a board with a clip.
    rect(0, 3, 8, 6, 24, 24)
    rect(0, 3, 12, 3, 20, 8, fill=WHITE)
    # Copy: two pages.
    rect(1, 3, 6, 4, 18, 18)
    rect(1, 3, 12, 9, 24, 23)
    # Paste: a board and a page.
    rect(2, 3, 6, 5, 20, 23)
    rect(2, 3, 13, 11, 26, 25, fill=(255, 255, 255, 160))
    # Cut: scissors.
    ox, oy = box(3, 3)
    d.ellipse([ox + 6 * K, oy + 16 * K, ox + 13 * K, oy + 23 * K], outline=WHITE, width=2 * K)
    d.ellipse([ox + 19 * K, oy + 16 * K, ox + 26 * K, oy + 23 * K], outline=WHITE, width=2 * K)
    line(3, 3, [(11, 17), (21, 4)])
    line(3, 3, [(21, 17), (11, 4)])


def done_button():
    w, h = 30, 30
    big = Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    d.rounded_rectangle([0, 0, w * K - 1, h * K - 1], radius=6 * K, fill=(20, 40, 90, 255))
    d.rounded_rectangle([K, K, w * K - 1 - K, h * K - 1 - K], radius=5 * K, fill=(40, 90, 200, 255))
    d.rounded_rectangle([K, K, w * K - 1 - K, h * K // 2], radius=5 * K, fill=(90, 140, 235, 255))
    return big.resize((w, h), Image.LANCZOS)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                   "PrezmoViewerRes")
    big = Image.new("RGBA", (COLS * W * K, ROWS * H * K), (0, 0, 0, 0))
    draw_icons(ImageDraw.Draw(big))
    big.resize((COLS * W, ROWS * H), Image.LANCZOS).save(os.path.join(folder, "toolbar.png"))
    done_button().save(os.path.join(folder, "DoneButton.png"))


if __name__ == "__main__":
    main()
