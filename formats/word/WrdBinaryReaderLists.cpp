// The reader's lists, overrides, fonts, embedded fonts and frame properties.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "foundation/base/CsException.h"

#include <memory>

// Reads lists, overrides, font names, frame data and embedded fonts through the parser, adding
// what the document file record and the embedded font records know. Embedded fonts take two steps:
// the table read creates one entry per record, then the single-font read finds the record by
// fontIndex and delivers the font's bytes in chunks. Progress through a font is kept in
// m_embeddedFontBytes and m_embeddedFontNext, which all fonts share, so the chunks of one font
// must be read in order before another font is started.
const WrdDocumentFileRecord& WrdBinaryReader::getDocumentFileRecord() const
{
    needStarted();
    return *m_pDocumentFileRecord;
}

WrdParser& WrdBinaryReader::getParser() const
{
    needStarted();
    return *m_pParser;
}

void WrdBinaryReader::read(WrdListFormatTable& lists)
{
    needStarted();
    m_pParser->parse(lists);
    // A pair naming a list that was not read (or was dropped as damaged)
    // links nothing.
    for (uint32_t i = 0; i < m_pDocumentFileRecord->getNumberOfListToStyleIndexes(); ++i) {
        // The pairs are applied after the parse because they index the lists just read. When two
        // pairs name the same list, the later one wins.
        const WrdDocumentFileRecord::WrdListToStyleIndex& pair = m_pDocumentFileRecord->getListToStyleIndex(i);
        if (pair.listIndex < lists.count())
            lists.getList(pair.listIndex)->styleIndex = pair.styleIndex;
    }
}

void WrdBinaryReader::read(WrdListFormatOverrideTable& overrides)
{
    needStarted();
    m_pParser->parse(overrides);
}

void WrdBinaryReader::read(WrdFontFamilyNameTable& fonts)
{
    needStarted();
    m_pParser->parse(fonts);
}

void WrdBinaryReader::read(WrdFrameProperties& frame)
{
    needStarted();
    // The old buffer goes first, so a frame that gets no data below ends up empty instead of
    // keeping earlier bytes.
    frame.data.removeBuffer();
    frame.data.m_type = 0;
    const WrdDocumentFileRecord& record = *m_pDocumentFileRecord;
    // The raw bytes are handed over only when the record yielded no list-to-style pairs; with even
    // one pair the frame stays empty.
    if (record.getNumberOfListToStyleIndexes() == 0 && record.rawData.m_length)
        frame.data.copyBuffer(record.rawData.m_pBuffer, record.rawData.m_length);
}

void WrdBinaryReader::read(WrdEmbeddedTrueTypeFontTable& fonts)
{
    needStarted();
    fonts.clear();
    // The records stay in the member, where the single-font read searches them for the offset.
    m_pParser->parse(*m_pEmbeddedRecords);
    for (uint32_t i = 0; i < m_pEmbeddedRecords->count(); ++i) {
        std::unique_ptr<WrdEmbeddedTrueTypeFont> font(
            static_cast<WrdEmbeddedTrueTypeFont*>(getObjectFactory()->createObject(eWrdEmbeddedTrueTypeFont)));
        if (!font)
            throw CsException(1004);
        font->fontIndex = m_pEmbeddedRecords->getEmbeddedFont(i).fontIndex;
        // For fonts m_type holds the position within the font data; 0 makes the first read of this
        // font look up its record.
        font->data.m_type = 0;
        fonts.append(font.release());
    }
}

void WrdBinaryReader::read(WrdEmbeddedTrueTypeFont& font)
{
    needStarted();
    OcBinaryData& data = font.data;
    // Position 0 starts a font and resets the shared progress; a later position continues with the
    // size and place found then.
    const uint32_t position = data.m_type;
    SsrwOOStream* stream = m_pParser->getWordDocumentStream();
    const uint32_t streamEnd = m_pParser->getWordDocumentSize();
    if (position == 0) {
        m_embeddedFontBytes = 0;
        m_embeddedFontNext = 0;
        const WrdEmbeddedTTFRecord* found = nullptr;
        for (uint32_t i = 0; i < m_pEmbeddedRecords->count() && !found; ++i)
            if (m_pEmbeddedRecords->getEmbeddedFont(i).fontIndex == font.fontIndex)
                found = &m_pEmbeddedRecords->getEmbeddedFont(i);
        if (!found) {
            // No record locates this font: there is nothing to deliver.
            data.m_length = 0;
            return;
        }
        // The sum is made in 64 bits because an offset such as 0xFFFFFFFE plus 4 would wrap to 2
        // and pass. The second test keeps the offset within the signed range that seek takes.
        if (uint64_t(found->offset) + 4u > streamEnd || found->offset > 0x7FFFFFFFu)
            throw CsException(2001);
        stream->seek(static_cast<int32_t>(found->offset), STG_START);
        const uint32_t size = stream->readLEdword();
        // The stored size counts its own four bytes, so less than 4 cannot be valid. A size of
        // 1004 at offset 500 means 1000 font bytes starting at 504.
        if (size < 4 || uint64_t(found->offset) + size > streamEnd)
            throw CsException(2001);
        m_embeddedFontBytes = size - 4;
        m_embeddedFontNext = found->offset + 4;
    }
    // A position at or past the end gives an empty chunk, which tells the caller the font is
    // finished. With 1000 bytes and a capacity of 400, positions 0, 400 and 800 deliver 400, 400
    // and 200 bytes.
    uint32_t chunk = position < m_embeddedFontBytes ? m_embeddedFontBytes - position : 0;
    if (data.m_capacity && chunk > data.m_capacity)
        chunk = data.m_capacity;
    // A block without capacity gets a buffer for the whole remainder, so such a font arrives in
    // one read.
    if (!data.m_capacity)
        data.allocBuffer(chunk);
    data.m_length = 0;
    if (chunk == 0)
        return;
    if (uint64_t(m_embeddedFontNext) + chunk > streamEnd)
        throw CsException(2001);
    stream->seek(static_cast<int32_t>(m_embeddedFontNext), STG_START);
    // Holds the wanted count going in and the delivered count coming out; progress moves by the
    // latter, so a short read skips no bytes.
    uint32_t got = chunk;
    stream->read(data.m_pBuffer, &got);
    data.m_length = got;
    m_embeddedFontNext += got;
}
