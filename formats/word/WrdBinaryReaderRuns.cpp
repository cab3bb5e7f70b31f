// Reading the paragraph, character and section runs of a story, and linking
// picture, OLE1 and form-field characters to their data.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCHPXFKP.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPAPXFKP.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPieceTable.h"
#include "formats/word/WrdRdrText.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// 14, a column break, ends a paragraph only where a run of paragraph
// exceptions ends right after it (see findNextParagraphEndCP).
bool isParagraphMark(uint16_t c)
{
    return c == 13 || c == 7 || c == 12 || c == 14;
}

} // namespace

uint16_t WrdBinaryReader::characterAt(uint32_t documentCP, bool* noParagraphEnd)
{
    uint32_t available = 0;
    const uint16_t c = *charactersFrom(documentCP, available);
    if (noParagraphEnd)
        *noParagraphEnd = m_charsNoParagraphEnd;
    return c;
}

const uint16_t* WrdBinaryReader::charactersFrom(uint32_t documentCP, uint32_t& available)
{
    if (m_chars.empty() || documentCP < m_charsFirstCP || documentCP - m_charsFirstCP >= m_chars.size())
        readCharactersAt(documentCP);
    const uint32_t at = documentCP - m_charsFirstCP;
    available = static_cast<uint32_t>(m_chars.size()) - at;
    return m_chars.data() + at;
}

uint32_t WrdBinaryReader::findParagraphMark(uint32_t cp, uint32_t last, bool markingPiecesOnly)
{
    uint32_t cur = cp;
    while (cur <= last) {
        uint32_t available = 0;
        const uint16_t* chars = charactersFrom(cur, available);
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(available, uint64_t(last) - cur + 1));
        if (markingPiecesOnly && m_charsNoParagraphEnd) {
            cur += n;
            continue;
        }
        uint32_t k = 0;
        while (k < n && !isParagraphMark(chars[k]))
            ++k;
        cur += k;
        if (k < n)
            break;
    }
    return cur;
}

void WrdBinaryReader::readCharactersAt(uint32_t documentCP)
{
    // Up to this many characters of the piece from documentCP on, those
    // that lie inside "WordDocument"; the first must.
    const uint32_t kAhead = 2048;
    m_chars.clear();
    const WrdPieceTable& pieces = m_pText->getPieceTable();
    const uint32_t index = pieces.getPcdIdxFromCP(documentCP);
    const WrdPieceDescr& piece = pieces.getPCDAt(index);
    bool unicode = false;
    const uint32_t fc = pieces.getFCfromCP(documentCP, unicode);
    const uint32_t width = unicode ? 2u : 1u;
    SsrwOOStream* stream = m_pParser->getWordDocumentStream();
    const uint32_t size = m_pParser->getWordDocumentSize();
    if (uint64_t(fc) + width > size)
        throw CsException(2001);
    const uint32_t inPiece = pieces.getCPAt(index + 1) - documentCP;
    const uint32_t count = std::min(std::min(inPiece, kAhead), (size - fc) / width);
    // The bytes land in the characters' own buffer: 16-bit text is already
    // in place on a little-endian machine, 8-bit text is widened from the
    // back (each unit lies at or past the byte it comes from).
    m_chars.resize(count);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(m_chars.data());
    uint32_t got = count * width;
    try {
        stream->seek(static_cast<int32_t>(fc), STG_START);
        stream->read(bytes, &got);
    } catch (...) {
        m_chars.clear();
        throw;
    }
    const uint32_t n = got / width;
    if (n == 0) {
        m_chars.clear();
        throw CsException(2001);
    }
    if (unicode) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        for (uint32_t i = 0; i < n; ++i)
            m_chars[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
#endif
    } else {
        for (uint32_t i = n; i-- > 0;)
            m_chars[i] = bytes[i];
    }
    m_chars.resize(n);
    m_charsFirstCP = documentCP;
    m_charsNoParagraphEnd = piece.fNoParaLast != 0;
}

int32_t WrdBinaryReader::loadFKPPAPX(uint32_t fc)
{
    const int32_t page = m_pParagraphBins->getBTEForFC(fc);
    if (page == -1)
        return -1;
    const int32_t relative = page - static_cast<int32_t>(m_pParagraphBins->getSmallestPage());
    if (relative != m_paragraphPageLoaded) {
        m_paragraphPageLoaded = -1;
        m_pParser->seekToPage(static_cast<uint32_t>(page));
        m_pParser->parse(*m_pParagraphPage);
        m_paragraphPageLoaded = relative;
    }
    return page;
}

