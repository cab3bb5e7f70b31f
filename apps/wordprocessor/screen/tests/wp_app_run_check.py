#!/usr/bin/python3
"""The word-processor screen in zelvane app-run, against committed references.

For each script NAME.apprun of the apprun folder beside this file, runs
`zelvane app-run` in a fresh application folder whose Documents hold the
LibreOffice-made wpedit.docx (core/tests/data, made from wpedit.fodt), and
requires:
  - the log to equal NAME.log (the folder's path written HOME, the autosave
    copies' random parts XXXXXX; the launch's lines left out as the
    spreadsheet's check leaves them out);
  - for a script whose first line is "# check: saved-document", the saved
    Documents/wpedit.docx as python-docx and LibreOffice (python3-uno) read
    it: the first paragraph the typed text before the original's, every
    other paragraph as in the original;
  - for one whose first line is "# check: autosaved-document", the autosaved
    copy read the same way with its typed text and its bold word, the original in Documents
    byte for byte the fixture, and the exported Exports/wpedit.doc read by
    LibreOffice and antiword with the autosaved copy's paragraph texts.
  - for one whose first line is "# check: formatted-document", the saved Documents/wpedit.docx as
    LibreOffice reads it: the first paragraph centred and indented, the third a list item, "Alpha" red and
    "beta" highlighted yellow;
  - for one whose first line is "# check: word-count", the last printed word count equal to LibreOffice's
    document statistics of the fixture with the differences tabled in core/tests/data;
  - for one whose first line is "# check: new-text", Documents/Notes.txt
    holding the typed line (and at most a line end; UTF-16 after a byte-order
    mark, as the text writer writes).
  - for one whose first line is "# check: killed-text", Documents/Welcome.txt holding the typed words
    before the sample's own text;
  - for one whose first line is "# check: picture-document", the saved Documents/wpedit.docx as LibreOffice
    reads it: exactly one graphic, of the pixel size of the last picture the log says was inserted;
  - for one whose first line is "# check: pasted-document NAME", the saved Documents/NAME as LibreOffice
    reads it: the paragraphs of the last "wp text" the script printed;
  - for one whose first line is "# check: wide-picture", the saved Documents/wpedit.docx and the exported
    Exports/wpedit.doc as LibreOffice reads them: one graphic each, of the last inserted picture's pixels,
    shown as wide as the page's text column and as high as its proportions make it;
  - every snapshot SNAP the script takes to equal NAME-SNAP.png of the
    folder (tools/imgdiff --exact).
A line "# document: PATH NAME" puts the project's file PATH (from the repository's root) in
Documents as NAME too; a line "# long-document: NAME N" a .docx of N numbered paragraphs of two
lines each, written by `zelvane wp-edit` from generated text.
The pictures named by "# photo: NAME" lines (beside the scripts) are the
photo library of the run (ZELVANE_PHOTOS); without such lines the library's
folder is missing. A line "# lock-folder: DIR" splits a script into parts run in the same
home, the folder made read-only between them (the spreadsheet check's
run_script); the folder must keep its files byte for byte. A line
"# device: tablet" runs the script on the tablet.

  wp_app_run_check.py --zelvane ZELVANE --imgdiff IMGDIFF [--update] [--only NAME]

--update writes the logs and pictures as the new references instead."""
import argparse
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
sys.path.insert(0, os.path.join(ROOT, "apps", "spreadsheet", "gui", "tests"))
import zvtools  # noqa: E402
import sheet_app_run_check as sheet  # noqa: E402

FIXTURE = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wpedit.docx")
AUTOSAVE_NAME = re.compile(r"((?:AutoSave/|^  )[^/ ]+?)\.[A-Za-z0-9]{6}\.(?=(?:docx?|txt)\b)")
SAVED_TYPED = "Typed first. "
AUTOSAVED_TYPED = "Autosaved words. "
# What the script killed after an autosave types at the start of the sample text.
KILLED_TYPED = "Kept after a crash. "
WELCOME = os.path.join(ROOT, "apps", "shell", "resources", "ZelvaneRes.bundle", "doc", "Welcome.txt")
# The word the autosave script makes bold.
AUTOSAVED_BOLD = "Autosaved"


