#!/usr/bin/python3
"""Writes the presentation reader's script-made fixtures into tests/data/,
each derived from a LibreOffice fixture of formats/powerpoint/tests/data by
one incremental save (a new copy of the document container, or of the
"Pictures" stream), put together with `gsf createole`:

  lists.ppt          text.ppt whose slide list holds text records: before the
                     first slide's entry a text (20 bytes) with its style
                     record; after slide 1's entry a text header, a 20-byte
                     text and its style record, an interactive-info
                     container, a text header followed directly by a style
                     record, an 8-bit text of 12 bytes with its style record;
                     slide 2's entry has nothing after it
  missing_refs.ppt   text.ppt whose slide entries name persist references
                     900 and up, which the directory lacks
  payloads.ppt       text.ppt with an embedded font (100 bytes) in the font
                     collection and a sound collection of two sounds: "ding"
                     ".wav", id text "7 x", one extra string, 100 bytes of
                     sound data; "quiet" ".wav" "8" with 0 bytes of data
  blip_past_end.ppt  records.ppt whose picture record claims 1000 bytes more
                     than "Pictures" holds
  drawings.ppt       text.ppt with new copies of slides 1 to 5: slide 1's text
                     box is a rectangle whose client text box holds only an
                     outline text reference; slide 2's a rectangle keeping its
                     text; slide 3 holds 100 nested containers; slide 4's
                     group container starts with a shape, not the group's
                     own record; slide 5's client text box holds a container
                     whose length runs past the text box's end
  voice.ppt          records.ppt whose picture frame's client data names
                     external object 1, and whose blip-store entry says 2^31
                     bytes
  no_environment.ppt text.ppt whose document has no environment container
  no_fonts.ppt       text.ppt whose environment has no font collection
  two_roots.ppt      text.ppt whose first slide's drawing container holds its
                     OfficeArt drawing twice
  notes0.ppt         text.ppt whose first notes page names slide id 0
  links.ppt          text.ppt with an external-object list: seed 2, a
                     hyperlink (id 1) of a name and a target, one (id 2) with
                     a third, location string
  master1006.ppt     text.ppt whose main master is stored as a slide
                     container
  handouts.ppt       records.ppt with two empty handout containers saved
                     after it under new persist references: nine top-level
                     records
  transcribed.ppt    records.ppt with records the model does not hold saved
                     after it under new persist references: a handout holding
                     a 10-character UTF-16 text, a 10-byte text and a text
                     header, each followed by a style record; OLE storages
                     with payloads of 2,500 and 1,000 bytes
  thrice.ppt         records.ppt saved three times more: each save writes the
                     document container again and a handout under one new
                     persist reference, so that only the last copies are
                     current
  macstyles.ppt      text.ppt whose environment ends with the three Mac
                     character-style records: a default style (a value and a
                     big-endian ATSU block of three style runs over a style
                     list whose second style has no attributes, features or
                     variations), a master list (master value 3) of that
                     style, and a list of that style, one that sets
                     nothing (a mask of 0) and a value-only one
  rare.ppt           text.ppt with rare records the reader only carries:
                     its environment ends with an integer array of four
                     values (16 bytes), a Mac default character style and a
                     Mac style list whose masks set bits beside the value
                     and ATSU bits, each ATSU block of macstyles.ppt's
                     styles little-endian; its document ends with a
                     programmable tag "___PPT9" whose data holds a mail
                     envelope (make_mail_envelope.py's record)
  tails.ppt          records.ppt whose drawing group's drawing record and
                     picture entry, and slide 1's drawing record, each end
                     with 4 bytes after their fields (a5 5a 01 fe)
  macrest.ppt        text.ppt whose environment ends with Mac character
                     styles followed by bytes that are no style: a default
                     style (a value and macstyles.ppt's ATSU block) and 4
                     bytes (a5 5a 01 fe); a master list (master value 3) of
                     that style and an entry whose mask asks for an ATSU
                     block of 1000 bytes; a list of that style and 3 bytes
  anchors.ppt        factory.ppt whose slide 1 holds its group's four child
                     anchors in the 8-byte form (top, left, right, bottom as
                     16-bit values) and its first client anchor as 12 bytes
                     (the 8-byte form, then a5 5a 01 fe); slide 2's client
                     anchor is 20 bytes (the 16-byte form of left, top,
                     right, bottom as 32-bit values, then a5 5a 01 fe)

Each is also copied into fuzz/seeds/ppt_reader/ and fuzz/seeds/ppt_open/;
the ppt_open seeds also hold the streams of the LibreOffice fixtures put
together again without their large summary streams.

Usage: /usr/bin/python3 engines/presentation/ppt/tests/make_ppt_lists.py [NAME.ppt...]
(only the named files, and no LibreOffice seeds, when names are given; gsf
stamps every file it puts together, so a file made again differs)."""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "formats", "powerpoint", "tests"))
sys.path.insert(0, os.path.join(ROOT, "formats", "word", "tests"))
from make_mail_envelope import envelope  # noqa: E402
from pptfiles import (CURRENT_USER, DOCUMENT, PICTURES, append_save, current_edit, header,  # noqa: E402
                      persist_offsets, read_streams, record_at, user_edit, write_cfb)

