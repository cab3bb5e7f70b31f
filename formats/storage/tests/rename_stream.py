#!/usr/bin/python3
"""Copies a compound file of top-level streams with one stream renamed, as
writers that spell the names of their streams in another case do:

    rename_stream.py SOURCE OLDNAME NEWNAME OUT

The streams are read with python3-olefile and the new file is assembled by
`gsf createole` (libgsf-bin), so that its directory is sorted for the new name.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_cryptoapi_fixtures as cfb  # noqa: E402


def main():
    source, old, new, out = sys.argv[1:5]
    streams = cfb.read_streams(source)
    if old not in streams:
        raise SystemExit("%s: no stream %r" % (source, old))
    renamed = {(new if name == old else name): data for name, data in streams.items()}
    cfb.assemble(out, renamed)


if __name__ == "__main__":
    main()
