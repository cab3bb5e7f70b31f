#!/usr/bin/python3
"""Prints `media SHA256` for each picture file of a .docx (word/media/),
sorted, one line each:

    docx_media.py FILE.docx
"""
import hashlib
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as z:
    names = [n for n in z.namelist() if n.startswith("word/media/")]
    print("".join(sorted("media %s\n" % hashlib.sha256(z.read(n)).hexdigest() for n in names)), end="")