uint32_t WrdBinaryReader::findNextParagraphEndCP(uint32_t cp, uint32_t last)
{
    const WrdPieceTable& pieces = m_pText->getPieceTable();
    // A column break inside a paragraph, as Word writes it, lets the text
    // run on; one where the exceptions' run ends right after it (LibreOffice
    // puts it in place of the mark of the paragraph before) ends a paragraph
    // of its own properties.
    const auto breakEnds = [&](uint32_t at) {
        bool unicode = false;
        const uint32_t fc = pieces.getFCfromCP(at, unicode);
        const uint32_t after = fc + (unicode ? 2u : 1u);
        const int32_t page = m_pParagraphBins->getBTEForFC(fc);
        return page != -1 && (page != m_pParagraphBins->getBTEForFC(after) ||
                              (loadFKPPAPX(fc) != -1 && !m_pParser->areFCsInSameRun(m_pParagraphPage, fc, after)));
    };
    uint32_t cur = findParagraphMark(cp, last, true);
    while (cur < last && characterAt(cur) == 14 && !breakEnds(cur))
        cur = findParagraphMark(cur + 1, last, true);
    if (cur > last)
        return cur;
    // A mark followed by a line feed ends after the line feed.
    if (cur < last && characterAt(cur) != 14 && characterAt(cur + 1) == 10)
        ++cur;
    // A mark ends the paragraph only where the paragraph exception runs end.
    while (cur < last) {
        const uint32_t next = cur + 1 < last ? findParagraphMark(cur + 1, last - 1, false) : cur + 1;
        bool unicode = false;
        const uint32_t fcCur = pieces.getFCfromCP(cur, unicode);
        const uint32_t fcNext = pieces.getFCfromCP(next, unicode);
        const int32_t pageCur = m_pParagraphBins->getBTEForFC(fcCur);
        bool move = false;
        if (characterAt(cur) == 14)
            move = !breakEnds(cur);
        else if (pageCur == -1)
            move = true;
        else if (pageCur == m_pParagraphBins->getBTEForFC(fcNext) && loadFKPPAPX(fcCur) != -1 &&
                 m_pParser->areFCsInSameRun(m_pParagraphPage, fcCur, fcNext) && next < last)
            move = true;
        if (!move)
            return cur;
        cur = next;
    }
    return cur;
}

void WrdBinaryReader::read(WrdParagraphTextRun& run)
{
    needStarted();
    run.length = 0;
    if (!run.paragraphProperties || !run.paragraphRevisionProperties || !run.tableProperties ||
        !run.tableRevisionProperties)
        throw CsException(1004);
    run.paragraphProperties->reset();
    run.paragraphRevisionProperties->reset();
    run.tableProperties->reset();
    run.tableRevisionProperties->reset();
    const uint32_t count = m_pText->getStoryLength(run.textType);
    if (run.cp >= count)
        return;
    const uint32_t s = m_pText->getStoryStart(run.textType);
    const uint32_t e = s + count;
    uint32_t p = findNextParagraphEndCP(s + run.cp, e - 1);
    // A paragraph without a mark before the story's end ends at its last
    // character and takes its properties there.
    if (p > e - 1)
        p = e - 1;
    run.length = p - (s + run.cp) + 1;

    const WrdPieceTable& pieces = m_pText->getPieceTable();
    uint32_t lookup = p;
    const WrdFileInformationBlock& fib = m_pParser->getFib();
    const int32_t total = fib.getNumberOfCharInText();
    // The main text's last paragraph takes its properties from the extra
    // mark that follows all stories, when other stories have text.
    if (p == e - 1 && run.textType == eMainText && total > 0 && count < static_cast<uint32_t>(total) &&
        pieces.getCPCount() != 0 && static_cast<uint32_t>(total) < pieces.getCPAt(pieces.getCPCount() - 1))
        lookup = static_cast<uint32_t>(total);
    bool unicode = false;
    const uint32_t fc = pieces.getFCfromCP(lookup, unicode);
    if (loadFKPPAPX(fc) != -1)
        m_pParser->applyExceptionsForFC(*m_pParagraphPage, fc, *run.paragraphProperties,
                                        *run.paragraphRevisionProperties, *run.tableProperties,
                                        *run.tableRevisionProperties);
    if (fib.fComplex)
        m_pParser->applyComplexExceptions(pieces.getPCDAt(pieces.getPcdIdxFromCP(lookup)), *run.paragraphProperties,
                                          *run.paragraphRevisionProperties, *run.tableProperties,
                                          *run.tableRevisionProperties);
}

