#!/usr/bin/python3
"""Prints "kind code" of the last function token (see last_function.py) of
each line of a file of formula token bytes in hex.

Usage: /usr/bin/python3 last_function_of_bytes.py FILE
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from last_function import last_function  # noqa: E402


def main():
    with open(sys.argv[1]) as f:
        for line in f:
            kind, code = last_function(bytes.fromhex(line.strip()))
            print("%s %s" % (kind, code))


if __name__ == "__main__":
    sys.exit(main())
