#!/usr/bin/python3
"""The presentation screen in zelvane app-run, against committed references.

For each script NAME.apprun of the apprun folder beside this file, runs
`zelvane app-run --device tablet` (`--device phone` for a script with a line
"# device: phone") in a fresh application folder whose
Documents hold the presentations its "# file: NAME" lines name (from
tests/data, the document controller's tests/data, the .ppt reader's
tests/data/reader, the kit's document tests/data or the presentation
engine's .ppt and renderer tests/data; a line "# fifo: NAME"
makes a named pipe Documents/NAME that no program writes into), and
requires:
  - the log to equal NAME.log (the folder's path written HOME; the launch's
    lines and the progress dialog's steps left out);
  - every picture SNAP the script takes to equal NAME-SNAP.png
    (tools/imgdiff --exact);
  - for each line "# render: SNAP FILE N", the picture SNAP to equal
    `zelvane ppt-render FILE --width W` of slide N, W the picture's width
    (tools/imgdiff --exact: the slide shown is the slide the engine draws);
  - for each line "# render-saved: SNAP FILE N", the picture SNAP to equal
    ppt-render of slide N of Documents/FILE (FILE may start with ../) as the
    script left it;
  - for each line "# same: A B", the pictures A and B to be equal;
  - for each line "# edges: SNAP RRGGBB", every pixel of the four edges of
    the picture SNAP (a slide whose background reaches them) to be RRGGBB
    exactly: the slide covers its whole area, its last column and row too;
  - for a line "# ppt-titles: FILE T1|T2|...", `zelvane ppt-text` of
    Documents/FILE to give those first texts of its slides, in that order
    (one per slide: the engine reads the slides in the order the file keeps);
  - for a line "# saved: FILE T1|T2|...", Documents/FILE as LibreOffice
    (python3-uno) reads it to have those slides, in that order, by title;
  - for a line "# lo-geometry: FILE N K", shape K of slide N of
    Documents/FILE, as LibreOffice converts it to .odp (content.xml: svg:x,
    svg:y, svg:width, svg:height or draw:transform), to have the centre and
    size of the script's last "prez: shape K" line within one master unit
    (1/576 inch) and its rotation within 0.1 degree;
  - for a line "# frame-probe: ON OFF", the screen pictures ON (the
    selection shown) and OFF (its layers hidden) against the selection of the
    script's last "prez: selection" and "prez: shape" lines: the frame's
    path (the shape's rectangle 2.5 points out at the left and top, 1.5 at
    the right and bottom, turned with the shape) redrawn by python3-cairo is
    blue in ON where it covers a pixel, ON equals OFF away from the frame,
    pins and marker, and the eight pins' centres and the marker's head, as
    the selection's geometry places them, show the pins' blue and the
    marker's green;
  - for a line "# template unchanged", the host's copy of the bundle's
    NewPresentation.ppt to equal the committed one byte for byte;
  - for a line "# unchanged: FILE", Documents/FILE to equal the fixture it
    was copied from byte for byte;
  - for a line "# inserted: FILE", Documents/FILE converted by LibreOffice
    (--convert-to odp) to end its first slide with the objects the script's
    `prez insert` lines put there, in order: each shape of the kind of its
    thumbnail, centred at its drop point (without one, the visible middle the
    log names; mapped by the slide area the log
    printed) within 1.75 master units (the editor's truncation to whole
    units and LibreOffice's rounding), with the width/height ratio the editor
    gives that kind within 1 % and the fill the log's "insert shape T fill
    RRGGBB" line named (the text box unfilled, reading what its editing
    ended with, "Text" when it was not typed into); each picture
    as wide as 40 % of the slide, or as high as 40 % of it, in its own
    proportions.
  - for a line "# runs: FILE", `zelvane ppt-text Documents/FILE --runs` to
    equal NAME.runs;
  - for a line "# lo-text: FILE N P1|P2|... BOLD", slide N of Documents/FILE
    as LibreOffice converts it to .odp (content.xml) to have a first text
    frame (or shape) of those paragraphs, in which the text BOLD, and only it, lies in
    text:span elements of a bold style (fo:font-weight).
  - for a line "# lo-char: FILE N SIZE RRGGBB", the first character of the
    first text of slide N of Documents/FILE, as LibreOffice (python3-uno)
    reads it with the styles it inherits, to be SIZE points high and of the
    colour RRGGBB (000000 also for the automatic colour).
The pictures named by "# photo: NAME" lines (tests/data) are the photo
library of the run (ZELVANE_PHOTOS).

  prez_app_run_check.py --zelvane ZELVANE --imgdiff IMGDIFF [--update] [--only NAME]

--update writes the logs and pictures as the new references instead."""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

DATA = [os.path.join(HERE, "data"), os.path.join(HERE, "..", "..", "core", "tests", "data"),
        os.path.join(HERE, "..", "..", "..", "..", "formats", "powerpoint", "tests", "data", "reader"),
        os.path.join(HERE, "..", "..", "..", "kit", "document", "tests", "data"),
        os.path.join(HERE, "..", "..", "..", "..", "engines", "presentation", "ppt", "tests", "data"),
        os.path.join(HERE, "..", "..", "..", "..", "engines", "presentation", "renderer", "tests", "data")]