def read_text(path):
    """A text file's text (UTF-16 after a byte-order mark, as the text writer writes; else UTF-8), or None."""
    if not os.path.exists(path):
        return None
    data = open(path, "rb").read()
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le")
    return data.decode("utf-8", "replace")


def docx_paragraphs(path):
    import docx
    return [p.text for p in docx.Document(path).paragraphs]


def docx_bold(path):
    """The bold text of the first paragraph, as python-docx reads its runs."""
    import docx
    return "".join(r.text for r in docx.Document(path).paragraphs[0].runs if r.bold)


def office_paragraphs(paths, bold=None):
    """Each document's paragraph texts as LibreOffice reads them, by path; with bold a dict, the bold text of
    each first paragraph too."""
    from com.sun.star.awt.FontWeight import BOLD
    out = {}
    for path, doc in zvtools.each_document(paths):
        texts = []
        items = doc.Text.createEnumeration()
        while items.hasMoreElements():
            item = items.nextElement()
            if item.supportsService("com.sun.star.text.Paragraph"):
                if bold is not None and not texts:
                    portions = item.createEnumeration()
                    found = ""
                    while portions.hasMoreElements():
                        portion = portions.nextElement()
                        if portion.CharWeight >= BOLD:
                            found += portion.getString()
                    bold[path] = found
                texts.append(item.getString())
        out[path] = texts
    return out


def expect_typed(name, paragraphs, original, typed, failures):
    want = [typed + original[0]] + original[1:]
    if paragraphs != want:
        failures.append("%s: paragraphs %r, not %r" % (name, paragraphs[:4], want[:4]))
        return False
    return True


def check_formatted(home, failures):
    """The saved document as LibreOffice reads it: the first paragraph centred with a left and a first-line
    indent, the third a list item, "Alpha" red and "beta" highlighted yellow."""
    # ParaAdjust is a short of com.sun.star.style.ParagraphAdjust: 3 centre.
    center = 3
    saved = os.path.join(home, "Documents", "wpedit.docx")
    if not os.path.exists(saved):
        failures.append("formatted: no saved Documents/wpedit.docx")
        return
    found = {}
    for _, doc in zvtools.each_document([saved]):
        paragraphs = []
        items = doc.Text.createEnumeration()
        while items.hasMoreElements():
            item = items.nextElement()
            if item.supportsService("com.sun.star.text.Paragraph"):
                paragraphs.append(item)
        first, third = paragraphs[0], paragraphs[2]
        found["adjust"] = int(first.ParaAdjust) == center
        found["left"] = first.ParaLeftMargin
        found["firstline"] = first.ParaFirstLineIndent
        found["list"] = bool(third.NumberingStyleName) or bool(third.NumberingIsNumber)
        portions = first.createEnumeration()
        colours = {}
        while portions.hasMoreElements():
            portion = portions.nextElement()
            text = portion.getString()
            back = portion.CharHighlight if portion.CharHighlight not in (-1, None) else portion.CharBackColor
            colours[text.strip()] = (portion.CharColor, back)
        found["colours"] = colours
    want_red, want_yellow = 0xFF0000, 0xFFFF00
    problems = []
    if not found.get("adjust"):
        problems.append("the first paragraph is not centred")
    if not found.get("left", 0) > 0 or not found.get("firstline", 0) > 0:
        problems.append("indents %r/%r" % (found.get("left"), found.get("firstline")))
    if not found.get("list"):
        problems.append("the third paragraph is no list item")
    colours = found.get("colours", {})
    if colours.get("Alpha", (None, None))[0] != want_red:
        problems.append("'Alpha' colours %r" % (colours.get("Alpha"),))
    if colours.get("beta", (None, None))[1] != want_yellow:
        problems.append("'beta' colours %r" % (colours.get("beta"),))
    if problems:
        failures.append("formatted wpedit.docx (LibreOffice): " + "; ".join(problems) + " (runs %r)" % colours)
    else:
        print("formatted wpedit.docx: centred, indented %d/%d, a list item, Alpha red, beta yellow (LibreOffice)" %
              (found["left"], found["firstline"]))


