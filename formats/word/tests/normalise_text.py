#!/usr/bin/python3
"""Brings the main-story text of a .doc, as one tool renders it, to a form in
which the tools can be compared: every run of white space (line ends, tabs,
form feeds) becomes one space, the ends are trimmed, and each tool's own
rendering of note and comment anchors is dropped.

    normalise_text.py TOOL FILE [--notes] [--story NAME]

TOOL is one of:
  zelvane   the output of `zelvane doc-text`: the text after "== STORY N"
            up to the next "== " line
  antiword  `antiword -w 0`: "[?]"-style note anchors dropped, the bars
            between table cells dropped; the notes and
            text boxes that follow the main text (after a "[1]<tab>" note line
            or a line of dashes) cut off
  catdoc    `catdoc -w`: taken whole (use it on documents with only a main
            story)
  lo        LibreOffice's txt:Text export: the byte-order mark dropped; with
            --notes the note citations it writes after the anchoring word
            ("footnote1", "endnotei") are dropped
  walker    `doc_walk.py --text`: the story (main unless --story) decoded, field codes and the
            field, note, comment and picture marks dropped as doc-text drops
            them
"""
import re
import sys


def squeeze(text):
    return " ".join(text.split())


def zelvane(text, story):
    out, inside = [], False
    for line in text.split("\n"):
        if line.startswith("== "):
            inside = line.startswith("== %s " % story)
            continue
        if inside:
            out.append(line)
    return "\n".join(out)


def antiword(text):
    lines = []
    for line in text.split("\n"):
        if re.match(r"^\[\w+\]\t", line) or re.match(r"^-{5,}$", line):
            break
        # A table row: its cells side by side between bars.
        if line.startswith("|"):
            line = line.replace("|", " ")
        lines.append(line)
    return re.sub(r"\[\?\]", "", "\n".join(lines))


def lo(text, notes):
    text = text.lstrip("\ufeff")
    if notes:
        text = re.sub(r"(?<=[a-z])(?:[0-9]+|i+)(?=[\s.,;:]|$)", "", text)
    return text


def walker(text, story):
    for line in text.split("\n"):
        parts = line.split(" ")
        if len(parts) == 4 and parts[0] == "story" and parts[1] == story:
            raw = bytes.fromhex(parts[3]).decode("utf-16-le", "surrogatepass")
            out, fields = [], []
            for ch in raw:
                c = ord(ch)
                if c == 19:
                    fields.append(True)
                elif c == 20:
                    if fields:
                        fields[-1] = False
                elif c == 21:
                    if fields:
                        fields.pop()
                elif c in (1, 2, 5, 8):
                    pass
                elif not any(fields):
                    out.append({13: "\n", 11: "\n", 7: "\t"}.get(c, ch))
            return "".join(out)
    return ""


def main():
    tool, path = sys.argv[1], sys.argv[2]
    notes = "--notes" in sys.argv[3:]
    story = sys.argv[sys.argv.index("--story") + 1] if "--story" in sys.argv else "main"
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if tool == "zelvane":
        text = zelvane(text, story)
    elif tool == "antiword":
        text = antiword(text)
    elif tool == "lo":
        text = lo(text, notes)
    elif tool == "walker":
        text = walker(text, story)
    elif tool != "catdoc":
        sys.exit("unknown tool " + tool)
    sys.stdout.write(squeeze(text) + "\n")


if __name__ == "__main__":
    main()