uint16_t WrdBinaryReader::paragraphStyleAt(int32_t story, uint32_t cp)
{
    const WrdObjectFactory* factory = m_pParser->getObjectFactory();
    WrdParagraphTextRun paragraph(static_cast<TextTypeEnums>(story), cp, nullptr, nullptr, nullptr, nullptr, true);
    paragraph.paragraphProperties = makeWrdObject<WrdParagraphProperties>(factory, eWrdParagraphProperties);
    paragraph.paragraphRevisionProperties = makeWrdObject<WrdParagraphProperties>(factory, eWrdParagraphProperties);
    paragraph.tableProperties = makeWrdObject<WrdTableProperties>(factory, eWrdTableProperties);
    paragraph.tableRevisionProperties = makeWrdObject<WrdTableProperties>(factory, eWrdTableProperties);
    read(paragraph);
    const WrdParagraphProperties& revision = *paragraph.paragraphRevisionProperties;
    if (revision.getOverridden().ParagraphStyleIndex)
        return revision.getParagraphStyleIndex();
    return paragraph.paragraphProperties->getParagraphStyleIndex();
}

void WrdBinaryReader::readTextRunCHP(WrdCharacterTextRun& run)
{
    readCharacterRun(run, true);
}

void WrdBinaryReader::readCharacterRun(WrdCharacterTextRun& run, bool withProperties,
                                       const unsigned char** exceptions, uint32_t* size)
{
    if (exceptions)
        *exceptions = nullptr;
    if (size)
        *size = 0;
    WrdCharacterProperties& first = *run.characterProperties;
    WrdCharacterProperties& revision = *run.characterRevisionProperties;
    const uint32_t start = m_pText->getStoryStart(run.textType);
    const uint32_t count = m_pText->getStoryLength(run.textType);
    const uint32_t documentCP = start + run.cp;
    if (withProperties) {
        first.reset();
        revision.reset();
    }
    const WrdPieceTable& pieces = m_pText->getPieceTable();
    bool unicode = false;
    const uint32_t fc = pieces.getFCfromCP(documentCP, unicode);
    const uint32_t pieceIndex = pieces.getPcdIdxFromCP(documentCP);

    // Bytes from the FC to the end of its run; when no page run covers the
    // FC, the bytes up to the next FC that one covers, with reset properties.
    uint64_t bytes = 0;
    const int32_t page = m_pCharacterBins->getBTEForFC(fc);
    if (page != -1) {
        const int32_t relative = page - static_cast<int32_t>(m_pCharacterBins->getSmallestPage());
        if (relative != m_characterPageLoaded) {
            m_characterPageLoaded = -1;
            m_pParser->seekToPage(static_cast<uint32_t>(page));
            m_pParser->parse(*m_pCharacterPage);
            m_characterPageLoaded = relative;
        }
        uint32_t length = 0;
        if (withProperties) {
            m_pParser->applyExceptionsForFC(*m_pCharacterPage, fc, first, revision, length);
        } else if (m_pParser->seekToExceptionForFC(m_pCharacterPage, fc, length) && length != 0 && exceptions &&
                   size) {
            // Where the properties would be read from: a list of cb bytes
            // after its count, inside the page's 511 bytes.
            const unsigned char* buffer = m_pCharacterPage->getBuffer();
            const uint32_t at = m_pCharacterPage->getStreamInterface()->getPos();
            const uint32_t cb = at < 511u ? buffer[at] : 0u;
            if (cb != 0 && at + 1u + cb <= 511u) {
                *exceptions = buffer + at + 1;
                *size = cb;
            }
        }
        bytes = length;
        if (bytes == 0) {
            if (withProperties) {
                first.reset();
                revision.reset();
            }
            const unsigned char n = m_pCharacterPage->getRunCount();
            if (n != 0 && fc < m_pCharacterPage->getFC(0))
                bytes = m_pCharacterPage->getFC(0) - fc;
        }
    }
    if (bytes == 0) {
        // The next bin bound above the FC, if any: up to there nothing covers it.
        const uint32_t bounds = m_pCharacterBins->getNumberOfBTEs();
        bytes = UINT32_MAX;
        for (uint32_t i = 0; i <= bounds; ++i) {
            const uint32_t bound = m_pCharacterBins->getBound(i);
            if (bound > fc) {
                bytes = bound - fc;
                break;
            }
        }
    }
    uint64_t length = unicode ? bytes / 2 : bytes;
    if (length == 0)
        length = 1;

    if (withProperties && m_pParser->getFib().fComplex) {
        const WrdPieceDescr& piece = pieces.getPCDAt(pieceIndex);
        std::unique_ptr<WrdCharacterProperties> base;
        if (piece.prm & 1) {
            // The toggles of a piece list are measured against the run's own
            // properties resolved against its paragraph's style.
            base.reset(revision.clone());
            base->applyBaseProperties(first);
            if (m_pStyleSheet)
                m_pStyleSheet->resolve(*base, paragraphStyleAt(run.textType, run.cp));
        }
        m_pParser->applyComplexExceptions(piece, base.get(), first, revision);
    }

    const uint64_t pieceEnd = pieces.getCPAt(pieceIndex + 1) - documentCP;
    const uint64_t storyEnd = uint64_t(start) + count - documentCP;
    if (length > pieceEnd)
        length = pieceEnd;
    if (length > storyEnd)
        length = storyEnd;
    run.length = static_cast<uint32_t>(length);
}

