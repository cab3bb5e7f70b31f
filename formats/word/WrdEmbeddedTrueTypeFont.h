#pragma once
// TrueType fonts embedded in a document, and the records that locate them in
// "WordDocument".
#include "formats/storage/OcBinaryData.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

// The bytes of one font, delivered and written in chunks: the data's type
// holds the position of the chunk within the font's bytes.
class WrdEmbeddedTrueTypeFont : public WrdObject
{
public:
    WrdEmbeddedTrueTypeFont() : fontIndex(0) {}
    ~WrdEmbeddedTrueTypeFont() override;
    virtual WrdEmbeddedTrueTypeFont* clone() const;
    virtual bool operator==(const WrdEmbeddedTrueTypeFont& other) const;

    OcBinaryData data;
    uint16_t fontIndex;

private:
    WrdEmbeddedTrueTypeFont(const WrdEmbeddedTrueTypeFont&) = delete;
    WrdEmbeddedTrueTypeFont& operator=(const WrdEmbeddedTrueTypeFont&) = delete;
};

class WrdEmbeddedTrueTypeFontTable : public WrdObject
{
public:
    WrdEmbeddedTrueTypeFontTable() : m_fonts(10) {}
    ~WrdEmbeddedTrueTypeFontTable() override;
    virtual WrdEmbeddedTrueTypeFontTable* clone() const;
    WrdEmbeddedTrueTypeFontTable& operator=(const WrdEmbeddedTrueTypeFontTable& other);

    // Takes ownership.
    void append(WrdEmbeddedTrueTypeFont* font);
    void clear();
    uint32_t count() const { return m_fonts.m_count; }
    // 1005 past the end.
    WrdEmbeddedTrueTypeFont& getFont(uint32_t i) const { return *m_fonts.at(i); }

    // The entry being copied in (empty otherwise).
    WrdEmbeddedTrueTypeFont pending;

private:
    WrdEmbeddedTrueTypeFontTable(const WrdEmbeddedTrueTypeFontTable&) = delete;

    ChVector<WrdEmbeddedTrueTypeFont*> m_fonts;
};

class WrdEmbeddedTTFRecord : public ChAutoPointable
{
public:
    WrdEmbeddedTTFRecord() : fontIndex(0), offset(0) {}
    uint16_t fontIndex;
    uint32_t offset; // of the font's block in "WordDocument"
};

class WrdEmbeddedTTFRecordTable : public ChAutoPointable
{
public:
    WrdEmbeddedTTFRecordTable() : m_records(10) {}
    ~WrdEmbeddedTTFRecordTable() override;

    void append(WrdEmbeddedTTFRecord* record);
    void clear();
    uint32_t count() const { return m_records.m_count; }
    // 1005 past the end.
    const WrdEmbeddedTTFRecord& getEmbeddedFont(uint32_t i) const { return *m_records.at(i); }
    WrdEmbeddedTTFRecord& getEmbeddedFontReference(uint32_t i) { return *m_records.at(i); }

private:
    WrdEmbeddedTTFRecordTable(const WrdEmbeddedTTFRecordTable&) = delete;
    WrdEmbeddedTTFRecordTable& operator=(const WrdEmbeddedTTFRecordTable&) = delete;

    ChVector<WrdEmbeddedTTFRecord*> m_records;
};
