// The layers of a text run's properties: modifier groups (walked into the
// property sets of their kinds), the exceptions of formatted disk pages, the
// modifiers of text pieces and huge paragraph lists in "Data".
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdCHPXFKP.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpParser.h"
#include "formats/word/WrdClxGrpprls.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdPAPXFKP.h"
#include "formats/word/WrdPapParser.h"
#include "formats/word/WrdPicParser.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPieceTable.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdSepParser.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTapParser.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <vector>

// Hands each modifier of a group to the parser of its kind, moving the rest
// of a kind to its revision set at the first tracked-change modifier.
class WrdParser::GroupWalker : public WrdSprmVisitor
{
public:
    GroupWalker(WrdParser& parser, const unsigned char* group, uint32_t length, bool styleReset, bool insideHuge,
                const WrdParser::PropertyTargets& sets)
        : m_parser(parser), m_end(group + length), m_styleReset(styleReset), m_insideHuge(insideHuge), m_sets(sets)
    {
        m_pap = pick(sets.paragraph, sets.paragraphRevision);
        m_chp = pick(sets.character, sets.characterRevision);
        m_tap = pick(sets.table, sets.tableRevision);
        m_sep = pick(sets.section, sets.sectionRevision);
        m_papParser.wordVersion = m_chpParser.wordVersion = m_tapParser.wordVersion = parser.getVersion();
        m_sepParser.wordVersion = parser.getVersion();
    }

    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
    {
        unsigned short measured = static_cast<unsigned short>(size > 0xFFFFu ? 0xFFFFu : size);
        switch (sprm.sgc) {
        case WrdProperty::eParagraphSPRM: {
            if (!m_sets.paragraph || !follow(sprm, operand, size, m_pap, m_sets.paragraphRevision))
                return;
            if (m_styleReset && sprm.opcode == 0x4600)
                m_pap->resetStylableProperties();
            if (m_styleReset && sprm.opcode == 0x460B && size >= 2 && le16(operand) == 0)
                m_pap->resetListProperties();
            int32_t huge = -1;
            m_papParser.applySprm(*m_pap, sprm, operand, measured, huge);
            // A huge list met inside a huge list is not followed, so a list
            // that names itself cannot recurse.
            if (huge >= 0 && !m_insideHuge)
                m_parser.applyHugePapx(huge, *m_sets.paragraph, m_sets.paragraphRevision, m_sets.table,
                                       m_sets.tableRevision);
            return;
        }
        case WrdProperty::eCharacterSPRM:
            if (!m_sets.character || !follow(sprm, operand, size, m_chp, m_sets.characterRevision))
                return;
            if (m_styleReset && sprm.opcode == 0x4A30)
                m_chp->reset();
            m_chpParser.applySprm(*m_chp, m_sets.characterBase, sprm, operand, measured);
            return;
        case WrdProperty::eTableSPRM:
            if (!m_sets.table || !follow(sprm, operand, size, m_tap, m_sets.tableRevision))
                return;
            m_tapParser.applySprm(*m_tap, sprm, operand, measured);
            return;
        case WrdProperty::eSectionSPRM:
            if (!m_sets.section || !follow(sprm, operand, size, m_sep, m_sets.sectionRevision))
                return;
            m_sepParser.applySprm(*m_sep, sprm, operand, measured);
            return;
        case WrdProperty::ePictureSPRM:
            if (m_sets.picture)
                m_picParser.applySprm(*m_sets.picture, sprm, operand, measured);
            return;
        default:
            // Anything else is skipped by its size.
            return;
        }
    }

private:
    template <class T> static T* pick(T* first, T* revision)
    {
        return revision && revision->doRevisionsExist() ? revision : first;
    }

