#!/usr/bin/python3
"""Writes the tables of the symbol fonts as one C++ array.

    /usr/bin/python3 make_symbol_tables.py OUT.cpp symbol.txt wingdings.txt wingdings2.txt wingdings3.txt webdings.txt starbats.txt

Each table file lists a font's codes (0x20 to 0xFF) with the Unicode character
each stands for; the array has a row of 224 characters per font, in the order
given (that of pg::SymbolFont after None), 0 for a code the file leaves out.
"""
import sys


def read(path):
    row = [0] * 224
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            code, character = line.split()[:2]
            code, character = int(code, 0), int(character, 16)
            if not 0x20 <= code <= 0xFF or not 0 < character <= 0x10FFFF or row[code - 0x20]:
                sys.exit("%s:%d: bad or repeated code" % (path, number))
            row[code - 0x20] = character
    return row


def main():
    rows = [read(p) for p in sys.argv[2:]]
    out = ["// Generated at build time by make_symbol_tables.py; not to be edited.\n",
           "#include <cstdint>\n\nnamespace pg {\nnamespace symbolfonts {\n\n",
           "extern const uint32_t kCharacters[%d][224];\n" % len(rows),
           "const uint32_t kCharacters[%d][224] = {\n" % len(rows)]
    for row in rows:
        out.append("    {\n")
        for i in range(0, 224, 8):
            out.append("        " + " ".join("0x%X," % c for c in row[i:i + 8]) + "\n")
        out.append("    },\n")
    out.append("};\n\n} // namespace symbolfonts\n} // namespace pg\n")
    with open(sys.argv[1], "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
