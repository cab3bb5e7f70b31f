#include "formats/word/WrdEmbeddedTrueTypeFont.h"

#include "foundation/base/CsException.h"

#include <memory>

WrdEmbeddedTrueTypeFont::~WrdEmbeddedTrueTypeFont() {}

WrdEmbeddedTrueTypeFont* WrdEmbeddedTrueTypeFont::clone() const
{
    std::unique_ptr<WrdEmbeddedTrueTypeFont> copy(new WrdEmbeddedTrueTypeFont());
    copy->fontIndex = fontIndex;
    copy->data = data;
    return copy.release();
}

bool WrdEmbeddedTrueTypeFont::operator==(const WrdEmbeddedTrueTypeFont& other) const
{
    return fontIndex == other.fontIndex && data == other.data;
}

WrdEmbeddedTrueTypeFontTable::~WrdEmbeddedTrueTypeFontTable() { clear(); }

void WrdEmbeddedTrueTypeFontTable::append(WrdEmbeddedTrueTypeFont* font)
{
    if (!font)
        throw CsException(1004);
    m_fonts.push_back(font);
}

void WrdEmbeddedTrueTypeFontTable::clear()
{
    for (uint32_t i = 0; i < m_fonts.m_count; ++i) {
        delete m_fonts[i];
        m_fonts[i] = nullptr;
    }
    m_fonts.resize(0);
}

WrdEmbeddedTrueTypeFontTable& WrdEmbeddedTrueTypeFontTable::operator=(const WrdEmbeddedTrueTypeFontTable& other)
{
    if (this == &other)
        return *this;
    clear();
    for (uint32_t i = 0; i < other.m_fonts.m_count; ++i) {
        std::unique_ptr<WrdEmbeddedTrueTypeFont> copy(other.m_fonts[i]->clone());
        append(copy.get());
        copy.release();
    }
    return *this;
}

WrdEmbeddedTrueTypeFontTable* WrdEmbeddedTrueTypeFontTable::clone() const
{
    std::unique_ptr<WrdEmbeddedTrueTypeFontTable> copy(new WrdEmbeddedTrueTypeFontTable());
    *copy = *this;
    return copy.release();
}

WrdEmbeddedTTFRecordTable::~WrdEmbeddedTTFRecordTable() { clear(); }

void WrdEmbeddedTTFRecordTable::append(WrdEmbeddedTTFRecord* record)
{
    if (!record)
        throw CsException(1004);
    m_records.push_back(record);
}

void WrdEmbeddedTTFRecordTable::clear()
{
    for (uint32_t i = 0; i < m_records.m_count; ++i) {
        delete m_records[i];
        m_records[i] = nullptr;
    }
    m_records.resize(0);
}
