// The writer's lists, overrides, fonts, embedded fonts, frame properties and
// the document file record.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "formats/word/WrdStyleSheet.h"
#include "foundation/base/CsException.h"

#include <memory>

// Writes styles, lists, fonts and frame properties, where later steps depend on state that earlier
// ones leave behind. Writing lists sets m_listCount, which fixes how many default names are made,
// and fills the document file record, which finishDocument puts out at the end unless frame
// properties have replaced its content. Embedded fonts arrive in chunks in the "WordDocument"
// stream, while their records gather in m_pEmbeddedRecords until finishEmbeddedTrueTypeFonts
// writes them to the table stream.
void WrdBinaryWriter::write(WrdStyleSheet& styles)
{
    ensureSemanticObjectOrderMaintained(eOrderStyleSheet);
    WrdFileInformationBlock::FCLCB& entry = m_pFib->getFCLCBReference(eStshf);
    m_pRecordWriter->write(styles, entry, table(), -1);
    // The entry is copied after the write, so both FIB entries locate the same bytes and the style
    // sheet is stored once.
    m_pFib->getFCLCBReference(eStshfOrig) = entry;
    m_lastOrder = eOrderStyleSheet;
    m_completedOrder = eOrderStyleSheet;
}

// No style sheet was written: fifteen empty slots.
void WrdBinaryWriter::writeDefaultStyleSheet()
{
    std::unique_ptr<WrdStyleSheet> sheet(make<WrdStyleSheet>(eWrdStyleSheet));
    sheet->setNumberOfStyles(15);
    // Going through write gives the default sheet the same order check, entry copy and order marks
    // as a caller's sheet.
    write(*sheet);
}

void WrdBinaryWriter::write(WrdListFormatTable& lists)
{
    ensureSemanticObjectOrderMaintained(eOrderListFormats);
    // List indexes and m_listCount are 16-bit: 65535 lists pass, 65536 throw before the table is
    // written.
    if (lists.count() > 0xFFFF)
        throw CsException(2001);
    m_pRecordWriter->write(lists, m_pFib->getFCLCBReference(ePlfLst), table());
    // Clearing first keeps pairs of an earlier list table out of the record.
    m_pDocumentFileRecord->clear();
    for (uint32_t i = 0; i < lists.count(); ++i)
        m_pDocumentFileRecord->appendListToStyleIndex(
            WrdDocumentFileRecord::WrdListToStyleIndex(static_cast<uint16_t>(i), lists.getList(i)->styleIndex));
    m_listCount = static_cast<uint16_t>(lists.count());
    m_lastOrder = eOrderListFormats;
    m_completedOrder = eOrderListFormats;
}

// Lists were written but no names: one empty name per list.
void WrdBinaryWriter::writeDefaultListNames()
{
    WrdStringWithDataTypedTable names(eListNames, new WrdStringWithDataTable());
    // The count must reach m_listCount, since the write of list names rejects a shorter table.
    names.table->appendEmptyStrings(m_listCount);
    write(names);
}

void WrdBinaryWriter::write(WrdListFormatOverrideTable& overrides)
{
    ensureSemanticObjectOrderMaintained(eOrderListFormatOverrides);
    m_pRecordWriter->write(overrides, m_pFib->getFCLCBReference(ePlfLfo), table());
    m_lastOrder = eOrderListFormatOverrides;
    m_completedOrder = eOrderListFormatOverrides;
}

void WrdBinaryWriter::write(WrdFontFamilyNameTable& fonts)
{
    ensureSemanticObjectOrderMaintained(eOrderFonts);
    // The piece table goes with the font table: one piece for all the text.
    m_pRecordWriter->writeDefaultClx(*m_pFib, m_pFib->getFCLCBReference(eClx), table(), true);
    m_pRecordWriter->write(fonts, m_pFib->getFCLCBReference(eSttbfFfn), table());
    m_lastOrder = eOrderFonts;
    m_completedOrder = eOrderFonts;
}