SOURCE = os.path.join(ROOT, "formats", "powerpoint", "tests", "data")
OUT = os.path.join(HERE, "data")


def parse(data):
    """[ver, inst, type, body or children list] for each record of data."""
    out, p = [], 0
    while p + 8 <= len(data):
        word, rtype, length = struct.unpack_from("<HHI", data, p)
        body = data[p + 8:p + 8 + length]
        ver, inst = word & 0xF, word >> 4
        out.append([ver, inst, rtype, parse(body) if ver == 0xF else body])
        p += 8 + length
    return out


def build(records):
    out = b""
    for ver, inst, rtype, body in records:
        raw = build(body) if isinstance(body, list) else body
        out += header(ver, inst, rtype, len(raw)) + raw
    return out


def atom(rtype, body, inst=0, ver=0):
    return [ver, inst, rtype, body]


def chars(text):
    return atom(4000, text.encode("utf-16-le"))


def style(count):
    # One paragraph run and one character run over count + 1 characters,
    # no properties set.
    return atom(4001, struct.pack("<IHI", count + 1, 0, 0) + struct.pack("<II", count + 1, 0))


def text_header(kind):
    return atom(3999, struct.pack("<I", kind))


def cstring(text, inst):
    return atom(4026, text.encode("utf-16-le"), inst)


def document_of(streams):
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    ref = user_edit(doc, current_edit(cu))[4]
    return ref, parse(record_at(doc, persist_offsets(doc, cu)[ref]))[0]


def saved(streams, ref, document):
    cu, doc, _ = append_save(streams[CURRENT_USER], streams[DOCUMENT], [(ref, build([document]))])
    return dict(streams, **{CURRENT_USER: cu, DOCUMENT: doc})


def slide_list(document, inst):
    return next(r for r in document[3] if r[2] == 4080 and r[1] == inst)


def lists(base):
    ref, document = document_of(base)
    entries = slide_list(document, 0)[3]
    first = bytearray(entries[0][3])
    struct.pack_into("<i", first, 8, 2)  # two texts
    entries[0][3] = bytes(first)
    interactive = [15, 0, 0x0FF2, [atom(0x0FF3, bytes(16))]]
    texts = [text_header(0), chars("Title one!"), style(10), interactive, text_header(1), style(4),
             atom(4008, b"plain bytes!"), style(12)]
    slide_list(document, 0)[3] = [chars("Leading ab"), style(10), entries[0]] + texts + entries[1:]
    return saved(base, ref, document)


def missing_refs(base):
    ref, document = document_of(base)
    for i, entry in enumerate(slide_list(document, 0)[3]):
        body = bytearray(entry[3])
        struct.pack_into("<I", body, 0, 900 + i)
        entry[3] = bytes(body)
    return saved(base, ref, document)


def payloads(base):
    ref, document = document_of(base)
    environment = next(r for r in document[3] if r[2] == 1010)
    fonts = next(r for r in environment[3] if r[2] == 2005)
    fonts[3].append(atom(4024, bytes((i * 7) & 0xFF for i in range(100))))
    ding = [15, 0, 2022, [cstring("ding", 0), cstring(".wav", 1), cstring("7 x", 2), cstring("extra", 3),
                          atom(2023, bytes((i * 3 + 1) & 0xFF for i in range(100)))]]
    quiet = [15, 0, 2022, [cstring("quiet", 0), cstring(".wav", 1), cstring("8", 2), atom(2023, b"")]]
    sounds = [15, 0, 2020, [atom(2021, struct.pack("<I", 8)), ding, quiet]]
    document[3].insert(len(document[3]) - 1, sounds)
    return saved(base, ref, document)


