#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/CsString.h"

// One font of the presentation's font collection (type 4023). The face name
// is kept as given; the file's limit of 32 units is the writer's concern.
class PptFontEntityAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FB7 };

    PptFontEntityAtom() : PptAtom(RecordType, 0), m_pitchAndFamily(0), m_charSet(0), m_embedding(0), m_fontType(0) {}
    explicit PptFontEntityAtom(const EshHeader& header)
        : PptAtom(header), m_pitchAndFamily(0), m_charSet(0), m_embedding(0), m_fontType(0)
    {
    }
    bool accept(EshVisitor& visitor) override;

    void setFaceName(const CsString& name) { m_faceName = name; }
    const CsString& getFaceName() const { return m_faceName; }

    CsString m_faceName;
    uint8_t m_pitchAndFamily;
    uint8_t m_charSet;
    // The two bytes between the character set and the pitch, kept as read:
    // whether an embedded font is a subset, and the raster, device and
    // TrueType bits with the no-substitution flag.
    uint8_t m_embedding;
    uint8_t m_fontType;
};
