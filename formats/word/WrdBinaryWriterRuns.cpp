// The Word writer's text and runs: the characters of every story in one
// UTF-16 block, the section runs with their SEPX records and the section
// table, the character and paragraph runs on formatted disk pages with their
// bin tables, the blank and default runs that cover what the caller left
// out, and the story tables of headers and text boxes.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBreakDescriptor.h"
#include "formats/word/WrdCHPXFKP.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdPAPXFKP.h"
#include "formats/word/WrdPapSprmWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdSepSprmWriter.h"
#include "formats/word/WrdSprmWriter.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTapSprmWriter.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextBoxStory.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Size of a formatted disk page. Bin tables name a page by its offset divided by this, so pages
// must start on a multiple of it.
const uint32_t kPage = 512;
// Modifier whose operand is the offset in "Data" of a paragraph's modifiers when they are too long
// for a page.
const uint16_t kHugePapx = 0x6646;
// Largest character modifier list, as its length is kept in one byte.
const uint32_t kMostCharacterGrpprl = 255;

// Points a special character at its data's new place. One location modifier
// read fills the picture offset and its aliases (form-field data, the object
// offsets) alike, and the object location modifier is written from those
// aliases; every alias that held the old place moves with it, so that no
// modifier in the copy still names the source file's offset.
void moveLocation(WrdCharacterProperties& target, int32_t offset)
{
    const auto& set = target.getOverridden();
    // Read before anything is changed, since the aliases are compared with the old place. An alias
    // that is unset or holds another value keeps it.
    const int32_t old = target.getOffsetToPictureData();
    if (set.OffsetToFormFieldData && target.getOffsetToFormFieldData() == old)
        target.setOffsetToFormFieldData(offset);
    if (set.ObjectIDForOLE2 && target.getObjectIDForOLE2() == static_cast<uint32_t>(old))
        target.setObjectIDForOLE2(static_cast<uint32_t>(offset));
    if (set.OffsetToOLEObjectData && target.getOffsetToOLEObjectData() == old)
        target.setOffsetToOLEObjectData(offset);
    if (set.OffsetToOLE1Object && target.getOffsetToOLE1Object() == old)
        target.setOffsetToOLE1Object(offset);
    target.setOffsetToPictureData(offset);
}

} // namespace

// Turns a document CP into a byte offset in "WordDocument", at two bytes per character: with text
// starting at 2048, CP 10 lies at 2068. The sum is made in 64 bits so it cannot wrap, and offsets
// beyond the signed 32-bit range are refused.
uint32_t WrdBinaryWriter::fcOf(uint32_t documentCP) const
{
    const uint64_t fc = uint64_t(static_cast<uint32_t>(m_pFib->getOffsetToStartOfAllText())) + 2u * uint64_t(documentCP);
    if (fc > 0x7FFFFFFFu)
        throw CsException(2001);
    return static_cast<uint32_t>(fc);
}

// Moves to the start of the next page even when already on a boundary: 1000 goes to 1024, and 1024
// goes to 1536.
void WrdBinaryWriter::padPastPage(SsrwOOStream& stream)
{
    const uint32_t position = stream.getPos();
    m_pRecordWriter->padTo(position - position % kPage + kPage, stream);
}

// ---- Text ----

void WrdBinaryWriter::write(WrdText& text)
{
    checkInitialized();
    if (text.text.m_length == 0)
        return;
    const uint32_t type = static_cast<uint32_t>(text.textType);
    // Text must arrive as UTF-16, story by story in rising order, and before any step is complete.
    // The tag is the CP of the piece in its story and must equal the characters already written
    // there, so a story can come in several pieces but without gaps or repeats.
    if (text.text.m_encoding != CharacterEncoding_utf16 || type > 7 || text.textType < m_lastTextType ||
        text.text.m_tag != m_pFib->getNumberOfCharInText(text.textType) || m_completedOrder != 0)
        throw CsException(1004);
    const uint64_t end = uint64_t(static_cast<uint32_t>(m_pFib->getNumberOfCharInText())) + text.text.m_length;
    // Keeps twice the character count, the size in bytes, below the signed 32-bit limit.
    if (end > 0x3FFFFFFFu)
        throw CsException(2001);
    SsrwOOStream& stream = wordDocument();
    // Applies before the first characters only. After that either the main text has a count or the
    // last story is a later one.
    if (m_lastTextType == eMainText && m_pFib->getNumberOfCharInText(eMainText) == 0) {
        const int32_t position = static_cast<int32_t>(stream.getPos());
        m_pFib->fcMin = position - static_cast<int32_t>(kPage);
        m_pFib->fcMac = position;
    }
    m_pRecordWriter->write(text, *m_pFib, stream);
    m_pFib->fcMac = static_cast<int32_t>(stream.getPos());
    // The new count is also the tag the next piece of this story must carry: after 100 characters
    // it has to be 100.
    m_pFib->setNumberOfCharInText(text.textType, text.text.m_tag + static_cast<int32_t>(text.text.m_length));
    m_lastOrder = eOrderText;
    m_lastTextType = text.textType;
}