def blip_past_end(base):
    pictures = bytearray(base[PICTURES])
    length = struct.unpack_from("<I", pictures, 4)[0]
    struct.pack_into("<I", pictures, 4, length + 1000)
    return dict(base, **{PICTURES: bytes(pictures)})


def slide_of(streams, index):
    """(persist reference, record tree) of slide index (from 0) of the
    slide list."""
    ref, document = document_of(streams)
    entry = [r for r in slide_list(document, 0)[3] if r[2] == 0x03F3][index]
    slide_ref = struct.unpack_from("<I", entry[3], 0)[0]
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    return slide_ref, parse(record_at(doc, persist_offsets(doc, cu)[slide_ref]))[0]


def drawing_group(slide):
    """The shape group container (0xF003) of the slide's drawing."""
    drawing = next(r for r in slide[3] if r[2] == 1036)
    officeart = next(r for r in drawing[3] if r[2] == 0xF002)
    return next(r for r in officeart[3] if r[2] == 0xF003)


def shape_with(group, rtype):
    """The first shape container of the group holding a record of rtype."""
    return next(r for r in group[3] if r[2] == 0xF004 and any(c[2] == rtype for c in r[3]))


def as_rectangle(shape):
    fsp = next(r for r in shape[3] if r[2] == 0xF00A)
    fsp[1] = 1


def drawings(base):
    changed = []
    ref, slide = slide_of(base, 0)
    shape = shape_with(drawing_group(slide), 0xF00D)
    as_rectangle(shape)
    box = next(r for r in shape[3] if r[2] == 0xF00D)
    box[3] = [text_header(0), atom(3998, struct.pack("<I", 0))]
    changed.append((ref, slide))

    ref, slide = slide_of(base, 1)
    as_rectangle(shape_with(drawing_group(slide), 0xF00D))
    changed.append((ref, slide))

    ref, slide = slide_of(base, 2)
    nested = atom(0x0FBA, b"d\x00e\x00e\x00p\x00")
    for _ in range(100):
        nested = [15, 0, 0x07D0, [nested]]
    slide[3].append(nested)
    changed.append((ref, slide))

    ref, slide = slide_of(base, 3)
    group = drawing_group(slide)
    group[3][0], group[3][1] = group[3][1], group[3][0]
    changed.append((ref, slide))

    ref, slide = slide_of(base, 4)
    box = next(r for r in shape_with(drawing_group(slide), 0xF00D)[3] if r[2] == 0xF00D)
    inner = build([atom(0x0FF3, bytes(16))])
    # The interactive-info container claims 40 bytes more than it and the
    # text box hold.
    box[3] = build([text_header(0)]) + header(15, 0, 0x0FF2, len(inner) + 40) + inner
    changed.append((ref, slide))

    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(r, build([s])) for r, s in changed])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def voice(base):
    ref, slide = slide_of(base, 0)
    frame = next(r for r in drawing_group(slide)[3]
                 if r[2] == 0xF004 and any(c[2] == 0xF00A and c[1] == 75 for c in r[3]))
    data = next((r for r in frame[3] if r[2] == 0xF011), None)
    if data is None:
        data = [15, 0, 0xF011, []]
        frame[3].append(data)
    data[3] = (data[3] if isinstance(data[3], list) else []) + [atom(0x0BC1, struct.pack("<I", 1))]
    document_ref, document = document_of(base)
    group = next(r for r in document[3] if r[2] == 0x040B)
    officeart = next(r for r in group[3] if r[2] == 0xF000)
    store = next(r for r in officeart[3] if r[2] == 0xF001)
    entry = bytearray(store[3][0][3])
    struct.pack_into("<I", entry, 20, 1 << 31)
    store[3][0][3] = bytes(entry)
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(ref, build([slide])),
                                                                  (document_ref, build([document]))])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def document_without(base, drop):
    ref, document = document_of(base)
    drop(document)
    return saved(base, ref, document)


def no_environment(document):
    document[3] = [r for r in document[3] if r[2] != 1010]


def no_fonts(document):
    environment = next(r for r in document[3] if r[2] == 1010)
    environment[3] = [r for r in environment[3] if r[2] != 2005]


def two_roots(base):
    ref, slide = slide_of(base, 0)
    drawing = next(r for r in slide[3] if r[2] == 1036)
    drawing[3] = drawing[3] + drawing[3]
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(ref, build([slide]))])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def persist_of_type(streams, rtype):
    """(reference, record tree) of the first persist object of the type."""
    cu, doc = streams[CURRENT_USER], streams[DOCUMENT]
    for ref, offset in sorted(persist_offsets(doc, cu).items()):
        if struct.unpack_from("<H", doc, offset + 2)[0] == rtype:
            return ref, parse(record_at(doc, offset))[0]
    raise KeyError(rtype)


