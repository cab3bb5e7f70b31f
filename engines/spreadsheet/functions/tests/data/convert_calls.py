#!/usr/bin/python3
"""Makes calls.xls from calls.fods with LibreOffice (run once; the result is
committed):

    /usr/bin/python3 convert_calls.py
"""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def main():
    out = tempfile.mkdtemp(prefix="zv-calls-")
    try:
        made = zvtools.convert(os.path.join(HERE, "calls.fods"), "xls:MS Excel 97", out)
        shutil.copyfile(made, os.path.join(HERE, "calls.xls"))
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
