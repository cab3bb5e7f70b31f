#!/usr/bin/python3
"""Writes copies of a .pptx with picture parts added, and copies with one member that declares 4 GiB,
into a folder.

usage: make_picture_decks.py IN.pptx OUTDIR

  pictures.pptx            the deck with these members added under ppt/media/:
                             image1.JPEG   a JPEG (by its upper-case extension and its bytes)
                             image2        bytes of no known kind, no extension
                             a..b.png      a PNG whose name holds ".." inside a segment
                             small.bmp     13 bytes starting "BM" (kept whole)
                             photo.bmp     a 14-byte bitmap file header and a 40-byte bitmap
                             plain.bmp     a bitmap without its file header ("BM" absent: kept whole)
                             wrong.png     a GIF named .png (its bytes decide)
                             dir.x/noext   bytes of no known kind; the "." is in the folder's name
  huge-picture.pptx        pictures.pptx whose a..b.png declares 4 GiB (zip64) and holds a few bytes
  huge-presentation.pptx   the deck whose presentation part declares 4 GiB

The packages are written member by member, deflated; a member that declares 4 GiB carries its sizes in a
zip64 extra field, in its local header and in the central directory."""
import os
import struct
import sys
import zipfile
import zlib

PNG = b'\x89PNG\r\n\x1a\n' + b'\0\0\0\rIHDR' + b'\0' * 17
JPEG = b'\xff\xd8\xff\xe0\0\x10JFIF\0' + b'\0' * 20 + b'\xff\xd9'
GIF = b'GIF89a' + b'\0' * 20
DIB = struct.pack('<IiiHHIIiiII', 40, 1, 1, 1, 24, 0, 4, 0, 0, 0, 0)
PICTURES = [
    ('ppt/media/image1.JPEG', JPEG),
    ('ppt/media/image2', b'no picture kind here'),
    ('ppt/media/a..b.png', PNG),
    ('ppt/media/small.bmp', b'BM' + b'\0' * 11),
    ('ppt/media/photo.bmp', b'BM' + struct.pack('<IHHI', 14 + len(DIB), 0, 0, 54) + DIB),
    ('ppt/media/plain.bmp', DIB),
    ('ppt/media/wrong.png', GIF),
    ('ppt/media/dir.x/noext', b'no picture kind here either'),
]


def write_zip(path, members, huge=None):
    out = bytearray()
    central = bytearray()
    for name, data in members:
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = packer.compress(data) + packer.flush()
        crc = zlib.crc32(data) & 0xffffffff
        raw = name.encode('utf-8')
        extra = b''
        sizes = (len(packed), len(data))
        version = 20
        if name == huge:
            extra = struct.pack('<HHQQ', 1, 16, 1 << 32, len(packed))
            sizes = (0xffffffff, 0xffffffff)
            version = 45
        offset = len(out)
        out += struct.pack('<IHHHHHIIIHH', 0x04034b50, version, 0, 8, 0, 0x21, crc, sizes[0], sizes[1], len(raw),
                           len(extra)) + raw + extra + packed
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, version, version, 0, 8, 0, 0x21, crc, sizes[0],
                               sizes[1], len(raw), len(extra), 0, 0, 0, 0, offset) + raw + extra
    start = len(out)
    out += central
    out += struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(members), len(members), len(central), start, 0)
    with open(path, 'wb') as f:
        f.write(out)


def main():
    source, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    with zipfile.ZipFile(source) as z:
        members = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    write_zip(os.path.join(outdir, 'pictures.pptx'), members + PICTURES)
    write_zip(os.path.join(outdir, 'huge-picture.pptx'), members + PICTURES, 'ppt/media/a..b.png')
    write_zip(os.path.join(outdir, 'huge-presentation.pptx'), members, 'ppt/presentation.xml')


if __name__ == '__main__':
    main()