    // Whether the modifier is applied; a tracked-change modifier moves the
    // rest of its kind to the revision set. One that ends the group stays
    // with the formatting before it: LibreOffice writes a change of
    // formatting as the formatting shown followed by its mark, which would
    // otherwise be lost with its author and date.
    template <class T>
    bool follow(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size, T*& target, T* revision)
    {
        if (revision && target != revision && WrdPropertyParser::isSPRMRelatedToTrackChanges(sprm, operand) &&
            operand + size != m_end)
            target = revision;
        return true;
    }

    WrdParser& m_parser;
    const unsigned char* m_end;
    bool m_styleReset;
    bool m_insideHuge;
    const WrdParser::PropertyTargets& m_sets;
    WrdParagraphProperties* m_pap;
    WrdCharacterProperties* m_chp;
    WrdTableProperties* m_tap;
    WrdSectionProperties* m_sep;
    WrdPapParser m_papParser;
    WrdSepParser m_sepParser;
    WrdChpParser m_chpParser;
    WrdTapParser m_tapParser;
    WrdPicParser m_picParser;
};

void WrdParser::walkGroup(const unsigned char* group, uint32_t length, bool styleReset, bool insideHuge,
                          const PropertyTargets& sets)
{
    if (length == 0)
        return;
    GroupWalker walker(*this, group, length, styleReset, insideHuge, sets);
    WrdPropertyParser::walkGrpprl(group, length, walker);
}

void WrdParser::parseGrpprl(SsrwOOStream* stream, uint32_t size, bool styleReset, WrdCharacterProperties* base,
                            WrdParagraphProperties* paragraph, WrdCharacterProperties* character,
                            WrdParagraphProperties* paragraphRevision, WrdCharacterProperties* characterRevision,
                            WrdTableProperties* table, WrdTableProperties* tableRevision, WrdSectionProperties* section,
                            WrdSectionProperties* sectionRevision, WrdPictureProperties* picture)
{
    PropertyTargets sets;
    sets.characterBase = base;
    sets.paragraph = paragraph;
    sets.character = character;
    sets.paragraphRevision = paragraphRevision;
    sets.characterRevision = characterRevision;
    sets.table = table;
    sets.tableRevision = tableRevision;
    sets.section = section;
    sets.sectionRevision = sectionRevision;
    sets.picture = picture;
    parseGrpprl(stream, size, styleReset, false, sets);
}

void WrdParser::parseGrpprl(SsrwOOStream* stream, uint32_t size, bool styleReset, bool insideHuge,
                            const PropertyTargets& sets)
{
    if (size == 0 || !stream)
        return;
    // The walk covers the bytes actually there; a group never allocates more
    // than the stream holds.
    const uint32_t available = stream->getBytesAvailableToRead();
    uint32_t n = size < available ? size : available;
    std::vector<unsigned char> group(n);
    if (n != 0)
        stream->read(group.data(), &n);
    walkGroup(group.data(), n, styleReset, insideHuge, sets);
}

void WrdParser::applyHugePapx(int32_t offset, WrdParagraphProperties& paragraph,
                              WrdParagraphProperties* paragraphRevision, WrdTableProperties* table,
                              WrdTableProperties* tableRevision)
{
    // Without "Data" there is no huge list to apply.
    if (!m_pData || offset < 0)
        return;
    const uint32_t size = streamSize(m_pData);
    if (uint64_t(uint32_t(offset)) + 2u > size)
        throw CsException(2001);
    const uint32_t saved = m_pData->getPos();
    m_pData->seek(offset, STG_START);
    const uint16_t length = m_pData->readLEword();
    if (uint64_t(uint32_t(offset)) + 2u + length > size) {
        m_pData->seek(static_cast<int32_t>(saved), STG_START);
        throw CsException(2001);
    }
    PropertyTargets sets;
    sets.paragraph = &paragraph;
    sets.paragraphRevision = paragraphRevision;
    sets.table = table;
    sets.tableRevision = tableRevision;
    parseGrpprl(m_pData, length, false, true, sets);
    m_pData->seek(static_cast<int32_t>(saved), STG_START);
}

