#!/usr/bin/python3
"""check_static_copies.py PROGRAM NAME...: fails when PROGRAM, which links
the libraries NAME (libNAME.a) in from their archives, also loads a shared
copy of one of them (libNAME.so.*), as a shared library it needs may: two
copies of a library in one process share no state, and an object made by one
copy and handed to the other can crash the program."""
import re
import subprocess
import sys


def loaded_libraries(program):
    out = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        word = line.strip().split(" ", 1)[0]
        if word:
            names.append(word.rsplit("/", 1)[-1])
    return names


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: check_static_copies.py PROGRAM NAME...")
    program, names = sys.argv[1], sys.argv[2:]
    loaded = loaded_libraries(program)
    twice = []
    for name in names:
        pattern = re.compile(r"^lib" + re.escape(name) + r"\.so(\.|$)")
        twice += [f"lib{name}.a linked in, {lib} loaded" for lib in loaded if pattern.match(lib)]
    if twice:
        sys.exit(f"{program}: two copies of a library in one process: " + "; ".join(twice))


if __name__ == "__main__":
    main()