void WrdBinaryWriter::writeDefaultFonts()
{
    WrdFontFamilyNameTable fonts;
    fonts.xpDefaults();
    // The piece table is written along with the fonts, so the default must take this path too.
    write(fonts);
}

void WrdBinaryWriter::write(WrdEmbeddedTrueTypeFont& font)
{
    ensureSemanticObjectOrderMaintained(eOrderEmbeddedFonts);
    SsrwOOStream& s = wordDocument();
    const uint32_t position = s.getPos();
    // Type 0 starts a new font; other types append to the font begun last. Each font opens with a
    // dword for its size, which is known only once the next font starts or the fonts are finished.
    if (font.data.m_type == 0) {
        if (m_pEmbeddedRecords->count()) {
            const WrdEmbeddedTTFRecord& previous = m_pEmbeddedRecords->getEmbeddedFont(m_pEmbeddedRecords->count() - 1);
            s.seek(static_cast<int32_t>(previous.offset), STG_START);
            // The size counts its own four bytes: a font at 1000 with 500 bytes of data ends at
            // 1504 and gets 504.
            s.writeLEdword(position - previous.offset);
            // Without this seek the new font would overwrite the data of the previous one.
            s.seek(static_cast<int32_t>(position), STG_START);
        }
        std::unique_ptr<WrdEmbeddedTTFRecord> record(new WrdEmbeddedTTFRecord());
        record->fontIndex = font.fontIndex;
        record->offset = position;
        s.writeLEdword(0);
        m_pEmbeddedRecords->append(record.release());
    } else if (m_pEmbeddedRecords->count() == 0) {
        // A later chunk of a font whose first chunk was never written.
        throw CsException(1004);
    }
    if (font.data.m_length) {
        uint32_t n = font.data.m_length;
        s.write(font.data.m_pBuffer, &n);
        if (n != font.data.m_length)
            throw CsException(1);
    }
    // More chunks may follow, so m_completedOrder is left for finishEmbeddedTrueTypeFonts to move.
    m_lastOrder = eOrderEmbeddedFonts;
}

void WrdBinaryWriter::finishEmbeddedTrueTypeFonts()
{
    if (m_pEmbeddedRecords->count()) {
        SsrwOOStream& s = wordDocument();
        const uint32_t end = s.getPos();
        const WrdEmbeddedTTFRecord& last = m_pEmbeddedRecords->getEmbeddedFont(m_pEmbeddedRecords->count() - 1);
        s.seek(static_cast<int32_t>(last.offset), STG_START);
        // No later font will fill in the size of the last one, so it is done here, before the
        // records are written.
        s.writeLEdword(end - last.offset);
        s.seek(static_cast<int32_t>(end), STG_START);
        m_pRecordWriter->write(*m_pEmbeddedRecords, m_pFib->getFCLCBReference(eSttbTtmbd), table());
    }
    m_lastOrder = eOrderEmbeddedFonts;
    m_completedOrder = eOrderEmbeddedFonts;
}

void WrdBinaryWriter::write(const WrdFrameProperties& frame)
{
    ensureSemanticObjectOrderMaintained(eOrderFrameProperties);
    // An empty block leaves the pairs of the lists written.
    if (frame.data.m_length) {
        m_pDocumentFileRecord->clear();
        m_pDocumentFileRecord->rawData.copyBuffer(frame.data.m_pBuffer, frame.data.m_length);
    }
    m_lastOrder = eOrderFrameProperties;
    m_completedOrder = eOrderFrameProperties;
}

void WrdBinaryWriter::finishDocument()
{
    // Entry indexes end one below the count, so a FIB with exactly eRgDofr entries has no place
    // for the record and it is skipped.
    if (m_pFib->getCountOfFCLCBs() > eRgDofr)
        m_pRecordWriter->write(*m_pDocumentFileRecord, m_pFib->getFCLCBReference(eRgDofr), table());
}