INSERTED = re.compile(r"^insert picture (\d+)x(\d+)$", re.M)


def check_picture(home, log, failures):
    """The saved document as LibreOffice reads it: one graphic, of the inserted picture's pixel size."""
    saved = os.path.join(home, "Documents", "wpedit.docx")
    inserted = INSERTED.findall(log)
    if not inserted or not os.path.exists(saved):
        failures.append("picture: no picture inserted or no saved Documents/wpedit.docx")
        return
    want = tuple(int(v) for v in inserted[-1])
    sizes = []
    for _, doc in zvtools.each_document([saved]):
        graphics = doc.GraphicObjects
        for i in range(graphics.getCount()):
            pixels = graphics.getByIndex(i).Graphic.SizePixel
            sizes.append((pixels.Width, pixels.Height))
    if sizes != [want]:
        failures.append("picture wpedit.docx (LibreOffice): graphics of %r pixels, not one of %r" % (sizes, want))
    else:
        print("picture wpedit.docx: one graphic of %dx%d pixels (LibreOffice)" % want)


def shown_graphics(paths):
    """Each document's graphics as LibreOffice reads them: (pixels across, down, shown width, height) in
    hundredths of a millimetre, and the text column's width there (the page style's width less its
    margins)."""
    found = {}
    for path, doc in zvtools.each_document(paths):
        graphics = doc.GraphicObjects
        shown = []
        for i in range(graphics.getCount()):
            g = graphics.getByIndex(i)
            page = doc.StyleFamilies.getByName("PageStyles").getByName(g.Anchor.PageStyleName or "Standard")
            column = page.Width - page.LeftMargin - page.RightMargin
            pixels = g.Graphic.SizePixel
            shown.append((pixels.Width, pixels.Height, g.Size.Width, g.Size.Height, column))
        found[path] = shown
    return found


def check_wide_picture(home, log, failures):
    """The saved .docx and the exported .doc as LibreOffice reads them: one graphic, of the inserted picture's
    pixels, shown as wide as the text column (within 0.2 mm) and as high as its proportions make it (0.5 %)."""
    saved = os.path.join(home, "Documents", "wpedit.docx")
    exported = os.path.join(home, "Exports", "wpedit.doc")
    inserted = INSERTED.findall(log)
    if not inserted or not os.path.exists(saved) or not os.path.exists(exported):
        failures.append("wide picture: no picture inserted, no saved Documents/wpedit.docx or no Exports/wpedit.doc")
        return
    w, h = (int(v) for v in inserted[-1])
    for path, shown in shown_graphics([saved, exported]).items():
        name = os.path.basename(path)
        if len(shown) != 1 or shown[0][:2] != (w, h):
            failures.append("wide picture %s (LibreOffice): graphics %r, not one of %dx%d pixels" % (name, shown, w, h))
            continue
        _, _, width, height, column = shown[0]
        if abs(width - column) > 20 or abs(height - width * h / w) > width * h / w * 0.005:
            failures.append("wide picture %s (LibreOffice): shown %d x %d (1/100 mm) in a column %d wide, not as wide "
                            "as the column in proportion to %dx%d" % (name, width, height, column, w, h))
        else:
            print("wide picture %s: %dx%d pixels shown %.2f x %.2f mm in a column of %.2f mm (LibreOffice)" %
                  (name, w, h, width / 100, height / 100, column / 100))


