#!/usr/bin/python3
"""Writes the .ppt reader fixtures into tests/data/reader/, each derived from
tests/data/records.ppt (its "Current User", "PowerPoint Document" and
"Pictures" streams, taken apart with olefile) or built from nothing, put
together with `gsf createole`:

  base.ppt          the three streams as LibreOffice wrote them
  dual.ppt          the same inside a "PP97_DUALSTORAGE" storage
  vba.ppt           one incremental save adding a zlib-compressed VBA project
                    storage (ExOleObjStg) and a document copy naming it
  bad_vba.ppt       the same with bytes that do not decompress
  saved3.ppt        two incremental saves, each a new copy of slide 4
  garbage.ppt       one save of slide 4 behind 12 bytes of garbage
  encrypted.ppt     the encrypted-document token in Current User
  other_token.ppt   a token that is no PowerPoint one
  no_user_name.ppt  a Current User record with a user name of length 0
  pictures8.ppt     a "Pictures" stream of 8 bytes
  all_skipped.ppt   a document of nothing but a user edit and its directory
  container5003.ppt one 0x138B record (stored as an atom) holding one atom
  dual95.ppt        dual.ppt with root streams of another layout beside the
                    storage (as PowerPoint 95 files that carry a PowerPoint 97
                    copy keep them): a document stream whose one record runs
                    past its end
  opaque0428.ppt    a 0x0428 round-trip record stored as a container, holding
                    a zip package's first bytes (read as a header, its length
                    runs past the record)

Usage: /usr/bin/python3 formats/powerpoint/tests/make_ppt_reader_files.py"""
import os
import struct

from pptfiles import (CURRENT_USER, DOCUMENT, PICTURES, append_save, header, persist_offsets, read_streams,
                      record_at, vba_project, with_current_edit, with_macros, write_cfb)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data", "reader")
SLIDE = 4


def current_user(edit, name=b"Zelvane", unicode_name="Zelvane"):
    body = struct.pack("<iIIHHBBH", 20, 0xE391C05F, edit, len(name), 3, 3, 0, 0) + name + struct.pack("<I", 8)
    return header(0, 0, 0x0FF6, len(body)) + body + unicode_name.encode("utf-16-le")


def tiny(records):
    """A document stream of the given top-level records, then an empty
    directory and a user edit naming it (seed 0, document reference 0)."""
    doc = b"".join(records)
    directory = len(doc)
    doc += header(0, 0, 0x1772, 0)
    edit = len(doc)
    doc += header(0, 0, 0x0FF5, 28) + struct.pack("<iIIIIIHH", 0, 0x03000000, 0, directory, 0, 0, 1, 0)
    return {CURRENT_USER: current_user(edit), DOCUMENT: doc}


def main():
    os.makedirs(OUT, exist_ok=True)
    base = read_streams(os.path.join(HERE, "data", "records.ppt"))
    cu, doc = base[CURRENT_USER], base[DOCUMENT]
    slide = record_at(doc, persist_offsets(doc, cu)[SLIDE])
    files = {"base.ppt": base, "dual.ppt": {"PP97_DUALSTORAGE": dict(base)},
             "vba.ppt": with_macros(base, vba_project()),
             "bad_vba.ppt": with_macros(base, b"these bytes are no zlib stream", compressed=False, size=4096)}
    c2, d2, _ = append_save(cu, doc, [(SLIDE, slide)])
    c3, d3, _ = append_save(c2, d2, [(SLIDE, slide)])
    files["saved3.ppt"] = dict(base, **{CURRENT_USER: c3, DOCUMENT: d3})
    cg, dg, _ = append_save(cu, doc, [(SLIDE, slide)], garbage=b"\xff" * 12)
    files["garbage.ppt"] = dict(base, **{CURRENT_USER: cg, DOCUMENT: dg})
    for name, token in (("encrypted.ppt", 0xF3D1C4DF), ("other_token.ppt", 0x12345678)):
        files[name] = dict(base, **{CURRENT_USER: cu[:12] + struct.pack("<I", token) + cu[16:]})
    files["no_user_name.ppt"] = dict(base, **{CURRENT_USER: current_user(struct.unpack_from("<I", cu, 16)[0], b"", "")})
    files["pictures8.ppt"] = dict(base, **{PICTURES: base[PICTURES][:8]})
    files["all_skipped.ppt"] = tiny([])
    inner = header(0, 0, 0x0FBA, 4) + b"abcd"
    files["container5003.ppt"] = tiny([header(0, 0, 0x138B, len(inner)) + inner])
    files["dual95.ppt"] = {"PP97_DUALSTORAGE": dict(base), CURRENT_USER: struct.pack("<I", 4) + b"user",
                           DOCUMENT: header(0, 0, 0x0FA0, 1000) + b"PowerPoint 95"}
    package = b"PK\x03\x04\x14\x00\x06\x00" + b"\x00" * 40
    files["opaque0428.ppt"] = tiny([header(0xF, 0, 0x0428, len(package)) + package])
    assert with_current_edit(cu, struct.unpack_from("<I", cu, 16)[0]) == cu
    for name, tree in files.items():
        write_cfb(os.path.join(OUT, name), tree)


if __name__ == "__main__":
    main()
