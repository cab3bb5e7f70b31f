#!/usr/bin/python3
"""Checks the log entry in FILE: a level-4 entry with message M from line 35
of source file F. Exit status 0 when the text has the exact form and its stamp
is this process's local time of one of the seconds from BEFORE to AFTER (Unix
times the test took just before and after making the entry).

Usage: check_log_entry.py FILE BEFORE AFTER"""
import re
import sys
import time

path, before, after = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(path, newline='') as f:
    text = f.read()
if not re.fullmatch(r'\d\d/\d\d/\d{4}-\d\d:\d\d:\d\d; F\(35\):\nWARNING: M\n', text):
    print('bad entry: %r' % text)
    sys.exit(1)
stamp = text[:21]
candidates = [time.strftime('%d/%m/%Y-%H:%M:%S; ', time.localtime(t)) for t in range(before, after + 1)]
if stamp not in candidates:
    print('stamp %r is not the local time %r' % (stamp, candidates))
    sys.exit(1)
