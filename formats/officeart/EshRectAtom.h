#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"

// A record holding one rectangle. The rectangle and the body come with the
// record's reader and writer; until then it carries its header only.
class EshRectAtom : public EshAtom
{
public:
    EshRectAtom(uint16_t type, uint8_t version) : EshAtom(type, version) {}
    explicit EshRectAtom(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;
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