DROPPED = re.compile(r"^(launch: |storage services|repositories|window: shown|process: start|wifi server: |toolbar: |"
                     r"touch: single tap|viewer: \S+ for |progress \"[A-Za-z.]+\" [1-9][0-9]? )")
# The autosave copies' names end in a random part.
AUTOSAVE_NAME = re.compile(r"((?:AutoSave/|^  )[^/ ]+?)\.[A-Za-z0-9]{6}\.(?=pptx?\b)")


def fixture(name):
    for folder in DATA:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return path
    raise SystemExit("no fixture " + name)


def same(imgdiff, a, b):
    run = zvtools.imgdiff(imgdiff, ["--exact", a, b])
    return run.returncode == 0, (run.stdout + run.stderr).strip()


def check_edges(shot, colour, failures, name):
    from PIL import Image
    picture = Image.open(shot).convert("RGB")
    w, h = picture.size
    want = tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    edge = [(x, 0) for x in range(w)] + [(x, h - 1) for x in range(w)] + \
        [(0, y) for y in range(h)] + [(w - 1, y) for y in range(h)]
    off = [(p, picture.getpixel(p)) for p in edge if picture.getpixel(p) != want]
    if off:
        failures.append("%s: %d edge pixels of %s are not %s, first %s: %s" %
                        (name, len(off), os.path.basename(shot), colour, off[0][0], off[0][1]))
    else:
        print("%s: every edge pixel of %s is %s" % (name, os.path.basename(shot), colour))


def check_rendered(zelvane, imgdiff, shot, path, slide, work, failures, name, saved=False):
    from PIL import Image
    width = Image.open(shot).size[0]
    # A file a script saved is rendered apart from the fixture of its name.
    tag = (name + "-saved-") if saved else ""
    out = os.path.join(work, "render-%s%s-%d" % (tag, os.path.basename(path), width))
    if not os.path.isdir(out):
        run = subprocess.run([zelvane, "ppt-render", path, out, "--width", str(width)], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append("%s: ppt-render %s failed: %s" % (name, path, run.stderr))
            return
    ok, text = same(imgdiff, shot, os.path.join(out, "slide-%03d.png" % slide))
    if not ok:
        failures.append("%s: %s differs from ppt-render of %s slide %d: %s" %
                        (name, os.path.basename(shot), os.path.basename(path), slide, text))
    else:
        print("%s: %s equals ppt-render --width %d of %s slide %d (%s)" %
              (name, os.path.basename(shot), width, os.path.basename(path), slide, text.splitlines()[-1]))


CM_PER_MASTER = 2.54 / 576
SHAPE_LINE = re.compile(r"^prez: shape (\d+) centre (-?[\d.]+),(-?[\d.]+) size ([\d.]+)x([\d.]+) rotation (-?[\d.e+-]+)$")
DRAWN = ("custom-shape", "frame", "rect", "ellipse", "polygon", "polyline", "path", "line", "g", "connector",
         "caption", "measure", "regular-polygon")


def cm(length):
    units = {"cm": 1.0, "mm": 0.1, "in": 2.54, "pt": 2.54 / 72, "pc": 2.54 / 6}
    for unit, factor in units.items():
        if length.endswith(unit):
            return float(length[:-len(unit)]) * factor
    return float(length)


def odf_transform(text):
    """The affine (a, b, c, d, e, f) of a draw:transform, its steps applied in the written order."""
    m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)

    def then(m, n):
        a, b, c, d, e, f = m
        p, q, r, s, t, u = n
        return (a * p + b * r, a * q + b * s, c * p + d * r, c * q + d * s, e * p + f * r + t, e * q + f * s + u)

    import math
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", text):
        values = args.replace(",", " ").split()
        if name == "rotate":
            # Counter-clockwise on the page, whose y axis points down.
            a = float(values[0])
            m = then(m, (math.cos(a), -math.sin(a), math.sin(a), math.cos(a), 0, 0))
        elif name == "translate":
            m = then(m, (1, 0, 0, 1, cm(values[0]), cm(values[1]) if len(values) > 1 else 0))
        elif name == "scale":
            sx = float(values[0])
            m = then(m, (sx, 0, 0, float(values[1]) if len(values) > 1 else sx, 0, 0))
        elif name == "skewX":
            m = then(m, (1, 0, math.tan(float(values[0])), 1, 0, 0))
        elif name == "skewY":
            m = then(m, (1, math.tan(float(values[0])), 0, 1, 0, 0))
    return m


def odp_shape(content, slide, index):
    """Centre (cm), size (cm) and clockwise rotation (degrees) of the index-th drawn element of a page."""
    import math
    import xml.etree.ElementTree as ET
    draw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
    svg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
    pages = ET.fromstring(content).iter("{%s}page" % draw)
    page = [p for p in pages][slide - 1]
    shapes = [e for e in page if e.tag.startswith("{%s}" % draw) and e.tag.split("}")[1] in DRAWN]
    e = shapes[index]
    w, h = cm(e.get("{%s}width" % svg)), cm(e.get("{%s}height" % svg))
    transform = e.get("{%s}transform" % draw)
    if transform:
        a, b, c, d, tx, ty = odf_transform(transform)
        centre = (a * w / 2 + c * h / 2 + tx, b * w / 2 + d * h / 2 + ty)
        rotation = math.degrees(math.atan2(b, a)) % 360
    else:
        x, y = cm(e.get("{%s}x" % svg)), cm(e.get("{%s}y" % svg))
        centre, rotation = (x + w / 2, y + h / 2), 0.0
    return centre, (w, h), rotation


