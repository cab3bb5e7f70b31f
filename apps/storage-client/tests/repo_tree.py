#!/usr/bin/python3
"""Independent looks at a folder the repository worked on.

tree ROOT           every entry below ROOT (os.walk, links not followed),
                    sorted: "d PATH", "f PATH SIZE" or "l PATH"
same PATH OTHER     "same" when filecmp finds the bytes equal, else "differ"
nfd FOLDER NAME     makes FOLDER/NAME with the name decomposed (NFD)
"""
import filecmp
import os
import sys
import unicodedata


def tree(root):
    lines = []
    for folder, dirs, files in os.walk(root, followlinks=False):
        for name in dirs + files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if os.path.islink(path):
                lines.append("l " + rel)
            elif os.path.isdir(path):
                lines.append("d " + rel)
            else:
                lines.append("f %s %d" % (rel, os.path.getsize(path)))
    for line in sorted(lines):
        print(line)


def main(args):
    if args[0] == "tree":
        tree(args[1])
    elif args[0] == "same":
        print("same" if filecmp.cmp(args[1], args[2], shallow=False) else "differ")
    elif args[0] == "nfd":
        name = unicodedata.normalize("NFD", args[2])
        with open(os.path.join(args[1], name), "w") as f:
            f.write("x")
    else:
        sys.exit("unknown command " + args[0])


main(sys.argv[1:])
