#!/usr/bin/python3
"""Chinese and Japanese text in the spreadsheet screen, in the suite's own
window under Xvfb: a workbook whose cell A1 holds 日本語のテキスト (made with
`zelvane sheet-edit`), handed to the window by URL, shows what `zelvane
app-run` shows (the window's picture equals app-run's snapshot, tools/imgdiff
--exact), and that picture is not the one of a workbook whose cell holds as
many characters that no installed face has (which draw as missing-glyph
boxes): the grid and the formula bar draw the characters with the face
fontconfig falls back to.

  sheet_cjk_xvfb_check.py --app ZELVANE-APP --zelvane ZELVANE --imgdiff IMGDIFF

It runs itself again on an X server of its own (Xvfb). A missing tool skips
the check (exit 77) on a developer's machine and fails it under CI=true."""

import argparse
import os
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import xvfbapp  # noqa: E402
import zvtools  # noqa: E402

LOADED = "viewer: rOza_TabulorViewController loaded"
# Eight characters each, so that boxes would fill the same room.
TEXTS = {"cjk": "日本語のテキスト", "boxes": "\U0010FFFD" * 8}


def workbook(zelvane, work, kind):
    script = os.path.join(work, kind + ".txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("select A1\ntype %s\n" % TEXTS[kind])
    # One name for both: the screen's title shows it.
    os.makedirs(os.path.join(work, kind))
    book = os.path.join(work, kind, "book.xls")
    xvfbapp.run([zelvane, "sheet-edit", "new", book, script])
    return book


def snapshot(zelvane, work, book, name):
    """app-run's picture of the workbook, shown once its URL is handed over."""
    home = os.path.join(work, "headless-" + name)
    url = xvfbapp.home_with_document(home, book)
    script = os.path.join(work, "open-%s.txt" % name)
    with open(script, "w") as f:
        f.write('launch "%s"\ntick 1\nsnapshot %s\n' % (url, name))
    out = os.path.join(work, "out")
    xvfbapp.run([zelvane, "app-run", script, "--home", home, "--out", out])
    return os.path.join(out, name + ".png")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, type=xvfbapp.app_program)
    parser.add_argument("--zelvane", required=True, type=xvfbapp.host_program)
    parser.add_argument("--imgdiff", required=True)
    args = parser.parse_args()
    xvfbapp.start("sheet_cjk_xvfb_check", ["Xvfb", "xdotool", "import", "xauth"])
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvxvfbcjk-") as work:
        cjk = workbook(args.zelvane, work, "cjk")
        reference = snapshot(args.zelvane, work, cjk, "cjk")
        boxes = snapshot(args.zelvane, work, workbook(args.zelvane, work, "boxes"), "boxes")
        if zvtools.imgdiff(args.imgdiff, ["--exact", reference, boxes]).returncode == 0:
            failures.append("the Chinese and Japanese text draws as missing-glyph boxes")

        windowed = os.path.join(work, "windowed")
        url = xvfbapp.home_with_document(windowed, cjk)
        env = dict(os.environ, ZELVANE_HOME=windowed)
        title = "zelvane-xvfb-cjk-%d" % os.getpid()
        app = xvfbapp.App([args.app, "--url", url, "--title", title, "--log"], title, env)
        app.wait_until(lambda line: line.startswith(LOADED), "the workbook's load")
        window = app.window()
        same = xvfbapp.same_picture(args.imgdiff, window, os.path.join(work, "shot.png"), reference)
        status = app.stop()
        if status != 0:
            failures.append("zelvane-app ended with status %d: %s" % (status, app.errors()))
        if same.returncode != 0:
            failures.append("the window's picture differs from app-run's snapshot: %s%s" % (same.stdout, same.stderr))
    for f in failures:
        print(f)
    if not failures:
        print("the window draws the workbook's Chinese and Japanese text as app-run does, not as boxes")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
