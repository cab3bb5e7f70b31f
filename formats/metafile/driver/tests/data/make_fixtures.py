#!/usr/bin/python3
"""Exports every drawing *.fodg in this folder as a metafile with LibreOffice:

    /usr/bin/python3 make_fixtures.py emf      (soffice --headless --convert-to emf)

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
        for source in sorted(glob.glob(os.path.join(HERE, "*.fodg"))):
            made = zvtools.convert(source, kind, out)
            shutil.copyfile(made, os.path.join(HERE, os.path.basename(made)))
            print(os.path.basename(made))
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    main()
