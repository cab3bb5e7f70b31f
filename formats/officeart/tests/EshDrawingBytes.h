#pragma once
// Test helpers: small OfficeArt drawings built record by record.
#include "formats/officeart/tests/EshTestBytes.h"

#include <initializer_list>

namespace eshbytes {

inline Bytes rec(uint32_t version, uint32_t instance, uint32_t type, const Bytes& body)
{
    return ByteBuilder().record(version, instance, type, body).b;
}

inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes box(uint32_t type, std::initializer_list<Bytes> children, uint32_t instance = 0)
{
    return rec(0xF, instance, type, cat(children));
}

// A shape record: shape id and flag word; the instance is the shape type.
inline Bytes sp(uint32_t id, uint32_t flags, uint32_t shapeType = 1)
{
    return rec(2, shapeType, 0xF00A, ByteBuilder().u32(id).u32(flags).b);
}

inline Bytes spgr(int32_t l, int32_t t, int32_t r, int32_t b)
{
    return rec(1, 0, 0xF009, ByteBuilder().u32(l).u32(t).u32(r).u32(b).b);
}

inline Bytes childAnchor(int32_t l, int32_t t, int32_t r, int32_t b)
{
    return rec(0, 0, 0xF00F, ByteBuilder().u32(l).u32(t).u32(r).u32(b).b);
}

// A property table of simple entries (id, value), version 3.
inline Bytes opt(std::initializer_list<std::pair<uint32_t, uint32_t>> entries, uint32_t type = 0xF00B)
{
    ByteBuilder body;
    for (const auto& e : entries)
        body.u16(e.first).u32(e.second);
    return rec(3, static_cast<uint32_t>(entries.size()), type, body.b);
}

inline Bytes dg(uint32_t count, uint32_t last)
{
    return rec(0, 1, 0xF008, ByteBuilder().u32(count).u32(last).b);
}

// Shape flag bits.
enum : uint32_t
{
    kGroupBit = 1u << 0,
    kChildBit = 1u << 1,
    kPatriarchBit = 1u << 2,
    kDeletedBit = 1u << 3,
    kAnchorBit = 1u << 9,
    kBackgroundBit = 1u << 10,
    kShapeTypeBit = 1u << 11,
};

// A drawing: a drawing record, the top group with a rectangle and a nested
// group of two shapes, a regroup list and the background shape.
inline Bytes sampleDrawing()
{
    const Bytes nested = box(0xF003, {box(0xF004, {spgr(0, 0, 10, 10), sp(1029, kGroupBit | kChildBit | kAnchorBit, 0),
                                                   childAnchor(1, 2, 3, 4)}),
                                      box(0xF004, {sp(1030, kChildBit | kAnchorBit, 3), childAnchor(5, 6, 7, 8)})});
    const Bytes top = box(0xF003, {box(0xF004, {spgr(0, 0, 0, 0), sp(1024, kGroupBit | kPatriarchBit, 0)}),
                                   box(0xF004, {sp(1025, kAnchorBit | kShapeTypeBit, 1), opt({{0x181, 0x0000FF}}),
                                                rec(0, 0, 0xF010, ByteBuilder().u32(9).u32(9).u32(9).u32(9).b)}),
                                   nested});
    const Bytes background = box(0xF004, {sp(1026, kBackgroundBit | kShapeTypeBit, 1), opt({{0x181, 0x00FF00}})});
    return box(0xF002, {dg(4, 1030), top, background, rec(0, 1, 0xF118, ByteBuilder().u16(1).u16(2).b)}, 1);
}

} // namespace eshbytes
