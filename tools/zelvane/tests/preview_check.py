#!/usr/bin/python3
"""Independent checks of zelvane preview: picture sizes read by PIL against
the handlers' rule, the cache's index read by sqlite3 against the images
folder and the reported total, the PDF preview against pdftoppm's page 1
(tools/imgdiff), a PDF locked by qpdf, a damaged index row naming
"../x.png", and the cache's hit and dirty lines.

    preview_check.py HOST WORKDIR
"""
import os
import re
import sqlite3
import subprocess
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
IMGDIFF = os.path.join(HERE, "..", "..", "imgdiff")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


def run(host, *args):
    p = subprocess.run([host, "preview"] + list(args), capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


def expected_size(w, h, side=512):
    """The picture handler's rule: smaller in both directions stays; a wide
    picture gets the full width, any other the full height (truncated)."""
    if side > w and h < side:
        return w, h
    if w > h:
        return side, int(side / (w / h))
    return int(side / (h / w)), side


def main():
    host, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    cache = os.path.join(work, "cache")
    total = None

    pictures = [("wide.png", 600, 300), ("tall.png", 300, 600), ("square.png", 512, 512),
                ("small.png", 100, 80), ("photo.jpg", 800, 600), ("icon.bmp", 40, 30), ("anim.gif", 700, 200)]
    for name, w, h in pictures:
        path = os.path.join(work, name)
        im = Image.new("RGB", (w, h), (200, 60, 30))
        ImageDraw.Draw(im).rectangle((w // 4, h // 4, w // 2, h // 2), fill=(20, 40, 220))
        im.save(path)
        out = path + ".out.png"
        code, stdout, stderr = run(host, path, out, "--cache", cache)
        check(code == 0, "%s: exit %d %s" % (name, code, stderr))
        check(stdout.startswith("cache miss\n"), "%s: %r" % (name, stdout))
        if code == 0:
            got = Image.open(out).size
            check(got == expected_size(w, h), "%s: %s, expected %s" % (name, got, expected_size(w, h)))
            m = re.search(r"cache total (\d+) bytes", stdout)
            total = int(m.group(1)) if m else None

    # A second run is a hit; a changed file a dirty hit, made anew.
    wide = os.path.join(work, "wide.png")
    code, stdout, _ = run(host, wide, wide + ".2.png", "--cache", cache)
    check(code == 0 and stdout.startswith("cache hit dirty=0\n") and "generated" not in stdout, "hit: %r" % stdout)
    Image.new("RGB", (601, 300), (1, 2, 3)).save(wide)
    code, stdout, _ = run(host, wide, wide + ".3.png", "--cache", cache)
    check(code == 0 and stdout.startswith("cache hit dirty=1\ngenerated 512x255\n"), "dirty: %r" % stdout)
    m = re.search(r"cache total (\d+) bytes", stdout)
    total = int(m.group(1)) if m else None

    # The index lists exactly the pictures of the folder; their bytes are
    # the reported total.
    images = os.path.join(cache, "images")
    db = sqlite3.connect(os.path.join(cache, "index.sqlite3"))
    rows = db.execute("select fileName, fileSize from PreviewCacheItem").fetchall()
    db.close()
    names = sorted(r[0] for r in rows)
    check(names == sorted(os.listdir(images)), "index %s, folder %s" % (names, sorted(os.listdir(images))))
    check(len(names) == len(pictures), "%d entries" % len(names))
    size = sum(os.path.getsize(os.path.join(images, n)) for n in names)
    check(total == size, "total %s, files %d" % (total, size))

    # The PDF's first page against pdftoppm's.
    page = Image.new("RGB", (792, 612), (255, 255, 255))
    d = ImageDraw.Draw(page)
    d.rectangle((100, 80, 500, 300), fill=(20, 60, 200))
    d.ellipse((450, 250, 750, 560), fill=(220, 120, 20))
    pdf = os.path.join(work, "land.pdf")
    page.save(pdf, resolution=72.0)
    out = os.path.join(work, "land.out.png")
    code, stdout, stderr = run(host, pdf, out, "--cache", cache)
    check(code == 0, "pdf: %d %s" % (code, stderr))
    if code == 0:
        ours = Image.open(out)
        check(ours.size == (512, 395), "pdf size %s" % (ours.size,))
        ref = os.path.join(work, "ref")
        subprocess.run(["pdftoppm", "-scale-to", "512", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, ref],
                       check=True)
        theirs = Image.open(ref + ".png").convert("RGB")
        print("pdftoppm %s, ours %s" % (theirs.size, ours.size))
        theirs.crop((0, 0) + ours.size).save(ref + "-crop.png")
        p = subprocess.run(["/usr/bin/python3", IMGDIFF, out, ref + "-crop.png"], capture_output=True, text=True)
        print("imgdiff land.pdf: " + p.stdout.strip())
        check(p.returncode == 0, "pdf differs from pdftoppm: " + p.stdout + p.stderr)

        locked = os.path.join(work, "locked.pdf")
        subprocess.run(["qpdf", "--encrypt", "user", "owner", "256", "--", pdf, locked], check=True)
        code, stdout, stderr = run(host, locked, out + ".locked.png", "--cache", cache)
        check(code == 2 and stderr.strip().endswith("Document is password protected (1002)"),
              "locked: %d %r" % (code, stderr))

    # Files no handler serves, and a picture that is not one.
    text = os.path.join(work, "notes.txt")
    open(text, "w").write("plain words")
    code, _, stderr = run(host, text, text + ".png", "--cache", cache)
    check(code == 2 and stderr.strip().endswith("(1001)"), "text: %d %r" % (code, stderr))
    bad = os.path.join(work, "bad.png")
    open(bad, "wb").write(b"\x89PNG\r\n\x1a\nbroken")
    code, _, stderr = run(host, bad, bad + ".out.png", "--cache", cache)
    check(code == 2 and "Cannot open this image. The file may be corrupt. (1001)" in stderr, "bad: %r" % stderr)

    # A damaged row naming "../x.png": the file there is never touched.
    outside = os.path.join(cache, "x.png")
    open(outside, "wb").write(b"outside the images folder")
    before = os.stat(outside)
    db = sqlite3.connect(os.path.join(cache, "index.sqlite3"))
    db.execute("insert into PreviewCacheItem (cacheContext, itemID, fileName, fileSize) "
               "values ('preview', '/gone', '../x.png', -1)")
    db.commit()
    db.close()
    small = os.path.join(work, "small.png")
    code, stdout, _ = run(host, small, small + ".again.png", "--cache", cache)
    after = os.stat(outside)
    check(code == 0 and stdout.startswith("cache hit dirty=0"), "after damage: %r" % stdout)
    check((before.st_size, before.st_mtime_ns, before.st_ino) == (after.st_size, after.st_mtime_ns, after.st_ino),
          "../x.png was touched")
    db = sqlite3.connect(os.path.join(cache, "index.sqlite3"))
    left = db.execute("select count(*) from PreviewCacheItem where fileName = '../x.png'").fetchone()[0]
    db.close()
    check(left == 0, "the damaged row stays")

    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
