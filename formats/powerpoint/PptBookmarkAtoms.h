/*
 * Holds two small bookmark records as plain data: one pairs an id with a name, the other carries a
 * counter. Their accept methods hand them to a visitor.
 */
#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/CsString.h"

// A named bookmark (type 4048).
class PptBookmarkEntityAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FD0 };

    PptBookmarkEntityAtom() : PptAtom(RecordType, 0), m_bookmarkId(0) {}
    // The header is passed on without being compared with RecordType.
    explicit PptBookmarkEntityAtom(const EshHeader& header) : PptAtom(header), m_bookmarkId(0) {}
    bool accept(EshVisitor& visitor) override;

    uint32_t m_bookmarkId;
    CsString m_name;
};

// The next bookmark id to hand out (type 2025).
class PptBookmarkSeedAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x07E9 };

    PptBookmarkSeedAtom() : PptAtom(RecordType, 0), m_seed(0) {}
    explicit PptBookmarkSeedAtom(const EshHeader& header) : PptAtom(header), m_seed(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_seed;
};
