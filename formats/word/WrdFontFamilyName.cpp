/*
 * Holds the fonts of a document and the table that owns them. A font carries two byte buffers that
 * are allocated on first need; until then its getters answer 0, so a font without buffers and one
 * with zeroed buffers read alike. Copies are deep: both clone methods build an empty object and
 * fill it through operator=, and the table clones each font in turn.
 */
#include "formats/word/WrdFontFamilyName.h"

#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>

WrdFontFamilyName::WrdFontFamilyName()
    : characterSet(0), weight(0), trueType(0), pitch(0), family(0), alternateNamePosition(0), m_pPanose(nullptr),
      m_pFontSignature(nullptr)
{
}

WrdFontFamilyName::~WrdFontFamilyName()
{
    delete[] m_pPanose;
    delete[] m_pFontSignature;
}

void WrdFontFamilyName::init()
{
    // Each buffer is tested on its own, so a repeated call keeps the bytes already set.
    if (!m_pPanose)
        m_pPanose = new uint8_t[s_bPanoseSize]();
    if (!m_pFontSignature)
        m_pFontSignature = new uint8_t[s_bFontSignatureSize]();
}

uint8_t WrdFontFamilyName::getPanose(uint8_t i) const
{
    return m_pPanose && i < s_bPanoseSize ? m_pPanose[i] : 0;
}

void WrdFontFamilyName::setPanose(uint8_t i, uint8_t value)
{
    // The buffers come into being even when the index is out of range and the value is dropped.
    init();
    if (i < s_bPanoseSize)
        m_pPanose[i] = value;
}

uint8_t WrdFontFamilyName::getFontSignature(uint8_t i) const
{
    return m_pFontSignature && i < s_bFontSignatureSize ? m_pFontSignature[i] : 0;
}

void WrdFontFamilyName::setFontSignature(uint8_t i, uint8_t value)
{
    init();
    if (i < s_bFontSignatureSize)
        m_pFontSignature[i] = value;
}

WrdFontFamilyName& WrdFontFamilyName::operator=(const WrdFontFamilyName& other)
{
    if (this == &other)
        return *this;
    name = other.name;
    alternateName = other.alternateName;
    characterSet = other.characterSet;
    weight = other.weight;
    trueType = other.trueType;
    pitch = other.pitch;
    family = other.family;
    alternateNamePosition = other.alternateNamePosition;
    init();
    // The source may have no buffers; going through its getters then copies zeros instead of
    // reading a null pointer.
    for (uint8_t i = 0; i < s_bPanoseSize; ++i)
        m_pPanose[i] = other.getPanose(i);
    for (uint8_t i = 0; i < s_bFontSignatureSize; ++i)
        m_pFontSignature[i] = other.getFontSignature(i);
    return *this;
}

WrdFontFamilyName* WrdFontFamilyName::clone() const
{
    std::unique_ptr<WrdFontFamilyName> copy(new WrdFontFamilyName());
    copy->init();
    *copy = *this;
    return copy.release();
}

WrdFontFamilyNameTable::~WrdFontFamilyNameTable() { clear(); }

void WrdFontFamilyNameTable::append(WrdFontFamilyName* font)
{
    if (!font)
        throw CsException(1004);
    m_fonts.push_back(font);
}

void WrdFontFamilyNameTable::clear()
{
    for (uint32_t i = 0; i < m_fonts.m_count; ++i) {
        delete m_fonts[i];
        m_fonts[i] = nullptr;
    }
    m_fonts.resize(0);
}

const WrdFontFamilyName& WrdFontFamilyNameTable::getFontFamilyName(uint32_t i) const
{
    // With 3 fonts, index 7 gives font 0. In an empty table index 0 is past the end too, so at()
    // throws.
    if (i >= m_fonts.m_count)
        i = 0;
    return *m_fonts.at(i);
}

// Adds to what is there: fonts already in the table keep their indexes, and a second call appends
// the three again. In an empty table Times New Roman becomes entry 0, the fallback of
// getFontFamilyName.
void WrdFontFamilyNameTable::xpDefaults()
{
    struct Default
    {
        const char* name;
        uint8_t family;
        int32_t characterSet;
    };
    static const Default defaults[] = {{"Times New Roman", 1, 0}, {"Symbol", 1, 2}, {"Arial", 2, 0}};
    for (const Default& d : defaults) {
        std::unique_ptr<WrdFontFamilyName> font(new WrdFontFamilyName());
        font->init();
        font->name.append(d.name);
        font->pitch = 2;
        font->trueType = 1;
        font->family = d.family;
        font->weight = 400;
        font->characterSet = d.characterSet;
        // Released only after append returns: if append throws, the unique_ptr still frees the
        // font.
        append(font.get());
        font.release();
    }
}

WrdFontFamilyNameTable& WrdFontFamilyNameTable::operator=(const WrdFontFamilyNameTable& other)
{
    // Without this test clear() would delete the very fonts about to be cloned.
    if (this == &other)
        return *this;
    clear();
    for (uint32_t i = 0; i < other.m_fonts.m_count; ++i) {
        std::unique_ptr<WrdFontFamilyName> copy(other.m_fonts[i]->clone());
        append(copy.get());
        copy.release();
    }
    return *this;
}

WrdFontFamilyNameTable* WrdFontFamilyNameTable::clone() const
{
    std::unique_ptr<WrdFontFamilyNameTable> copy(new WrdFontFamilyNameTable());
    *copy = *this;
    return copy.release();
}
