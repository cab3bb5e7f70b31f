/*
 * Collects the list override indices that styles and paragraphs use, and gives the parser a filter
 * that accepts just those when the override table is read. start() empties m_usedOverrides,
 * reading styles and paragraph runs fills it, and the list reads consult it. Styles and paragraphs
 * therefore have to come before the list tables, or their indices are missed.
 */
#include "formats/word/WrdOptimizedBinaryReader.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

WrdOptimizedBinaryReader::WrdOptimizedBinaryReader() {}

WrdOptimizedBinaryReader::~WrdOptimizedBinaryReader() {}

// A reader may open several documents: what one used says nothing of the next.
int WrdOptimizedBinaryReader::start(FILE* file, const unsigned char* password)
{
    // Cleared before the base call, so that indices noted while it runs are kept.
    m_usedOverrides.clear();
    return WrdBinaryReader::start(file, password);
}

int WrdOptimizedBinaryReader::start(FILE* file, const unsigned short* password)
{
    m_usedOverrides.clear();
    return WrdBinaryReader::start(file, password);
}

void WrdOptimizedBinaryReader::start(const unsigned char* buffer, uint32_t length)
{
    m_usedOverrides.clear();
    WrdBinaryReader::start(buffer, length);
}

void WrdOptimizedBinaryReader::insertListIndex(uint16_t index)
{
    // Index 0 has no entry, as entries are looked up at index - 1. A known index is left alone, so
    // that a list ID already mapped is not put back to -1.
    if (index == 0 || m_usedOverrides.count(index))
        return;
    m_usedOverrides[index] = -1;
}

void WrdOptimizedBinaryReader::noteParagraph(const WrdParagraphProperties& paragraph)
{
    if (paragraph.isIndexToListOverridden())
        insertListIndex(paragraph.getIndexToList());
}

void WrdOptimizedBinaryReader::read(WrdStyleSheet& styles)
{
    WrdBinaryReader::read(styles);
    for (uint32_t i = 0; i < styles.getNumberOfStyles(); ++i) {
        const WrdStyle* style = &styles.getStyle(static_cast<uint16_t>(i));
        const uint32_t type = style->styleType;
        if (type != WrdStyle::eParagraphStyle && type != WrdStyle::eNumberingStyle)
            continue;
        noteParagraph(style->getPrimaryParaProps());
        noteParagraph(style->getRevisionParaProps());
    }
}

void WrdOptimizedBinaryReader::read(WrdParagraphTextRun& run)
{
    WrdBinaryReader::read(run);
    if (run.paragraphProperties)
        noteParagraph(*run.paragraphProperties);
    if (run.paragraphRevisionProperties)
        noteParagraph(*run.paragraphRevisionProperties);
}

void WrdOptimizedBinaryReader::mapListIDsToListIndices()
{
    WrdParser& parser = getParser();
    WrdListFormatOverrideTable overrides;
    const WrdFileInformationBlock::FCLCB entry = parser.getFib().getFCLCB(ePlfLfo);
    int32_t lfoMac = 0;
    // The sum is taken in 64 bits so that it cannot wrap past the size check, and the count read
    // below needs 4 bytes: an lcb of 3 throws, while 0 just means no overrides.
    if (entry.lcb != 0) {
        if (entry.fc < 0 || uint64_t(uint32_t(entry.fc)) + entry.lcb > parser.getTableSize() || entry.lcb < 4)
            throw CsException(2001);
        SsrwOOStream* table = parser.getTableStream();
        table->seek(entry.fc, STG_START);
        lfoMac = static_cast<int32_t>(table->readLEdword());
        if (lfoMac > 0)
            parser.parseListFormatOverrides(overrides, lfoMac);
    }
    for (auto it = m_usedOverrides.begin(); it != m_usedOverrides.end(); ++it) {
        const uint16_t k = it->first;
        // Indices count from 1 and entries from 0: index 3 takes the ID of entry 2. An index above
        // lfoMac keeps its value, -1 if never mapped. A negative count is ruled out first, as it
        // would become a huge unsigned number.
        if (lfoMac > 0 && k <= uint32_t(lfoMac))
            it->second = overrides.getListID(k - 1u);
    }
}

void WrdOptimizedBinaryReader::skipListLevelFormat(SsrwOOStream* stream) { getParser().skipListLevelFormat(stream); }

namespace {

bool noted(void* context, uint32_t index)
{
    const ChMap<uint16_t, int32_t>& used = *static_cast<const ChMap<uint16_t, int32_t>*>(context);
    // The range is tested before the cast, which would cut 65537 to 1 and match the wrong key.
    return index <= 0xFFFFu && used.count(static_cast<uint16_t>(index)) != 0;
}

} // namespace

void WrdOptimizedBinaryReader::read(WrdListFormatOverrideTable& overrides)
{
    getParser().parse(overrides, noted, &m_usedOverrides);
}

void WrdOptimizedBinaryReader::read(WrdListFormatTable& lists)
{
    mapListIDsToListIndices();
    WrdParser& parser = getParser();
    const uint32_t damaged = parser.parseListDefinitions(lists);
    // Lists from the returned position on are left with no levels; if it equals the count, none is
    // touched.
    for (uint32_t j = damaged; j < lists.count(); ++j)
        lists.getList(j)->levelCount = 0;
    // The record is read afresh, not taken from start.
    WrdDocumentFileRecord record;
    parser.parse(record);
    for (uint32_t i = 0; i < record.getNumberOfListToStyleIndexes(); ++i) {
        const WrdDocumentFileRecord::WrdListToStyleIndex& pair = record.getListToStyleIndex(i);
        // A pair that names a list beyond the table is skipped.
        if (pair.listIndex < lists.count())
            lists.getList(pair.listIndex)->styleIndex = pair.styleIndex;
    }
}
