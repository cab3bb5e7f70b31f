#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "foundation/geometry/CsRect.h"

// A record holding one rectangle (left, top, right, bottom). Body, long form
// (16 bytes): left, top, right, bottom as signed 32-bit values; short form
// (8 bytes): top, left, right, bottom as signed 16-bit values. Reading takes
// the longest form the body's length holds (8 to 15 bytes the short, 16 or
// more the long) and keeps the bytes after it; a body shorter than 8 bytes
// holds no rectangle (all zeros) and is kept whole, written back as read
// while the rectangle stays empty. A rectangle read in one form is written
// in it again (the short form only while the values fit 16 bits), so that a
// file comes back as it was; one never read gets the short form only when
// it is a client anchor (0xF010) never written to a stream either (header
// offset 0), the long form otherwise.
enum class EshRectForm : uint8_t
{
    Unread,
    // A body too short for any form.
    None,
    Short,
    Long
};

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

    // The form the rectangle was read in (Unread for one made new).
    EshRectForm getReadForm() const { return m_readForm; }
    void setReadForm(EshRectForm form) { m_readForm = form; }

    // Whether the writer uses the 8-byte form.
    bool writesShortForm() const;
    // Whether the writer puts a rectangle before the kept bytes: not for a
    // body read without one whose rectangle nobody set.
    bool writesRectangle() const;

private:
    CsRect<int32_t> m_bounds;
    EshRectForm m_readForm = EshRectForm::Unread;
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