def notes0(base):
    ref, notes = persist_of_type(base, 1008)
    atom = next(r for r in notes[3] if r[2] == 1009)
    atom[3] = struct.pack("<I", 0) + atom[3][4:]
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(ref, build([notes]))])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def links(base):
    ref, document = document_of(base)
    link = [15, 0, 4055, [atom(4051, struct.pack("<I", 1)), cstring("Example", 0), cstring("https://example.org/", 1)]]
    located = [15, 0, 4055, [atom(4051, struct.pack("<I", 2)), cstring("Here", 0), cstring("https://example.org/", 1),
                             cstring("slide 3", 3)]]
    objects = [15, 0, 1033, [atom(1034, struct.pack("<I", 2)), link, located]]
    document[3].insert(len(document[3]) - 1, objects)
    return saved(base, ref, document)


def master1006(base):
    ref, master = persist_of_type(base, 1016)
    master[2] = 1006
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(ref, build([master]))])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def handouts(base):
    empty = build([[15, 0, 4041, []]])
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(None, empty), (None, empty)])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def transcribed(base):
    style = struct.pack("<IHI", 11, 0, 0) + struct.pack("<II", 11, 0)
    handout = build([[15, 0, 4041, [atom(4000, "0123456789".encode("utf-16-le")), atom(4001, style),
                                     atom(4008, b"abcdefghij"), atom(4001, style),
                                     atom(3999, struct.pack("<I", 4)), atom(4001, style)]]])
    storages = [build([[0, 1, 4113, [struct.pack("<I", n) + bytes((i * 13 + n) & 0xFF for i in range(n))][0]]])
                for n in (2500, 1000)]
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(None, handout)] + [(None, s) for s in storages])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def thrice(base):
    ref, document = document_of(base)
    cu, doc = base[CURRENT_USER], base[DOCUMENT]
    handout = None
    for n in range(3):
        body = build([[15, 0, 4041, [atom(4000, ("save %d" % (n + 1)).encode("utf-16-le"))]]])
        cu, doc, used = append_save(cu, doc, [(ref, build([document])), (handout, body)])
        handout = used[1]
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def atsu_block(order=">"):
    """A flattened ATSU style, big-endian (order "<": little-endian): no text
    layout, three style runs (4, 3 and 5 characters over styles 0, 1, 2) and
    a style list of a style with a size attribute, a style with nothing set
    and a style with one font feature."""
    runs = struct.pack(order + "I", 3) + struct.pack(order + "6I", 4, 0, 3, 1, 5, 2)
    styles = [struct.pack(order + "4I", 28, 1, 0, 0) + struct.pack(order + "II", 0x73697A65, 4) + bytes((0, 12, 0, 0)),
              struct.pack(order + "4I", 16, 0, 0, 0),
              struct.pack(order + "4I", 20, 0, 1, 0) + struct.pack(order + "HH", 1, 2)]
    listing = struct.pack(order + "I", len(styles)) + b"".join(styles)
    size = 20 + len(runs) + len(listing)
    return struct.pack(order + "5I", 2, size, 0, 20, 20 + len(runs)) + runs + listing


def mac_styles(base):
    ref, document = document_of(base)
    environment = next(r for r in document[3] if r[2] == 1010)
    block = atsu_block()
    style = struct.pack("<III", 0x18000000, 7, len(block)) + block
    environment[3] += [atom(0x101C, style), atom(0x101A, struct.pack("<H", 3) + style),
                       atom(0x1019, style + struct.pack("<III", 0, 0x10000000, 5))]
    return saved(base, ref, document)


def rare(base):
    ref, document = document_of(base)
    environment = next(r for r in document[3] if r[2] == 1010)
    block = atsu_block("<")
    with_atsu = struct.pack("<III", 0x18000005, 7, len(block)) + block
    listed = (struct.pack("<II", 0x10000100, 5) + struct.pack("<I", 0x00200000) +
              struct.pack("<II", 0x88000000, len(block)) + block)
    environment[3] += [atom(0x07EF, struct.pack("<4I", 1, 2, 0xDEADBEEF, 4)), atom(0x101C, with_atsu),
                       atom(0x1019, listed)]
    name = "___PPT9".encode("utf-16-le")
    tag = [15, 0, 0x138A, [atom(0x0FBA, name), [0, 0, 0x138B, [atom(0x1785, envelope())]]]]
    document[3].insert(len(document[3]) - 1, [15, 0, 0x1388, [tag]])
    return saved(base, ref, document)


