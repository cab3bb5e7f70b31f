#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "foundation/geometry/CsRect.h"

// A record holding one rectangle (left, top, right, bottom). Body, long form
// (16 bytes): left, top, right, bottom as signed 32-bit values; short form
// (8 bytes): top, left, right, bottom as signed 16-bit values. The short form
// is written only for a client anchor (0xF010) that was never read from or
// written to a stream (header offset 0); reading takes the form from the data
// length and gives all zeros for any other length.
class EshRectAtom : public EshAtom
{
public:
    enum : uint16_t { ClientAnchorType = 0xF010 };

    EshRectAtom(uint16_t type, uint8_t version) : EshAtom(type, version) {}
    explicit EshRectAtom(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    const CsRect<int32_t>& getBounds() const { return m_bounds; }
    void setBounds(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        m_bounds = CsRect<int32_t>(left, top, right, bottom);
    }
    void setBounds(const CsRect<int32_t>& bounds) { m_bounds = bounds; }

    // Whether the writer uses the 8-byte form.
    bool writesShortForm() const { return getType() == ClientAnchorType && getOffset() == 0; }

private:
    CsRect<int32_t> m_bounds;
};

// The group shape record: the group's coordinate space. Visited as a
// rectangle atom.
class EshSpgr : public EshRectAtom
{
public:
    enum : uint16_t { RecordType = 0xF009 };
    enum : uint8_t { DefaultVersion = 1 };

    EshSpgr() : EshRectAtom(RecordType, DefaultVersion) {}
    explicit EshSpgr(const EshHeader& header) : EshRectAtom(header) {}
};

// The child anchor: a shape's place in its group's coordinate space. Visited
// as a rectangle atom.
class EshChildAnchor : public EshRectAtom
{
public:
    enum : uint16_t { RecordType = 0xF00F };
    enum : uint8_t { DefaultVersion = 0 };

    EshChildAnchor() : EshRectAtom(RecordType, DefaultVersion) {}
    explicit EshChildAnchor(const EshHeader& header) : EshRectAtom(header) {}
};
