#!/usr/bin/python3
"""Builds the text of `zelvane help VERB` from the verb reference.

    make_help_text.py HOST_MD OUT_CPP

HOST_MD (docs/host.md) gives each verb one section: a line `### VERB`, then
the verb's text up to the next heading. OUT_CPP defines the table of
tools/zelvane/HelpText.h, one entry per section sorted by verb, each text as
it stands in the file without the blank lines around it. A heading that
names no verb (two words, capitals, a name given twice) stops the build."""
import re
import sys

VERB = re.compile(r"^[a-z0-9][a-z0-9-]*$")


def sections(path):
    found = {}
    name = None
    lines = []
    with open(path, encoding="utf-8") as f:
        numbered = list(enumerate(f.read().split("\n"), 1))
    for number, line in numbered + [(len(numbered) + 1, "## end")]:
        if re.match(r"^#{1,6} ", line):
            if name is not None:
                while lines and not lines[-1].strip():
                    lines.pop()
                while lines and not lines[0].strip():
                    lines.pop(0)
                found[name] = "\n".join(lines)
            name = None
            if line.startswith("### "):
                name = line[4:].strip()
                if not VERB.match(name):
                    sys.exit("%s:%d: a section's heading names one verb: %r" % (path, number, line))
                if name in found:
                    sys.exit("%s:%d: a second section for %s" % (path, number, name))
                lines = []
            continue
        if name is not None:
            lines.append(line)
    return found


def literal(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n\"\n    \"")
        elif ord(ch) < 0x20:
            out.append("\\%03o" % ord(ch))
        elif ch == "?":
            out.append("\\?")  # no trigraphs
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: make_help_text.py HOST_MD OUT_CPP")
    found = sections(argv[1])
    if not found:
        sys.exit("%s: no verb sections" % argv[1])
    body = ["// Made by tools/zelvane/make_help_text.py from docs/host.md at build time.",
            '#include "tools/zelvane/HelpText.h"',
            "",
            "namespace zelvane {",
            "",
            "const HelpSection kHelpSections[] = {"]
    for name in sorted(found):
        # UTF-8 bytes as they are: the compiler's input and execution
        # character sets are both UTF-8.
        body.append("  {%s,\n    %s}," % (literal(name), literal(found[name])))
    body += ["};",
             "const size_t kHelpSectionCount = sizeof(kHelpSections) / sizeof(kHelpSections[0]);",
             "",
             "} // namespace zelvane",
             ""]
    text = "\n".join(body)
    try:
        with open(argv[2], encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
