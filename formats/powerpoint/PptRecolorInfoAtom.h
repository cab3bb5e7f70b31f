#pragma once
#include <cstdint>

#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptAtom.h"
#include "foundation/containers/ChVector.h"

// One recolour entry: the colour to replace and the colour to use; the fill
// flag says it recolours a fill rather than a line or text colour.
class PptRecolorSpec : public ChAutoPointable
{
public:
    explicit PptRecolorSpec(bool fill);
    PptRecolorSpec(const PptRecolorSpec&) = delete;
    PptRecolorSpec& operator=(const PptRecolorSpec& other);

    EshColor m_from;
    EshColor m_to;
    bool m_flag; // from the entry's first word
    bool m_fill;
};

// How a picture is recoloured (type 4071): flags and the colour and fill
// entries, owned.
class PptRecolorInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FE7 };

    PptRecolorInfoAtom() : PptAtom(RecordType, 0), m_flags(0xFFFF), m_colors(10), m_fills(10) {}
    explicit PptRecolorInfoAtom(const EshHeader& header)
        : PptAtom(header), m_flags(0xFFFF), m_colors(10), m_fills(10)
    {
    }
    PptRecolorInfoAtom(const PptRecolorInfoAtom&) = delete;
    ~PptRecolorInfoAtom() override;
    bool accept(EshVisitor& visitor) override;
    virtual PptRecolorInfoAtom& operator=(const PptRecolorInfoAtom& other);

    uint32_t getColorSpecCount() const { return m_colors.m_count; }
    uint32_t getFillSpecCount() const { return m_fills.m_count; }
    // CsException 1005 for an index not below the count (a negative one too).
    PptRecolorSpec& getColorSpecReference(int16_t index);
    PptRecolorSpec& getFillSpecReference(int16_t index);
    // Takes over the entry, into the fill list when its fill flag is set.
    void addSpec(PptRecolorSpec* spec);
    void clearColors();
    void clearFills();

    uint16_t m_flags;

private:
    ChVector<PptRecolorSpec*> m_colors;
    ChVector<PptRecolorSpec*> m_fills;
};