// Ends the text block. The extra paragraph mark, if required, is placed directly behind the last
// character but is not added to any story's count, which is why the section table and the bin
// tables later reach one character further than the total.
void WrdBinaryWriter::finishText()
{
    SsrwOOStream& stream = wordDocument();
    if (m_pFib->isExtraParagraphMarkRequired()) {
        const uint32_t at = fcOf(static_cast<uint32_t>(m_pFib->getNumberOfCharInText()));
        m_pRecordWriter->padTo(at, stream);
        // Padding only moves forward, so a stream already beyond the end of the text shows up here
        // as a mismatch.
        if (stream.getPos() != at)
            throw CsException(2005);
        stream.writeLEword(0x000D);
        m_pFib->fcMac = static_cast<int32_t>(stream.getPos());
    }
    padPastPage(stream);
    m_lastOrder = eOrderText;
    m_completedOrder = eOrderText;
}

// ---- Sections ----

void WrdBinaryWriter::write(WrdSectionTextRun& run)
{
    ensureSemanticObjectOrderMaintained(eOrderSectionRuns);
    if (run.length == 0)
        return;
    checkInitialized();
    if (static_cast<uint32_t>(run.textType) > 7)
        throw CsException(1004);
    // Run positions count from the start of their story; from here on they are document CPs. The
    // sum is 64-bit so that a large position cannot wrap.
    const uint64_t start64 = uint64_t(static_cast<uint32_t>(m_pFib->getCPOffsetOfText(run.textType))) + run.cp;
    // m_runKind, m_runStart and m_runEnd are shared with the character and paragraph runs, so the
    // first section run has to reset them along with the section lists.
    if (m_runKind != WrdProperty::eSectionSPRM) {
        m_sectionStarts.resize(0);
        m_sectionSepxOffsets.resize(0);
        m_sectionPrintDataOffsets.resize(0);
        m_sectionEnd = static_cast<uint32_t>(m_pFib->getNumberOfCharInText());
        m_runStart = 0;
        m_runEnd = 0;
        m_runKind = WrdProperty::eSectionSPRM;
    }
    // Sections must come in rising order; one that starts inside the previous section is refused.
    if (start64 < m_runEnd)
        throw CsException(1004);
    // A section starting at or past the end of the text has nothing to cover.
    if (start64 >= m_sectionEnd) {
        m_lastOrder = eOrderSectionRuns;
        return;
    }
    const uint32_t start = static_cast<uint32_t>(start64);
    if (start > m_runEnd) {
        std::unique_ptr<WrdSectionTextRun> filler(make<WrdSectionTextRun>(eWrdSectionTextRun));
        filler->textType = run.textType;
        filler->cp = m_runEnd;
        filler->length = start - m_runEnd;
        write(*filler);
    }
    // The section table counts its sections in 16 bits.
    if (m_sectionStarts.m_count >= 0xFFFFu)
        throw CsException(2001);
    m_runStart = m_runEnd;
    const uint64_t end = uint64_t(start) + run.length;
    // Cuts a run that reaches past the text: start 90 and length 50 in a text of 100 end at 100.
    m_runEnd = end < m_sectionEnd ? static_cast<uint32_t>(end) : m_sectionEnd;
    m_sectionStarts.push_back(static_cast<int32_t>(m_runStart));

    // The SEPX: the section's modifiers, then those of its revision.
    const WrdSectionProperties* revision =
        run.sectionRevisionProperties && run.sectionRevisionProperties->doRevisionsExist()
            ? run.sectionRevisionProperties
            : nullptr;
    // With no buffer the sprm writer only measures. The same calls are repeated below with a
    // buffer of the size found, so the properties must not change in between.
    uint32_t size = run.sectionProperties ? WrdSepSprmWriter::writeSPRMs(*run.sectionProperties, nullptr, false) : 0;
    const uint32_t first = size;
    if (revision)
        size += WrdSepSprmWriter::writeSPRMs(*revision, nullptr, false);
    const OcBinaryData* printData = run.sectionProperties ? &run.sectionProperties->getPrintData() : nullptr;
    const bool hasPrintData = printData && printData->m_length != 0 && printData->m_pBuffer;
    // Both lengths are stored in 16 bits. The printer data's length includes its own two bytes, so
    // its limit is 2 lower.
    if (size > 0xFFFFu || (hasPrintData && printData->m_length > 0xFFFFu - 2u))
        throw CsException(2001);
    SsrwOOStream& stream = wordDocument();
    // Stays -1 in the section table for a section that has neither modifiers nor printer data.
    int32_t sepx = -1;
    // Printer data alone still gets a SEPX, with a length of 0, so that there is one for it to
    // follow.
    if (size != 0 || hasPrintData) {
        std::vector<char> bytes(size ? size : 1, 0);
        if (run.sectionProperties)
            WrdSepSprmWriter::writeSPRMs(*run.sectionProperties, bytes.data(), true);
        if (revision)
            WrdSepSprmWriter::writeSPRMs(*revision, bytes.data() + first, true);
        sepx = static_cast<int32_t>(stream.getPos());
        stream.writeLEword(static_cast<uint16_t>(size));
        if (size)
            writeAll(stream, bytes.data(), size);
    }
    m_sectionSepxOffsets.push_back(sepx);
    // The printer data follows its SEPX: a length counting itself, the bytes.
    int32_t mpr = -1;
    if (hasPrintData) {
        mpr = static_cast<int32_t>(stream.getPos());
        // 100 bytes of printer data are stored with the length 102, unlike the SEPX above, whose
        // length leaves itself out.
        stream.writeLEword(static_cast<uint16_t>(printData->m_length + 2u));
        writeAll(stream, printData->m_pBuffer, printData->m_length);
    }
    // The three section lists grow together, once per section, and finishSectionTextRuns() reads
    // them by the same index.
    m_sectionPrintDataOffsets.push_back(mpr);
    m_lastOrder = eOrderSectionRuns;
}

