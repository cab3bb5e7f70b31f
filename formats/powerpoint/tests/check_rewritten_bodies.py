#!/usr/bin/python3
"""Runs `zelvane ppt-records FILE --rewrite` and decodes, with struct and the
[MS-PPT] layouts, both the source body (read with olefile) and the written
body of every record reported `changed`: every field must keep its value,
except the fields the writer puts in a normal form, which must hold that
form. Any atom that is `grown`, `shrunk`, fails, or is changed in a record
type not decoded here fails the check.

Usage: check_rewritten_bodies.py ZELVANE FILE...
Prints one line per changed record and exits 1 when any check fails."""
import struct
import subprocess
import sys

import olefile

STREAM = "PowerPoint Document"


def document_atom(b):
    f = struct.unpack_from("<6iIIHhBBBB", b)
    kept = dict(slide=f[0:2], notes=f[2:4], notes_master=f[6], handout=f[7], first=f[8], size_type=f[9],
                fonts=f[10], omit_title=f[11], comments=f[13])
    return kept, dict(zoom=f[4:6], rtl=f[12])


def slide_atom(b):
    f = struct.unpack_from("<I8BIIHH", b)
    return dict(geom=f[0], placeholders=f[1:9], master=f[9], notes=f[10], flags=f[11] & 7), dict(
        other_flags=f[11] & ~7, unused=f[12])


def notes_atom(b):
    slide, flags, unused = struct.unpack_from("<IHH", b)
    return dict(slide=slide), dict(flags=flags, unused=unused)


def slide_persist_atom(b):
    ref, flags, texts, slide_id, reserved = struct.unpack_from("<IIiII", b)
    return dict(ref=ref, collapse=flags & 2, texts=texts, slide_id=slide_id), dict(
        other_flags=flags & ~2, reserved=reserved)


def font_entity_atom(b):
    name = b[:64].decode("utf-16-le").split("\0")[0]
    return dict(name=name, charset=b[64], bits=b[65:67], pitch=b[67]), dict(tail=b[2 * len(name):64])


def user_edit_atom(b):
    f = struct.unpack_from("<IHBBIIIIHH", b)
    return dict(fields=f[:9]), dict(unused=f[9])


def placeholder_atom(b):
    position, placement, size, unused = struct.unpack_from("<iBBH", b)
    return dict(position=position, placement=placement, size=size), dict(unused=unused >> 8)


# Per type: the decoder and the normal form of the fields it sets apart.
DECODERS = {
    0x03E9: (document_atom, lambda src, n: n == dict(zoom=(1, 2), rtl=0)),
    0x03EF: (slide_atom, lambda src, n: n == dict(other_flags=0, unused=0)),
    0x03F1: (notes_atom, lambda src, n: n == dict(flags=0 if src["slide"] & 0x80000000 else 7, unused=0)),
    0x03F3: (slide_persist_atom, lambda src, n: n == dict(other_flags=0, reserved=0)),
    0x0FB7: (font_entity_atom, lambda src, n: set(n["tail"]) <= {0}),
    0x0FF5: (user_edit_atom, lambda src, n: n == dict(unused=0)),
    0x0BC3: (placeholder_atom, lambda src, n: n == dict(unused=0)),
}


def main():
    zelvane = sys.argv[1]
    failed = 0
    for path in sys.argv[2:]:
        with olefile.OleFileIO(path) as ole:
            data = ole.openstream(STREAM).read()
        run = subprocess.run([zelvane, "ppt-records", path, "--rewrite"], capture_output=True, timeout=300)
        if run.returncode != 0:
            print("FAILED: %s: status %d %s" % (path, run.returncode, run.stderr.decode()))
            failed += 1
            continue
        for line in run.stdout.decode().splitlines():
            words = line.split()
            offset, rtype, version, length = int(words[0]), int(words[1], 16), int(words[3]), int(words[4])
            if version == 0xF or rtype == 0x138B:
                continue
            if "changed" not in words:
                ok = words[-1] in ("same", "-")
                if not ok:
                    print("FAILED: %s: %s" % (path, line.strip()))
                failed += not ok
                continue
            written = bytes.fromhex(words[-1])
            source = data[offset + 8:offset + 8 + length]
            if rtype not in DECODERS:
                print("FAILED: %s: no decoder for %s" % (path, line.strip()[:80]))
                failed += 1
                continue
            decode, normal = DECODERS[rtype]
            theirs, _ = decode(source)
            ours, form = decode(written)
            ok = theirs == ours and normal(theirs, form)
            failed += not ok
            print("%s: %s 0x%04X at %d: %s" % ("ok" if ok else "FAILED", path.split("/")[-1], rtype, offset,
                                              "same fields, normal form" if ok else "%r %r %r" % (theirs, ours, form)))
    sys.exit(1 if failed else 0)


main()
