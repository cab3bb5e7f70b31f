"""Takes a .ppt apart with olefile and puts one together with `gsf createole`
(libgsf-bin); appends incremental saves to a "PowerPoint Document" stream
with struct, as [MS-PPT] lays out the UserEditAtom, the PersistDirectoryAtom
and the CurrentUserAtom. Shared by the fixture, seed and damaged-file
scripts."""
import os
import struct
import subprocess
import tempfile
import zlib

import olefile

CURRENT_USER = "Current User"
DOCUMENT = "PowerPoint Document"
PICTURES = "Pictures"


def header(ver, inst, rtype, length):
    return struct.pack("<HHI", (inst << 4) | ver, rtype, length & 0xFFFFFFFF)


def read_streams(path):
    """The three streams of a .ppt (Pictures may be absent)."""
    out = {}
    with olefile.OleFileIO(path) as ole:
        for name in (CURRENT_USER, DOCUMENT, PICTURES):
            if ole.exists(name):
                out[name] = ole.openstream(name).read()
    return out


def write_cfb(out, tree):
    """tree: name -> bytes (a stream) or dict (a storage), at the root."""
    with tempfile.TemporaryDirectory() as d:
        def put(folder, items):
            for name, value in items.items():
                p = os.path.join(folder, name)
                if isinstance(value, dict):
                    os.mkdir(p)
                    put(p, value)
                else:
                    with open(p, "wb") as f:
                        f.write(value)
        put(d, tree)
        if os.path.exists(out):
            os.remove(out)
        subprocess.run(["gsf", "createole", os.path.abspath(out)] + sorted(tree), check=True, cwd=d,
                       stdout=subprocess.DEVNULL)


def cfb_bytes(tree):
    with tempfile.TemporaryDirectory() as d:
        p = os.path.join(d, "x.cfb")
        write_cfb(p, tree)
        with open(p, "rb") as f:
            return f.read()


def current_edit(cu):
    return struct.unpack_from("<I", cu, 16)[0]


def with_current_edit(cu, offset):
    return cu[:16] + struct.pack("<I", offset) + cu[20:]


def user_edit(doc, offset):
    """(lastSlide, version, previous, directory, documentRef, seed) of the
    UserEditAtom at offset."""
    return struct.unpack_from("<iIIIII", doc, offset + 8)


def persist_offsets(doc, cu):
    """reference -> current offset, walking the edits from the newest."""
    refs = {}
    off = current_edit(cu)
    seen = set()
    while off > 0 and off not in seen:
        seen.add(off)
        _, _, prev, directory, _, _ = user_edit(doc, off)
        length = struct.unpack_from("<I", doc, directory + 4)[0]
        p, end = directory + 8, directory + 8 + length
        while p + 4 <= end:
            w = struct.unpack_from("<I", doc, p)[0]
            p += 4
            for i in range(w >> 20):
                refs.setdefault((w & 0xFFFFF) + i, struct.unpack_from("<I", doc, p)[0])
                p += 4
        off = prev
    return refs


def record_at(doc, offset):
    length = struct.unpack_from("<I", doc, offset + 4)[0]
    return doc[offset:offset + 8 + length]


def append_save(cu, doc, records, garbage=b""):
    """Appends one incremental save: garbage bytes, then each (reference,
    record bytes) with reference None taking a new one, a directory fragment
    naming them and a user edit linked to the current one. Returns the new
    Current User and document streams and the references used."""
    newest = current_edit(cu)
    edit_header = doc[newest:newest + 8]
    edit_body = bytearray(record_at(doc, newest)[8:])
    seed = struct.unpack_from("<I", edit_body, 20)[0]
    out = bytearray(doc) + garbage
    placed, used = {}, []
    for ref, raw in records:
        if ref is None:
            seed += 1
            ref = seed
        placed[ref] = len(out)
        used.append(ref)
        out += raw
    body = b"".join(struct.pack("<II", ref | (1 << 20), placed[ref]) for ref in sorted(placed))
    directory = len(out)
    out += header(0, 0, 0x1772, len(body)) + body
    struct.pack_into("<III", edit_body, 8, newest, directory, struct.unpack_from("<I", edit_body, 16)[0])
    struct.pack_into("<I", edit_body, 20, seed)
    edit = len(out)
    out += edit_header + bytes(edit_body)
    return with_current_edit(cu, edit), bytes(out), used


def with_child(container, child, before_type=0x03EA):
    """The container record with child inserted before its last child when
    that one has before_type (else appended)."""
    p, end, last = 8, len(container), None
    while p + 8 <= end:
        last = p
        p += 8 + struct.unpack_from("<I", container, p + 4)[0]
    at = last if last is not None and struct.unpack_from("<H", container, last + 2)[0] == before_type else end
    body = container[8:at] + child + container[at:]
    return container[:4] + struct.pack("<I", len(body)) + body


def find_record(data, rtype, start=0, end=None):
    """The offset of the first record of the type, depth first, or None."""
    p, end = start, len(data) if end is None else end
    while p + 8 <= end:
        word, t, length = struct.unpack_from("<HHI", data, p)
        if t == rtype:
            return p
        if word & 0xF == 0xF:
            inner = find_record(data, rtype, p + 8, min(end, p + 8 + length))
            if inner is not None:
                return inner
        p += 8 + length
    return None


def vba_info(storage_ref):
    atom = header(2, 0, 0x0400, 12) + struct.pack("<III", storage_ref, 1, 2)
    info = header(15, 1, 0x03FF, len(atom)) + atom
    return header(15, 0, 0x07D0, len(info)) + info


def ole_storage(payload, compressed=True):
    """An ExOleObjStg record: the uncompressed size, then the zlib bytes."""
    body = struct.pack("<I", len(payload)) + (zlib.compress(payload) if compressed else payload)
    return header(0, 1, 0x1011, len(body)) + body


def vba_project():
    """A small compound file holding a VBA project's storages and streams."""
    return cfb_bytes({"PROJECT": b'ID="{00000000-0000-0000-0000-000000000000}"\r\nModule=Module1\r\n',
                      "VBA": {"dir": bytes(range(64)), "_VBA_PROJECT": b"\xcc\x61\xff\xff\x00",
                              "Module1": b"Attribute VB_Name = \"Module1\"\r\nSub Hello()\r\nEnd Sub\r\n"}})


def with_macros(streams, payload, compressed=True, size=None):
    """The streams after one save that adds an ExOleObjStg with payload and a
    copy of the document container naming it in a VBA info atom."""
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    refs = persist_offsets(doc, cu)
    newest = current_edit(cu)
    document_ref = user_edit(doc, newest)[4]
    seed = user_edit(doc, newest)[5]
    storage = bytearray(ole_storage(payload, compressed))
    if size is not None:
        struct.pack_into("<I", storage, 8, size)
    document = bytearray(record_at(doc, refs[document_ref]))
    atom = find_record(document, 0x0400)
    if atom is None:
        document = bytearray(with_child(bytes(document), vba_info(seed + 1)))
    else:
        struct.pack_into("<II", document, atom + 8, seed + 1, 1)
    document = bytes(document)
    cu, doc, _ = append_save(cu, doc, [(None, bytes(storage)), (document_ref, document)])
    return dict(streams, **{CURRENT_USER: cu, DOCUMENT: doc})
