#!/usr/bin/python3
"""Gives the protected first sheet of a workbook LibreOffice exported from a
flat file a password: sheet_password.py FILE HASH, FILE changed in place.
LibreOffice keeps a flat file's password only as its own digest, which it
cannot write as the 16-bit hash of the older Excel kind that .xls and .xlsx
files store; HASH is that hash (four hexadecimal digits).

  .xlsx: the sheetProtection element of xl/worksheets/sheet1.xml gets the
         password attribute.
  .xls:  the sheet's PASSWORD record, which follows its PROTECT (set) and
         SCENPROTECT records with the value 0, gets the hash; the three
         records must appear once in the file's bytes, in one piece.
Exits 1 when the element or the records are not there."""
import os
import re
import sys
import zipfile


def xlsx(path, value):
    with zipfile.ZipFile(path) as z:
        entries = [(i, z.read(i.filename)) for i in z.infolist()]
    done = False
    out = []
    for info, data in entries:
        if info.filename == "xl/worksheets/sheet1.xml":
            data, n = re.subn(rb"<sheetProtection ", b'<sheetProtection password="%04X" ' % value, data, count=1)
            done = n == 1
        out.append((info, data))
    if not done:
        return False
    with zipfile.ZipFile(path + ".new", "w", zipfile.ZIP_DEFLATED) as z:
        for info, data in out:
            z.writestr(info, data)
    os.replace(path + ".new", path)
    return True


def xls(path, value):
    data = bytearray(open(path, "rb").read())
    records = bytes.fromhex("120002000100" "dd0002000000" "130002000000")
    at = data.find(records)
    if at < 0 or data.find(records, at + 1) >= 0:
        return False
    data[at + 16] = value & 0xFF
    data[at + 17] = value >> 8
    open(path, "wb").write(bytes(data))
    return True


def main():
    path, value = sys.argv[1], int(sys.argv[2], 16)
    done = xlsx(path, value) if path.lower().endswith(".xlsx") else xls(path, value)
    if not done:
        print("no protected first sheet to give a password in " + path)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
