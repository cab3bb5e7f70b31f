#!/usr/bin/python3
"""Exports the drawings *.fodg in this folder as metafiles with LibreOffice:

    /usr/bin/python3 make_fixtures.py emf [NAME...]   (soffice --headless --convert-to emf)
    /usr/bin/python3 make_fixtures.py wmf [NAME...]   (soffice --headless --convert-to wmf)

With names (without .fodg), only those drawings; else all of them.

The results are committed beside their sources.
"""
import glob
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def main():
    kind = sys.argv[1] if len(sys.argv) > 1 else "emf"
    out = tempfile.mkdtemp(prefix="zv-metafiles-")
    try:
        names = sys.argv[2:]
        sources = [os.path.join(HERE, n + ".fodg") for n in names] or sorted(glob.glob(os.path.join(HERE, "*.fodg")))
        for source in sources:
            made = zvtools.convert(source, kind, out)
            shutil.copyfile(made, os.path.join(HERE, os.path.basename(made)))
            print(os.path.basename(made))
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
