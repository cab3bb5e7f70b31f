"""Archives for the application-layer zip tests, made with Python's zipfile,
and the damage that some tests need."""

import struct
import zipfile
import zlib


def make(path, members, compression=zipfile.ZIP_DEFLATED):
    """members: list of (name, bytes); a name ending in "/" is a folder entry."""
    with zipfile.ZipFile(path, "w", compression) as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 2, 3, 4, 6))
            info.compress_type = zipfile.ZIP_STORED if name.endswith("/") else compression
            z.writestr(info, data)


def _entries(blob):
    """Offsets of the central-directory entries and their local headers."""
    result = []
    at = blob.find(b"PK\x01\x02")
    while at >= 0:
        local = struct.unpack_from("<I", blob, at + 42)[0]
        result.append((at, local))
        at = blob.find(b"PK\x01\x02", at + 46)
    return result


def declare(path, index, size, crc):
    """Rewrites the declared uncompressed size and CRC of member index in both
    its local header and its central-directory entry."""
    blob = bytearray(open(path, "rb").read())
    central, local = _entries(blob)[index]
    struct.pack_into("<I", blob, central + 16, crc)
    struct.pack_into("<I", blob, central + 24, size)
    struct.pack_into("<I", blob, local + 14, crc)
    struct.pack_into("<I", blob, local + 22, size)
    open(path, "wb").write(bytes(blob))


def corrupt(path, index):
    """Overwrites the middle of member index's compressed data."""
    blob = bytearray(open(path, "rb").read())
    central, local = _entries(blob)[index]
    compressed = struct.unpack_from("<I", blob, central + 20)[0]
    name_len, extra_len = struct.unpack_from("<HH", blob, local + 26)
    start = local + 30 + name_len + extra_len
    for i in range(start + compressed // 3, start + 2 * compressed // 3):
        blob[i] ^= 0x5A
    open(path, "wb").write(bytes(blob))


def crc_of(data):
    return zlib.crc32(data) & 0xFFFFFFFF
