#!/usr/bin/python3
"""Renders Windows metafiles to PNG with libwmf's wmf2gd, at the pixel size given:

    libwmf_render.py OUTDIR PICTURE:WIDTH:HEIGHT...

Writes OUTDIR/gd_<stem>.png. wmf2gd keeps the picture's aspect and may land a
pixel short of the size asked; such an image is stretched to the exact size.
A missing wmf2gd skips (status 77) except under CI=true, where it fails.
"""
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def main():
    try:
        zvtools.require_tool("wmf2gd")
    except zvtools.ToolMissing as e:
        print("skipped:", e)
        return 77
    from PIL import Image
    outdir = sys.argv[1]
    status = 0
    for job in sys.argv[2:]:
        picture, w, h = job.rsplit(":", 2)
        w, h = int(w), int(h)
        out = os.path.join(outdir, "gd_" + os.path.splitext(os.path.basename(picture))[0] + ".png")
        subprocess.run(["wmf2gd", "-t", "png", f"--maxwidth={w}", f"--maxheight={h}", "--maxpect", "-o", out,
                        picture], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        im = Image.open(out)
        if im.size != (w, h):
            if abs(im.width - w) > 2 or abs(im.height - h) > 2:
                print(f"{picture}: wmf2gd made {im.width}x{im.height}, not {w}x{h}")
                status = 1
                continue
            im.convert("RGBA").resize((w, h), Image.NEAREST).save(out)
    return status


if __name__ == "__main__":
    sys.exit(main())
