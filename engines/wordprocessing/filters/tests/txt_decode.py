#!/usr/bin/python3
"""Decodes text files as the word processor's plain-text filter reads them,
with Python's own codecs, so the filter's results can be checked against an
independent decoder.

    txt_decode.py load FILE...    one line per file: NAME then the UTF-16
                                  units of the text the filter should load
                                  (hex), or NAME error for UTF-8 that does
                                  not decode
    txt_decode.py saved FILE...   one line per file: NAME then the units of
                                  the file decoded with the utf-16 codec
    txt_decode.py utf8 IN OUT     writes the UTF-16 file IN as UTF-8 to OUT

The filter's rules: FF FE and FE FF mark UTF-16; EF BB BF marks UTF-8; EF BB
followed by anything else is 8-bit text; otherwise the first 128 bytes
decide: a zero byte between two non-zero ones at an odd offset counts for
little-endian, at an even offset for big-endian UTF-16, and the first count
to reach a tenth of the sample's size wins; anything else is 8-bit text.
8-bit text is UTF-8 when the whole file decodes as UTF-8 and holds a byte
above 7F, else code page 1252.
UTF-16 drops a last odd byte. Then CR is dropped, LF becomes U+2029, and one
U+2029 ends the text.
"""
import codecs
import os
import sys


def eight_bit(data):
    if any(b > 0x7F for b in data):
        try:
            codecs.decode(data, "utf-8")
            return "utf-8", 0
        except UnicodeDecodeError:
            pass
    return "cp1252", 0


def detect(data):
    if data[:2] == b"\xff\xfe":
        return "utf-16-le", 2
    if data[:2] == b"\xfe\xff":
        return "utf-16-be", 2
    if data[:3] == b"\xef\xbb\xbf":
        return "utf-8", 3
    if data[:2] == b"\xef\xbb":
        return eight_bit(data)
    sample = data[:128]
    n = len(sample)
    if n < 2:
        return eight_bit(data)
    threshold = n // 10
    even = odd = 0
    for i in range(1, n - 1):
        if sample[i] == 0 and sample[i - 1] != 0 and sample[i + 1] != 0:
            if i % 2 == 0:
                even += 1
            else:
                odd += 1
            if even >= threshold or odd >= threshold:
                return ("utf-16-be" if even > odd else "utf-16-le"), 0
    return eight_bit(data)


def load(data):
    encoding, skip = detect(data)
    body = data[skip:]
    if encoding.startswith("utf-16"):
        body = body[: len(body) // 2 * 2]
        text = codecs.decode(body, encoding, errors="replace")
    elif encoding == "utf-8":
        try:
            text = codecs.decode(body, "utf-8")
        except UnicodeDecodeError:
            return None
    else:
        text = codecs.decode(body, "cp1252", errors="replace")
    return text.replace("\r", "").replace("\n", "\u2029") + "\u2029"


def units(text):
    raw = text.encode("utf-16-le", errors="surrogatepass")
    return " ".join("%04x" % (raw[i] | raw[i + 1] << 8) for i in range(0, len(raw), 2))


def main(argv):
    if len(argv) == 4 and argv[1] == "utf8":
        with open(argv[2], "rb") as f:
            text = f.read().decode("utf-16")
        with open(argv[3], "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return 0
    if len(argv) < 3 or argv[1] not in ("load", "saved"):
        sys.stderr.write(__doc__)
        return 2
    for path in argv[2:]:
        with open(path, "rb") as f:
            data = f.read()
        name = os.path.basename(path)
        text = load(data) if argv[1] == "load" else data.decode("utf-16")
        print(name + (" error" if text is None else (" " + units(text)).rstrip()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
