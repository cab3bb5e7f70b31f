// The records of the core of a written document: the FIB, the text, the
// padding, formatted disk pages, bin tables, CP tables, the section table,
// the text-box story tables, the break tables, the default piece table and
// counted strings.
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdBreakDescriptor.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdFormattedDiskPage.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextBoxStory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstring>

namespace {

const uint32_t kPage = 512;
const uint32_t kPadPiece = 256;

} // namespace

WrdRecordWriter::WrdRecordWriter() : m_version(11), m_pScratch(nullptr) {}

WrdRecordWriter::~WrdRecordWriter()
{
    delete[] m_pScratch;
}

void WrdRecordWriter::padTo(uint32_t n, SsrwOOStream& stream)
{
    uint32_t position = stream.getPos();
    if (position >= n)
        return;
    delete[] m_pScratch;
    m_pScratch = nullptr;
    m_pScratch = new unsigned char[kPadPiece]();
    try {
        while (position < n) {
            const uint32_t piece = n - position < kPadPiece ? n - position : kPadPiece;
            writeAll(stream, m_pScratch, piece);
            position += piece;
        }
    } catch (...) {
        delete[] m_pScratch;
        m_pScratch = nullptr;
        throw;
    }
    delete[] m_pScratch;
    m_pScratch = nullptr;
}

void WrdRecordWriter::write(const WrdFileInformationBlock& fib, SsrwOOStream& s)
{
    s.writeLEword(fib.wIdent);
    s.writeLEword(fib.nFib);
    s.writeLEword(fib.nProduct);
    s.writeLEword(static_cast<uint16_t>(fib.lid & 0xFFFF));
    s.writeLEshort(fib.pnNext);
    uint16_t flags = 0;
    flags |= fib.fDot ? 0x0001 : 0;
    flags |= fib.fGlsy ? 0x0002 : 0;
    flags |= fib.fComplex ? 0x0004 : 0;
    flags |= fib.fHasPic ? 0x0008 : 0;
    flags |= static_cast<uint16_t>((fib.cQuickSaves & 0xF) << 4);
    flags |= fib.fEncrypted ? 0x0100 : 0;
    flags |= fib.fUse0Table ? 0 : 0x0200;
    flags |= fib.fReadOnlyRecommended ? 0x0400 : 0;
    flags |= fib.fWriteReservation ? 0x0800 : 0;
    flags |= fib.fExtChar ? 0x1000 : 0;
    flags |= fib.fLoadOverride ? 0x2000 : 0;
    flags |= fib.fFarEast ? 0x4000 : 0;
    flags |= fib.fObfuscated ? 0x8000 : 0;
    s.writeLEword(flags);
    s.writeLEword(fib.nFibBack);
    s.writeLElong(fib.lKey);
    s.writeByte(static_cast<unsigned char>(fib.envr & 0xFF));
    unsigned char flags2 = 0;
    flags2 |= fib.fMac ? 0x01 : 0;
    flags2 |= fib.fEmptySpecial ? 0x02 : 0;
    flags2 |= fib.fLoadOverridePage ? 0x04 : 0;
    flags2 |= fib.fFutureSavedUndo ? 0x08 : 0;
    flags2 |= fib.fWord97Saved ? 0x10 : 0;
    s.writeByte(flags2);
    s.writeLEword(fib.chs);
    s.writeLEword(fib.chsTables);
    const int32_t start = fib.getOffsetToStartOfAllText();
    s.writeLElong(m_version > 9 ? static_cast<int32_t>(static_cast<uint32_t>(start) - kPage) : start);
    s.writeLElong(fib.fcMac);
    s.writeLEword(fib.getCountOfShorts());
    for (uint16_t i = 0; i < fib.getCountOfShorts(); ++i)
        s.writeLEshort(fib.getValueFromShortArray(i));
    s.writeLEword(fib.getCountOfLongs());
    for (uint16_t i = 0; i < fib.getCountOfLongs(); ++i)
        s.writeLElong(fib.getValueFromLongArray(i));
    s.writeLEword(fib.getCountOfFCLCBs());
    for (uint16_t i = 0; i < fib.getCountOfFCLCBs(); ++i) {
        const WrdFileInformationBlock::FCLCB p = fib.getFCLCB(i);
        s.writeLElong(p.fc);
        s.writeLEdword(p.lcb);
    }
    // cswNew 2 and nFibNew; the second word that cswNew announces is left to
    // the padding.
    s.writeLEword(2);
    s.writeLEword(fib.nFib == 194 ? 0x00D9 : 0x010C);
    const uint32_t position = s.getPos();
    if (position % kPage)
        padTo(position - position % kPage + kPage, s);
}