// Builds the section table from the lists gathered by the section runs and writes it to the table
// stream. The lists are emptied afterwards, and "WordDocument" is moved to a new page for the
// formatted pages that come next.
void WrdBinaryWriter::finishSectionTextRuns()
{
    WrdSectionDescriptorTable sections;
    // The lists count only if section runs were the last kind begun.
    const uint32_t n = m_runKind == WrdProperty::eSectionSPRM ? m_sectionStarts.m_count : 0;
    sections.setNumberOfSections(static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const uint16_t k = static_cast<uint16_t>(i);
        sections.setCP(k, m_sectionStarts.at(i));
        WrdSectionDescriptor& d = sections.getSectionDescriptorReference(k);
        d.fcSepx = m_sectionSepxOffsets.at(i);
        d.fcMpr = m_sectionPrintDataOffsets.at(i);
    }
    // The closing CP takes in the extra paragraph mark: 100 characters give 101 with it and 100
    // without.
    sections.setCPUpperLimit(static_cast<int32_t>(m_sectionEnd + (m_pFib->isExtraParagraphMarkRequired() ? 1u : 0u)));
    m_pRecordWriter->write(sections, m_pFib->getFCLCBReference(ePlcfSed), table());
    padPastPage(wordDocument());
    m_sectionStarts.resize(0);
    m_sectionSepxOffsets.resize(0);
    m_sectionPrintDataOffsets.resize(0);
    m_lastOrder = eOrderSectionRuns;
    m_completedOrder = eOrderSectionRuns;
}

// Covers the text with one section run per story that has characters, from the story's first CP to
// its last. One run object is reused for all of them.
void WrdBinaryWriter::writeDefaultSectionTextRun()
{
    std::unique_ptr<WrdSectionTextRun> run(make<WrdSectionTextRun>(eWrdSectionTextRun));
    for (int t = 0; t < 8; ++t) {
        const int32_t length = m_pFib->getNumberOfCharInText(static_cast<TextTypeEnums>(t));
        if (length <= 0)
            continue;
        run->textType = static_cast<TextTypeEnums>(t);
        run->cp = 0;
        run->length = static_cast<uint32_t>(length);
        write(*run);
    }
}

// ---- Character and paragraph runs ----

void WrdBinaryWriter::beginRunSequence(WrdProperty::SPRMTypeEnums kind, SemanticObjectWriteOrderEnums order)
{
    // A new sequence starts with an empty page of the right format and an empty bin table. A page
    // left from the previous kind is dropped here, so it must have been written by
    // finishCurrentBinTable() before.
    delete m_pPage;
    m_pPage = nullptr;
    if (m_pBinTable)
        m_pBinTable->clear();
    m_runStart = 0;
    m_runEnd = 0;
    if (kind == WrdProperty::eCharacterSPRM)
        m_pPage = new WrdCHPXFKP();
    else
        m_pPage = new WrdPAPXFKP();
    m_pPage->init();
    if (!m_pBinTable)
        m_pBinTable = new WrdBinTable();
    SsrwOOStream& stream = wordDocument();
    const uint32_t position = stream.getPos();
    // Pads only from inside a page, since appendRun() divides the stream position by the page size
    // to get the page number. A position already on a boundary is kept.
    if (position % kPage)
        m_pRecordWriter->padTo(position - position % kPage + kPage, stream);
    m_runKind = kind;
    // Tells the following runs that the sequence is open, so that they continue it.
    m_lastOrder = order;
}

