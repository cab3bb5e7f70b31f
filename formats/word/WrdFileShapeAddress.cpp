/*
 * Converts a shape's address between 26 little-endian bytes and fields, and keeps a table that
 * owns such addresses. Reading and writing mirror each other: five 32-bit values, a 16-bit flag
 * word at offset 20 and the text box count at 22, so a layout change in one needs the same in the
 * other. The table copies deeply by cloning its entries.
 */
#include "formats/word/WrdFileShapeAddress.h"

#include "foundation/base/CsException.h"

namespace {

// Joins single bytes, so the result depends neither on the host's byte order nor on alignment,
// which matters for the value at offset 22.
uint32_t dword(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void putDword(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

} // namespace

WrdFileShapeAddress::WrdFileShapeAddress()
    : cp(0), shapeId(static_cast<uint32_t>(-1)), left(-1), top(-1), right(-1), bottom(-1), horizontalRelation(0),
      verticalRelation(0), wrapMode(0), wrapKind(0), rcaSimple(false), belowText(false), anchorLock(false),
      textBoxCount(0)
{
}

bool WrdFileShapeAddress::parse(const unsigned char* bytes, uint32_t size)
{
    // Refused input leaves the fields as they were.
    if (!bytes || size < kSize)
        return false;
    shapeId = dword(bytes);
    left = static_cast<int32_t>(dword(bytes + 4));
    top = static_cast<int32_t>(dword(bytes + 8));
    right = static_cast<int32_t>(dword(bytes + 12));
    bottom = static_cast<int32_t>(dword(bytes + 16));
    // Bit 0 is not kept. The word 0x8060 gives wrapMode 3 (bits 5 to 8) and anchorLock true (bit
    // 15), the other flag fields 0.
    const uint32_t flags = static_cast<uint32_t>(bytes[20]) | static_cast<uint32_t>(bytes[21]) << 8;
    horizontalRelation = (flags >> 1) & 3;
    verticalRelation = (flags >> 3) & 3;
    wrapMode = (flags >> 5) & 15;
    wrapKind = (flags >> 9) & 15;
    rcaSimple = (flags >> 13) & 1;
    belowText = (flags >> 14) & 1;
    anchorLock = (flags >> 15) & 1;
    textBoxCount = dword(bytes + 22);
    return true;
}

// out must have room for 26 bytes; no size is passed to test.
void WrdFileShapeAddress::write(unsigned char* out) const
{
    putDword(out, shapeId);
    putDword(out + 4, static_cast<uint32_t>(left));
    putDword(out + 8, static_cast<uint32_t>(top));
    putDword(out + 12, static_cast<uint32_t>(right));
    putDword(out + 16, static_cast<uint32_t>(bottom));
    // The masks keep a too large value out of its neighbours' bits: wrapMode 17 is written as 1.
    // Bit 0 is written as 0.
    const uint32_t flags = (horizontalRelation & 3) << 1 | (verticalRelation & 3) << 3 | (wrapMode & 15) << 5 |
                           (wrapKind & 15) << 9 | (rcaSimple ? 1u : 0u) << 13 | (belowText ? 1u : 0u) << 14 |
                           (anchorLock ? 1u : 0u) << 15;
    out[20] = static_cast<unsigned char>(flags);
    out[21] = static_cast<unsigned char>(flags >> 8);
    putDword(out + 22, textBoxCount);
}

WrdFileShapeAddressTable::WrdFileShapeAddressTable(const WrdFileShapeAddressTable& other)
    : WrdObject(), textType(eMainText), m_entries(10)
{
    *this = other;
}

WrdFileShapeAddressTable::~WrdFileShapeAddressTable()
{
    clear();
}

WrdFileShapeAddressTable& WrdFileShapeAddressTable::operator=(const WrdFileShapeAddressTable& other)
{
    // Without this test clear() would delete the entries to be cloned.
    if (this == &other)
        return *this;
    clear();
    textType = other.textType;
    for (uint32_t i = 0; i < other.m_entries.m_count; ++i)
        append(other.m_entries[i]->clone());
    return *this;
}

void WrdFileShapeAddressTable::append(WrdFileShapeAddress* entry)
{
    if (!entry)
        throw CsException(1004);
    try {
        // Growing the list may throw; the entry already belongs to the table, so it is deleted
        // before the exception goes on.
        m_entries.push_back(entry);
    } catch (...) {
        delete entry;
        throw;
    }
}

void WrdFileShapeAddressTable::clear()
{
    for (uint32_t i = 0; i < m_entries.m_count; ++i)
        delete m_entries[i];
    // Drops the deleted pointers; otherwise the next clear(), at the latest in the destructor,
    // would delete them again.
    m_entries.resize(0);
}