void WrdRecordWriter::write(const WrdText& text, const WrdFileInformationBlock& fib, SsrwOOStream& s)
{
    if (!text.text.m_pBuffer)
        throw CsException(1004);
    const uint64_t cp = uint64_t(static_cast<uint32_t>(fib.getCPOffsetOfText(text.textType))) +
                        static_cast<uint32_t>(text.text.m_tag);
    const uint64_t target = uint64_t(static_cast<uint32_t>(fib.getOffsetToStartOfAllText())) + 2u * cp;
    const uint64_t bytes = 2u * uint64_t(text.text.m_length);
    if (target + bytes > 0x7FFFFFFFu || text.text.m_length > text.text.m_capacity / 2u)
        throw CsException(2001);
    padTo(static_cast<uint32_t>(target), s);
    if (s.getPos() != target)
        throw CsException(2005);
    // The units are held in native order: written little-endian a block at
    // a time.
    unsigned char block[4096];
    const unsigned char* from = text.text.m_pBuffer;
    uint32_t left = text.text.m_length;
    while (left) {
        const uint32_t units = left < sizeof block / 2 ? left : sizeof block / 2;
        for (uint32_t i = 0; i < units; ++i) {
            unsigned short u;
            std::memcpy(&u, from + 2u * i, 2);
            block[2 * i] = static_cast<unsigned char>(u & 0xFF);
            block[2 * i + 1] = static_cast<unsigned char>(u >> 8);
        }
        writeAll(s, block, 2u * units);
        from += 2u * units;
        left -= units;
    }
}

void WrdRecordWriter::write(const WrdFormattedDiskPage& page, SsrwOOStream& s)
{
    if (!page.getBuffer())
        throw CsException(1004);
    const uint32_t position = s.getPos();
    if (position % kPage)
        padTo(position - position % kPage + kPage, s);
    writeAll(s, page.getBuffer(), WrdFormattedDiskPage::s_unPageBufferSize);
}

void WrdRecordWriter::write(const WrdBinTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    const uint32_t n = table.getNumberOfBTEs();
    for (uint32_t i = 0; i <= n; ++i)
        s.writeLEdword(table.getBound(i));
    for (uint32_t i = 0; i < n; ++i)
        s.writeLEdword(table.getPage(i));
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}

void WrdRecordWriter::write(const WrdCPTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    for (uint32_t i = 0; i < table.cps.m_count; ++i)
        s.writeLElong(table.cps.at(i));
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = 4u * table.cps.m_count;
}

void WrdRecordWriter::write(const WrdSectionDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = 0;
    const uint16_t n = table.getNumberOfSections();
    if (n == 0)
        return;
    for (uint16_t i = 0; i < n; ++i)
        s.writeLElong(table.getCP(i));
    s.writeLElong(table.getCPUpperLimit());
    for (uint16_t i = 0; i < n; ++i)
        write(table.getSectionDescriptor(i), s);
    entry.lcb = s.getPos() - start;
}

void WrdRecordWriter::write(const WrdSectionDescriptor& descriptor, SsrwOOStream& s)
{
    s.writeLEword(0);
    s.writeLElong(descriptor.fcSepx);
    s.writeLEword(0);
    // The printer data written after the section's modifiers, or -1.
    s.writeLElong(descriptor.fcMpr);
}

void WrdRecordWriter::write(const WrdTextBoxStoryTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    for (uint16_t i = 0; i < table.getNumberOfTextBoxStories(); ++i)
        write(table.getTextBoxStory(i), s);
    entry.lcb += s.getPos() - start;
}

void WrdRecordWriter::write(const WrdTextBoxStory& story, SsrwOOStream& s)
{
    if (story.isReusable()) {
        s.writeLElong(story.getNextTextBoxIndex());
        s.writeLElong(story.getNumberOfReusableTextBoxStories());
        s.writeLEword(1);
        s.writeLElong(story.getNextTextBoxIndex() == -1 ? 0 : -1);
        s.writeLElong(0);
    } else {
        s.writeLElong(story.getNumberOfTextBoxesInStoryChain());
        s.writeLElong(0);
        s.writeLEword(0);
        s.writeLElong(story.getNumberOfTextBoxesInStoryChain() == -1 ? 0 : -1);
        s.writeLElong(story.getOfficeArtShapeID());
    }
    s.writeLElong(0); // txidUndo
}

void WrdRecordWriter::write(const WrdBreakDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry,
                            SsrwOOStream& s)
{
    const uint32_t start = s.getPos();
    for (uint32_t i = 0; i < table.m_count; ++i) {
        const WrdBreakDescriptor& d = table.at(i);
        s.writeLEshort(d.textBoxStoryIndex);
        s.writeLEshort(d.dependentCPCount);
        s.writeLEword(d.getFlagsWord());
    }
    entry.lcb += s.getPos() - start;
}

void WrdRecordWriter::writeDefaultClx(const WrdFileInformationBlock& fib, WrdFileInformationBlock::FCLCB& entry,
                                      SsrwOOStream& s, bool unicode)
{
    uint32_t n = static_cast<uint32_t>(fib.getNumberOfCharInText());
    if (fib.isExtraParagraphMarkRequired())
        ++n;
    const uint32_t start = s.getPos();
    const uint32_t textStart = static_cast<uint32_t>(fib.getOffsetToStartOfAllText());
    s.writeByte(2);
    s.writeLEdword(16);
    s.writeLEdword(0);
    s.writeLEdword(n);
    s.writeLEword(0x0060);
    s.writeLEdword(unicode ? textStart : ((textStart * 2u) | 0x40000000u));
    s.writeLEword(0);
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = s.getPos() - start;
}

void WrdRecordWriter::writeString(const CsString& text, bool wide, uint32_t count, SsrwOOStream& s)
{
    if (wide)
        s.writeLEdword(count);
    else
        s.writeLEword(static_cast<uint16_t>(count & 0xFFFF));
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
        s.writeLEword(text.m_pBuffer[i]);
    s.writeLEword(0);
}
