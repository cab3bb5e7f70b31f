#pragma once
// The document file record: either the style linked to each list (list form)
// or an opaque block kept byte for byte (raw form).
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdDocumentFileRecord : public ChAutoPointable
{
public:
    class WrdListToStyleIndex : public ChAutoPointable
    {
    public:
        WrdListToStyleIndex() : listIndex(0), styleIndex(0) {}
        WrdListToStyleIndex(uint16_t list, uint16_t style) : listIndex(list), styleIndex(style) {}
        WrdListToStyleIndex(const WrdListToStyleIndex& other)
            : ChAutoPointable(), listIndex(other.listIndex), styleIndex(other.styleIndex)
        {
        }
        WrdListToStyleIndex& operator=(const WrdListToStyleIndex& other)
        {
            listIndex = other.listIndex;
            styleIndex = other.styleIndex;
            return *this;
        }
        uint16_t listIndex;
        uint16_t styleIndex;
    };

    WrdDocumentFileRecord() : m_pairs(10) {}
    ~WrdDocumentFileRecord() override;

    // 6 with pairs, else 8 with raw data, else 0.
    uint32_t getType() const;
    uint32_t getNumberOfListToStyleIndexes() const { return m_pairs.m_count; }
    // 1005 past the end.
    const WrdListToStyleIndex& getListToStyleIndex(uint32_t i) const { return m_pairs.at(i); }
    void appendListToStyleIndex(const WrdListToStyleIndex& pair) { m_pairs.push_back(pair); }
    void clear();

    OcBinaryData rawData;

private:
    WrdDocumentFileRecord(const WrdDocumentFileRecord&) = delete;
    WrdDocumentFileRecord& operator=(const WrdDocumentFileRecord&) = delete;

    ChVector<WrdListToStyleIndex> m_pairs;
};
