#!/usr/bin/python3
"""Checks the insert-function catalogue against the engine and LibreOffice.

usage: lo_functions_check.py --zelvane PATH

One formula per catalogue function (every named argument a reference to an
empty cell, the arguments separated by "," as en_US types them) is typed
into a new workbook by `zelvane sheet-edit` and saved as .xls; LibreOffice
converts it to CSV, and no formula may come back as #NAME? (a function
LibreOffice does not know by that name) or be missing. Prints each
difference and exits 1; a missing tool skips (exit 77) unless CI=true.
"""
import argparse
import csv
import os
import plistlib
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", "..", ".."))
CATALOGUE = os.path.join(ROOT, "apps", "spreadsheet", "resources", "TabulorViewerRes", "functionsData.plist")
sys.path.insert(0, os.path.join(ROOT, "tools", "testsupport"))
import zvtools  # noqa: E402


def call_of(full_name):
    name, _, rest = full_name.partition("(")
    args = [a for a in rest.rstrip(")").split(";") if a and a != "..."]
    return "%s(%s)" % (name, ",".join("Z1" for _ in args))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zelvane", required=True, type=zvtools.host_program)
    args = parser.parse_args()
    try:
        zvtools.require_tool("soffice")
    except zvtools.ToolMissing as e:
        print("skipped: %s" % e)
        return 77
    with open(CATALOGUE, "rb") as f:
        functions = sorted(plistlib.load(f)[0]["Content"].items())
    failures = []
    with tempfile.TemporaryDirectory(prefix="zvfunctions-") as work:
        script = os.path.join(work, "formulas.txt")
        xls = os.path.join(work, "functions.xls")
        with open(script, "w") as f:
            for row, (name, entry) in enumerate(functions, 1):
                f.write("active A%d\ntype fn %s\nactive B%d\ntype =%s\n" % (row, name, row, call_of(entry["FullName"])))
        run = subprocess.run([args.zelvane, "sheet-edit", "new", xls, script], capture_output=True, text=True,
                             env=dict(os.environ, LC_ALL="en_US.UTF-8"))
        if run.returncode != 0 or not os.path.exists(xls):
            return "sheet-edit failed (%d): %s%s" % (run.returncode, run.stdout, run.stderr)
        if "refus" in run.stdout.lower():
            failures.append("the engine refused a formula:\n" + run.stdout)
        out = zvtools.convert(xls, "csv", work)
        with open(out, newline="", encoding="utf-8", errors="replace") as f:
            rows = {r[0][3:]: r[1] if len(r) > 1 else "" for r in csv.reader(f) if r}
        for name, entry in functions:
            if name not in rows:
                failures.append("%s: no row in LibreOffice's CSV" % name)
            elif "#NAME" in rows[name]:
                failures.append("%s: LibreOffice gives %s for =%s" % (name, rows[name], call_of(entry["FullName"])))
    for f in failures:
        print(f)
    if failures:
        return 1
    print("%d functions: each typed by the engine and known to LibreOffice" % len(functions))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
