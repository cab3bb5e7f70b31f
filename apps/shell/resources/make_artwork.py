#!/usr/bin/python3
"""Draws the shell bundle's artwork (our own pictures) into StowboxRes.bundle:
the home screen's four toolbar buttons (a new page, a Wi-Fi fan, a gear, a
question mark; 24 points, white on clear) and the transfer status bar's icon
(a Wi-Fi fan, 18 points); the file browser's pictures: the type icons (48
points: a page with a coloured band and a glyph per kind, a folder) and
their small forms (16 points), the file list's toolbar buttons (24 points,
white), the selection marks, token backgrounds and the other cell and
picker images; the document sources' icons (32 points, in colour); each at
scales 1 and 2. Also the sound "MailSentSound.aif"
(a short rising chime, made once, not per scale).

  make_artwork.py [FOLDER]    (default: StowboxRes.bundle beside this script)

Run it again after changing a picture here and commit its output with it."""
import math
import os
import sys

from PIL import Image, ImageDraw

WHITE = (255, 255, 255, 255)
K = 4  # supersampling


def canvas(side, scale):
    n = side * scale * K
    return Image.new("RGBA", (n, n), (0, 0, 0, 0)), n


def done(img, side, scale):
    return img.resize((side * scale, side * scale), Image.LANCZOS)


