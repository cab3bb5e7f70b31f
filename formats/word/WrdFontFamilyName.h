#pragma once
// The font table: one entry (FFN) per font that character properties name by
// index.
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdFontFamilyName : public WrdObject
{
public:
    static const uint8_t s_bPanoseSize = 10;
    static const uint8_t s_bFontSignatureSize = 24;

    WrdFontFamilyName();
    ~WrdFontFamilyName() override;
    virtual WrdFontFamilyName* clone() const;
    WrdFontFamilyName& operator=(const WrdFontFamilyName& other);

    // Zero-filled PANOSE and signature buffers when they are absent.
    void init();
    // Indexes at or past the size read 0 and are not stored.
    uint8_t getPanose(uint8_t i) const;
    void setPanose(uint8_t i, uint8_t value);
    uint8_t getFontSignature(uint8_t i) const;
    void setFontSignature(uint8_t i, uint8_t value);

    CsString name;
    CsString alternateName;
    int32_t characterSet;
    int16_t weight;
    uint8_t trueType;
    uint8_t pitch;
    uint8_t family;
    uint8_t alternateNamePosition;

private:
    WrdFontFamilyName(const WrdFontFamilyName&) = delete;

    uint8_t* m_pPanose;
    uint8_t* m_pFontSignature;
};

class WrdFontFamilyNameTable : public WrdObject
{
public:
    WrdFontFamilyNameTable() : m_fonts(10) {}
    ~WrdFontFamilyNameTable() override;
    virtual WrdFontFamilyNameTable* clone() const;
    WrdFontFamilyNameTable& operator=(const WrdFontFamilyNameTable& other);

    // Takes ownership.
    void append(WrdFontFamilyName* font);
    void clear();
    uint32_t count() const { return m_fonts.m_count; }
    // Past the end gives entry 0; an empty table throws 1005.
    const WrdFontFamilyName& getFontFamilyName(uint32_t i) const;
    // Appends Times New Roman, Symbol and Arial.
    void xpDefaults();

private:
    WrdFontFamilyNameTable(const WrdFontFamilyNameTable&) = delete;

    ChVector<WrdFontFamilyName*> m_fonts;
};