// Puts one run on the current page and into the bin table. The page is still in memory, and its
// number is that of the stream position where it will be written, so nothing else may go to
// "WordDocument" while a page is open.
void WrdBinaryWriter::appendRun(const unsigned char* grpprl, uint32_t size, uint32_t start, uint32_t end)
{
    if (!m_pPage->isRoomForGrpprl(size))
        finishCurrentBinTablePage(false);
    // Taken after a full page may have been written. If that moved the stream from 4096 to 4608,
    // the run belongs to page 9, not page 8.
    const uint32_t pn = wordDocument().getPos() / kPage;
    const uint32_t fcStart = fcOf(start);
    const uint32_t fcEnd = fcOf(end);
    m_pPage->appendGrpprl(grpprl, size, fcStart, fcEnd);
    // The first run sets both its bounds. Later runs start where the previous one ended, so their
    // end is enough.
    if (m_pBinTable->getNumberOfBTEs() == 0) {
        m_pBinTable->setNumberOfBTEs(1);
        m_pBinTable->setBound(0, fcStart);
        m_pBinTable->setBound(1, fcEnd);
        m_pBinTable->setPage(0, pn);
    } else {
        m_pBinTable->push_back(pn, fcEnd);
    }
}

// Writes one character run: settles its data offset, fills a gap before it with blank runs, joins
// its own and its revision's modifiers into one list and puts that on the page. Runs must arrive
// in document order without overlap.
void WrdBinaryWriter::write(WrdCharacterTextRun& run)
{
    if (run.length == 0)
        return;
    ensureSemanticObjectOrderMaintained(eOrderCharacterRuns);
    if (static_cast<uint32_t>(run.textType) > 7 || !run.characterProperties)
        throw CsException(1004);
    const int story = run.textType;

    // Picture and form-field characters point at the data written for them.
    if (run.isSpecialCharacter()) {
        const uint64_t last = uint64_t(run.cp) + run.length;
        for (const std::map<uint32_t, uint32_t>* map : {&m_pictureLocations[story], &m_formFieldLocations[story]}) {
            // Visits the recorded places within the run: with CP 10 and length 3 those at 10, 11
            // and 12.
            for (auto it = map->lower_bound(run.cp); it != map->end() && it->first < last; ++it) {
                const bool picture = map == &m_pictureLocations[story];
                // A picture at the same CP takes precedence over form-field data.
                if (!picture && m_pictureLocations[story].count(it->first))
                    continue;
                // The revision's modifiers are written behind the run's own, so a revision that
                // sets the offset is the one to change. The caller's properties are altered in
                // place.
                WrdCharacterProperties* target =
                    run.characterRevisionProperties && run.characterRevisionProperties->getOverridden().OffsetToPictureData
                        ? run.characterRevisionProperties
                        : run.characterProperties;
                moveLocation(*target, static_cast<int32_t>(it->second));
            }
        }
    }

    const uint64_t start64 = uint64_t(static_cast<uint32_t>(m_pFib->getCPOffsetOfText(run.textType))) + run.cp;
    const uint64_t end64 = start64 + run.length;
    if (end64 > 0x3FFFFFFFu)
        throw CsException(2001);
    const uint32_t start = static_cast<uint32_t>(start64);
    const uint32_t end = static_cast<uint32_t>(end64);

    // Two cases of missing text: a gap within the open sequence is filled from the last run's end,
    // and a sequence whose first run starts after CP 0 is filled from 0.
    if (start > m_runEnd && m_runKind == WrdProperty::eCharacterSPRM && m_lastOrder == eOrderCharacterRuns)
        writeBlankTextRuns(WrdProperty::eCharacterSPRM, m_runEnd, start);
    else if (start != 0 && m_lastOrder != eOrderCharacterRuns)
        writeBlankTextRuns(WrdProperty::eCharacterSPRM, 0, start);

    // Remembers the run that ends the main text, whose properties the extra paragraph mark takes
    // over later. The pointer check keeps the stored run from being copied onto itself when it is
    // written.
    if (run.textType == eMainText && end == static_cast<uint32_t>(m_pFib->getNumberOfCharInText(eMainText)) &&
        &run != m_pDefaultCharacterRun)
        *m_pDefaultCharacterRun = run;

    // Tested after the gap is filled, because blank runs open the sequence themselves. Opening it
    // again would throw them away.
    if (m_lastOrder != eOrderCharacterRuns)
        beginRunSequence(WrdProperty::eCharacterSPRM, eOrderCharacterRuns);
    // Whatever the filling did, the run must now join the previous end. With the last end at 50, a
    // start of 40 is an overlap and is refused.
    if (start != m_runEnd)
        throw CsException(1004);
    m_runStart = start;
    m_runEnd = end;

    const WrdCharacterProperties* revision =
        run.characterRevisionProperties && run.characterRevisionProperties->doRevisionsExist()
            ? run.characterRevisionProperties
            : nullptr;
    // Measures first; this is also the place in the list where the revision's modifiers begin.
    const uint32_t first = WrdChpSprmWriter::writeSPRMs(*run.characterProperties, nullptr, false);
    const uint32_t size = first + (revision ? WrdChpSprmWriter::writeSPRMs(*revision, nullptr, false) : 0);
    // The size of a character list is one byte on the page.
    if (size > kMostCharacterGrpprl)
        throw CsException(2001);
    delete[] m_pGrpprl;
    // Cleared before the allocation, so that a failing new does not leave the member pointing at
    // freed memory.
    m_pGrpprl = nullptr;
    m_pGrpprl = new unsigned char[size ? size : 1]();
    WrdChpSprmWriter::writeSPRMs(*run.characterProperties, reinterpret_cast<char*>(m_pGrpprl), true);
    if (revision)
        WrdChpSprmWriter::writeSPRMs(*revision, reinterpret_cast<char*>(m_pGrpprl) + first, true);
    appendRun(m_pGrpprl, size, start, end);
    delete[] m_pGrpprl;
    m_pGrpprl = nullptr;
}

