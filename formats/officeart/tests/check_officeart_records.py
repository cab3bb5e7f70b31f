#!/usr/bin/python3
"""Independent decoder of the OfficeArt records in the fixture documents.

Walks the records of a .ppt ("PowerPoint Document" stream: the OfficeArt
containers inside records 0x040B and 0x040C) or of an .xls ("Workbook"
stream: the drawing group record 0x00EB with its continuations), decodes
every OfficeArt atom with struct from the published record layouts, and
compares the result with a JSON dump made by the C++ parser.

Usage: check_officeart_records.py DOCUMENT DUMP.json [PICTURE_SOURCE]
PICTURE_SOURCE is the .fodp or .fods whose embedded PNG the picture blips
must hold. Prints every difference and exits 1 when there is one.
"""
import base64
import hashlib
import json
import re
import struct
import sys

import olefile

CONTAINER = 0xF
PPT_DRAWING_HOLDERS = (0x040B, 0x040C)


def header(data, p):
    word, rtype, length = struct.unpack_from("<HHI", data, p)
    return word & 0xF, word >> 4, rtype, length


def u32s(data, p, n):
    return list(struct.unpack_from("<%dI" % n, data, p))


def decode_opt(body, version, instance):
    entry = 8 if version <= 2 else 6
    count = min(instance, len(body) // entry)
    props = {}
    complex_at = entry * count
    for i in range(count):
        p = i * entry
        opid = struct.unpack_from("<H", body, p)[0]
        op = struct.unpack_from("<I", body, p + entry - 4)[0]
        pid, blip_id, is_complex = opid & 0x3FFF, bool(opid & 0x4000), bool(opid & 0x8000)
        if pid & 0x3F == 0x3F:
            for j in range(16):
                if op & (1 << (16 + j)):
                    props[str(pid - j)] = (op >> j) & 1
            continue
        if is_complex:
            data = body[complex_at:complex_at + op]
            complex_at += op
            props[str(pid)] = decode_complex(pid, data)
        else:
            props[str(pid)] = op
    return props


# Complex properties held as element tables (the rest are byte blocks).
TABLE_IDS = {325, 326, 337, 338, 341, 342, 343, 407, 463, 899, 928}
STRING_IDS = set(range(0x0C0, 0x0C0 + 1)) | {0x0C5, 0x105, 0x110, 0x187, 0x1C6, 0x380, 0x381} | set(range(0x402, 0x40F))
STRING_IDS |= {0x546, 0x586, 0x5C6, 0x606, 0x646}


def decode_complex(pid, data):
    if pid in STRING_IDS:
        units = len(data) // 2
        text = data[:2 * max(units - 1, 0)].decode("utf-16-le")
        return {"text": text}
    if pid in TABLE_IDS:
        count = struct.unpack_from("<H", data, 0)[0] if len(data) >= 6 else 0
        return {"count": count * 2 if pid == 325 else count}
    return {"bytes": len(data)}


def decode_blip(rtype, instance, body):
    out = {"uid": body[0:16].hex()}
    p = 16
    if instance & 1:
        out["uid2"] = body[16:32].hex()
        p = 32
    if 0xF01D <= rtype <= 0xF01F:
        out["tag"] = body[p]
        out["data_sha256"] = hashlib.sha256(body[p + 1:]).hexdigest()
    return out


def decode_atom(rtype, version, instance, body):
    if rtype == 0xF006:
        out = dict(zip(["max_shape_id", "cluster_count", "saved_shapes", "saved_drawings"], u32s(body, 0, 4)))
        n = (len(body) - 16) // 8 if len(body) >= 16 else 0
        out["clusters"] = [u32s(body, 16 + 8 * i, 2) for i in range(n)]
        return out
    if rtype == 0xF008:
        return dict(zip(["shape_count", "last_shape_id"], u32s(body, 0, 2)))
    if rtype == 0xF00A:
        spid, flags = u32s(body, 0, 2)
        return {"shape_id": spid, "flags": flags & 0xFFF}
    if rtype in (0xF009, 0xF00F):
        return {"bounds": list(struct.unpack_from("<4i", body, 0)) if len(body) == 16 else [0, 0, 0, 0]}
    if rtype in (0xF00B, 0xF122):
        return {"props": decode_opt(body, version, instance)}
    if rtype in (0xF11A, 0xF11E):
        return {"colors": u32s(body, 0, instance)}
    if rtype == 0xF007:
        win32, mac = body[0], body[1]
        tag, size, ref, delay, usage, cb_name = struct.unpack_from("<HIIIBB", body, 18)
        out = {"win32": win32, "mac": mac, "uid": body[2:18].hex(), "tag": tag, "size": size, "ref": ref,
               "fo_delay": delay, "usage": usage}
        name = body[36:36 + cb_name]
        out["name"] = name[:len(name) // 2 * 2].decode("utf-16-le")
        rest = body[36 + cb_name:]
        if len(rest) >= 8:
            bver, binst, btype, blen = header(rest, 0)
            out["blip"] = dict(type=btype, inst=binst, **decode_blip(btype, binst, rest[8:8 + blen]))
        else:
            out["blip"] = None
        return out
    if 0xF018 <= rtype <= 0xF117:
        return decode_blip(rtype, instance, body)
    return {}


def walk_officeart(data, start, end, out):
    p = start
    while p + 8 <= end:
        version, instance, rtype, length = header(data, p)
        rec = {"offset": p, "type": rtype, "ver": version, "inst": instance, "len": length}
        body = data[p + 8:p + 8 + length]
        if version == CONTAINER:
            out.append(rec)
            walk_officeart(data, p + 8, p + 8 + length, out)
        else:
            rec.update(decode_atom(rtype, version, instance, body))
            out.append(rec)
        p += 8 + length


def ppt_records(path):
    ole = olefile.OleFileIO(path)
    data = ole.openstream("PowerPoint Document").read()
    out = []

    def walk(start, end):
        p = start
        while p + 8 <= end:
            version, instance, rtype, length = header(data, p)
            if rtype in PPT_DRAWING_HOLDERS:
                walk_officeart(data, p + 8, p + 8 + length, out)
            elif version == CONTAINER:
                walk(p + 8, p + 8 + length)
            p += 8 + length

    walk(0, len(data))
    pictures = ole.openstream("Pictures").read() if ole.exists("Pictures") else b""
    return out, pictures, data


def xls_drawing_group(path):
    ole = olefile.OleFileIO(path)
    data = ole.openstream("Workbook").read()
    p, block, inside = 0, b"", False
    while p + 4 <= len(data):
        rid, length = struct.unpack_from("<HH", data, p)
        payload = data[p + 4:p + 4 + length]
        if rid == 0x00EB or (inside and rid == 0x003C):
            block += payload
            inside = True
        else:
            inside = False
        p += 4 + length
    out = []
    walk_officeart(block, 0, len(block), out)
    return out, block


def source_png(path):
    text = open(path, encoding="utf-8").read()
    m = re.search(r"<office:binary-data>([^<]*)</office:binary-data>", text)
    return base64.b64decode(m.group(1))


def compare(expected, dumped, where, problems):
    for key, value in expected.items():
        if key not in dumped:
            problems.append("%s: %s missing from the dump" % (where, key))
        elif isinstance(value, dict) and isinstance(dumped[key], dict):
            compare(value, dumped[key], "%s.%s" % (where, key), problems)
        elif dumped[key] != value:
            problems.append("%s: %s is %r in the dump, %r in the file" % (where, key, dumped[key], value))


def hash_data(value):
    """Replaces the picture bytes of the dump by their SHA-256."""
    if isinstance(value, dict):
        if "data_hex" in value:
            value["data_sha256"] = hashlib.sha256(bytes.fromhex(value.pop("data_hex"))).hexdigest()
        for v in value.values():
            hash_data(v)
    elif isinstance(value, list):
        for v in value:
            hash_data(v)


def main():
    document, dump_path = sys.argv[1], sys.argv[2]
    dump = json.load(open(dump_path))
    hash_data(dump)
    problems = []
    if document.endswith(".ppt"):
        records, pictures, data = ppt_records(document)
    else:
        (records, data), pictures = xls_drawing_group(document), b""
    dumped = {r["offset"]: r for r in dump["records"]}
    written_back = [0]
    for r in records:
        if r["type"] < 0xF000:
            continue
        where = "record 0x%04X at %d" % (r["type"], r["offset"])
        if r["offset"] not in dumped:
            problems.append(where + ": not in the dump")
            continue
        compare(r, dumped[r["offset"]], where, problems)
        if "written" in dumped[r["offset"]]:
            raw = bytearray(data[r["offset"]:r["offset"] + 8 + r["len"]])
            back = bytearray.fromhex(dumped[r["offset"]]["written"])
            if r["type"] == 0xF007 and r.get("blip") and len(back) >= 40:
                # Size and delay offset are recomputed when the entry holds
                # its picture.
                back[28:32] = raw[28:32]
                back[36:40] = raw[36:40]
            if r["type"] in (0xF00B, 0xF122):
                # A property table is written in its canonical form: entries
                # by ascending id, complex ones flagged 0xC000, flags entries
                # without use bits left out. It must hold the same properties.
                v, inst = back[0] & 0xF, (back[0] | back[1] << 8) >> 4
                if decode_opt(bytes(back[8:]), v, inst) != r["props"]:
                    problems.append(where + ": written back with other properties")
            elif back != raw:
                problems.append(where + ": written back as %s, read as %s" % (back.hex(), raw.hex()))
            written_back[0] += 1
    if len(dumped) != len([r for r in records if r["type"] >= 0xF000]):
        problems.append("the dump holds %d records, the file %d" % (len(dumped), len(records)))

    if len(sys.argv) > 3:
        png_sha = hashlib.sha256(source_png(sys.argv[3])).hexdigest()
        blips = [b for b in dump.get("pictures", [])]
        blips += [r["blip"] for r in dump["records"] if r.get("type") == 0xF007 and r.get("blip")]
        if not blips:
            problems.append("no picture blip in the dump")
        for b in blips:
            if b.get("data_sha256") != png_sha:
                problems.append("picture data %s differs from the PNG %s" % (b.get("data_sha256"), png_sha))
        for b in dump.get("pictures", []):
            if pictures:
                v, inst, t, length = header(pictures, b["offset"])
                expected = dict(type=t, inst=inst, **decode_blip(t, inst, pictures[b["offset"] + 8:b["offset"] + 8 + length]))
                compare(expected, b, "picture at %d" % b["offset"], problems)

    for p in problems:
        print(p)
    if not written_back[0]:
        problems.append("no record written back")
    print("%d records compared, %d written back, %d problems" % (len(records), written_back[0], len(problems)))
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
