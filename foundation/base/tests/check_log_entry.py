#!/usr/bin/python3
"""Checks the log entry in FILE: a level-4 entry with message M from line 35
of source file F. Exit status 0 when the text has the exact form and its stamp
is the local time of this process, within a second of the entry being made."""
import re
import sys
import time

now = time.time()
with open(sys.argv[1], newline='') as f:
    text = f.read()
if not re.fullmatch(r'\d\d/\d\d/\d{4}-\d\d:\d\d:\d\d; F\(35\):\nWARNING: M\n', text):
    print('bad entry: %r' % text)
    sys.exit(1)
stamp = text[:21]
# The entry was made just before this script started: allow the clock to
# have moved on by a second or two meanwhile.
candidates = [time.strftime('%d/%m/%Y-%H:%M:%S; ', time.localtime(now - d)) for d in (0, 1, 2)]
if stamp not in candidates:
    print('stamp %r is not the local time %r' % (stamp, candidates))
    sys.exit(1)
