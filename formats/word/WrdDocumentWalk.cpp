#include "formats/word/WrdDocumentWalk.h"

#include "formats/storage/SsrwOOStream.h"
#include "formats/storage/StructuredStorage.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdCHPXFKP.h"
#include "formats/word/WrdPAPXFKP.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPieceTable.h"
#include "formats/word/WrdPropertyParser.h"
#include "formats/word/WrdRdrText.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextBoxStory.h"
#include "foundation/base/CsException.h"

#include <cstdarg>
#include <cstring>

namespace {

const char* const kStoryNames[8] = {"main",        "footnotes", "headers",   "macro",
                                    "annotations", "endnotes",  "textboxes", "headertextboxes"};

// What 0x80-0x9F stand for in Windows-1252; the five unassigned bytes keep
// their own value.
const char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void line(std::string& out, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
    out += '\n';
}

void hex(std::string& out, const unsigned char* p, uint32_t n)
{
    static const char digits[] = "0123456789abcdef";
    for (uint32_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
}

void headerLine(std::string& out, const WrdFileInformationBlock& fib, int version)
{
    line(out, "wIdent 0x%04X nFib %u nProduct 0x%04X version %d lid 0x%04X envr %d", fib.wIdent, fib.nFib,
         fib.nProduct, version, static_cast<unsigned>(fib.lid), fib.envr);
}

void dumpHeader(std::string& out, const WrdFileInformationBlock& fib)
{
    line(out,
         "flags fDot %d fGlsy %d fComplex %d fHasPic %d cQuickSaves %d fEncrypted %d fWhichTblStm %d "
         "fReadOnlyRecommended %d fWriteReservation %d fExtChar %d fLoadOverride %d fFarEast %d fObfuscated %d "
         "fMac %d fEmptySpecial %d fLoadOverridePage %d fFutureSavedUndo %d fWord97Saved %d",
         fib.fDot, fib.fGlsy, fib.fComplex, fib.fHasPic, fib.cQuickSaves, fib.fEncrypted, fib.fUse0Table ? 0 : 1,
         fib.fReadOnlyRecommended, fib.fWriteReservation, fib.fExtChar, fib.fLoadOverride, fib.fFarEast,
         fib.fObfuscated, fib.fMac, fib.fEmptySpecial, fib.fLoadOverridePage, fib.fFutureSavedUndo,
         fib.fWord97Saved);
    line(out, "lKey %d fcMin %d fcMac %d csw %u cslw %u cbRgFcLcb %u", fib.lKey, fib.fcMin, fib.fcMac,
         fib.getCountOfShorts(), fib.getCountOfLongs(), fib.getCountOfFCLCBs());
    std::string stories = "stories";
    for (int k = 0; k < 8; ++k) {
        char item[64];
        snprintf(item, sizeof item, " %s %d", kStoryNames[k], fib.getNumberOfCharInText(static_cast<TextTypeEnums>(k)));
        stories += item;
    }
    out += stories;
    out += '\n';
    for (uint16_t i = 0; i < fib.getCountOfFCLCBs(); ++i) {
        const WrdFileInformationBlock::FCLCB p = fib.getFCLCB(i);
        if (p.lcb != 0)
            line(out, "pair %u fc %d lcb %u", i, p.fc, p.lcb);
    }
}

void dumpPieces(std::string& out, const WrdPieceTable& pieces)
{
    for (uint32_t i = 0; i + 1 < pieces.getCPCount(); ++i) {
        const WrdPieceDescr& p = pieces.getPCDAt(i);
        line(out, "piece %u cp %u-%u fc %u %s prm 0x%04X", i, pieces.getCPAt(i), pieces.getCPAt(i + 1), p.fc,
             p.fUnicode ? "utf16" : "8bit", p.prm);
    }
}

void dumpBins(std::string& out, const char* kind, const WrdBinTable& table)
{
    for (uint32_t i = 0; i < table.getNumberOfBTEs(); ++i)
        line(out, "bte %s %u fc %u-%u page %u", kind, i, table.getBound(i), table.getBound(i + 1), table.getPage(i));
}

void listGroup(std::string& out, WrdParser* parser, const unsigned char* group, uint32_t length);

void dumpPages(std::string& out, std::string& sprms, WrdParser& parser, const char* kind, const WrdBinTable& table,
               WrdFormattedDiskPage& page, bool paragraphs)
{
    for (uint32_t i = 0; i < table.getNumberOfBTEs(); ++i) {
        const uint32_t number = table.getPage(i);
        parser.seekToPage(number);
        parser.parse(page);
        const unsigned char* bytes = page.getBuffer();
        const unsigned char n = page.getRunCount();
        for (unsigned char r = 0; r < n; ++r) {
            std::string item;
            const uint16_t offset = page.getGrpprlOffset(r);
            if (offset != 0) {
                const uint16_t size =
                    paragraphs ? static_cast<WrdPAPXFKP&>(page).getGrpprlLength(r) : page.getGrpprlSize(r);
                const uint32_t data = paragraphs ? static_cast<WrdPAPXFKP&>(page).getGrpprlDataOffset(r) : offset + 1u;
                hex(item, bytes + data, size);
            }
            line(out, "run %s page %u fc %u-%u grpprl %s", kind, number, page.getFC(r), page.getFC(r + 1), item.c_str());
            char head[96];
            snprintf(head, sizeof head, "%s page %u fc %u-%u", paragraphs ? "pap" : "chp", number, page.getFC(r),
                     page.getFC(r + 1));
            sprms += head;
            if (offset != 0) {
                const uint16_t size =
                    paragraphs ? static_cast<WrdPAPXFKP&>(page).getGrpprlLength(r) : page.getGrpprlSize(r);
                const unsigned char* list =
                    bytes + (paragraphs ? static_cast<WrdPAPXFKP&>(page).getGrpprlDataOffset(r) : offset + 1u);
                if (paragraphs) {
                    // The list starts with the paragraph style.
                    const uint16_t istd = size >= 2 ? static_cast<uint16_t>(list[0] | list[1] << 8) : 0;
                    char style[32];
                    snprintf(style, sizeof style, " istd %u", istd);
                    sprms += style;
                    if (size >= 2)
                        listGroup(sprms, &parser, list + 2, size - 2u);
                } else {
                    listGroup(sprms, &parser, list, size);
                }
            }
            sprms += '\n';
        }
    }
}

// Lists the modifiers of a group as " OPCODE:SIZE:HEX"; a huge paragraph
// list in "Data" is followed and listed after it.
class SprmLister : public WrdSprmVisitor
{
public:
    SprmLister(std::string& out, WrdParser* parser, const char* prefix) : m_out(out), m_parser(parser), m_prefix(prefix)
    {
    }
    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
    {
        char head[32];
        snprintf(head, sizeof head, " %s%04x:%u:", m_prefix, sprm.opcode, size);
        m_out += head;
        hex(m_out, operand, size);
        if (sprm.opcode == 0x6646 && size == 4 && m_parser)
            followHuge(uint32_t(operand[0]) | uint32_t(operand[1]) << 8 | uint32_t(operand[2]) << 16 |
                       uint32_t(operand[3]) << 24);
    }

private:
    void followHuge(uint32_t offset)
    {
        SsrwOOStream* data = m_parser->getDataStream();
        if (!data)
            return;
        const uint32_t size = data->getBytesAvailableToRead() + data->getPos();
        if (offset > size || size - offset < 2)
            throw CsException(2001);
        data->seek(static_cast<int32_t>(offset), STG_START);
        const uint16_t cb = data->readLEword();
        if (size - offset - 2 < cb)
            throw CsException(2001);
        std::string bytes(cb, '\0');
        uint32_t n = cb;
        if (n)
            data->read(&bytes[0], &n);
        SprmLister huge(m_out, nullptr, "huge:");
        if (!WrdPropertyParser::walkGrpprl(reinterpret_cast<const unsigned char*>(bytes.data()), cb, huge))
            m_out += " damaged";
    }

    std::string& m_out;
    WrdParser* m_parser;
    const char* m_prefix;
};

void listGroup(std::string& out, WrdParser* parser, const unsigned char* group, uint32_t length)
{
    SprmLister lister(out, parser, "");
    if (!WrdPropertyParser::walkGrpprl(group, length, lister))
        out += " damaged";
}

void readStories(WrdRdrText& text, WrdDocumentWalk& walk)
{
    for (int k = 0; k < 8; ++k) {
        const uint32_t count = text.getStoryLength(k);
        std::u16string& story = walk.stories[k];
        uint32_t start = 0;
        while (start < count) {
            WrdText t(static_cast<TextTypeEnums>(k), start, count - start);
            text.getText(t);
            if (t.text.m_length == 0)
                throw CsException(2001);
            if (t.text.m_encoding == CharacterEncoding_utf16) {
                for (uint32_t i = 0; i < t.text.m_length; ++i) {
                    unsigned short u;
                    std::memcpy(&u, t.text.m_pBuffer + 2u * i, 2);
                    story += static_cast<char16_t>(u);
                }
            } else {
                appendWindows1252(story, t.text.m_pBuffer, t.text.m_length);
            }
            start += t.text.m_length;
        }
    }
}

void walkOpened(WrdParser& parser, int opened, WrdDocumentWalk& walk)
{
    const WrdFileInformationBlock& fib = parser.getFib();
    std::string& out = walk.structure;
    headerLine(out, fib, parser.getVersion());
    if (opened != 0) {
        walk.encrypted = true;
        out += "encrypted\n";
        return;
    }
    dumpHeader(out, fib);

    walk.stage = "piece table";
    WrdRdrText text(*parser.getWordDocumentStream());
    parser.parse(text);
    dumpPieces(out, text.getPieceTable());

    walk.stage = "bin table";
    WrdBinTable chpx, papx;
    parser.parse(chpx, ePlcfBteChpx);
    parser.parse(papx, ePlcfBtePapx);
    dumpBins(out, "chpx", chpx);
    dumpBins(out, "papx", papx);

    walk.stage = "disk page";
    WrdCHPXFKP characterPage;
    WrdPAPXFKP paragraphPage;
    dumpPages(out, walk.sprms, parser, "chpx", chpx, characterPage, false);
    dumpPages(out, walk.sprms, parser, "papx", papx, paragraphPage, true);

    walk.stage = "section table";
    WrdSectionDescriptorTable sections;
    parser.parse(sections);
    for (uint16_t i = 0; i < sections.getNumberOfSections(); ++i) {
        const WrdSectionDescriptor& d = sections.getSectionDescriptor(i);
        line(out, "section %u cp %d fcSepx %d fcMpr %d", i, sections.getCP(i), d.fcSepx, d.fcMpr);
    }
    for (uint16_t i = 0; i < sections.getNumberOfSections(); ++i) {
        const WrdSectionDescriptor& d = sections.getSectionDescriptor(i);
        char head[64];
        snprintf(head, sizeof head, "sep %u cp %d", i, sections.getCP(i));
        walk.sprms += head;
        if (d.fcSepx >= 0) {
            // A 16-bit length, then the section's modifiers.
            const uint32_t at = static_cast<uint32_t>(d.fcSepx);
            const uint32_t size = parser.getWordDocumentSize();
            if (at > size || size - at < 2)
                throw CsException(2001);
            SsrwOOStream* stream = parser.getWordDocumentStream();
            stream->seek(static_cast<int32_t>(at), STG_START);
            const uint16_t cb = stream->readLEword();
            if (size - at - 2 < cb)
                throw CsException(2001);
            std::string bytes(cb, '\0');
            uint32_t n = cb;
            if (n)
                stream->read(&bytes[0], &n);
            listGroup(walk.sprms, &parser, reinterpret_cast<const unsigned char*>(bytes.data()), cb);
        }
        walk.sprms += '\n';
    }

    walk.stage = "text-box stories";
    for (int story = eTextBoxText; story <= eHeaderTextBoxText; ++story) {
        WrdTextBoxStoryTable boxes;
        parser.parse(boxes, static_cast<TextTypeEnums>(story));
        for (uint16_t i = 0; i < boxes.getNumberOfTextBoxStories(); ++i) {
            const WrdTextBoxStory& b = boxes.getTextBoxStory(i);
            if (b.isReusable())
                line(out, "textbox %s %u reusable next %d", kStoryNames[story], i, b.getNextTextBoxIndex());
            else
                line(out, "textbox %s %u boxes %d shape %d", kStoryNames[story], i,
                     b.getNumberOfTextBoxesInStoryChain(), b.getOfficeArtShapeID());
        }
    }

    walk.stage = "story text";
    readStories(text, walk);
    walk.stage = "document";
}

} // namespace

const char* wordStoryName(int story)
{
    return story >= 0 && story < 8 ? kStoryNames[story] : "unknown";
}

void appendWindows1252(std::u16string& out, const unsigned char* bytes, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned char b = bytes[i];
        out += (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
    }
}

void walkWordDocument(FILE* file, WrdDocumentWalk& walk)
{
    walkWordDocument(file, nullptr, walk);
}

void walkWordDocument(FILE* file, const unsigned short* password, WrdDocumentWalk& walk)
{
    WrdParser parser;
    walk.stage = "FIB";
    const int opened = parser.openDoc(file, password);
    walkOpened(parser, opened, walk);
}

void walkWordDocument(const unsigned char* data, uint32_t size, WrdDocumentWalk& walk)
{
    WrdParser parser;
    walk.stage = "FIB";
    const int opened = parser.openInBuf(data, size);
    walkOpened(parser, opened, walk);
}

std::string describeWordError(int32_t code, const WrdDocumentWalk& walk)
{
    switch (code) {
    case 8003:
    case SSTG_ERROR_NOT_STORAGE_FILE:
        return "not a Word 97-2003 document";
    case 11:
        return "no table stream";
    case 8006:
        return "unsupported encryption";
    default:
        break;
    }
    if (code > 0 && code < 100)
        return "damaged compound file (error " + std::to_string(code) + ")";
    if (std::strcmp(walk.stage, "document") == 0)
        return "damaged document (error " + std::to_string(code) + ")";
    return std::string("damaged ") + walk.stage;
}