def new_document(scale):
    img, n = canvas(24, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    w = int(1.8 * u)
    page = [(5 * u, 2 * u), (14 * u, 2 * u), (19 * u, 7 * u), (19 * u, 22 * u), (5 * u, 22 * u)]
    d.line(page + [page[0]], fill=WHITE, width=w, joint="curve")
    d.line([(14 * u, 2 * u), (14 * u, 7 * u), (19 * u, 7 * u)], fill=WHITE, width=w)
    d.line([(12 * u, 11 * u), (12 * u, 19 * u)], fill=WHITE, width=w)
    d.line([(8 * u, 15 * u), (16 * u, 15 * u)], fill=WHITE, width=w)
    return done(img, 24, scale)


def wifi(side, scale, colour):
    img, n = canvas(side, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    cx, cy = 12 * u, 20 * u
    w = int(2.2 * u)
    for r in (6, 11, 16):
        d.arc((cx - r * u, cy - r * u, cx + r * u, cy + r * u), 225, 315, fill=colour, width=w)
    d.ellipse((cx - 2 * u, cy - 2 * u, cx + 2 * u, cy + 2 * u), fill=colour)
    return done(img, side, scale)


def settings(scale):
    img, n = canvas(24, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    cx = cy = 12 * u
    teeth = []
    for i in range(16):
        a = i * math.pi / 8
        r = (10.5 if i % 2 == 0 else 8) * u
        for da in (-0.16, 0.16):
            teeth.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
    d.polygon(teeth, fill=WHITE)
    d.ellipse((cx - 3.5 * u, cy - 3.5 * u, cx + 3.5 * u, cy + 3.5 * u), fill=(0, 0, 0, 0))
    return done(img, 24, scale)


def help_button(scale):
    img, n = canvas(24, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    w = int(1.8 * u)
    d.ellipse((2 * u, 2 * u, 22 * u, 22 * u), outline=WHITE, width=w)
    d.arc((8.5 * u, 5.5 * u, 15.5 * u, 12.5 * u), 190, 90, fill=WHITE, width=w)
    d.line([(12 * u, 12.3 * u), (12 * u, 15 * u)], fill=WHITE, width=w)
    d.ellipse((10.8 * u, 16.8 * u, 13.2 * u, 19.2 * u), fill=WHITE)
    return done(img, 24, scale)


# ---------------------------------------------------------------------------
# The file browser's pictures

def page(side, scale, band, glyph):
    """A white page with a folded corner, a coloured band at its foot and a
    glyph drawn by glyph(draw, u) in the band's colour."""
    img, n = canvas(side, scale)
    d = ImageDraw.Draw(img)
    u = n / 48
    outline = (90, 96, 110, 255)
    body = [(9 * u, 3 * u), (31 * u, 3 * u), (40 * u, 12 * u), (40 * u, 45 * u), (9 * u, 45 * u)]
    d.polygon(body, fill=(252, 252, 252, 255), outline=outline)
    d.line(body + [body[0]], fill=outline, width=max(1, int(1.2 * u)))
    d.polygon([(31 * u, 3 * u), (31 * u, 12 * u), (40 * u, 12 * u)], fill=(215, 220, 228, 255), outline=outline)
    d.rectangle((9 * u, 34 * u, 40 * u, 45 * u), fill=band)
    glyph(d, u, band)
    return done(img, side, scale)


def lines_glyph(d, u, c):
    for y in (10, 15, 20, 25, 30):
        d.line([(13 * u, y * u), ((36 if y != 30 else 27) * u, y * u)], fill=c, width=max(1, int(1.6 * u)))


def grid_glyph(d, u, c):
    w = max(1, int(1.3 * u))
    for x in (13, 21, 29, 36):
        d.line([(x * u, 10 * u), (x * u, 31 * u)], fill=c, width=w)
    for y in (10, 17, 24, 31):
        d.line([(13 * u, y * u), (36 * u, y * u)], fill=c, width=w)


def slide_glyph(d, u, c):
    d.rectangle((13 * u, 12 * u, 36 * u, 29 * u), outline=c, width=max(1, int(1.6 * u)))
    d.ellipse((17 * u, 16 * u, 25 * u, 24 * u), fill=c)


def pdf_glyph(d, u, c):
    w = max(1, int(2 * u))
    d.arc((14 * u, 9 * u, 34 * u, 31 * u), 200, 160, fill=c, width=w)
    d.line([(24 * u, 9 * u), (24 * u, 31 * u)], fill=c, width=w)


def image_glyph(d, u, c):
    d.polygon([(12 * u, 31 * u), (20 * u, 18 * u), (26 * u, 26 * u), (30 * u, 21 * u), (37 * u, 31 * u)], fill=c)
    d.ellipse((28 * u, 9 * u, 34 * u, 15 * u), fill=c)


def audio_glyph(d, u, c):
    w = max(1, int(1.8 * u))
    d.line([(27 * u, 10 * u), (27 * u, 27 * u)], fill=c, width=w)
    d.line([(27 * u, 10 * u), (34 * u, 14 * u)], fill=c, width=w)
    d.ellipse((19 * u, 24 * u, 28 * u, 31 * u), fill=c)


def video_glyph(d, u, c):
    d.rectangle((12 * u, 13 * u, 30 * u, 29 * u), fill=c)
    d.polygon([(30 * u, 21 * u), (37 * u, 15 * u), (37 * u, 27 * u)], fill=c)


def web_glyph(d, u, c):
    w = max(1, int(1.4 * u))
    d.ellipse((14 * u, 9 * u, 35 * u, 30 * u), outline=c, width=w)
    d.ellipse((20 * u, 9 * u, 29 * u, 30 * u), outline=c, width=w)
    d.line([(14 * u, 19.5 * u), (35 * u, 19.5 * u)], fill=c, width=w)


def zip_glyph(d, u, c):
    for i, y in enumerate(range(6, 32, 3)):
        x = 22 if i % 2 == 0 else 25
        d.rectangle((x * u, y * u, (x + 3) * u, (y + 2) * u), fill=c)


def blank_glyph(d, u, c):
    pass


def folder(side, scale, colour=(92, 148, 214, 255)):
    img, n = canvas(side, scale)
    d = ImageDraw.Draw(img)
    u = n / 48
    dark = tuple(max(0, v - 40) for v in colour[:3]) + (255,)
    d.polygon([(4 * u, 10 * u), (18 * u, 10 * u), (22 * u, 14 * u), (44 * u, 14 * u), (44 * u, 40 * u),
               (4 * u, 40 * u)], fill=dark)
    d.rectangle((4 * u, 17 * u, 44 * u, 40 * u), fill=colour)
    return done(img, side, scale)


def small(side, scale, colour, mark):
    """A 16-point tile of the kind's colour with a white mark."""
    img, n = canvas(side, scale)
    d = ImageDraw.Draw(img)
    u = n / 16
    d.rounded_rectangle((1 * u, 1 * u, 15 * u, 15 * u), radius=3 * u, fill=colour)
    mark(d, u)
    return done(img, side, scale)


def small_lines(d, u):
    for y in (5, 8, 11):
        d.line([(4 * u, y * u), (12 * u, y * u)], fill=WHITE, width=max(1, int(1.2 * u)))


def small_grid(d, u):
    w = max(1, int(u))
    for x in (4, 8, 12):
        d.line([(x * u, 4 * u), (x * u, 12 * u)], fill=WHITE, width=w)
    for y in (4, 8, 12):
        d.line([(4 * u, y * u), (12 * u, y * u)], fill=WHITE, width=w)


def small_slide(d, u):
    d.rectangle((4 * u, 5 * u, 12 * u, 11 * u), outline=WHITE, width=max(1, int(1.2 * u)))


def small_pdf(d, u):
    d.arc((4 * u, 4 * u, 12 * u, 12 * u), 200, 160, fill=WHITE, width=max(1, int(1.4 * u)))


def glyph24(scale, draw):
    """A white toolbar glyph of 24 points."""
    img, n = canvas(24, scale)
    d = ImageDraw.Draw(img)
    u = n / 24
    draw(d, u, int(1.8 * u))
    return done(img, 24, scale)


def add_folder(d, u, w):
    d.polygon([(2 * u, 5 * u), (9 * u, 5 * u), (11 * u, 7 * u), (22 * u, 7 * u), (22 * u, 20 * u), (2 * u, 20 * u)],
              outline=WHITE)
    d.line([(2 * u, 5 * u), (9 * u, 5 * u), (11 * u, 7 * u), (22 * u, 7 * u), (22 * u, 20 * u), (2 * u, 20 * u),
            (2 * u, 5 * u)], fill=WHITE, width=w)
    d.line([(12 * u, 10 * u), (12 * u, 18 * u)], fill=WHITE, width=w)
    d.line([(8 * u, 14 * u), (16 * u, 14 * u)], fill=WHITE, width=w)


def copy_glyph(d, u, w):
    d.rectangle((3 * u, 3 * u, 14 * u, 16 * u), outline=WHITE, width=w)
    d.rectangle((9 * u, 8 * u, 20 * u, 21 * u), outline=WHITE, width=w)


def download_glyph(d, u, w):
    d.line([(12 * u, 3 * u), (12 * u, 16 * u)], fill=WHITE, width=w)
    d.line([(6 * u, 10 * u), (12 * u, 16 * u), (18 * u, 10 * u)], fill=WHITE, width=w)
    d.line([(4 * u, 20 * u), (20 * u, 20 * u)], fill=WHITE, width=w)


def trash_glyph(d, u, w):
    d.line([(4 * u, 6 * u), (20 * u, 6 * u)], fill=WHITE, width=w)
    d.line([(9 * u, 6 * u), (9 * u, 3 * u), (15 * u, 3 * u), (15 * u, 6 * u)], fill=WHITE, width=w)
    d.polygon([(6 * u, 8 * u), (18 * u, 8 * u), (17 * u, 21 * u), (7 * u, 21 * u)], outline=WHITE)
    d.line([(6 * u, 8 * u), (7 * u, 21 * u), (17 * u, 21 * u), (18 * u, 8 * u)], fill=WHITE, width=w)
    for x in (10, 14):
        d.line([(x * u, 11 * u), (x * u, 18 * u)], fill=WHITE, width=max(1, w // 2))


def refresh_glyph(d, u, w):
    # A circular arrow: three quarters of a ring, its head at the top right.
    d.arc((4 * u, 4 * u, 20 * u, 20 * u), 300, 240, fill=WHITE, width=w)
    d.polygon([(13 * u, 1.5 * u), (19.5 * u, 5 * u), (13 * u, 9.5 * u)], fill=WHITE)


def mail_glyph(d, u, w):
    d.rectangle((3 * u, 6 * u, 21 * u, 18 * u), outline=WHITE, width=w)
    d.line([(3 * u, 6 * u), (12 * u, 13 * u), (21 * u, 6 * u)], fill=WHITE, width=w)


def pause_glyph(d, u, w):
    d.rectangle((7 * u, 5 * u, 10 * u, 19 * u), fill=WHITE)
    d.rectangle((14 * u, 5 * u, 17 * u, 19 * u), fill=WHITE)


def play_glyph(d, u, w):
    d.polygon([(7 * u, 4 * u), (19 * u, 12 * u), (7 * u, 20 * u)], fill=WHITE)


def prev_glyph(d, u, w):
    d.polygon([(17 * u, 4 * u), (5 * u, 12 * u), (17 * u, 20 * u)], fill=WHITE)


def next_glyph(d, u, w):
    d.polygon([(7 * u, 4 * u), (19 * u, 12 * u), (7 * u, 20 * u)], fill=WHITE)


def mark(side, scale, kind):
    """The selection marks of the multi-select lists (29 points)."""
    img, n = canvas(side, scale)
    d = ImageDraw.Draw(img)
    u = n / 29
    if kind == "Selected":
        d.ellipse((2 * u, 2 * u, 27 * u, 27 * u), fill=(219, 58, 52, 255), outline=WHITE, width=int(1.5 * u))
        d.line([(8 * u, 15 * u), (13 * u, 20 * u), (21 * u, 9 * u)], fill=WHITE, width=int(2.6 * u))
    elif kind == "Unselected":
        d.ellipse((2 * u, 2 * u, 27 * u, 27 * u), outline=(160, 165, 175, 255), width=int(1.5 * u))
    else:
        d.ellipse((2 * u, 2 * u, 27 * u, 27 * u), fill=(225, 228, 232, 255), outline=(200, 203, 210, 255),
                  width=int(1.5 * u))
    return done(img, side, scale)


def pill(w, h, scale, fill, outline, radius=None):
    """A stretchable rounded background (token fields, the delete button);
    the corners' radius half the height unless given (in points)."""
    img = Image.new("RGBA", (w * scale * K, h * scale * K), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = h * scale * K // 2 if radius is None else radius * scale * K
    d.rounded_rectangle((0, 0, w * scale * K - 1, h * scale * K - 1), radius=r, fill=fill, outline=outline,
                        width=scale * K)
    return img.resize((w * scale, h * scale), Image.LANCZOS)


def plain(w, h, scale, draw):
    img = Image.new("RGBA", (w * scale * K, h * scale * K), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    draw(d, w * scale * K, h * scale * K)
    return img.resize((w * scale, h * scale), Image.LANCZOS)


def preview_mask():
    """The frame laid around a scaled preview: the preview sits 4 pixels from
    the left and right, 1 from the top and 7 from the bottom; a grey line
    around it and a shadow below and to its right, transparent inside. The
    margins are counted in pixels by the scaling, so both scales get the same
    21 x 21 picture (its middle row and column stretch)."""
    img = Image.new("RGBA", (21, 21), (0, 0, 0, 0))
    px = img.load()
    border = (120, 124, 132, 255)
    for x in range(3, 18):
        px[x, 0] = border
        px[x, 14] = border
    for y in range(0, 15):
        px[3, y] = border
        px[17, y] = border
    for i, alpha in enumerate((110, 70, 40, 20, 8)):
        for x in range(4, 19 + min(i, 1)):
            px[x, 15 + i] = (0, 0, 0, alpha)
    for y in range(2, 15):
        px[18, y] = (0, 0, 0, 70)
    return img


def browser_pictures(scale):
    blue, green, orange, red = (45, 100, 190, 255), (40, 140, 70, 255), (215, 110, 35, 255), (190, 40, 40, 255)
    grey, purple, teal, brown = (120, 125, 135, 255), (120, 70, 170, 255), (30, 140, 150, 255), (140, 100, 60, 255)
    p = {
        "DocumentIcon": page(48, scale, grey, blank_glyph),
        "FolderIcon": folder(48, scale),
        "WordProcessingIcon": page(48, scale, blue, lines_glyph),
        "SpreadsheetIcon": page(48, scale, green, grid_glyph),
        "PresentationIcon": page(48, scale, orange, slide_glyph),
        "PDFIcon": page(48, scale, red, pdf_glyph),
        "ImageIcon": page(48, scale, teal, image_glyph),
        "AudioIcon": page(48, scale, purple, audio_glyph),
        "VideoIcon": page(48, scale, (60, 60, 70, 255), video_glyph),
        "WebIcon": page(48, scale, (30, 120, 200, 255), web_glyph),
        "ZipFileIcon": page(48, scale, brown, zip_glyph),
        "SmallWordProcessingIcon": small(16, scale, blue, small_lines),
        "SmallSpreadsheetIcon": small(16, scale, green, small_grid),
        "SmallPresentationIcon": small(16, scale, orange, small_slide),
        "SmallPDFIcon": small(16, scale, red, small_pdf),
        "IconViewFolderIcon": folder(72, scale),
        "ImagePickerFolderIcon": folder(48, scale, (150, 150, 160, 255)),
        "IconViewDefaultImage": page(72, scale, grey, image_glyph),
        "DefaultImageImg": page(48, scale, grey, image_glyph),
        "GeneratingPicturePreview": page(72, scale, (200, 200, 205, 255), blank_glyph),
        "preview": page(48, scale, teal, image_glyph),
        "AddFolder": glyph24(scale, add_folder),
        "Copy": glyph24(scale, copy_glyph),
        "Download": glyph24(scale, download_glyph),
        "Trash": glyph24(scale, trash_glyph),
        "SendMail": glyph24(scale, mail_glyph),
        "Refresh": glyph24(scale, refresh_glyph),
        "Pause": glyph24(scale, pause_glyph),
        "Play": glyph24(scale, play_glyph),
        "PrevImage": glyph24(scale, prev_glyph),
        "NextImage": glyph24(scale, next_glyph),
        "FileTransfers": wifi(24, scale, WHITE),
        "Selected": mark(29, scale, "Selected"),
        "Unselected": mark(29, scale, "Unselected"),
        "Unselectable": mark(29, scale, "Unselectable"),
        "SelectedTokenBackground": pill(30, 22, scale, (60, 110, 210, 255), (40, 80, 170, 255)),
        "UnselectedTokenBackground": pill(30, 22, scale, (220, 230, 248, 255), (160, 180, 220, 255)),
        # Stretched from its sixth column (left cap 5): corners that fit the
        # caps, 5 points each side of the one column that stretches.
        "DeleteStretchImage": pill(11, 30, scale, (205, 40, 40, 255), (150, 20, 20, 255), radius=5),
        "MaskImage": preview_mask(),
        "FmBackground": plain(32, 32, scale, lambda d, w, h: d.rectangle((0, 0, w, h), fill=(236, 239, 244, 255))),
        "Photolibrary": glyph24(scale, lambda d, u, w: (d.rectangle((2 * u, 4 * u, 22 * u, 20 * u), outline=WHITE,
                                                                    width=w),
                                                        d.polygon([(4 * u, 18 * u), (10 * u, 10 * u), (14 * u, 15 * u),
                                                                   (16 * u, 12 * u), (20 * u, 18 * u)], fill=WHITE))),
        "SystemLibrary_small": small(16, scale, teal, small_slide),
    }
    return p


# -- The document sources' icons (32 points, in colour on clear): the local
# documents (a phone), the mail attachments (a paper clip on a blue tile)
# and "Add Account" (a green disc with a plus).
def source_tile(scale, fill):
    img, n = canvas(32, scale)
    d = ImageDraw.Draw(img)
    u = n / 32
    d.rounded_rectangle((1 * u, 1 * u, 31 * u, 31 * u), radius=6 * u, fill=fill)
    return img, d, u


def source_pictures(scale):
    p = {}
    img, n = canvas(32, scale)
    d = ImageDraw.Draw(img)
    u = n / 32
    d.rounded_rectangle((8 * u, 1 * u, 24 * u, 31 * u), radius=3 * u, fill=(60, 64, 72, 255))
    d.rectangle((10 * u, 5 * u, 22 * u, 25 * u), fill=(90, 160, 230, 255))
    d.ellipse((14.5 * u, 26.5 * u, 17.5 * u, 29.5 * u), fill=(200, 200, 205, 255))
    p["iPhone"] = done(img, 32, scale)
    img, d, u = source_tile(scale, (45, 100, 190, 255))
    w = int(2.2 * u)
    d.arc((10 * u, 5 * u, 20 * u, 16 * u), 180, 360, fill=WHITE, width=w)
    d.line([(10 * u, 10.5 * u), (10 * u, 22 * u)], fill=WHITE, width=w)
    d.line([(20 * u, 10.5 * u), (20 * u, 24 * u)], fill=WHITE, width=w)
    d.arc((10 * u, 19 * u, 20 * u, 29 * u), 0, 180, fill=WHITE, width=w)
    d.arc((13 * u, 9 * u, 17 * u, 13 * u), 180, 360, fill=WHITE, width=w)
    d.line([(13 * u, 11 * u), (13 * u, 22 * u)], fill=WHITE, width=w)
    p["Attachments"] = done(img, 32, scale)
    img, n = canvas(32, scale)
    d = ImageDraw.Draw(img)
    u = n / 32
    d.ellipse((2 * u, 2 * u, 30 * u, 30 * u), fill=(40, 160, 70, 255))
    d.rectangle((14.5 * u, 8 * u, 17.5 * u, 24 * u), fill=WHITE)
    d.rectangle((8 * u, 14.5 * u, 24 * u, 17.5 * u), fill=WHITE)
    p["AddAccountIcon"] = done(img, 32, scale)
    return p


def chime(path):
    """A short rising two-tone chime as 16-bit mono AIFF at 22050 Hz."""
    import struct
    rate, samples = 22050, []
    for f, length in ((660.0, 0.12), (990.0, 0.18)):
        n = int(rate * length)
        for i in range(n):
            env = min(1.0, i / 200.0) * (1.0 - i / n)
            samples.append(int(12000 * env * math.sin(2 * math.pi * f * i / rate)))
    data = b"".join(struct.pack(">h", s) for s in samples)

    def extended(value):
        # The 80-bit IEEE 754 extended number of an AIFF sample rate.
        exponent = 16383 + int(math.floor(math.log2(value)))
        mantissa = int(value * (1 << (63 - (exponent - 16383))))
        return struct.pack(">HQ", exponent, mantissa)

    comm = struct.pack(">hIh", 1, len(samples), 16) + extended(rate)
    ssnd = struct.pack(">II", 0, 0) + data
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    with open(path, "wb") as out:
        out.write(b"FORM" + struct.pack(">I", len(body)) + body)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "StowboxRes.bundle")
    os.makedirs(folder, exist_ok=True)
    for scale in (1, 2):
        suffix = "" if scale == 1 else "@2x"
        pictures = {
            "NewDocument": new_document(scale),
            "FileTransfersNoShadows": wifi(24, scale, WHITE),
            "Settings": settings(scale),
            "Help": help_button(scale),
            "FileTransferStatus": wifi(18, scale, (235, 240, 250, 255)),
        }
        pictures.update(browser_pictures(scale))
        pictures.update(source_pictures(scale))
        for name, img in pictures.items():
            img.save(os.path.join(folder, name + suffix + ".png"), optimize=True)
    chime(os.path.join(folder, "MailSentSound.aif"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