DIFFERENCES = os.path.join(ROOT, "apps", "wordprocessor", "core", "tests", "data", "wordcount_differences.txt")
COUNT_LINE = re.compile(r"^count words=(\d+) chars=(\d+) spaces=(\d+)$", re.M)


def check_word_count(log, failures):
    """The screen's word count of the fixture against LibreOffice's document statistics, with the known
    differences: more words for each tabled text; paragraph marks count as no character in either."""
    found = COUNT_LINE.findall(log)
    if not found:
        failures.append("word count: the script printed no count")
        return
    words, without, with_spaces = (int(v) for v in found[-1])
    texts = []
    for path, doc in zvtools.each_document([FIXTURE]):
        lo_words, lo_chars = doc.WordCount, doc.CharacterCount
        items = doc.Text.createEnumeration()
        while items.hasMoreElements():
            item = items.nextElement()
            if item.supportsService("com.sun.star.text.Paragraph"):
                texts.append(item.getString())
    extra = 0
    with open(DIFFERENCES) as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            text, more = line.rstrip("\n").split("\t")
            extra += int(more) * sum(t.count(text) for t in texts)
    want_words = lo_words + extra
    want_chars = lo_chars
    if words != want_words or with_spaces != want_chars or without > with_spaces:
        failures.append("word count: words %d, characters %d (without spaces %d); LibreOffice %d and %d give %d and %d" %
                        (words, with_spaces, without, lo_words, lo_chars, want_words, want_chars))
    else:
        print("word count: %d words, %d characters (%d without spaces), as LibreOffice's %d and %d with the tabled "
              "differences" % (words, with_spaces, without, lo_words, lo_chars))


TEXT_LINE = re.compile(r'^wp: text "(.*)"$')
DUMP_ESCAPE = re.compile(r"\\(u[0-9A-F]{4}|.)")


def printed_text(log):
    """The paragraphs of the last "wp text" of the log, unquoted (the dump's \\n, \\t, \\uXXXX)."""
    def unescape(m):
        e = m.group(1)
        return chr(int(e[1:], 16)) if len(e) == 5 else {"n": "\n", "t": "\t"}.get(e, e)
    blocks, block = [], None
    for line in log.splitlines():
        m = TEXT_LINE.match(line)
        if not m:
            block = None
            continue
        if block is None:
            block = []
            blocks.append(block)
        block.append(DUMP_ESCAPE.sub(unescape, m.group(1)))
    return blocks[-1] if blocks else None


def check_pasted(home, name, log, failures):
    """The saved document as LibreOffice reads it: the text the screen showed last."""
    saved = os.path.join(home, "Documents", name)
    want = printed_text(log)
    if want is None or not os.path.exists(saved):
        failures.append("pasted: no text printed or no saved Documents/%s" % name)
        return
    got = office_paragraphs([saved])[saved]
    if got != want:
        failures.append("pasted %s (LibreOffice): paragraphs %r, not %r" % (name, got, want))
    else:
        print("pasted %s: %d paragraphs as the screen showed them, the first %r (LibreOffice)" %
              (name, len(got), got[0]))


def make_long_document(zelvane, path, paragraphs, work):
    """A .docx of numbered paragraphs ("Paragraph 1: ..."), written by the project's own writer."""
    text = os.path.join(work, "long.txt")
    script = os.path.join(work, "long.wpedit")
    with open(text, "w") as f:
        for i in range(1, paragraphs + 1):
            f.write("Paragraph %d: the quick brown fox jumps over the lazy dog, and the text runs on to a second "
                    "line here.\n" % i)
    open(script, "w").close()
    subprocess.run([zelvane, "wp-edit", text, path, script, "--as", "docx"], check=True, capture_output=True,
                   env=dict(os.environ, ZELVANE_HOME=os.path.join(work, "writer")))


