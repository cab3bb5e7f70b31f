#!/usr/bin/python3
"""For each line of a UTF-8 file: the MD5 of its UTF-8 bytes in upper-case
hexadecimal (hashlib) and whether the whole line is an e-mail address by the
kit's expression matched without regard to case (re.IGNORECASE), as
"HEX 0|1".

  strings_check.py FILE"""
import hashlib
import re
import sys

EMAIL = re.compile(r"[a-z0-9!#$%\&'*+/=?\^_`{|}~-]+(?:\.[a-z0-9!#$%\&'*+/=?\^_`{|}~-]+)*@"
                   r"(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?", re.IGNORECASE)

with open(sys.argv[1], encoding="utf-8") as f:
    for line in f.read().split("\n")[:-1]:
        digest = hashlib.md5(line.encode("utf-8")).hexdigest().upper()
        print(digest, 1 if EMAIL.fullmatch(line) else 0)
