#!/usr/bin/python3
"""Draws the spreadsheet screen's toolbar icon table and find-bar arrows
(our own pictures) into TabulorViewerRes beside this script:

  toolbar.png    the command icons, cells 32 x 28 points (16 columns, 6 rows),
                 white on clear, at the cells the command table names:
                 (0,0) format, (1,0) bold / row-col, (2,0)
                 italic / actions, (4,0) text colour / find, (5,0) fill,
                 (6,0) text format / worksheet, (7,0) borders, (8,0) and
                 (9,0) find previous and next, (10,0)-(13,0) row and column
                 inserts, (14,0) and (15,0) deletes, (0,1) number format,
                 (1,3) and (2,3) undo and redo, (1,4) alignment, (1,5)-(4,5)
                 copy, paste, cut, clear;
  previous.png, next.png   the find bar's arrows (20 x 20);
  BlueButton.png the alignment panel's "Default" button (13 x 37, stretched
                 between caps of 6 points).

  make_toolbar_art.py [FOLDER]   (default: TabulorViewerRes beside this script)

Run it again after changing a picture here and commit its output with it."""
import os
import sys

from PIL import Image, ImageDraw

W, H = 32, 28
COLS, ROWS = 16, 6
K = 4  # supersampling
WHITE = (255, 255, 255, 255)


def cell_box(col, row):
    return col * W * K, row * H * K


def line(d, col, row, pts, width=2):
    x0, y0 = cell_box(col, row)
    d.line([(x0 + x * K, y0 + y * K) for x, y in pts], fill=WHITE, width=width * K, joint="curve")


def rect(d, col, row, x, y, w, h, fill=None, width=2):
    x0, y0 = cell_box(col, row)
    d.rectangle([x0 + x * K, y0 + y * K, x0 + (x + w) * K, y0 + (y + h) * K], outline=WHITE,
                fill=fill, width=width * K)


def grid(d, col, row):
    rect(d, col, row, 6, 5, 20, 18, width=1)
    line(d, col, row, [(6, 11), (26, 11)], 1)
    line(d, col, row, [(6, 17), (26, 17)], 1)
    line(d, col, row, [(13, 5), (13, 23)], 1)
    line(d, col, row, [(19, 5), (19, 23)], 1)