bool WrdParser::seekToExceptionForFC(WrdFormattedDiskPage* page, uint32_t fc, uint32_t& length)
{
    length = 0;
    if (!page)
        throw CsException(1004);
    page->getStreamInterface()->seek(0, STG_START);
    const unsigned char n = page->getRunCount();
    if (n == 0 || fc < page->getFC(0))
        return false;
    // The first place whose FC is above fc, read straight from the page up
    // to the last place inside it; past that, getFC refuses the place as
    // before.
    const unsigned char* fcs = page->getBuffer();
    uint32_t i = 1;
    if (page->positionsAscend()) {
        // Positions that never decrease: the first above fc is found by
        // halving (all n + 1 lie inside the page).
        uint32_t high = uint32_t(n) + 1;
        while (i < high) {
            const uint32_t middle = i + (high - i) / 2;
            if (fc < le32(fcs + 4u * middle))
                high = middle;
            else
                i = middle + 1;
        }
    } else {
        const uint32_t direct = std::min<uint32_t>(n, 126);
        while (i <= direct && fc >= le32(fcs + 4u * i))
            ++i;
        while (i > direct && i <= n && fc >= page->getFC(static_cast<unsigned char>(i)))
            ++i;
    }
    if (i > n)
        return false;
    const unsigned char run = static_cast<unsigned char>(i - 1);
    length = page->getFC(static_cast<unsigned char>(i)) - fc;
    const uint16_t offset = page->getGrpprlOffset(run);
    if (offset == 0)
        return false;
    page->getStreamInterface()->seek(offset, STG_START);
    return true;
}

bool WrdParser::areFCsInSameRun(WrdFormattedDiskPage* page, uint32_t a, uint32_t b)
{
    if (!page)
        throw CsException(1004);
    if (b < a)
        return false;
    uint32_t previous = 0;
    const unsigned char n = page->getRunCount();
    for (uint32_t i = 0; i <= n; ++i) {
        const uint32_t fc = page->getFC(static_cast<unsigned char>(i));
        if (previous <= a && b < fc)
            return true;
        previous = fc;
    }
    return false;
}

void WrdParser::applyExceptionsForFC(WrdCHPXFKP& page, uint32_t fc, WrdCharacterProperties& character,
                                     WrdCharacterProperties& characterRevision, uint32_t& length)
{
    if (!seekToExceptionForFC(&page, fc, length))
        return;
    // The page was validated when read: the list lies inside its 511 bytes.
    const unsigned char* buffer = page.getBuffer();
    const uint32_t at = page.getStreamInterface()->getPos();
    const uint32_t cb = buffer[at];
    if (cb == 0 || at + 1u + cb > 511u)
        return;
    PropertyTargets sets;
    sets.character = &character;
    sets.characterRevision = &characterRevision;
    walkGroup(buffer + at + 1, cb, false, false, sets);
}

void WrdParser::applyExceptionsForFC(WrdPAPXFKP& page, uint32_t fc, WrdParagraphProperties& paragraph,
                                     WrdParagraphProperties& paragraphRevision, WrdTableProperties& table,
                                     WrdTableProperties& tableRevision)
{
    uint32_t length = 0;
    if (seekToExceptionForFC(&page, fc, length)) {
        const unsigned char* buffer = page.getBuffer();
        const uint32_t at = page.getStreamInterface()->getPos();
        if (at + 1u < 511u) {
            const uint32_t b = buffer[at];
            const uint32_t size = b != 0 ? 2u * b - 1u : 2u * buffer[at + 1];
            const uint32_t start = b != 0 ? at + 1u : at + 2u;
            if (size >= 2 && start + size <= 511u) {
                paragraph.setParagraphStyleIndex(le16(buffer + start));
                PropertyTargets sets;
                sets.paragraph = &paragraph;
                sets.paragraphRevision = &paragraphRevision;
                sets.table = &table;
                sets.tableRevision = &tableRevision;
                walkGroup(buffer + start + 2, size - 2, false, false, sets);
            }
        }
    }
    if (m_version <= eWord2000) {
        // The older justification is visual (right is right) and the
        // alignment it becomes is logical (start is right in a right-to-left
        // table): a right-to-left table turns it as a right-to-left
        // document's tables do, or a right-aligned one would be placed at
        // the left and saved so.
        const bool biDi = m_fib.isBiDiLanguage();
        if (table.isAnythingOverridden())
            table.upgradeToVersion10(biDi || table.getBiDirectional() != 0);
        if (tableRevision.isAnythingOverridden())
            tableRevision.upgradeToVersion10(biDi || tableRevision.getBiDirectional() != 0);
    }
}

