#!/usr/bin/python3
"""The presentation screen in zelvane app-run, against committed references.

For each script NAME.apprun of the apprun folder beside this file, runs
`zelvane app-run --device tablet` (`--device phone` for a script with a line
"# device: phone") in a fresh application folder whose
Documents hold the presentations its "# file: NAME" lines name (from
tests/data, or the document controller's tests/data), and requires:
  - the log to equal NAME.log (the folder's path written HOME; the launch's
    lines and the progress dialog's steps left out);
  - every picture SNAP the script takes to equal NAME-SNAP.png
    (tools/imgdiff --exact);
  - for each line "# render: SNAP FILE N", the picture SNAP to equal
    `zelvane ppt-render FILE --width W` of slide N, W the picture's width
    (tools/imgdiff --exact: the slide shown is the slide the engine draws);
  - for each line "# same: A B", the pictures A and B to be equal;
  - for a line "# saved: FILE T1|T2|...", Documents/FILE as LibreOffice
    (python3-uno) reads it to have those slides, in that order, by title;
  - for a line "# template unchanged", the host's copy of the bundle's
    NewPresentation.ppt to equal the committed one byte for byte.

  prez_app_run_check.py --zelvane ZELVANE --imgdiff IMGDIFF [--update]

--update writes the logs and pictures as the new references instead."""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402

DATA = [os.path.join(HERE, "data"), os.path.join(HERE, "..", "..", "core", "tests", "data")]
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
    run = subprocess.run([sys.executable, imgdiff, "--exact", a, b], capture_output=True, text=True)
    return run.returncode == 0, (run.stdout + run.stderr).strip()


def check_rendered(zelvane, imgdiff, shot, path, slide, work, failures, name):
    from PIL import Image
    width = Image.open(shot).size[0]
    out = os.path.join(work, "render-%s-%d" % (os.path.basename(path), width))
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


def check_saved(path, titles, failures, name):
    for _, doc in zvtools.each_document([path]):
        found = slide_titles(doc)
        if found != titles:
            failures.append("%s: LibreOffice reads %s with the slides %r, not %r" %
                            (name, os.path.basename(path), found, titles))
        else:
            print("%s: LibreOffice reads %s with %d slides titled %r" %
                  (name, os.path.basename(path), len(found), found))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zelvane", required=True)
    parser.add_argument("--imgdiff", required=True)
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    failures = []
    scripts = sorted(glob.glob(os.path.join(HERE, "apprun", "*.apprun")))
    if not scripts:
        raise SystemExit("no scripts in " + os.path.join(HERE, "apprun"))
    saved_checks = []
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
            device = "phone" if "# device: phone" in head else "tablet"
            run = subprocess.run([args.zelvane, "app-run", script, "--home", home, "--out", out, "--device", device],
                                 capture_output=True, text=True, timeout=1200)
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
                if line.startswith("# render: "):
                    snap, path, slide = line[len("# render: "):].split()
                    check_rendered(args.zelvane, args.imgdiff, os.path.join(out, snap + ".png"), fixture(path),
                                   int(slide), work, failures, name)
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
                elif line.startswith("# saved: "):
                    path, titles = line[len("# saved: "):].split(" ", 1)
                    saved = os.path.join(work, name + "-" + os.path.basename(path))
                    shutil.copyfile(os.path.join(home, "Documents", path), saved)
                    saved_checks.append((saved, titles.split("|"), name))
            print("%s: %d log lines, %d pictures" % (name, len(lines), len(shots)))
        if saved_checks:
            try:
                zvtools.require_tool("soffice")
            except zvtools.ToolMissing as e:
                print("skipped: %s" % e)
                return 77
            for saved, titles, name in saved_checks:
                check_saved(saved, titles, failures, name)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    zvtools.run_main(main)
