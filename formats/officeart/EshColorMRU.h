#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshColor.h"
#include "foundation/containers/ChVector.h"

// A list of colours held by a record: each colour is one 32-bit colour
// reference in the body, and the record instance is the number of colours.
class EshColorListAtom : public EshAtom
{
public:
    EshColorListAtom(uint16_t type, uint8_t version) : EshAtom(type, version) {}
    explicit EshColorListAtom(const EshHeader& header) : EshAtom(header) {}

    ChVector<EshColor>& getColors() { return m_colors; }
    const ChVector<EshColor>& getColors() const { return m_colors; }

private:
    ChVector<EshColor> m_colors{10};
};

// The most-recently-used colours.
class EshColorMRU : public EshColorListAtom
{
public:
    enum : uint16_t { RecordType = 0xF11A };
    enum : uint8_t { DefaultVersion = 0 };

    EshColorMRU() : EshColorListAtom(RecordType, DefaultVersion) {}
    explicit EshColorMRU(const EshHeader& header) : EshColorListAtom(header) {}

    bool accept(EshVisitor& visitor) override;
};