void WrdBinaryReader::read(WrdCharacterTextRun& run)
{
    needStarted();
    run.length = 0;
    if (!run.characterProperties || !run.characterRevisionProperties)
        throw CsException(1004);
    if (run.textType < 0 || run.textType > 7)
        throw CsException(1004);
    if (run.cp >= m_pText->getStoryLength(run.textType))
        return;
    readTextRunCHP(run);
    if (run.length == 0)
        return;
    WrdCharacterProperties& first = *run.characterProperties;
    WrdCharacterProperties& revision = *run.characterRevisionProperties;
    const bool special = first.isPicture() || first.isFormFieldData() || first.isOle1Object() ||
                         revision.isPicture() || revision.isFormFieldData() || revision.isOle1Object();
    if (!special)
        return;
    const uint32_t documentCP = m_pText->getStoryStart(run.textType) + run.cp;
    if (characterAt(documentCP) != 0x01)
        return;
    // Without "Data" there is nothing to link the character to.
    if (!m_pParser->getDataStream())
        return;
    WrdCharacterProperties& chosen =
        (first.isPicture() || first.isFormFieldData() || first.isOle1Object()) ? first : revision;
    if (chosen.isPicture()) {
        std::unique_ptr<WrdObject> made(m_pParser->getObjectFactory()->createObject(eWrdPictureProperties));
        WrdPictureProperties& header = static_cast<WrdPictureProperties&>(*made);
        // A header outside "Data" cannot say what the block is: the
        // character stays a picture whose data cannot be read, so that the
        // document still opens and the picture's own read reports it.
        bool readable = true;
        try {
            m_pParser->parse(header, chosen.getOffsetToPictureData());
        } catch (const CsException& e) {
            if (e.m_code != 2001)
                throw;
            readable = false;
        }
        // A block whose mapping mode is 0 is form-field data, not a picture.
        if (readable && header.mappingMode == 0)
            chosen.setData(1);
    }
    const uint32_t story = static_cast<uint32_t>(run.textType);
    if (chosen.isPicture())
        m_pictureLocations[story][run.cp] = static_cast<uint32_t>(chosen.getOffsetToPictureData());
    else if (chosen.isOle1Object())
        m_pictureLocations[story][run.cp] = static_cast<uint32_t>(chosen.getOffsetToOLEObjectData());
    else
        m_formFieldLocations[story][run.cp] = static_cast<uint32_t>(chosen.getOffsetToPictureData());
}