def draw_table():
    img = Image.new("RGBA", (COLS * W * K, ROWS * H * K), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # (0,0) format: a brush over a grid.
    grid(d, 0, 0)
    line(d, 0, 0, [(20, 3), (27, 10)], 3)
    # (1,0) bold: a heavy B.
    line(d, 1, 0, [(11, 5), (11, 23)], 4)
    line(d, 1, 0, [(11, 5), (18, 5), (21, 8), (18, 13), (11, 13)], 3)
    line(d, 1, 0, [(11, 13), (19, 13), (22, 18), (19, 23), (11, 23)], 3)
    # (2,0) italic: a slanted I.
    line(d, 2, 0, [(18, 5), (13, 23)], 3)
    line(d, 2, 0, [(14, 5), (22, 5)], 2)
    line(d, 2, 0, [(9, 23), (17, 23)], 2)
    # (4,0) text colour / find: a lens.
    x0, y0 = cell_box(4, 0)
    d.ellipse([x0 + 7 * K, y0 + 5 * K, x0 + 19 * K, y0 + 17 * K], outline=WHITE, width=3 * K)
    line(d, 4, 0, [(18, 16), (25, 23)], 3)
    # (5,0) fill: a filled square.
    rect(d, 5, 0, 8, 6, 16, 16, fill=WHITE)
    # (6,0) text format / worksheet: lines of text.
    for y in (7, 12, 17, 22):
        line(d, 6, 0, [(7, y), (25, y)], 2)
    # (7,0) borders: a framed grid.
    grid(d, 7, 0)
    rect(d, 7, 0, 6, 5, 20, 18, width=3)
    # (8,0), (9,0) find previous, next: arrows.
    line(d, 8, 0, [(20, 6), (11, 14), (20, 22)], 3)
    line(d, 9, 0, [(12, 6), (21, 14), (12, 22)], 3)
    # (10,0)-(13,0) inserts: a grid with a plus at the side.
    for col, (px, py) in zip(range(10, 14), ((16, 6), (16, 22), (8, 14), (24, 14))):
        grid(d, col, 0)
        line(d, col, 0, [(px - 4, py), (px + 4, py)], 3)
        line(d, col, 0, [(px, py - 4), (px, py + 4)], 3)
    # (14,0), (15,0) deletes: a grid with a minus.
    for col in (14, 15):
        grid(d, col, 0)
        line(d, col, 0, [(10, 14), (22, 14)], 3)
    # (0,1) number format: "#".
    line(d, 0, 1, [(13, 5), (11, 23)], 2)
    line(d, 0, 1, [(21, 5), (19, 23)], 2)
    line(d, 0, 1, [(8, 11), (25, 11)], 2)
    line(d, 0, 1, [(7, 17), (24, 17)], 2)
    # (1,3), (2,3) undo, redo: hooked arrows.
    line(d, 1, 3, [(24, 22), (24, 12), (10, 12)], 3)
    line(d, 1, 3, [(14, 7), (9, 12), (14, 17)], 3)
    line(d, 2, 3, [(8, 22), (8, 12), (22, 12)], 3)
    line(d, 2, 3, [(18, 7), (23, 12), (18, 17)], 3)
    # (1,4) alignment: centred lines.
    for y, w in ((7, 18), (12, 12), (17, 18), (22, 12)):
        line(d, 1, 4, [(16 - w / 2, y), (16 + w / 2, y)], 2)
    # (1,5) copy: two pages; (2,5) paste: a board; (3,5) cut: scissors;
    # (4,5) clear: a cross.
    rect(d, 1, 5, 7, 4, 12, 15, width=2)
    rect(d, 1, 5, 13, 9, 12, 15, width=2)
    rect(d, 2, 5, 8, 6, 16, 18, width=2)
    rect(d, 2, 5, 12, 3, 8, 5, fill=WHITE, width=1)
    x0, y0 = cell_box(3, 5)
    for cx in (11, 21):
        d.ellipse([x0 + (cx - 4) * K, y0 + 16 * K, x0 + (cx + 4) * K, y0 + 24 * K], outline=WHITE, width=2 * K)
    line(d, 3, 5, [(12, 16), (20, 4)], 2)
    line(d, 3, 5, [(20, 16), (12, 4)], 2)
    line(d, 4, 5, [(9, 7), (23, 21)], 3)
    line(d, 4, 5, [(23, 7), (9, 21)], 3)
    return img.resize((COLS * W, ROWS * H), Image.LANCZOS)


def arrow(right):
    n = 20 * K
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pts = [(7, 3), (14, 10), (7, 17)] if right else [(13, 3), (6, 10), (13, 17)]
    d.line([(x * K, y * K) for x, y in pts], fill=(60, 60, 60, 255), width=3 * K, joint="curve")
    return img.resize((20, 20), Image.LANCZOS)


def blue_button():
    w, h = 13, 37
    img = Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for y in range(h * K):
        t = y / float(h * K)
        c = (int(70 + 40 * (1 - t)), int(110 + 50 * (1 - t)), int(200 + 40 * (1 - t)), 255)
        d.line([(0, y), (w * K, y)], fill=c)
    mask = Image.new("L", (w * K, h * K), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w * K - 1, h * K - 1], radius=6 * K, fill=255)
    img.putalpha(mask)
    ImageDraw.Draw(img).rounded_rectangle([0, 0, w * K - 1, h * K - 1], radius=6 * K, outline=(30, 50, 110, 255),
                                         width=K)
    return img.resize((w, h), Image.LANCZOS)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                  "TabulorViewerRes")
    draw_table().save(os.path.join(folder, "toolbar.png"))
    arrow(False).save(os.path.join(folder, "previous.png"))
    arrow(True).save(os.path.join(folder, "next.png"))
    blue_button().save(os.path.join(folder, "BlueButton.png"))


if __name__ == "__main__":
    main()
