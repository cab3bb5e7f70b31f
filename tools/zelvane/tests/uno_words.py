#!/usr/bin/python3
"""The word LibreOffice selects at each offset of a document, by its word
cursor (XWordCursor.gotoStartOfWord, then gotoEndOfWord extending):

    uno_words.py DOC OFFSET...

prints one line per offset, `OFFSET START END` (END past the word's last
character; START = END = OFFSET when the cursor finds no word there).
Offsets are UTF-16 positions of the main text with a paragraph break
counting one, as Writer's cursor moves over it. Exits 0 when it ran, 1 on
an error.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "testsupport"))
import zvtools  # noqa: E402


def offset_of(text, cursor):
    """The cursor's start as an offset from the text's start."""
    probe = text.createTextCursor()
    probe.gotoStart(False)
    count = 0
    while text.compareRegionStarts(probe, cursor) > 0:
        if not probe.goRight(1, False):
            break
        count += 1
    return count


def main():
    path = sys.argv[1]
    offsets = [int(a) for a in sys.argv[2:]]
    out = []
    for _, doc in zvtools.each_document([path], "zvtest-lo-words-"):
        text = doc.Text
        for offset in offsets:
            cursor = text.createTextCursor()
            cursor.gotoStart(False)
            cursor.goRight(offset, False)
            start = end = offset
            if cursor.isStartOfWord() or cursor.gotoStartOfWord(False):
                start = offset_of(text, cursor)
                if cursor.gotoEndOfWord(True):
                    end_cursor = text.createTextCursorByRange(cursor.getEnd())
                    end = offset_of(text, end_cursor)
                else:
                    end = start
            out.append("%d %d %d\n" % (offset, start, end))
    sys.stdout.write("".join(out))
    return 0


if __name__ == "__main__":
    zvtools.run_main(main)