bool WrdBinaryReader::passCharacterRun(WrdCharacterTextRun& run)
{
    const uint32_t documentCP = m_pText->getStoryStart(run.textType) + run.cp;
    // A piece's own modifiers may name lists that fail to read: such runs
    // are read whole, so the walk meets the same failures.
    if (m_pParser->getFib().fComplex) {
        const WrdPieceTable& pieces = m_pText->getPieceTable();
        if (pieces.getPCDAt(pieces.getPcdIdxFromCP(documentCP)).prm != 0)
            return false;
    }
    readCharacterRun(run, false);
    if (run.length == 0)
        return true;
    // Only a run starting on character 1 can link a picture or form data.
    try {
        return characterAt(documentCP) != 0x01;
    } catch (const CsException&) {
        return false;
    }
}

bool WrdBinaryReader::passPlainCharacterRun(WrdCharacterTextRun& run)
{
    needStarted();
    if (!run.characterProperties || !run.characterRevisionProperties || run.textType < 0 || run.textType > 7 ||
        run.cp >= m_pText->getStoryLength(run.textType))
        return false;
    if (m_pParser->getFib().fComplex) {
        const WrdPieceTable& pieces = m_pText->getPieceTable();
        const uint32_t documentCP = m_pText->getStoryStart(run.textType) + run.cp;
        if (pieces.getPCDAt(pieces.getPcdIdxFromCP(documentCP)).prm != 0)
            return false;
    }
    const unsigned char* exceptions = nullptr;
    uint32_t size = 0;
    readCharacterRun(run, false, &exceptions, &size);
    // Only the special-character (0x0855) and picture-location (0x6A03)
    // modifiers mark a special character; a list without their opcodes at
    // any byte (nested lists included) cannot hold them.
    for (uint32_t i = 0; i + 1 < size; ++i) {
        const uint16_t opcode = static_cast<uint16_t>(exceptions[i] | exceptions[i + 1] << 8);
        if (opcode == 0x0855 || opcode == 0x6A03)
            return false;
    }
    return true;
}

void WrdBinaryReader::renewCharacterRuns()
{
    needStarted();
    WrdObjectFactory factory;
    std::unique_ptr<WrdObject> made(factory.createObject(eWrdCharacterTextRun));
    WrdCharacterTextRun& run = static_cast<WrdCharacterTextRun&>(*made);
    if (!run.characterProperties || !run.characterRevisionProperties)
        throw CsException(1004);
    // The runs are walked by their lengths; the properties are read only
    // where a run may hold a picture, OLE1 or form-field character.
    for (int story = 0; story < 8; ++story) {
        run.textType = static_cast<TextTypeEnums>(story);
        run.cp = 0;
        const uint32_t count = m_pText->getStoryLength(run.textType);
        for (;;) {
            run.length = 0;
            if (run.cp >= count)
                break;
            if (!passCharacterRun(run))
                read(run);
            if (run.length == 0)
                break;
            run.cp += run.length;
        }
    }
}

void WrdBinaryReader::read(WrdSectionTextRun& run)
{
    needStarted();
    if (!run.sectionProperties || !run.sectionRevisionProperties)
        throw CsException(1004);
    run.sectionProperties->reset();
    run.sectionRevisionProperties->reset();
    run.length = 0;
    if (run.textType != eMainText)
        throw CsException(1004);
    const uint32_t count = m_pText->getStoryLength(eMainText);
    if (count == 0 || run.cp >= count)
        return;
    uint32_t length = 0;
    m_pParser->applyExceptionsForCP(*m_pSections, run.cp, *run.sectionProperties, *run.sectionRevisionProperties,
                                    length);
    // The last section's limit may lie past the main text (some writers give
    // the end of all stories): the run ends with the main text.
    if (length > count - run.cp)
        length = count - run.cp;
    if (length != 0)
        run.length = length;
    const WrdFileInformationBlock& fib = m_pParser->getFib();
    if (fib.fComplex && length != 0) {
        const WrdPieceTable& pieces = m_pText->getPieceTable();
        const uint32_t last = m_pText->getStoryStart(eMainText) + run.cp + length - 1;
        m_pParser->applyComplexExceptions(pieces.getPCDAt(pieces.getPcdIdxFromCP(last)), *run.sectionProperties,
                                          *run.sectionRevisionProperties);
    }
    if (fib.envr == 0 && m_pParser->getVersion() == eWord2002)
        run.sectionProperties->applyVersion10Defaults();
}
