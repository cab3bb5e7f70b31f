#!/usr/bin/python3
"""Checks answers of the string bridges against Python's own libraries.

Reads lines from standard input; prints every disagreement and exits with 1
when there is one.

  bridges_check.py escape   lines "<code points in hex, comma-separated> <escaped>"
  bridges_check.py date     lines "<ISO-8601 text> <epoch seconds>"
  bridges_check.py uuid     lines "<uuid text>"
"""

import sys
import urllib.parse
import uuid
from datetime import datetime

KEPT = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/:@!$'()*,")
HEX = set("0123456789ABCDEF")


def check_escape(lines):
    errors = []
    for line in lines:
        points, _, escaped = line.partition(" ")
        text = "".join(chr(int(p, 16)) for p in points.split(",") if p)
        if urllib.parse.unquote_to_bytes(escaped) != text.encode("utf-8"):
            errors.append("does not unescape to the text: %r -> %r" % (text, escaped))
        i = 0
        while i < len(escaped):
            if escaped[i] == "%":
                digits = escaped[i + 1:i + 3]
                if len(digits) != 2 or not set(digits) <= HEX:
                    errors.append("bad escape in %r" % escaped)
                i += 3
            else:
                if escaped[i] not in KEPT:
                    errors.append("%r kept in %r" % (escaped[i], escaped))
                i += 1
    return errors


def check_date(lines):
    errors = []
    for line in lines:
        text, seconds = line.split(" ")
        expected = datetime.fromisoformat(text).timestamp()
        if expected != float(seconds):
            errors.append("%s: %s, Python %s" % (text, seconds, expected))
    return errors


def check_uuid(lines):
    errors = []
    if len(set(lines)) != len(lines):
        errors.append("duplicate uuid values")
    for s in lines:
        if len(s) != 36 or s != s.upper() or uuid.UUID(s).version != 4 or \
                uuid.UUID(s).variant != uuid.RFC_4122 or str(uuid.UUID(s)).upper() != s:
            errors.append("not an upper-case version 4 uuid: %s" % s)
    return errors


def main():
    lines = [l.rstrip("\n") for l in sys.stdin if l.strip()]
    errors = {"escape": check_escape, "date": check_date, "uuid": check_uuid}[sys.argv[1]](lines)
    for e in errors[:20]:
        print(e)
    print("%s: %d lines, %d errors" % (sys.argv[1], len(lines), len(errors)))
    sys.exit(1 if errors or not lines else 0)


main()