// Works like the character run, with three differences: the list starts with the style index,
// table modifiers may follow the paragraph's, and a list too long for the page moves to "Data"
// instead of being refused.
void WrdBinaryWriter::write(WrdParagraphTextRun& run)
{
    if (run.length == 0)
        return;
    ensureSemanticObjectOrderMaintained(eOrderParagraphRuns);
    if (static_cast<uint32_t>(run.textType) > 7 || !run.paragraphProperties)
        throw CsException(1004);
    const uint64_t start64 = uint64_t(static_cast<uint32_t>(m_pFib->getCPOffsetOfText(run.textType))) + run.cp;
    const uint64_t end64 = start64 + run.length;
    if (end64 > 0x3FFFFFFFu)
        throw CsException(2001);
    const uint32_t start = static_cast<uint32_t>(start64);
    const uint32_t end = static_cast<uint32_t>(end64);

    if (start > m_runEnd && m_runKind == WrdProperty::eParagraphSPRM && m_lastOrder == eOrderParagraphRuns)
        writeBlankTextRuns(WrdProperty::eParagraphSPRM, m_runEnd, start);
    else if (start != 0 && m_lastOrder != eOrderParagraphRuns)
        writeBlankTextRuns(WrdProperty::eParagraphSPRM, 0, start);

    if (run.textType == eMainText && end == static_cast<uint32_t>(m_pFib->getNumberOfCharInText(eMainText)) &&
        &run != m_pDefaultParagraphRun)
        *m_pDefaultParagraphRun = run;

    // Blank runs written above may already have opened the sequence, so this has to come after
    // them.
    if (m_lastOrder != eOrderParagraphRuns)
        beginRunSequence(WrdProperty::eParagraphSPRM, eOrderParagraphRuns);
    if (start != m_runEnd)
        throw CsException(1004);
    m_runStart = start;
    m_runEnd = end;

    // The style index, then the paragraph, revision, table and table
    // revision modifiers.
    const WrdParagraphProperties* revision =
        run.paragraphRevisionProperties && run.paragraphRevisionProperties->doRevisionsExist()
            ? run.paragraphRevisionProperties
            : nullptr;
    const WrdTableProperties* tableRevision =
        run.tableRevisionProperties && run.tableRevisionProperties->doRevisionsExist() ? run.tableRevisionProperties
                                                                                       : nullptr;
    // Measured in the order in which the parts are written below, since each size is the step to
    // the next part.
    const uint32_t sizes[4] = {
        WrdPapSprmWriter::writeSPRMs(*run.paragraphProperties, nullptr, false),
        revision ? WrdPapSprmWriter::writeSPRMs(*revision, nullptr, false) : 0u,
        run.tableProperties ? WrdTapSprmWriter::writeSPRMs(*run.tableProperties, nullptr, false) : 0u,
        tableRevision ? WrdTapSprmWriter::writeSPRMs(*tableRevision, nullptr, false) : 0u,
    };
    // Two bytes for the style index. Sizes of 10, 0, 6 and 0 give 18 in all, with the paragraph
    // part at 2, the table part at 12 and the end at 18.
    uint32_t size = 2;
    for (uint32_t s : sizes)
        size += s;
    delete[] m_pGrpprl;
    m_pGrpprl = nullptr;
    m_pGrpprl = new unsigned char[size]();
    const uint16_t istd = run.paragraphProperties->getParagraphStyleIndex();
    // Low byte first, as the file stores its numbers.
    m_pGrpprl[0] = static_cast<unsigned char>(istd & 0xFF);
    m_pGrpprl[1] = static_cast<unsigned char>(istd >> 8);
    char* at = reinterpret_cast<char*>(m_pGrpprl) + 2;
    WrdPapSprmWriter::writeSPRMs(*run.paragraphProperties, at, true);
    at += sizes[0];
    if (revision)
        WrdPapSprmWriter::writeSPRMs(*revision, at, true);
    at += sizes[1];
    if (run.tableProperties)
        WrdTapSprmWriter::writeSPRMs(*run.tableProperties, at, true);
    at += sizes[2];
    if (tableRevision)
        WrdTapSprmWriter::writeSPRMs(*tableRevision, at, true);

    uint32_t stored = size;
    // The style index, the opcode and its 32-bit operand: 8 bytes.
    unsigned char huge[8];
    const unsigned char* grpprl = m_pGrpprl;
    // The limit comes from the page object and is tested before appendRun() asks for room, since a
    // new page would not help a list that is too long for any page.
    if (size > m_pPage->grpprlSizeLimit()) {
        // Too long for a page: the modifiers go to "Data", the page keeps
        // the style and one modifier pointing at them.
        if (size - 2u > 0xFFFFu)
            throw CsException(2001);
        SsrwOOStream& stream = data();
        const uint32_t p = stream.getPos();
        if (p > 0x7FFFFFFFu)
            throw CsException(2001);
        // Counts the modifiers only, neither itself nor the style index: a list of 602 bytes is
        // stored as the length 600 and 600 bytes.
        stream.writeLEword(static_cast<uint16_t>(size - 2u));
        writeAll(stream, m_pGrpprl + 2, size - 2u);
        huge[0] = m_pGrpprl[0];
        huge[1] = m_pGrpprl[1];
        WrdSprmWriter::writeSprm(reinterpret_cast<char*>(huge + 2), kHugePapx, static_cast<int32_t>(p), true);
        // From here the short list stands in for the long one. It lives on the stack, which is
        // enough because appendRun() is called within this method.
        grpprl = huge;
        stored = sizeof huge;
    }
    appendRun(grpprl, stored, start, end);
    delete[] m_pGrpprl;
    m_pGrpprl = nullptr;
}

