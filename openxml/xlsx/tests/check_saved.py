#!/usr/bin/python3
"""Checks a package the .xlsx filter saved over another: check_saved.py
SAVED ORIGINAL [WRITTEN...]. WRITTEN are the members the save wrote or
removed (compared no further). Prints, one fact a line:
  sheet NAME STATE         each sheet as openpyxl reads it, in order
  chart NAME               each chart sheet
  name NAME VALUE          each defined name
  epoch 1900|1904          the date system
  same MEMBER              a member of ORIGINAL that SAVED holds byte-identical
  changed MEMBER           one it holds with other bytes (and not in WRITTEN)
  missing MEMBER           one it lacks (and not in WRITTEN)
  xml-error MEMBER TEXT    a written XML member lxml cannot parse
  invalid TEXT             xmllint's complaint about the workbook part
                           (when it holds no markup-compatibility block)
                           or the styles part
  valid MEMBER             the styles part, a worksheet or the shared
                           strings, valid against the schema
Exit status 1 when openpyxl cannot open SAVED."""
import os
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
XSD = os.path.join(HERE, "..", "..", "codegen", "xsd", "sml.xsd")


def main():
    saved, original, written = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    try:
        wb = openpyxl.load_workbook(saved)
    except Exception as e:  # noqa: BLE001 - any failure is the answer
        import traceback
        print("openpyxl-error", type(e).__name__, e)
        traceback.print_exc(file=sys.stdout)
        return 1
    for ws in wb.worksheets:
        print("sheet", ws.title, ws.sheet_state)
    for cs in wb.chartsheets:
        print("chart", cs.title)
    names = wb.defined_names.definedName if hasattr(wb.defined_names, "definedName") else list(wb.defined_names)
    for dn in names:
        print("name", dn.name, dn.attr_text)
    print("epoch", 1904 if wb.epoch.year == 1904 else 1900)
    zs, zo = zipfile.ZipFile(saved), zipfile.ZipFile(original)
    held = set(zs.namelist())
    for member in zo.namelist():
        if member in written:
            continue
        if member not in held:
            print("missing", member)
        elif zs.read(member) == zo.read(member):
            print("same", member)
        else:
            print("changed", member)
    for member in zs.namelist():
        if member.endswith(".xml") or member.endswith(".rels"):
            try:
                etree.fromstring(zs.read(member))
            except etree.XMLSyntaxError as e:
                print("xml-error", member, e)
    workbook = zs.read("xl/workbook.xml")
    if b"markup-compatibility" not in workbook:
        problem = invalid(workbook)
        if problem:
            print("invalid", problem)
    if "xl/styles.xml" in held:
        problem = invalid(zs.read("xl/styles.xml"))
        print("invalid", problem) if problem else print("valid xl/styles.xml")
    # The worksheets and shared strings the save wrote, where they hold no
    # markup-compatibility block.
    for member in sorted(held):
        if not (member.startswith("xl/worksheets/sheet") or member == "xl/sharedStrings.xml"):
            continue
        if not member.endswith(".xml"):
            continue
        part = zs.read(member)
        if b"markup-compatibility" in part:
            continue
        problem = invalid(part)
        print("invalid", member, problem) if problem else print("valid", member)
    return 0


def invalid(part):
    """xmllint's complaint about a part checked against sml.xsd, or None."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "part.xml")
        with open(path, "wb") as f:
            f.write(part)
        r = subprocess.run(["xmllint", "--noout", "--schema", XSD, path], capture_output=True, text=True)
        return r.stderr.strip().replace("\n", " | ") if r.returncode != 0 else None


if __name__ == "__main__":
    sys.exit(main())
