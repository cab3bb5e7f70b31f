#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "formats/storage/OcBinaryData.h"

// Movie data attached to a shape (record instance 1). Body: the marker word
// 0xC112, the data length n, then the n data bytes (record length n + 6).
class EshQuickTimeData : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF121 };
    enum : uint8_t { DefaultVersion = 3 };
    enum : uint16_t { Marker = 0xC112 };

    EshQuickTimeData() : EshAtom(RecordType, DefaultVersion) { setInstance(1); }
    explicit EshQuickTimeData(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    OcBinaryData& getData() { return m_data; }
    const OcBinaryData& getData() const { return m_data; }

private:
    OcBinaryData m_data;
};