// Covers the document CPs from "from" up to "to" with runs made without caller properties, one for
// each story touched. They go through write() like other runs. That does not fill again, because
// the first starts at 0 or at the last run's end and each later one starts where the one before it
// stopped.
void WrdBinaryWriter::writeBlankTextRuns(WrdProperty::SPRMTypeEnums kind, uint32_t from, uint32_t to)
{
    if (from >= to)
        return;
    int firstStory = -1, lastStory = -1;
    uint32_t firstCP = 0, lastCP = 0;
    for (int t = 0; t < 8; ++t) {
        const TextTypeEnums type = static_cast<TextTypeEnums>(t);
        const uint32_t length = static_cast<uint32_t>(m_pFib->getNumberOfCharInText(type));
        if (length == 0)
            continue;
        const uint32_t offset = static_cast<uint32_t>(m_pFib->getCPOffsetOfText(type));
        // Both ends are included, so a CP on the border of two stories matches both and the later
        // one wins. With 100 main characters and a header story behind them, 100 becomes CP 0 of
        // the header.
        if (offset <= from && from <= offset + length) {
            firstStory = t;
            firstCP = from - offset;
        }
        if (offset <= to && to <= offset + length) {
            lastStory = t;
            lastCP = to - offset;
        }
    }
    if (firstStory < 0 || lastStory < firstStory)
        return;
    for (int t = firstStory; t <= lastStory; ++t) {
        const TextTypeEnums type = static_cast<TextTypeEnums>(t);
        const uint32_t length = static_cast<uint32_t>(m_pFib->getNumberOfCharInText(type));
        // Only the first and last stories are cut; those between are covered whole.
        const uint32_t cp = t == firstStory ? firstCP : 0;
        const uint32_t stop = t == lastStory ? lastCP : length;
        // Drops the empty piece left when the range ends on a border: 40 to 100 in the example
        // gives main text 40 to 100 and nothing in the header.
        if (stop <= cp)
            continue;
        if (kind == WrdProperty::eCharacterSPRM) {
            std::unique_ptr<WrdCharacterTextRun> run(
                make<WrdCharacterTextRun>(eWrdCharacterTextRun));
            run->textType = type;
            run->cp = cp;
            run->length = stop - cp;
            write(*run);
        } else {
            std::unique_ptr<WrdParagraphTextRun> run(
                make<WrdParagraphTextRun>(eWrdParagraphTextRun));
            run->textType = type;
            run->cp = cp;
            run->length = stop - cp;
            write(*run);
        }
    }
}