void WrdParser::applyPiece(const WrdPieceDescr& piece, const PropertyTargets& sets)
{
    const uint16_t prm = piece.prm;
    if (prm & 1) {
        // A Prm1 names one of the complex part's lists; an index past them
        // is ignored.
        const uint16_t index = static_cast<uint16_t>(prm >> 1);
        if (!m_pClxGrpprls || index >= m_pClxGrpprls->getCount() || !m_pTable)
            return;
        const uint32_t offset = m_pClxGrpprls->getOffset(index);
        if (uint64_t(offset) + 2u > m_tableSize)
            throw CsException(2001);
        m_pTable->seek(static_cast<int32_t>(offset), STG_START);
        const uint16_t length = m_pTable->readLEword();
        if (uint64_t(offset) + 2u + length > m_tableSize)
            throw CsException(2001);
        parseGrpprl(m_pTable, length, true, false, sets);
        return;
    }
    if (prm == 0)
        return;
    static const struct
    {
        uint8_t isprm;
        bool character;
        uint16_t opcode;
    } kSingles[] = {{5, false, 0x2403},  {8, false, 0x2406},  {77, true, 0x2A0C}, {85, true, 0x0835},
                    {86, true, 0x0836},  {87, true, 0x0837},  {89, true, 0x0839}, {94, true, 0x2A3E},
                    {98, true, 0x2A42},  {104, true, 0x2A48}, {120, false, 0x2640}};
    const uint8_t isprm = static_cast<uint8_t>((prm >> 1) & 0x7F);
    const unsigned char operand[2] = {static_cast<unsigned char>(prm >> 8), 0};
    for (const auto& single : kSingles) {
        if (single.isprm != isprm)
            continue;
        WrdProperty::SPRM sprm;
        if (sets.character) {
            if (!single.character)
                return;
            WrdCharacterProperties* target =
                sets.characterRevision && sets.characterRevision->doRevisionsExist() ? sets.characterRevision
                                                                                     : sets.character;
            WrdChpParser parser;
            parser.wordVersion = m_version;
            WrdPropertyParser::parseSPRM(single.opcode, sprm);
            unsigned short size = 1;
            parser.applySprm(*target, nullptr, sprm, operand, size);
        } else if (sets.paragraph) {
            if (single.character)
                return;
            WrdParagraphProperties* target =
                sets.paragraphRevision && sets.paragraphRevision->doRevisionsExist() ? sets.paragraphRevision
                                                                                     : sets.paragraph;
            WrdPapParser parser;
            parser.wordVersion = m_version;
            int32_t huge = -1;
            unsigned short size = 1;
            WrdPropertyParser::parseSPRM(single.opcode, sprm);
            parser.applySprm(*target, sprm, operand, size, huge);
            if (single.opcode == 0x2403 && m_version >= eWord2000) {
                WrdPropertyParser::parseSPRM(0x2461, sprm);
                size = 1;
                parser.applySprm(*target, sprm, operand, size, huge);
            }
        }
        return;
    }
}

