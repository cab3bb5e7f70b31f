"""Reference of the word-around-an-offset rule used for formatting.

Reads lines of JSON objects {"text": str, "offset": int} (BMP text only) from
the file given as argument and prints "start end" for each.
"""
import json
import sys

WHITE = "\u0020\u0009\u000a\u000b\u000c\u000d\u2028\u2029"
PUNCT = ".,:;'\"!?@#$%()[]{}<>^&|`~\\+-*/="
DELIMS = set(WHITE + PUNCT + "\u0001") - {"'"}  # apostrophes are kept


def after(text, offset):
    for i in range(offset, len(text)):
        if text[i] in DELIMS:
            return i
    return len(text)


def before(text, offset):
    for i in range(min(offset, len(text) - 1), -1, -1):
        if text[i] in DELIMS:
            return i
    return len(text)


def word(text, offset):
    end = after(text, offset)
    if offset == 0:
        return 0, end
    d = before(text, offset - 1)
    return (d + 1 if d < end else 0), end


with open(sys.argv[1], encoding="utf-8") as f:
    for line in f:
        case = json.loads(line)
        print("%d %d" % word(case["text"], case["offset"]))
