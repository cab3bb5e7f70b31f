#!/usr/bin/python3
"""The word LibreOffice selects at each offset of a document, by its word
cursor (XWordCursor.gotoStartOfWord, then gotoEndOfWord extending):

    uno_words.py DOC OFFSET...
    uno_words.py --paragraphs DOC OFFSET...

prints one line per offset, `OFFSET START END` (END past the word's last
character; START = END = OFFSET when the cursor finds no word there); with
--paragraphs the paragraph's start and end instead, by its paragraph cursor
(gotoStartOfParagraph, gotoEndOfParagraph: its mark left out).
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
    args = sys.argv[1:]
    paragraphs = args[0] == "--paragraphs"
    if paragraphs:
        args = args[1:]
    path = args[0]
    offsets = [int(a) for a in args[1:]]
    out = []
    for _, doc in zvtools.each_document([path], "zvtest-lo-words-"):
        text = doc.Text
        for offset in offsets:
            cursor = text.createTextCursor()
            cursor.gotoStart(False)
            cursor.goRight(offset, False)
            start = end = offset
            if paragraphs:
                cursor.gotoStartOfParagraph(False)
                start = offset_of(text, cursor)
                cursor.gotoEndOfParagraph(False)
                end = offset_of(text, cursor)
            elif cursor.isStartOfWord() or cursor.gotoStartOfWord(False):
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