// Gives each story that has characters a single run over its whole length. Starting at CP 0 of the
// first such story, the runs join without gaps, so no blank runs are needed.
void WrdBinaryWriter::writeDefaultCharacterTextRun()
{
    std::unique_ptr<WrdCharacterTextRun> run(make<WrdCharacterTextRun>(eWrdCharacterTextRun));
    for (int t = 0; t < 8; ++t) {
        const int32_t length = m_pFib->getNumberOfCharInText(static_cast<TextTypeEnums>(t));
        if (length <= 0)
            continue;
        run->textType = static_cast<TextTypeEnums>(t);
        run->cp = 0;
        run->length = static_cast<uint32_t>(length);
        write(*run);
    }
}

// The paragraph counterpart, one run per story with characters.
void WrdBinaryWriter::writeDefaultParagraphTextRun()
{
    std::unique_ptr<WrdParagraphTextRun> run(make<WrdParagraphTextRun>(eWrdParagraphTextRun));
    for (int t = 0; t < 8; ++t) {
        const int32_t length = m_pFib->getNumberOfCharInText(static_cast<TextTypeEnums>(t));
        if (length <= 0)
            continue;
        run->textType = static_cast<TextTypeEnums>(t);
        run->cp = 0;
        run->length = static_cast<uint32_t>(length);
        write(*run);
    }
}

// Covers the text behind the last character run, then writes the last page and the bin table. If
// no character run was begun, blank runs cover the text from CP 0.
void WrdBinaryWriter::finishCharacterTextRuns()
{
    const uint32_t total = static_cast<uint32_t>(m_pFib->getNumberOfCharInText());
    const uint32_t from = m_runKind == WrdProperty::eCharacterSPRM ? m_runEnd : 0;
    if (total > from)
        writeBlankTextRuns(WrdProperty::eCharacterSPRM, from, total);
    // Works out from m_lastOrder which of the two bin tables it is closing, so the runs must have
    // been written before this call.
    finishCurrentBinTable();
    m_lastOrder = eOrderCharacterRuns;
    m_completedOrder = eOrderCharacterRuns;
}

// The same closing step for paragraphs; m_runEnd counts only if the runs last begun were paragraph
// runs.
void WrdBinaryWriter::finishParagraphTextRuns()
{
    const uint32_t total = static_cast<uint32_t>(m_pFib->getNumberOfCharInText());
    const uint32_t from = m_runKind == WrdProperty::eParagraphSPRM ? m_runEnd : 0;
    if (total > from)
        writeBlankTextRuns(WrdProperty::eParagraphSPRM, from, total);
    finishCurrentBinTable();
    m_lastOrder = eOrderParagraphRuns;
    m_completedOrder = eOrderParagraphRuns;
}

// Writes the current page if it holds runs and empties it for reuse. For the last page it first
// adds a run for the extra paragraph mark, which lies behind all counted text.
void WrdBinaryWriter::finishCurrentBinTablePage(bool last)
{
    if (!m_pPage)
        return;
    if (last && m_pFib->isExtraParagraphMarkRequired()) {
        const uint32_t total = static_cast<uint32_t>(m_pFib->getNumberOfCharInText());
        const uint32_t e = fcOf(total);
        uint32_t f = e;
        // An empty page is treated as ending at the text's end, so the mark still gets its run.
        if (m_pPage->getRunCount() != 0)
            f = m_pPage->getLastFC();
        // The runs stop before the mark, so it needs one of its own. Writing it may call this
        // method again for a full page, but with last false, so this part is not entered twice.
        if (f == e) {
            // The mark takes the properties of the last run of the main text.
            if (m_lastOrder == eOrderParagraphRuns) {
                m_pDefaultParagraphRun->textType = eMainText;
                // The CP is the total of all stories, past the main text's own end, because the
                // mark follows the last story.
                m_pDefaultParagraphRun->cp = total;
                m_pDefaultParagraphRun->length = 1;
                write(*m_pDefaultParagraphRun);
            } else {
                m_pDefaultCharacterRun->textType = eMainText;
                m_pDefaultCharacterRun->cp = total;
                m_pDefaultCharacterRun->length = 1;
                write(*m_pDefaultCharacterRun);
            }
        } else if (f != e + 2u) {
            // Apart from ending at the text's end, the page may only end one character, two bytes,
            // behind it, with the mark already covered.
            throw CsException(1000);
        }
    }
    if (m_pPage->getRunCount() != 0) {
        m_pRecordWriter->write(*m_pPage, wordDocument());
        m_pPage->clear();
    }
}