def check_saved(home, failures):
    saved = os.path.join(home, "Documents", "wpedit.docx")
    original = docx_paragraphs(FIXTURE)
    ok = expect_typed("python-docx, saved wpedit.docx", docx_paragraphs(saved), original, SAVED_TYPED, failures)
    office = office_paragraphs([FIXTURE, saved])
    ok = expect_typed("LibreOffice, saved wpedit.docx", office[saved], office[FIXTURE], SAVED_TYPED, failures) and ok
    if ok:
        print("saved wpedit.docx: %d paragraphs, the first %r (python-docx and LibreOffice)" %
              (len(office[saved]), office[saved][0]))


def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def check_autosaved(home, failures):
    autosaved = glob.glob(os.path.join(home, "Library", "Application Support", "Zelvane", "AutoSave",
                                       "wpedit.*.docx"))
    if len(autosaved) != 1:
        failures.append("no single autosaved copy of wpedit.docx: %r" % autosaved)
        return
    original = os.path.join(home, "Documents", "wpedit.docx")
    if sha(original) != sha(FIXTURE):
        failures.append("the original in Documents changed")
    exported = os.path.join(home, "Exports", "wpedit.doc")
    if os.path.exists(os.path.join(home, "Exports", "wpedit.pdf")):
        failures.append("the refused export wrote Exports/wpedit.pdf")
    fixture = docx_paragraphs(FIXTURE)
    ok = expect_typed("python-docx, autosaved copy", docx_paragraphs(autosaved[0]), fixture, AUTOSAVED_TYPED,
                      failures)
    if not os.path.exists(exported):
        failures.append("no Exports/wpedit.doc")
        return
    if docx_bold(autosaved[0]) != AUTOSAVED_BOLD:
        failures.append("python-docx reads the bold text %r in the autosaved copy, not %r" %
                        (docx_bold(autosaved[0]), AUTOSAVED_BOLD))
        ok = False
    bold = {}
    office = office_paragraphs([FIXTURE, autosaved[0], exported], bold)
    for path in (autosaved[0], exported):
        if bold.get(path) != AUTOSAVED_BOLD:
            failures.append("LibreOffice reads the bold text %r in %s, not %r" %
                            (bold.get(path), os.path.basename(path), AUTOSAVED_BOLD))
            ok = False
    ok = expect_typed("LibreOffice, autosaved copy", office[autosaved[0]], office[FIXTURE], AUTOSAVED_TYPED,
                      failures) and ok
    if office[exported] != office[autosaved[0]]:
        failures.append("LibreOffice reads the exported .doc as %r, not %r" %
                        (office[exported][:4], office[autosaved[0]][:4]))
        ok = False
    text = subprocess.run(["antiword", "-w", "0", exported], capture_output=True, text=True).stdout
    if AUTOSAVED_TYPED + fixture[0] not in " ".join(text.split()):
        failures.append("antiword does not read %r in the exported .doc: %r" % (AUTOSAVED_TYPED, text[:200]))
        ok = False
    if ok:
        print("autosaved wpedit.docx and exported wpedit.doc: %d paragraphs each, the first %r with %r bold; the "
              "original unchanged (%s)" % (len(office[exported]), office[exported][0], AUTOSAVED_BOLD,
                                          sha(original)[:12]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zelvane", required=True, type=zvtools.host_program)
    parser.add_argument("--imgdiff", default=os.path.join(ROOT, "tools", "imgdiff"))
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--only", help="runs only the script of this name")
    args = parser.parse_args()
    try:
        zvtools.require_tool("soffice")
        zvtools.require_tool("python3-uno")
        zvtools.require_tool("python3-docx")
        zvtools.require_tool("antiword")
    except zvtools.ToolMissing as e:
        print("skipped: %s" % e)
        return 77
    failures = []
    scripts = sorted(glob.glob(os.path.join(HERE, "apprun", (args.only or "*") + ".apprun")))
    if not scripts:
        raise SystemExit("no scripts in " + os.path.join(HERE, "apprun"))
    for script in scripts:
        name = os.path.splitext(os.path.basename(script))[0]
        with open(script) as f:
            head = f.read().splitlines()
        first = head[0] if head else ""
        with tempfile.TemporaryDirectory(prefix="zvwpapprun-") as work:
            home = os.path.join(work, "home")
            out = os.path.join(work, "out")
            os.makedirs(os.path.join(home, "Documents"))
            os.makedirs(os.path.join(home, "Exports"))
            shutil.copyfile(FIXTURE, os.path.join(home, "Documents", "wpedit.docx"))
            device = ["--device", "tablet"] if "# device: tablet" in head else []
            photos = os.path.join(work, "photos")
            for line in head:
                # "# document: PATH NAME": a project file (PATH from the repository's root) in
                # Documents as NAME besides the fixture.
                if line.startswith("# document: "):
                    source, target = line[len("# document: "):].split()
                    shutil.copyfile(os.path.join(ROOT, source), os.path.join(home, "Documents", target))
                if line.startswith("# long-document: "):
                    target, count = line[len("# long-document: "):].split()
                    make_long_document(args.zelvane, os.path.join(home, "Documents", target), int(count), work)
                if line.startswith("# photo: "):
                    photo = line[len("# photo: "):].strip()
                    os.makedirs(photos, exist_ok=True)
                    shutil.copyfile(os.path.join(HERE, "apprun", photo), os.path.join(photos, photo))
            # The runs inherit the environment: the library is this folder, missing without photos.
            before = os.environ.get("ZELVANE_PHOTOS")
            os.environ["ZELVANE_PHOTOS"] = photos
            try:
                run = sheet.run_script(args.zelvane, script, home, out, device, head, name, failures)
            finally:
                if before is None:
                    del os.environ["ZELVANE_PHOTOS"]
                else:
                    os.environ["ZELVANE_PHOTOS"] = before
            if run is None:
                continue
            lines = [AUTOSAVE_NAME.sub(r"\1.XXXXXX.", l.replace(home, "HOME")) for l in run.stdout.splitlines()
                     if not sheet.DROPPED.search(l)]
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
                    ref = os.path.join(HERE, "apprun", name + "-" + os.path.basename(shot))
                    same = zvtools.imgdiff(args.imgdiff, ["--exact", shot, ref])
                    if same.returncode != 0:
                        failures.append("%s: %s differs from its reference: %s%s" %
                                        (name, os.path.basename(shot), same.stdout, same.stderr))
            if first.startswith("# check: saved-document"):
                check_saved(home, failures)
            if first.startswith("# check: word-count"):
                check_word_count(log, failures)
            if first.startswith("# check: picture-document"):
                check_picture(home, log, failures)
            if first.startswith("# check: wide-picture"):
                check_wide_picture(home, log, failures)
            if first.startswith("# check: formatted-document"):
                check_formatted(home, failures)
            if first.startswith("# check: new-text"):
                text = read_text(os.path.join(home, "Documents", "Notes.txt"))
                if text is None or text.rstrip("\r\n") != "Plain words":
                    failures.append("%s: Documents/Notes.txt holds %r, not the typed line" % (name, text))
                else:
                    print("new Notes.txt: %r" % text)
            if first.startswith("# check: pasted-document "):
                check_pasted(home, first.split()[-1], log, failures)
            if first.startswith("# check: autosaved-document"):
                check_autosaved(home, failures)
            if first.startswith("# check: killed-text"):
                text = read_text(os.path.join(home, "Documents", "Welcome.txt"))
                want = KILLED_TYPED + read_text(WELCOME)
                if text is None or text.replace("\r\n", "\n") != want.replace("\r\n", "\n"):
                    failures.append("%s: Documents/Welcome.txt holds %r, not the typing before the sample's text" %
                                    (name, text))
                else:
                    print("saved Welcome.txt: %r" % text[:40])
        print("%s: %d log lines" % (name, len(lines)))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    zvtools.run_main(main)
