#!/usr/bin/python3
"""A .doc sent as mail, made from data/text.doc (LibreOffice), and the check
of what a save keeps of its envelope:

    make_mail_envelope.py make OUT.doc [past|cut|counts|type|whole [BASE.doc]]
    make_mail_envelope.py check IN.doc OUT.doc

`make` appends a mail envelope record to the table stream and points FIB
entry 97 at it: a sender (flags2 0x1000, display text "Ann Sender", second
text "SMTP"), one recipient in each of the three lists described by
properties of every type (32-bit values, 16-bit, two 32-bit values, 28
bytes, 8-bit text, raw bytes, UTF-16 text, a type 0 entry), the flag text
"Follow up", three dates, texts, one attachment "notes.txt" and a body.
With `past` the entry's size is made to reach 100 bytes past the end of the
table stream. The damaged envelopes, inside the table stream: `cut` ends in
the middle of the first recipient's display name, `counts` says the first
list holds 10^9 recipients, `type` gives the first recipient a property of
type 7, whose value's length cannot be told.

BASE.doc (data/text.doc by default) is the document the envelope goes into;
`whole` is the envelope undamaged (the fuzz seed
fuzz/seeds/doc_engine_save/envelope.doc is `make OUT whole data/chars.doc`).

`check` prints "same", "none" (OUT holds no envelope) or "differs".
"""
import os
import struct
import sys

import olefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "storage", "tests"))
import make_cfb  # noqa: E402

ENVELOPE = 97


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v)


def utf16(s):
    return s.encode("utf-16-le")


def counted(s):
    return u16(len(s)) + utf16(s)


def recipient(name, address):
    props = [
        (31, 0x3001, u16(2 * len(name)) + utf16(name)),         # display name
        (2, 0x300B, u16(len(address)) + address.encode()),      # 8-bit text
        (2, 0x0FFF, u16(4) + b"\x01\x02\x03\x04"),              # raw bytes
        (3, 0x0C15, u32(1)),                                    # recipient type
        (10, 0x3905, u32(0xFFFFFFFF)),
        (11, 0x0E0F, u16(1)),                                   # a boolean
        (64, 0x3007, u32(0x89ABCDEF) + u32(0x01D2A3B4)),        # a time
        (4, 0x0FFE, bytes(range(12)) + bytes(range(16, 32))),
    ]
    out = b""
    for kind, pid, value in props:
        out += bytes([kind, 0]) + u16(pid) + value
    out += bytes([0, 0]) + u16(0) + u16(0)                      # type 0
    return u32(len(props) + 1) + u32(0) + out


def envelope():
    r = bytes([0x1A, 0xF0]) + u32(6) + u16(0) + u32(0xC0) + u32(0x46000000)
    r += u32(8) + u32(0x1234) + u32(2) + u32(212000000)          # header, first date
    r += counted("Follow up")
    sender_text = utf16("Ann Sender")
    sender = u32(0) + bytes(range(0x40, 0x50)) + u16(0) + u16(0x1000) + sender_text
    r += u32(24 + len(sender_text)) + sender + counted("SMTP")
    r += u16(1)
    r += u32(212000100) + u32(212000200) + bytes(8) + u32(3) + u32(4)
    r += counted("Quarterly figures") + bytes(4) + u32(1) + counted("IPM.Note")
    r += u16(5) + b"plain"
    for name, address in (("Bo To", "bo@example.org"), ("Cy Bcc", "cy@example.org"),
                          ("Di Cc", "di@example.org")):
        r += bytes(8) + u32(1) + recipient(name, address)
    data = b"attached notes\r\n"
    r += u32(1) + bytes(4) + bytes([9]) + utf16("notes.txt") + u32(len(data)) + bytes(4) + data
    body = b"Please see the figures.\r\n"
    r += u32(len(body)) + body
    return r


def read_doc(path):
    ole = olefile.OleFileIO(path)
    streams = {"/".join(p): ole.openstream(p).read() for p in ole.listdir(streams=True, storages=False)}
    ole.close()
    wd = streams["WordDocument"]
    table = "1Table" if struct.unpack_from("<H", wd, 10)[0] & 0x0200 else "0Table"
    csw = struct.unpack_from("<H", wd, 32)[0]
    cslw = struct.unpack_from("<H", wd, 34 + 2 * csw)[0]
    pairs = 34 + 2 * csw + 2 + 4 * cslw + 2
    return streams, table, pairs


def record(path):
    streams, table, pairs = read_doc(path)
    fc, lcb = struct.unpack_from("<II", streams["WordDocument"], pairs + 8 * ENVELOPE)
    return streams[table][fc:fc + lcb] if lcb else b""


def damaged(rec, how):
    # The first list's count follows its two skipped values, right before the
    # first recipient's property count and the display name's type byte 31.
    name = rec.index(bytes([31, 0]) + u16(0x3001))
    count = name - 8 - 4
    if how == "cut":
        return rec[:name + 8]
    if how == "counts":
        return rec[:count] + u32(10 ** 9) + rec[count + 4:]
    if how == "type":
        return rec[:name] + bytes([7]) + rec[name + 1:]
    return rec


def make(out, how, base):
    streams, table_name, pairs = read_doc(base or os.path.join(HERE, "data", "text.doc"))
    wd = bytearray(streams["WordDocument"])
    table = bytearray(streams[table_name])
    rec = damaged(envelope(), how)
    size = len(rec) + (100 if how == "past" else 0)
    struct.pack_into("<II", wd, pairs + 8 * ENVELOPE, len(table), size)
    table += rec
    nodes = []
    for name, data in sorted(streams.items()):
        if "/" in name:
            continue
        if name == "WordDocument":
            data = bytes(wd)
        elif name == table_name:
            data = bytes(table)
        nodes.append(make_cfb.stream(name, data))
    with open(out, "wb") as f:
        f.write(make_cfb.Cfb(nodes).bytes)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "", sys.argv[4] if len(sys.argv) > 4 else "")
    elif len(sys.argv) == 4 and sys.argv[1] == "check":
        a, b = record(sys.argv[2]), record(sys.argv[3])
        print("none" if not b else "same" if a == b else "differs")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