// Writes the last page and then the bin table that names all the pages, since adding the mark's
// run can still change both. Each kind has a flag, so a second call for a table already written
// does nothing.
void WrdBinaryWriter::finishCurrentBinTable()
{
    const bool characters = m_lastOrder == eOrderCharacterRuns;
    if ((characters && m_characterBinTableWritten) ||
        (m_lastOrder == eOrderParagraphRuns && m_paragraphBinTableWritten))
        return;
    finishCurrentBinTablePage(true);
    if (m_pBinTable && m_pBinTable->getNumberOfBTEs() != 0) {
        // The last entry ends behind the extra paragraph mark, which the
        // last page covers.
        if (m_pFib->isExtraParagraphMarkRequired()) {
            // n entries have n + 1 bounds, so bound n is the end of the last one.
            const uint32_t n = m_pBinTable->getNumberOfBTEs();
            const uint32_t end = fcOf(static_cast<uint32_t>(m_pFib->getNumberOfCharInText()) + 1u);
            // Only ever raised. For text at 2048 with 100 characters the end becomes 2250, 202
            // bytes further.
            if (m_pBinTable->getBound(n) < end)
                m_pBinTable->setBound(n, end);
        }
        m_pRecordWriter->write(*m_pBinTable, m_pFib->getFCLCBReference(characters ? ePlcfBteChpx : ePlcfBtePapx),
                               table());
        if (characters)
            m_characterBinTableWritten = true;
        else
            m_paragraphBinTableWritten = true;
    }
    // The table object is kept for the next kind of run, which must start without these entries.
    if (m_pBinTable)
        m_pBinTable->clear();
}

// ---- Story tables ----

void WrdBinaryWriter::write(WrdCPTableHeaders& headers)
{
    ensureSemanticObjectOrderMaintained(eOrderHeaderStories);
    m_pRecordWriter->write(headers, m_pFib->getFCLCBReference(ePlcfHdd), table());
    m_lastOrder = eOrderHeaderStories;
    m_completedOrder = eOrderHeaderStories;
}

// Writes two tables for a text box story: the boxes, as CPs with their descriptors, and the
// breaks, as nearly the same CPs with break descriptors. A table that is not for text boxes of the
// main text is handled as one for header text boxes.
void WrdBinaryWriter::write(WrdStoryTable& stories)
{
    const bool boxes = stories.textType == eTextBoxText;
    const SemanticObjectWriteOrderEnums order = boxes ? eOrderTextBoxStories : eOrderHeaderTextBoxStories;
    ensureSemanticObjectOrderMaintained(order);
    const uint32_t n = stories.getNumberOfStories();
    if (n == 0)
        return;
    // The descriptors are counted and indexed with 16 bits.
    if (n >= 0xFFFFu)
        throw CsException(2001);
    const TextTypeEnums type = boxes ? eTextBoxText : eHeaderTextBoxText;
    WrdCPTable cps;
    WrdTextBoxStoryTable descriptors;
    descriptors.setNumberOfTextBoxStories(static_cast<uint16_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        const WrdStory& story = *stories.getStory(i);
        cps.cps.push_back(story.startCP);
        WrdTextBoxStory& d = descriptors.getTextBoxStory(static_cast<uint16_t>(i));
        // A descriptor has two readings: a story in use names its chain length and shape, while a
        // free one carries the count of reusable stories and the index of the next.
        if (story.inUse) {
            d.setNumberOfTextBoxesInStoryChain(story.numberOfTextBoxesInStoryChain);
            d.setOfficeArtShapeID(story.officeArtShapeID);
        } else {
            d.setNumberOfReusableTextBoxStories(story.numberOfReusableTextBoxStories);
            d.setNextTextBoxIndex(story.nextTextBoxIndex);
        }
    }
    // The closing CP lies one past the last story: a start of 40 and 10 characters give 51.
    const WrdStory& lastStory = *stories.getStory(n - 1);
    cps.cps.push_back(static_cast<int32_t>(static_cast<uint32_t>(lastStory.startCP) +
                                           static_cast<uint32_t>(lastStory.numberOfCharacters) + 1u));
    WrdFileInformationBlock::FCLCB& plc =
        m_pFib->getFCLCBReference(static_cast<uint16_t>(WrdFileInformationBlock::getTextBoxStoryFCLCBIndex(type)));
    // Both parts share one entry and must follow each other directly, CPs first.
    m_pRecordWriter->write(cps, plc, table());
    m_pRecordWriter->write(descriptors, plc, table());

    // The break table: the same CPs ending two past the story, one
    // descriptor per sub-story.
    cps.setCP(n, m_pFib->getNumberOfCharInText(type) + 2);
    WrdFileInformationBlock::FCLCB& breaks = m_pFib->getFCLCBReference(boxes ? ePlcfTxbxBkd : ePlcfTxbxHdrBkd);
    m_pRecordWriter->write(cps, breaks, table());
    WrdBreakDescriptorTable descriptorsOfBreaks(type);
    for (uint32_t i = 0; i < n; ++i) {
        WrdBreakDescriptor d;
        // Each break names its story by index and the last one gets -1: three stories give 0, 1
        // and -1.
        d.textBoxStoryIndex = i + 1 == n ? static_cast<int16_t>(-1) : static_cast<int16_t>(i);
        descriptorsOfBreaks.push_back(d);
    }
    m_pRecordWriter->write(descriptorsOfBreaks, breaks, table());
    m_lastOrder = order;
    m_completedOrder = order;
}