TAIL = b"\xa5\x5a\x01\xfe"


def first_of(records, rtype):
    """The first record of the type in the tree, depth first."""
    for r in records:
        if r[2] == rtype:
            return r
        if isinstance(r[3], list):
            found = first_of(r[3], rtype)
            if found is not None:
                return found
    return None


def with_tail(records, rtype):
    record = first_of(records, rtype)
    record[3] = record[3] + TAIL


def tails(base):
    ref, document = document_of(base)
    with_tail([document], 0xF006)
    with_tail([document], 0xF007)
    slide_ref, slide = slide_of(base, 0)
    with_tail([slide], 0xF008)
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(ref, build([document])),
                                                                  (slide_ref, build([slide]))])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def mac_rest(base):
    ref, document = document_of(base)
    environment = next(r for r in document[3] if r[2] == 1010)
    block = atsu_block()
    style = struct.pack("<III", 0x18000000, 7, len(block)) + block
    environment[3] += [atom(0x101C, style + TAIL),
                       atom(0x101A, struct.pack("<H", 3) + style + struct.pack("<II", 0x08000000, 1000)),
                       atom(0x1019, style + b"\x01\x02\x03")]
    return saved(base, ref, document)


def all_of(records, rtype, found=None):
    """Every record of the type in the tree, depth first."""
    found = [] if found is None else found
    for r in records:
        if r[2] == rtype:
            found.append(r)
        if isinstance(r[3], list):
            all_of(r[3], rtype, found)
    return found


def anchors(base):
    changed = []
    ref, slide = slide_of(base, 0)
    for child in all_of([slide], 0xF00F):
        left, top, right, bottom = struct.unpack("<4i", child[3])
        child[3] = struct.pack("<4h", top, left, right, bottom)
    client = all_of([slide], 0xF010)[0]
    client[3] = client[3] + TAIL
    changed.append((ref, slide))
    ref, slide = slide_of(base, 1)
    client = all_of([slide], 0xF010)[0]
    top, left, right, bottom = struct.unpack("<4h", client[3])
    client[3] = struct.pack("<4i", left, top, right, bottom) + TAIL
    changed.append((ref, slide))
    cu, doc, _ = append_save(base[CURRENT_USER], base[DOCUMENT], [(r, build([s])) for r, s in changed])
    return dict(base, **{CURRENT_USER: cu, DOCUMENT: doc})


def main():
    text = read_streams(os.path.join(SOURCE, "text.ppt"))
    records = read_streams(os.path.join(SOURCE, "records.ppt"))
    factory = read_streams(os.path.join(SOURCE, "factory.ppt"))
    files = {"lists.ppt": lists(text), "missing_refs.ppt": missing_refs(text), "payloads.ppt": payloads(text),
             "blip_past_end.ppt": blip_past_end(records), "drawings.ppt": drawings(text),
             "voice.ppt": voice(records), "no_environment.ppt": document_without(text, no_environment),
             "no_fonts.ppt": document_without(text, no_fonts), "two_roots.ppt": two_roots(text),
             "notes0.ppt": notes0(text), "links.ppt": links(text), "master1006.ppt": master1006(text),
             "handouts.ppt": handouts(records), "transcribed.ppt": transcribed(records), "thrice.ppt": thrice(records),
             "macstyles.ppt": mac_styles(text), "rare.ppt": rare(text),
             "tails.ppt": tails(records), "anchors.ppt": anchors(factory),
             "macrest.ppt": mac_rest(text)}
    seeds = [os.path.join(ROOT, "fuzz", "seeds", target) for target in ("ppt_reader", "ppt_open")]
    for folder in seeds:
        os.makedirs(folder, exist_ok=True)
    chosen = sys.argv[1:]
    for name in chosen:
        if name not in files:
            sys.exit("make_ppt_lists.py: no fixture " + name)
    for name, tree in files.items():
        if chosen and name not in chosen:
            continue
        write_cfb(os.path.join(OUT, name), tree)
        for folder in seeds:
            shutil.copyfile(os.path.join(OUT, name), os.path.join(folder, name))
    if chosen:
        return
    for name in ("text", "records", "factory", "media"):
        write_cfb(os.path.join(seeds[1], name + ".ppt"), read_streams(os.path.join(SOURCE, name + ".ppt")))


if __name__ == "__main__":
    main()
