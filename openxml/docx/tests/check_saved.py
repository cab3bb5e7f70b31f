#!/usr/bin/python3
"""Checks a package the .docx filter saved over another: check_saved.py
SAVED ORIGINAL [WRITTEN...]. WRITTEN are the members the save regenerates
(compared no further). Prints, one fact a line:
  same MEMBER        a member of ORIGINAL that SAVED holds byte-identical
  changed MEMBER     one it holds with other bytes (and not in WRITTEN)
  missing MEMBER     one it lacks (and not in WRITTEN)
  added MEMBER       one SAVED holds that ORIGINAL does not
  xml-error MEMBER TEXT  an XML member of SAVED that lxml cannot parse
Exit status 1 when SAVED is not a zip package."""
import sys
import zipfile

from lxml import etree


def main():
    saved, original, written = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    try:
        zs = zipfile.ZipFile(saved)
    except zipfile.BadZipFile as e:
        print("not-a-zip", e)
        return 1
    zo = zipfile.ZipFile(original)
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
    known = set(zo.namelist())
    for member in zs.namelist():
        if member not in known:
            print("added", member)
        if member.endswith(".xml") or member.endswith(".rels"):
            try:
                etree.fromstring(zs.read(member))
            except etree.XMLSyntaxError as e:
                print("xml-error", member, e)
    return 0


if __name__ == "__main__":
    sys.exit(main())
