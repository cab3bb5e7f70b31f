#!/usr/bin/python3
"""Writes the bytes of one stream of a compound file as python3-olefile reads
them, as an independent check of the reader:
    olefile_extract.py FILE STREAMPATH OUT    (STREAMPATH: names joined by /)"""
import sys

import olefile

ole = olefile.OleFileIO(sys.argv[1])
with open(sys.argv[3], 'wb') as out:
    out.write(ole.openstream(sys.argv[2].split('/')).read())