def check_geometry(saved, slide, index, expected, work, failures, name):
    import zipfile
    out = os.path.join(work, name + "-odp")
    odp = zvtools.convert(saved, "odp", out)
    with zipfile.ZipFile(odp) as z:
        content = z.read("content.xml")
    centre, size, rotation = odp_shape(content, slide, index)
    cx, cy, w, h, r = expected
    got = (centre[0] / CM_PER_MASTER, centre[1] / CM_PER_MASTER, size[0] / CM_PER_MASTER, size[1] / CM_PER_MASTER)
    turn = abs((rotation - r + 180) % 360 - 180)
    text = "centre %.2f,%.2f size %.2fx%.2f rotation %.3f" % (got + (rotation,))
    if max(abs(got[0] - cx), abs(got[1] - cy), abs(got[2] - w), abs(got[3] - h)) > 1 or turn > 0.1:
        failures.append("%s: LibreOffice reads shape %d of slide %d of %s at %s, not centre %g,%g size %gx%g "
                        "rotation %g" % (name, index, slide, os.path.basename(saved), text, cx, cy, w, h, r))
    else:
        print("%s: LibreOffice reads shape %d of slide %d of %s at %s (master units, degrees)" %
              (name, index, slide, os.path.basename(saved), text))


SELECTION_LINE = re.compile(r"^prez: selection frame (-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+) pins (.*) marker ")
FRACTIONS = [(0, 0), (0.5, 0), (1, 0), (1, 0.5), (1, 1), (0.5, 1), (0, 1), (0, 0.5)]


SHOW_PNG_LINE = re.compile(r"^prez: show-png (\S+) \d+x\d+ at (-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+)$")
SHOW_LASER_LINE = re.compile(r"^prez: show laser (-?[\d.]+),(-?[\d.]+) external ")


def check_laser(on_path, off_path, lines, dev, ext, failures, name):
    """The laser pointer's centre on the external picture against the device point mapped through both slides."""
    from PIL import Image, ImageChops
    rects = {}
    for line in lines:
        m = SHOW_PNG_LINE.match(line)
        if m:
            rects[m.group(1)] = tuple(float(v) for v in m.groups()[1:])
    lasers = [SHOW_LASER_LINE.match(l) for l in lines]
    lasers = [m for m in lasers if m]
    if dev not in rects or ext not in rects or not lasers:
        failures.append("%s: the laser probe needs show-png %s and %s and a prez show laser line" % (name, dev, ext))
        return
    px, py = (float(v) for v in lasers[-1].groups())
    dx, dy, dw, dh = rects[dev]
    ex, ey, ew, eh = rects[ext]
    want = (ex + (px - dx) * ew / dw, ey + (py - dy) * eh / dh)
    on = Image.open(on_path).convert("RGB")
    off = Image.open(off_path).convert("RGB")
    diff = ImageChops.difference(on, off).convert("L")
    w, h = diff.size
    data = diff.load()
    total = sx = sy = 0.0
    for y in range(h):
        for x in range(w):
            v = data[x, y]
            if v:
                total += v
                sx += v * (x + 0.5)
                sy += v * (y + 0.5)
    if not total:
        failures.append("%s: %s shows no laser pointer against %s" % (name, os.path.basename(on_path),
                                                                     os.path.basename(off_path)))
        return
    got = (sx / total, sy / total)
    off_by = max(abs(got[0] - want[0]), abs(got[1] - want[1]))
    if off_by > 1:
        failures.append("%s: the external laser pointer is centred at %.2f,%.2f, not at %.2f,%.2f" %
                        (name, got[0], got[1], want[0], want[1]))
    else:
        print("%s: the external laser pointer is centred at %.2f,%.2f, the device point %g,%g mapped is %.2f,%.2f" %
              (name, got[0], got[1], px, py, want[0], want[1]))