void WrdParser::applyComplexExceptions(const WrdPieceDescr& piece, WrdCharacterProperties* base,
                                       WrdCharacterProperties& character, WrdCharacterProperties& characterRevision)
{
    PropertyTargets sets;
    sets.characterBase = base;
    sets.character = &character;
    sets.characterRevision = &characterRevision;
    applyPiece(piece, sets);
}

void WrdParser::applyComplexExceptions(const WrdPieceDescr& piece, WrdParagraphProperties& paragraph,
                                       WrdParagraphProperties& paragraphRevision, WrdTableProperties& table,
                                       WrdTableProperties& tableRevision)
{
    PropertyTargets sets;
    sets.paragraph = &paragraph;
    sets.paragraphRevision = &paragraphRevision;
    sets.table = &table;
    sets.tableRevision = &tableRevision;
    applyPiece(piece, sets);
}

void WrdParser::applyComplexExceptions(const WrdPieceDescr& piece, WrdPictureProperties& picture)
{
    PropertyTargets sets;
    sets.picture = &picture;
    applyPiece(piece, sets);
}

void WrdParser::applyComplexExceptions(const WrdPieceDescr& piece, WrdSectionProperties& section,
                                       WrdSectionProperties& sectionRevision)
{
    PropertyTargets sets;
    sets.section = &section;
    sets.sectionRevision = &sectionRevision;
    applyPiece(piece, sets);
}

void WrdParser::applyExceptionsForCP(const WrdSectionDescriptorTable& sections, uint32_t cp,
                                     WrdSectionProperties& section, WrdSectionProperties& sectionRevision,
                                     uint32_t& length)
{
    length = 0;
    if (cp > 0x7FFFFFFFu)
        return;
    const int32_t index = sections.getIndexForCP(static_cast<int32_t>(cp));
    if (index < 0)
        return;
    const uint16_t i = static_cast<uint16_t>(index);
    int32_t upper = sections.getCPUpperLimit();
    if (i + 1u < sections.getNumberOfSections() && sections.getCP(static_cast<uint16_t>(i + 1)) < upper)
        upper = sections.getCP(static_cast<uint16_t>(i + 1));
    if (upper <= static_cast<int32_t>(cp))
        return;
    const WrdSectionDescriptor& descriptor = sections.getSectionDescriptor(i);
    if (descriptor.fcSepx != 0 && descriptor.fcSepx != -1) {
        const uint32_t at = static_cast<uint32_t>(descriptor.fcSepx);
        if (descriptor.fcSepx < 0 || uint64_t(at) + 2u > m_wordDocumentSize)
            throw CsException(2001);
        m_pWordDocument->seek(static_cast<int32_t>(at), STG_START);
        const uint16_t size = m_pWordDocument->readLEword();
        if (uint64_t(at) + 2u + size > m_wordDocumentSize)
            throw CsException(2001);
        PropertyTargets sets;
        sets.section = &section;
        sets.sectionRevision = &sectionRevision;
        parseGrpprl(m_pWordDocument, size, false, false, sets);
        // The printer data, replacing what the set held, when it is there.
        const int32_t mpr = descriptor.fcMpr;
        if (mpr != 0 && mpr != -1 && mpr > 0 && uint64_t(uint32_t(mpr)) + 2u <= m_wordDocumentSize) {
            m_pWordDocument->seek(mpr, STG_START);
            const uint16_t n = m_pWordDocument->readLEword();
            if (n >= 2) {
                uint32_t count = n - 2u;
                const uint32_t left = m_wordDocumentSize - uint32_t(mpr) - 2u;
                if (count > left)
                    count = left;
                OcBinaryData& block = section.getPrintDataReference();
                block.removeBuffer();
                block.allocBuffer(count);
                uint32_t got = count;
                if (count != 0)
                    m_pWordDocument->read(block.m_pBuffer, &got);
                block.m_length = got;
            }
        }
    }
    length = static_cast<uint32_t>(upper) - cp;
}