def check_frame(on_path, off_path, frame, rotation, logged_pins, failures, name):
    import math
    import cairo
    import numpy as np
    from PIL import Image
    on = np.asarray(Image.open(on_path).convert("RGB")).astype(int)
    off = np.asarray(Image.open(off_path).convert("RGB")).astype(int)
    height, width = on.shape[:2]
    x, y, w, h = frame
    cx, cy = x + w / 2, y + h / 2
    theta = math.radians(rotation)

    def turned(px, py):
        dx, dy = px - cx, py - cy
        return (cx + dx * math.cos(theta) - dy * math.sin(theta), cy + dx * math.sin(theta) + dy * math.cos(theta))

    pins = [turned(x - 2 + (w + 2) * fx, y - 2 + (h + 2) * fy) for fx, fy in FRACTIONS]
    head = turned(cx, y - 43.5)
    for i, ((px, py), (lx, ly)) in enumerate(zip(pins, logged_pins)):
        if abs(px - lx) > 0.01 or abs(py - ly) > 0.01:
            failures.append("%s: pin %d lies at %g,%g, not %.3f,%.3f" % (name, i, lx, ly, px, py))

    def mask(line_width):
        surface = cairo.ImageSurface(cairo.FORMAT_A8, width, height)
        c = cairo.Context(surface)
        c.translate(cx, cy)
        c.rotate(theta)
        c.rectangle(-w / 2 - 2.5, -h / 2 - 2.5, w + 4, h + 4)
        c.set_line_width(line_width)
        c.stroke()
        surface.flush()
        stride = surface.get_stride()
        return np.frombuffer(surface.get_data(), np.uint8).reshape(height, stride)[:, :width] / 255.0

    yy, xx = np.mgrid[0:height, 0:width]
    keep = np.ones((height, width), bool)
    for px, py in pins + [head]:
        keep &= (xx + 0.5 - px) ** 2 + (yy + 0.5 - py) ** 2 > 15 ** 2
    # The marker's stem, from the top pin to the head.
    (ax, ay), (bx, by) = pins[1], head
    t = np.clip(((xx + 0.5 - ax) * (bx - ax) + (yy + 0.5 - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2), 0, 1)
    keep &= (xx + 0.5 - ax - t * (bx - ax)) ** 2 + (yy + 0.5 - ay - t * (by - ay)) ** 2 > 3 ** 2
    covered = (mask(1) >= 0.6) & keep
    blue = on[..., 2] - np.maximum(on[..., 0], on[..., 1])
    stroke_ok = (blue[covered] >= 40).mean() if covered.any() else 0
    away = (mask(6) == 0) & keep
    same = (np.abs(on - off).max(axis=2)[away] <= 2).mean()
    probes = []
    for i, (px, py) in enumerate(pins):
        r, g, b = on[int(py), int(px)]
        probes.append((r, g, b))
        if not (b >= 150 and b - r >= 60) or (on[int(py), int(px)] == off[int(py), int(px)]).all():
            failures.append("%s: the centre of pin %d (%d,%d) is %d,%d,%d, not a pin's blue" %
                            (name, i, int(px), int(py), r, g, b))
    spread = max(max(abs(a[k] - probes[0][k]) for k in range(3)) for a in probes)
    if spread > 24:
        failures.append("%s: the pins' centres differ by %d levels: %r" % (name, spread, probes))
    r, g, b = on[int(head[1]), int(head[0])]
    if not (g >= 150 and g - r >= 60 and g - b >= 40):
        failures.append("%s: the marker's head at %d,%d is %d,%d,%d, not green" % (name, int(head[0]), int(head[1]),
                                                                                   r, g, b))
    if stroke_ok < 0.98 or same < 0.999:
        failures.append("%s: the frame redrawn by cairo: %.1f %% of its %d covered pixels blue in %s, %.2f %% of the "
                        "pixels away from it unchanged" % (name, 100 * stroke_ok, covered.sum(),
                                                             os.path.basename(on_path), 100 * same))
    else:
        print("%s: the frame redrawn by cairo at %.2f degrees: %d covered pixels, %.1f %% blue; %.2f %% of the rest "
              "unchanged; pin centres blue within %d levels, the marker's head green" %
              (name, rotation, covered.sum(), 100 * stroke_ok, 100 * same, spread))


def slide_titles(doc):
    titles = []
    pages = doc.DrawPages
    for i in range(pages.Count):
        page = pages.getByIndex(i)
        # The title shape's text; LibreOffice reads the title placeholders of
        # a .ppt it wrote itself as plain shapes: then the first shape's text.
        shapes = [page.getByIndex(j) for j in range(page.Count)]
        title = [s for s in shapes if s.ShapeType == "com.sun.star.presentation.TitleTextShape"]
        texts = [s.getString() for s in (title or shapes) if hasattr(s, "getString") and s.getString()]
        titles.append(texts[0] if texts else "")
    return titles


def check_ppt_titles(zelvane, path, titles, failures, name):
    run = subprocess.run([zelvane, "ppt-text", path], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        failures.append("%s: ppt-text of %s ended with %d: %s" % (name, path, run.returncode, run.stderr))
        return
    first = {}
    for row in run.stdout.splitlines():
        cells = row.split("\t")
        if len(cells) >= 4 and cells[0].isdigit() and cells[2] != "-1" and int(cells[0]) not in first:
            first[int(cells[0])] = cells[3]
    got = [first[k] for k in sorted(first)]
    if got != titles:
        failures.append("%s: ppt-text reads %s with the slides %s, not %s" % (name, os.path.basename(path), got, titles))
    else:
        print("%s: ppt-text reads %s with %d slides in the order %s" % (name, os.path.basename(path), len(got), got))


def check_saved(path, titles, failures, name):
    for _, doc in zvtools.each_document([path]):
        found = slide_titles(doc)
        if found != titles:
            failures.append("%s: LibreOffice reads %s with the slides %r, not %r" %
                            (name, os.path.basename(path), found, titles))
        else:
            print("%s: LibreOffice reads %s with %d slides titled %r" %
                  (name, os.path.basename(path), len(found), found))


def check_lo_char(path, slide, size, colour, failures, name):
    for _, doc in zvtools.each_document([path]):
        page = doc.DrawPages.getByIndex(slide - 1)
        shapes = [page.getByIndex(j) for j in range(page.Count)]
        texts = [s for s in shapes if hasattr(s, "getString") and s.getString()]
        if not texts:
            failures.append("%s: LibreOffice reads no text on slide %d of %s" % (name, slide, os.path.basename(path)))
            continue
        cursor = texts[0].getText().createTextCursor()
        cursor.gotoStart(False)
        cursor.goRight(1, True)
        got_colour = "%06X" % (0 if cursor.CharColor == -1 else cursor.CharColor & 0xFFFFFF)
        got = (round(cursor.CharHeight, 1), got_colour)
        if got != (size, colour):
            failures.append("%s: LibreOffice reads %r on slide %d of %s at %g pt in %s, not %g pt in %s" %
                            (name, texts[0].getString(), slide, os.path.basename(path), got[0], got[1], size, colour))
        else:
            print("%s: LibreOffice reads %r on slide %d of %s at %g pt in %s" %
                  (name, texts[0].getString(), slide, os.path.basename(path), size, colour))


# LibreOffice's names of the thumbnails' OfficeArt types, in the grid's order,
# with the width/height ratio the editor gives each.
THUMBNAILS = [("mso-spt202", 1.0), ("diamond", 1.0), ("ring", 1.0), ("ellipse", 1.0), ("hexagon", 1.1643835),
              ("isosceles-triangle", 1.1564626), ("left-arrow", 2.1666667), ("left-right-arrow", 2.1125),
              ("notched-right-arrow", 1.5858586), ("parallelogram", 1.328125), ("pentagon", 1.0496894),
              ("quad-arrow", 1.0903226), ("rectangle", 1.36), ("right-triangle", 1.0), ("round-rectangle", 1.3076923),
              ("star5", 0.9941176), ("trapezoid", 0.7470588), ("round-callout", 1.3739837),
              ("rectangular-callout", 1.5315316)]
NS = {"draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
      "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
      "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
      "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
AREA = re.compile(r"^prez: slide \d+ of \d+, .* area ([-0-9.]+),([-0-9.]+) ([0-9.]+)x([0-9.]+)$")
FILL = re.compile(r"^insert shape (\d+) fill ([0-9A-F]{6}|none)$")
MIDDLE = re.compile(r"^prez: insert at the visible middle ([-0-9.]+),([-0-9.]+)$")
MASTER_UNIT_CM = 2.54 / 576
# How far a centre may lie from its drop point, in master units: the editor
# truncates a new object's left edge and then left + width to whole units,
# which moves the centre by up to 1.5 units toward the origin, and
# LibreOffice rounds to 1/100 mm (0.12 units).
CENTRE_TOLERANCE = 1.75


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def cm(length):
    for unit, k in (("cm", 1.0), ("mm", 0.1), ("in", 2.54), ("pt", 2.54 / 72)):
        if length.endswith(unit):
            return float(length[:-len(unit)]) * k
    raise ValueError("a length without a known unit: " + length)


def inserts_of(script_lines, middles=()):
    """The script's insertions in order: ("shape", N, point or None) or ("image", NAME, point or None).
    An insertion without a drop point takes the next of MIDDLES, the visible middles the log gave."""
    out = []
    middles = list(middles)
    for line in script_lines:
        words = line.split()
        if len(words) >= 4 and words[:2] == ["prez", "insert"]:
            point = (float(words[4]), float(words[5])) if len(words) >= 6 else (middles.pop(0) if middles else None)
            out.append((words[2], int(words[3]) if words[2] == "shape" else words[3], point))
    return out


def box_text_of(log_lines):
    """What the first inserted text box reads: the text its editing ended with, or "Text"."""
    seen = False
    for line in log_lines:
        if line.startswith("insert shape 202 "):
            seen = True
        elif seen and line.startswith('text editing finishes "') and line.endswith('"'):
            return line[len('text editing finishes "'):-1]
    return "Text"


def check_inserted(odp, inserts, area, fills, box_text, failures, name):
    with zipfile.ZipFile(odp) as z:
        content = ET.fromstring(z.read("content.xml"))
        styles = ET.fromstring(z.read("styles.xml"))
    page = content.find(".//office:presentation/draw:page", NS)
    layouts = {}
    for layout in styles.iter(q("style:page-layout")):
        props = layout.find("style:page-layout-properties", NS)
        layouts[layout.get(q("style:name"))] = (cm(props.get(q("fo:page-width"))), cm(props.get(q("fo:page-height"))))
    master = [m for m in styles.iter(q("style:master-page")) if m.get(q("style:name")) == page.get(q("draw:master-page-name"))]
    width, height = layouts[master[0].get(q("style:page-layout-name"))]
    graphic = {}
    for st in list(content.iter(q("style:style"))) + list(styles.iter(q("style:style"))):
        props = st.find("style:graphic-properties", NS)
        if props is not None:
            graphic.setdefault(st.get(q("style:name")), props)
    objects = [o for o in page if o.tag in (q("draw:custom-shape"), q("draw:frame"))]
    if len(objects) < len(inserts):
        failures.append("%s: LibreOffice reads %d objects on slide 1, fewer than the %d inserted" %
                        (name, len(objects), len(inserts)))
        return
    ax, ay, aw, ah = area
    shape_fills = list(fills)
    for (kind, what, point), obj in zip(inserts, objects[len(objects) - len(inserts):]):
        x, y = cm(obj.get(q("svg:x"))), cm(obj.get(q("svg:y")))
        w, h = cm(obj.get(q("svg:width"))), cm(obj.get(q("svg:height")))
        label = "%s %s" % (kind, what)
        problems = []
        if point is None:
            point = (ax + aw / 2, ay + ah / 2)
        want = ((point[0] - ax) / aw * width, (point[1] - ay) / ah * height)
        off = max(abs(x + w / 2 - want[0]), abs(y + h / 2 - want[1])) / MASTER_UNIT_CM
        if off > CENTRE_TOLERANCE:
            problems.append("centre %.3f,%.3f cm, %.2f master units from the drop point %.3f,%.3f cm" %
                            (x + w / 2, y + h / 2, off, want[0], want[1]))
        if kind == "shape":
            geometry = obj.find("draw:enhanced-geometry", NS)
            found = geometry.get(q("draw:type")) if geometry is not None else obj.tag
            want_kind, ratio = THUMBNAILS[what - 1]
            if found != want_kind:
                problems.append("kind %s, not %s" % (found, want_kind))
            if abs(w / h / ratio - 1) > 0.01:
                problems.append("width/height %.4f, not %.4f" % (w / h, ratio))
            props = graphic.get(obj.get(q("draw:style-name")))
            fill = "none"
            if props is not None and props.get(q("draw:fill")) == "solid":
                fill = props.get(q("draw:fill-color"), "").lstrip("#").upper()
            expected = shape_fills.pop(0) if shape_fills else None
            if what == 1:
                text = "".join(obj.itertext()).strip()
                if fill != "none" or text != box_text:
                    problems.append("the text box has the fill %s and the text %r" % (fill, text))
            elif fill != expected:
                problems.append("fill %s, not %s" % (fill, expected))
        else:
            image = obj.find("draw:image", NS)
            if image is None:
                problems.append("a frame without a picture")
            fits = min(abs(w - 0.4 * width), abs(h - 0.4 * height))
            if fits / MASTER_UNIT_CM > 1 or w > 0.4 * width + MASTER_UNIT_CM or h > 0.4 * height + MASTER_UNIT_CM:
                problems.append("%.3f x %.3f cm, not within 40 %% of the %.2f x %.2f cm slide" % (w, h, width, height))
        if problems:
            failures.append("%s: %s: %s" % (name, label, "; ".join(problems)))
        else:
            print("%s: %s is a %s of %.3f x %.3f cm centred %.2f master units from its drop point" %
                  (name, label, kind, w, h, off))


def check_lo_text(odp, slide, paragraphs, bold, failures, name):
    with zipfile.ZipFile(odp) as z:
        content = ET.fromstring(z.read("content.xml"))
    weights = {}
    for st in content.iter(q("style:style")):
        props = st.find("style:text-properties", NS)
        if props is not None:
            weights[st.get(q("style:name"))] = props.get(q("fo:font-weight"), "normal")
    pages = content.findall(".//office:presentation/draw:page", NS)
    if len(pages) < slide:
        failures.append("%s: LibreOffice reads %d slides" % (name, len(pages)))
        return
    # LibreOffice reads the title placeholder of a .ppt it wrote itself as a
    # plain shape: the first frame or shape of the slide (notes aside) that
    # holds paragraphs.
    frames = [f for f in pages[slide - 1] if f.tag in (q("draw:frame"), q("draw:custom-shape")) and
              f.find(".//text:p", NS) is not None]
    if not frames:
        failures.append("%s: no text frame on slide %d" % (name, slide))
        return
    box = frames[0]
    found = ["".join(para.itertext()) for para in box.iter(q("text:p"))]
    bolded = "".join("".join(span.itertext()) for span in box.iter(q("text:span"))
                     if weights.get(span.get(q("text:style-name"))) == "bold")
    if found != paragraphs or bolded != bold:
        failures.append("%s: LibreOffice reads the paragraphs %r with %r bold, not %r with %r bold" %
                        (name, found, bolded, paragraphs, bold))
    else:
        print("%s: LibreOffice reads the paragraphs %r with %r bold" % (name, found, bolded))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zelvane", required=True, type=zvtools.host_program)
    parser.add_argument("--imgdiff", required=True)
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--only", help="run the script NAME.apprun alone")
    args = parser.parse_args()
    failures = []
    scripts = sorted(glob.glob(os.path.join(HERE, "apprun", (args.only or "*") + ".apprun")))
    if not scripts:
        raise SystemExit("no scripts in " + os.path.join(HERE, "apprun"))
    saved_checks = []
    geometry_checks = []
    inserted_checks = []
    lo_text_checks = []
    lo_char_checks = []
    with tempfile.TemporaryDirectory(prefix="zvprezapprun-") as work:
        for script in scripts:
            name = os.path.splitext(os.path.basename(script))[0]
            with open(script) as f:
                head = f.read().splitlines()
            files = [line[len("# file: "):].strip() for line in head if line.startswith("# file: ")]
            home = os.path.join(work, name, "home")
            out = os.path.join(work, name, "out")
            os.makedirs(os.path.join(home, "Documents"))
            os.makedirs(out)
            for f in files:
                shutil.copyfile(fixture(f), os.path.join(home, "Documents", f))
            for line in head:
                if line.startswith("# fifo: "):
                    os.mkfifo(os.path.join(home, "Documents", line[len("# fifo: "):].strip()))
            photos = os.path.join(work, name, "photos")
            os.makedirs(photos)
            for line in head:
                if line.startswith("# photo: "):
                    photo = line[len("# photo: "):].strip()
                    shutil.copyfile(fixture(photo), os.path.join(photos, photo))
            device = "phone" if "# device: phone" in head else "tablet"
            run = subprocess.run([args.zelvane, "app-run", script, "--home", home, "--out", out, "--device", device],
                                 capture_output=True, text=True, timeout=1200,
                                 env=dict(os.environ, ZELVANE_PHOTOS=photos))
            if run.returncode != 0:
                failures.append("%s: app-run ended with %d: %s" % (name, run.returncode, run.stderr))
                continue
            lines = [AUTOSAVE_NAME.sub(r"\1.XXXXXX.", l.replace(home, "HOME")) for l in run.stdout.splitlines()
                     if not DROPPED.search(l)]
            log = "\n".join(lines) + "\n"
            reference = os.path.join(HERE, "apprun", name + ".log")
            shots = sorted(glob.glob(os.path.join(out, "*.png")))
            if args.update:
                with open(reference, "w") as f:
                    f.write(log)
                for shot in shots:
                    shutil.copyfile(shot, os.path.join(HERE, "apprun", name + "-" + os.path.basename(shot)))
            else:
                with open(reference) as f:
                    expected = f.read()
                if log != expected:
                    failures.append("%s: the log differs\n--- got\n%s--- expected\n%s" % (name, log, expected))
                for shot in shots:
                    ok, text = same(args.imgdiff, shot,
                                    os.path.join(HERE, "apprun", name + "-" + os.path.basename(shot)))
                    if not ok:
                        failures.append("%s: %s differs from its reference: %s" % (name, os.path.basename(shot), text))
            for line in head:
                if line.startswith("# render-saved: "):
                    snap, path, slide = line[len("# render-saved: "):].split()
                    check_rendered(args.zelvane, args.imgdiff, os.path.join(out, snap + ".png"),
                                   os.path.join(home, "Documents", path), int(slide), work, failures, name,
                                   saved=True)
                elif line.startswith("# lo-geometry: "):
                    path, slide, index = line[len("# lo-geometry: "):].split()
                    shown = [SHAPE_LINE.match(l) for l in lines]
                    shown = [m for m in shown if m and m.group(1) == index]
                    if not shown:
                        failures.append("%s: no line prez: shape %s to compare LibreOffice's reading with" %
                                        (name, index))
                        continue
                    saved = os.path.join(work, name + "-geometry-" + os.path.basename(path))
                    shutil.copyfile(os.path.join(home, "Documents", path), saved)
                    geometry_checks.append((saved, int(slide), int(index),
                                            tuple(float(v) for v in shown[-1].groups()[1:]), name))
                elif line.startswith("# frame-probe: "):
                    a, b = line[len("# frame-probe: "):].split()
                    sel = [SELECTION_LINE.match(l) for l in lines]
                    sel = [m for m in sel if m]
                    shapes = [SHAPE_LINE.match(l) for l in lines]
                    shapes = [m for m in shapes if m]
                    if not sel or not shapes:
                        failures.append("%s: no prez selection and prez shape lines for the frame probe" % name)
                        continue
                    m = sel[-1]
                    pins = [tuple(float(v) for v in p.replace("(hidden)", "").split(","))
                            for p in m.group(5).split()]
                    check_frame(os.path.join(out, a + ".png"), os.path.join(out, b + ".png"),
                                tuple(float(v) for v in m.groups()[:4]), float(shapes[-1].group(6)), pins,
                                failures, name)
                elif line.startswith("# render: "):
                    snap, path, slide = line[len("# render: "):].split()
                    check_rendered(args.zelvane, args.imgdiff, os.path.join(out, snap + ".png"), fixture(path),
                                   int(slide), work, failures, name)
                elif line.startswith("# laser-probe: "):
                    a, b, dev, ext = line[len("# laser-probe: "):].split()
                    check_laser(os.path.join(out, a + ".png"), os.path.join(out, b + ".png"), lines, dev, ext,
                                failures, name)
                elif line.startswith("# edges: "):
                    snap, colour = line[len("# edges: "):].split()
                    check_edges(os.path.join(out, snap + ".png"), colour, failures, name)
                elif line.startswith("# same: "):
                    a, b = line[len("# same: "):].split()
                    ok, text = same(args.imgdiff, os.path.join(out, a + ".png"), os.path.join(out, b + ".png"))
                    if not ok:
                        failures.append("%s: %s and %s differ: %s" % (name, a, b, text))
                    else:
                        print("%s: %s equals %s" % (name, a, b))
                elif line.startswith("# template unchanged"):
                    name_ = "NewPresentation.ppt"
                    ours = os.path.join(os.path.dirname(os.path.abspath(args.zelvane)), "resources", "PrezmoViewerRes",
                                        name_)
                    committed = os.path.join(HERE, "..", "..", "resources", "PrezmoViewerRes", name_)
                    with open(ours, "rb") as a, open(committed, "rb") as b:
                        if a.read() != b.read():
                            failures.append("%s: the template %s was changed" % (name, ours))
                        else:
                            print("%s: the template is unchanged" % name)
                elif line.startswith("# unchanged: "):
                    path = line[len("# unchanged: "):].strip()
                    with open(os.path.join(home, "Documents", path), "rb") as a, open(fixture(path), "rb") as b:
                        if a.read() != b.read():
                            failures.append("%s: Documents/%s was changed" % (name, path))
                        else:
                            print("%s: Documents/%s is unchanged" % (name, path))
                elif line.startswith("# inserted: "):
                    path = line[len("# inserted: "):].strip()
                    saved = os.path.join(work, name + "-inserted-" + os.path.basename(path))
                    shutil.copyfile(os.path.join(home, "Documents", path), saved)
                    areas = [AREA.match(l) for l in run.stdout.splitlines() if AREA.match(l)]
                    fills = [FILL.match(l).group(2) for l in run.stdout.splitlines() if FILL.match(l)]
                    middles = [tuple(float(v) for v in MIDDLE.match(l).groups()) for l in run.stdout.splitlines()
                               if MIDDLE.match(l)]
                    if not areas:
                        failures.append("%s: no slide area in the log" % name)
                    else:
                        inserted_checks.append((saved, inserts_of(head, middles),
                                                tuple(float(v) for v in areas[0].groups()), fills,
                                                box_text_of(run.stdout.splitlines()), name))
                elif line.startswith("# runs: "):
                    path = line[len("# runs: "):].strip()
                    got = subprocess.run([args.zelvane, "ppt-text", os.path.join(home, "Documents", path), "--runs"],
                                         capture_output=True, text=True, timeout=600).stdout
                    reference_runs = os.path.join(HERE, "apprun", name + ".runs")
                    if args.update:
                        with open(reference_runs, "w") as f:
                            f.write(got)
                    else:
                        with open(reference_runs) as f:
                            want = f.read()
                        if got != want:
                            failures.append("%s: ppt-text --runs of %s differs\n--- got\n%s--- expected\n%s" %
                                            (name, path, got, want))
                        else:
                            print("%s: ppt-text --runs of %s as expected" % (name, path))
                elif line.startswith("# lo-text: "):
                    path, slide, paragraphs, bold = line[len("# lo-text: "):].split()
                    saved = os.path.join(work, name + "-lotext-" + os.path.basename(path))
                    shutil.copyfile(os.path.join(home, "Documents", path), saved)
                    lo_text_checks.append((saved, int(slide), paragraphs.split("|"), bold, name))
                elif line.startswith("# ppt-titles: "):
                    path, titles = line[len("# ppt-titles: "):].split(" ", 1)
                    check_ppt_titles(args.zelvane, os.path.join(home, "Documents", path), titles.split("|"),
                                     failures, name)
                elif line.startswith("# lo-char: "):
                    path, slide, size, colour = line[len("# lo-char: "):].split()
                    saved = os.path.join(work, name + "-lochar-" + os.path.basename(path))
                    shutil.copyfile(os.path.join(home, "Documents", path), saved)
                    lo_char_checks.append((saved, int(slide), float(size), colour.upper(), name))
                elif line.startswith("# saved: "):
                    path, titles = line[len("# saved: "):].split(" ", 1)
                    saved = os.path.join(work, name + "-" + os.path.basename(path))
                    shutil.copyfile(os.path.join(home, "Documents", path), saved)
                    saved_checks.append((saved, titles.split("|"), name))
            print("%s: %d log lines, %d pictures" % (name, len(lines), len(shots)))
        if saved_checks or geometry_checks or inserted_checks or lo_text_checks or lo_char_checks:
            try:
                zvtools.require_tool("soffice")
            except zvtools.ToolMissing as e:
                print("skipped: %s" % e)
                return 77
            for saved, titles, name in saved_checks:
                check_saved(saved, titles, failures, name)
            for saved, slide, size, colour, name in lo_char_checks:
                check_lo_char(saved, slide, size, colour, failures, name)
            for saved, slide, index, expected, name in geometry_checks:
                check_geometry(saved, slide, index, expected, work, failures, name)
            if inserted_checks:
                odps = zvtools.convert_all([c[0] for c in inserted_checks], "odp", os.path.join(work, "odp"))
                for odp, (_, inserts, area, fills, box_text, name) in zip(odps, inserted_checks):
                    check_inserted(odp, inserts, area, fills, box_text, failures, name)
            if lo_text_checks:
                odps = zvtools.convert_all([c[0] for c in lo_text_checks], "odp", os.path.join(work, "odp-text"))
                for odp, (_, slide, paragraphs, bold, name) in zip(odps, lo_text_checks):
                    check_lo_text(odp, slide, paragraphs, bold, failures, name)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    zvtools.run_main(main)
