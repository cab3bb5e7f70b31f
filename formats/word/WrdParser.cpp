/*
 * Reads a binary Word document out of a compound file. Opening, from a file or from memory, ends
 * in init(), which opens the streams, decodes the file information block and settles which table
 * stream is kept and with which key it is read. The parse overloads then work on that table
 * stream: they take an offset and length from the information block through tableEntry(), check
 * the range, derive the number of records from the byte length and fill the caller's object. The
 * streams have one shared read position, so the order of reads matters, and some overloads
 * continue where their caller left off. The style sheet alone is first copied to memory and
 * decoded from there. Structural damage ends in an exception, while damage inside a single style
 * is logged and the reading goes on.
 */
#include "formats/word/WrdParser.h"

#include "formats/word/WrdEshObjectFactory.h"
#include "formats/storage/SecureWipe.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpParser.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdClxGrpprls.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdFormattedDiskPage.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPapParser.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPieceTable.h"
#include "formats/word/WrdRdrText.h"
#include "formats/word/WrdSectionDescriptor.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTapParser.h"
#include "formats/word/WrdTextBoxStory.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {


// The caller's pointer is nulled before close() can throw, so a second call on the same variable,
// as in the catch block of init(), does nothing. The object is deleted on both paths.
void closeStream(SsrwOOStream*& stream)
{
    if (!stream)
        return;
    SsrwOOStream* s = stream;
    stream = nullptr;
    try {
        s->close(true);
    } catch (...) {
        delete s;
        throw;
    }
    delete s;
}

} // namespace

// No stream is open yet and the factories are missing until the first open call makes them.
WrdParser::WrdParser()
    : m_pPassword(nullptr), m_passwordLength(0), m_encryption(0), m_rc4Variant(0), m_rc4KeyBits(128), m_entryCount(0), m_pEntries(nullptr),
      m_pFile(nullptr), m_pWordDocument(nullptr), m_pData(nullptr), m_pTable(nullptr), m_version(eVersionUnknown),
      m_pClxGrpprls(nullptr), m_pFactory(nullptr), m_pGrpprlBuffer(nullptr), m_pImage(nullptr), m_imageLength(0),
      m_wordDocumentSize(0), m_tableSize(0), m_clxEnd(0)
{
    std::memset(m_key, 0, sizeof m_key);
}

// closeDoc() comes first because the streams have to go while the storage is still open. It logs a
// CsException instead of passing it on, which matters in a destructor.
WrdParser::~WrdParser()
{
    closeDoc();
    delete m_pFactory;
    m_pFactory = nullptr;
    delete[] m_pGrpprlBuffer;
    m_pGrpprlBuffer = nullptr;
    SecureWipe(m_key, sizeof m_key);
    wipePassword();
}

// The factories are made once and kept when another document is opened; the destructor deletes
// them. The Esh factory is handed over to the object factory.
void WrdParser::createFactories()
{
    if (m_pFactory)
        return;
    m_pFactory = new WrdObjectFactory();
    m_pFactory->takeEshObjectFactory(new WrdEshObjectFactory());
}

// Widens each byte to one 16-bit unit without any character set conversion and passes the result
// to the other overload. A null password stays null, meaning that none was given.
int WrdParser::openDoc(FILE* file, const unsigned char* password)
{
    // Room for 255 units, the marker for an overlong password and the terminator. With 300 bytes,
    // units 0 to 254 are filled, 0xFFFF goes to 255 and the final zero to 256, so setPassword()
    // counts 256 units.
    unsigned short units[257];
    uint32_t n = 0;
    while (password && password[n] && n < 255) {
        units[n] = password[n];
        ++n;
    }
    units[n] = 0;
    // A longer password is kept too long, so it is refused, never cut.
    if (password && password[n])
        units[n++] = 0xFFFF;
    // Needed again because the marker may have overwritten the first terminator; otherwise this
    // rewrites the same slot.
    units[n] = 0;
    try {
        const int result = openDoc(file, password ? units : nullptr);
        SecureWipe(units, sizeof units);
        return result;
    } catch (...) {
        // The local copy of the password is wiped on failure as well as on success.
        SecureWipe(units, sizeof units);
        throw;
    }
}

// Returns the result of init(): 0 when the document is ready, -1 when it is encrypted and there is
// no password, or the non-zero result of keyFromPassword(). Other failures are exceptions. The
// FILE stays the caller's to close.
int WrdParser::openDoc(FILE* file, const unsigned short* password)
{
    createFactories();
    m_pFile = file;
    m_pImage = nullptr;
    m_imageLength = 0;
    m_root.openInStream(file, STG_READ);
    setPassword(password);
    return init();
}

// Keeps an owned copy, replacing any earlier password. Null leaves none, and an empty string gives
// length 0, which parse() treats like none.
void WrdParser::setPassword(const unsigned short* units)
{
    wipePassword();
    if (!units)
        return;
    // Counting stops at 256, one more than the 255 units that the byte overload lets through
    // unmarked, so an overlong password still shows by its length.
    uint32_t n = 0;
    while (units[n] && n < 256)
        ++n;
    // The extra zero-initialised unit is the terminator, which is why the loop below copies only n
    // units.
    m_pPassword = new unsigned short[n + 1]();
    for (uint32_t i = 0; i < n; ++i)
        m_pPassword[i] = units[i];
    m_passwordLength = n;
}

// The length must still be that of the old buffer when it is wiped, so it is reset last. The wipe
// includes the terminator, and calling this twice is harmless.
void WrdParser::wipePassword()
{
    if (m_pPassword) {
        SecureWipe(m_pPassword, sizeof(unsigned short) * (m_passwordLength + 1));
        delete[] m_pPassword;
    }
    m_pPassword = nullptr;
    m_passwordLength = 0;
}

// m_pImage keeps the caller's pointer rather than a copy, so the buffer has to stay valid for as
// long as it is used.
int WrdParser::openInBuf(const unsigned char* buffer, uint32_t length)
{
    createFactories();
    m_pImage = buffer;
    m_imageLength = length;
    m_pFile = nullptr;
    const void* image = buffer;
    m_root.openInBuf(&image, length);
    // A buffer comes without a password, and one left from an earlier openDoc() must not be tried
    // on it. An encrypted document therefore makes init() return -1.
    wipePassword();
    return init();
}

// The info object belongs to the caller of getInfo() and is deleted here. A stream without info
// counts as size 0, so the later range checks refuse to read from it.
uint32_t WrdParser::streamSize(SsrwOOStream* stream)
{
    SsrwOOStgInfo* info = stream->getInfo();
    const uint32_t size = info ? info->getSize() : 0;
    delete info;
    return size;
}

// Sets up the streams for a newly opened storage. A non-zero result of parse() is not an
// exception: the streams stay attached and the result is passed on after the table stream has been
// chosen. On an exception the main and data streams stay in their members until closeDoc()
// releases them.
int WrdParser::init()
{
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_entryCount = 0;
    m_encryption = 0;
    // A compound file without the main stream is not a Word document.
    static const unsigned short kWordDocument[] = {'W', 'o', 'r', 'd', 'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 0};
    if (m_root.findChild(kWordDocument) != 1)
        throw CsException(8003);
    m_pWordDocument = m_root.openStream(kWordDocument);
    m_wordDocumentSize = streamSize(m_pWordDocument);
    m_pData = nullptr;
    m_root.getChildrenInfo(&m_pEntries, &m_entryCount);

    SsrwOOStream* table0 = nullptr;
    SsrwOOStream* table1 = nullptr;
    try {
        // Opens the first entry of each wanted name. The null tests keep a second entry of the
        // same name from replacing an open stream and leaking it. The data stream is optional.
        for (int i = 0; i < m_entryCount; ++i) {
            SsrwOOStgInfo& entry = m_pEntries[i];
            if (entry.getType() != 1)
                continue;
            const unsigned short* name = entry.getWcsName();
            if (!table0 && entry.isNamed("0Table"))
                table0 = m_root.openStream(name);
            else if (!table1 && entry.isNamed("1Table"))
                table1 = m_root.openStream(name);
            else if (!m_pData && entry.isNamed("Data"))
                m_pData = m_root.openStream(name);
        }
        if (!table0 && !table1)
            throw CsException(11);

        // Both candidates are passed because the flag that chooses between them is only read in
        // this call, while keyFromPassword() may already need a table stream there.
        const int result = parse(m_fib, table0, table1);

        // With both streams present the header flag decides. With only one, that one is used
        // whatever the flag says.
        if (table0 && table1) {
            if (m_fib.fUse0Table) {
                m_pTable = table0;
                table0 = nullptr;
            } else {
                m_pTable = table1;
                table1 = nullptr;
            }
        } else {
            m_pTable = table0 ? table0 : table1;
            // Ownership has moved to m_pTable, so both locals are nulled; otherwise the calls
            // below would close the stream that is being kept.
            table0 = table1 = nullptr;
        }
        closeStream(table0);
        closeStream(table1);
        // tableEntry() checks against this size, so it has to be set before any table structure is
        // read.
        m_tableSize = streamSize(m_pTable);

        // The key is applied only now because parse() had to derive it first and the table stream
        // had to be chosen. Both encrypted cases cover the data stream too when there is one.
        switch (m_encryption) {
        case 0:
            break;
        case 2:
            m_pTable->SetKey(m_key, SsrwOOCrypt::kEncryptionXorSkipZero, 0);
            m_pTable->MarkEncrypted(0, 0x7FFFFFFF, 0);
            if (m_pData) {
                m_pData->SetKey(m_key, SsrwOOCrypt::kEncryptionXorSkipZero, 0);
                m_pData->MarkEncrypted(0, 0x7FFFFFFF, 0);
            }
            break;
        case 3:
            m_pTable->SetKey(m_key, SsrwOOCrypt::kEncryptionRC4Block512, m_rc4Variant, m_rc4KeyBits);
            // The table stream counts as encrypted only from lKey onwards, so the bytes before it
            // are read as they stand. The data stream below is encrypted from its first byte.
            m_pTable->MarkEncrypted(m_fib.lKey, 0x7FFFFFFF, 0);
            if (m_pData) {
                m_pData->SetKey(m_key, SsrwOOCrypt::kEncryptionRC4Block512, m_rc4Variant, m_rc4KeyBits);
                m_pData->MarkEncrypted(0, 0x7FFFFFFF, 0);
            }
            break;
        default:
            throw CsException(8006);
        }
        SecureWipe(m_key, sizeof m_key);
        wipePassword();
        return result;
    } catch (...) {
        // Key and password are wiped on failure too. A table stream already moved to m_pTable has
        // a null local here, so it is not closed twice.
        SecureWipe(m_key, sizeof m_key);
        wipePassword();
        closeStream(table0);
        closeStream(table1);
        throw;
    }
}

// Maps the product number by ranges, tested from the highest down. Numbers in the gaps keep the
// previous version: 0x3000 is below 0x4000 but above 0x2FFF, and 0x0A00 is above 0x9FF, so both
// return previous.
VersionEnums WrdParser::versionFromProduct(uint16_t nProduct, VersionEnums previous)
{
    if (nProduct >= 0x6000)
        return eWord2003;
    if (nProduct >= 0x4000)
        return eWord2002;
    if (nProduct >= 0x2000 && nProduct <= 0x2FFF)
        return eWord2000;
    if (nProduct >= 5 && nProduct <= 0x9FF)
        return eWord97;
    return previous;
}

// Reads the information block strictly in file order. Returns 0 when complete. With -1 or a result
// of keyFromPassword() it stops before the long array, so the offsets of this document have not
// been read and the table structures cannot be parsed.
int WrdParser::parse(WrdFileInformationBlock& fib, SsrwOOStream* table0, SsrwOOStream* table1)
{
    SsrwOOStream* s = m_pWordDocument;
    const uint32_t size = m_wordDocumentSize;
    if (size < 2)
        throw CsException(8003);
    s->seek(0, STG_START);
    if (s->readLEword() != 0xA5EC)
        throw CsException(8003);
    fib.wIdent = 0xA5EC;
    // The header up to csw, and the Word 97 arrays after it, must be there.
    damagedUnless(size >= 34);
    fib.nFib = s->readLEword();
    // Word 6/95 and older files have no arrays after the header.
    if (fib.nFib < 0x00C0)
        throw CsException(8003);
    fib.nProduct = s->readLEword();
    m_version = versionFromProduct(fib.nProduct, m_version);
    fib.lid = s->readLEword();
    fib.pnNext = s->readLEshort();
    // One word holds several fields. For 0x1210, bit 4 gives cQuickSaves 1, bit 9 gives fUse0Table
    // 0 and bit 12 gives fExtChar 1.
    const uint16_t flags = s->readLEword();
    fib.fDot = flags & 1;
    fib.fGlsy = (flags >> 1) & 1;
    fib.fComplex = (flags >> 2) & 1;
    fib.fHasPic = (flags >> 3) & 1;
    fib.cQuickSaves = (flags >> 4) & 0xF;
    fib.fEncrypted = (flags >> 8) & 1;
    // Stored inverted: a set bit 9 means the stream named 1Table, a clear one 0Table.
    fib.fUse0Table = ((flags >> 9) & 1) ? 0 : 1;
    fib.fReadOnlyRecommended = (flags >> 10) & 1;
    fib.fWriteReservation = (flags >> 11) & 1;
    fib.fExtChar = (flags >> 12) & 1;
    fib.fLoadOverride = (flags >> 13) & 1;
    fib.fFarEast = (flags >> 14) & 1;
    fib.fObfuscated = (flags >> 15) & 1;
    fib.nFibBack = s->readLEword();
    fib.lKey = s->readLElong();
    fib.envr = s->readByte();
    const uint8_t flags2 = s->readByte();
    fib.fMac = flags2 & 1;
    fib.fEmptySpecial = (flags2 >> 1) & 1;
    fib.fLoadOverridePage = (flags2 >> 2) & 1;
    fib.fFutureSavedUndo = (flags2 >> 3) & 1;
    fib.fWord97Saved = (flags2 >> 4) & 1;
    fib.chs = s->readLEword();
    fib.chsTables = s->readLEword();
    fib.fcMin = s->readLElong();
    fib.fcMac = s->readLElong();

    // The fields read so far take exactly 32 bytes. From here pos follows the stream position by
    // hand, so each read below needs its matching addition.
    uint32_t pos = 32;
    const uint16_t csw = s->readLEword();
    pos += 2;
    // Checks the array together with the 2-byte count that follows it, in 64 bits so that nothing
    // wraps. With csw 14 that is 34 + 28 + 2 = 64 bytes.
    damagedUnless(uint64_t(pos) + 2u * csw + 2u <= size);
    fib.setCountOfShorts(csw);
    for (uint16_t i = 0; i < csw; ++i)
        fib.setValueFromShortArray(i, s->readLEshort());
    pos += 2u * csw;
    const uint16_t cslw = s->readLEword();
    pos += 2;
    damagedUnless(uint64_t(pos) + 4u * cslw + 2u <= size);
    fib.setCountOfLongs(cslw);

    // The key is worked out at this point, after the two counts and before the longs, so nothing
    // from the long array onwards is read without it.
    if (fib.fEncrypted) {
        if (!m_pPassword || m_passwordLength == 0)
            return -1;
        const int keyed = keyFromPassword(fib, table0, table1);
        if (keyed != 0)
            return keyed;
    }

    for (uint16_t i = 0; i < cslw; ++i)
        fib.setValueFromLongArray(i, s->readLElong());
    pos += 4u * cslw;
    const uint16_t pairs = s->readLEword();
    pos += 2;
    // Each pair takes 8 bytes, an offset and a length. The lengths and offsets themselves are
    // checked later, by tableEntry() when a structure is used.
    damagedUnless(uint64_t(pos) + 8u * pairs <= size);
    fib.setCountOfFCLCBs(pairs);
    for (uint16_t i = 0; i < pairs; ++i) {
        WrdFileInformationBlock::FCLCB& p = fib.getFCLCBReference(i);
        p.fc = s->readLElong();
        p.lcb = s->readLEdword();
    }
    return 0;
}

// Gives the position of a structure in the table stream. False means the entry is empty, and its
// offset is then not checked. Otherwise the whole range lies within the stream; the sum is made in
// 64 bits because two 32-bit values could wrap to a small one.
bool WrdParser::tableEntry(FCLCBIndexEnums entry, uint32_t& fc, uint32_t& lcb) const
{
    const WrdFileInformationBlock::FCLCB p = m_fib.getFCLCB(entry);
    fc = static_cast<uint32_t>(p.fc);
    lcb = p.lcb;
    if (lcb == 0)
        return false;
    damagedUnless(p.fc >= 0 && uint64_t(fc) + lcb <= m_tableSize);
    return true;
}

// Reads the property lists and then the piece table from one entry, which a document must have.
// The offset is passed by reference to the first step, which moves it to the start of the second.
void WrdParser::parse(WrdRdrText& text)
{
    uint32_t fc, lcb;
    damagedUnless(tableEntry(eClx, fc, lcb));
    delete m_pClxGrpprls;
    m_pClxGrpprls = nullptr;
    m_pClxGrpprls = new WrdClxGrpprls();
    // Sets the limit for the three overloads below, which otherwise fall back to the end of the
    // table stream.
    m_clxEnd = fc + lcb;
    uint32_t offset = fc;
    parse(*m_pClxGrpprls, offset);
    parse(text, offset);
}

// Notes where each property list lies without reading its contents. A list is a byte 1, a 16-bit
// size and that many bytes. On return offset is at the first byte that starts no list.
void WrdParser::parse(WrdClxGrpprls& list, uint32_t& offset)
{
    const uint32_t end = m_clxEnd ? m_clxEnd : m_tableSize;
    // Also keeps the unsigned subtraction below from wrapping.
    damagedUnless(offset <= end);
    // Each list takes at least 3 bytes, which bounds how many there can be.
    const uint32_t most = (end - offset) / 3;
    seekTo(m_pTable, offset);
    uint32_t running = 0;
    while (offset + running < end) {
        // A different marker ends the lists. Its byte is not added to running, so the piece table
        // parser seeks back to it and checks it again.
        if (m_pTable->readByte() != 1)
            break;
        damagedUnless(list.getCount() < most && offset + running + 3 <= end);
        // Records the offset of the size word, not of the marker. A list at 100 with size 5 is
        // recorded as 101, and the next one starts at 108.
        list.append(offset + running + 1);
        const uint16_t size = m_pTable->readLEword();
        running += 3u + size;
        damagedUnless(offset + running <= end);
        seekTo(m_pTable, offset + running);
    }
    offset += running;
}

// Reads the piece table and lays out the eight stories in one character range.
void WrdParser::parse(WrdRdrText& text, uint32_t offset)
{
    const uint32_t end = m_clxEnd ? m_clxEnd : m_tableSize;
    damagedUnless(offset < end);
    seekTo(m_pTable, offset);
    damagedUnless(m_pTable->readByte() == 2);
    WrdPieceTable& pieces = text.getPieceTable();
    // This overload does not seek: it goes on at the byte after the marker that has just been
    // read.
    parse(pieces);

    // The stories lie end to end, so each starts at the sum of the counts before it. Counts of
    // 100, 0 and 20 give the starts 0, 100 and 100, and the next story starts at 120.
    uint64_t total = 0;
    for (int k = 0; k < 8; ++k) {
        const int32_t count = m_fib.getNumberOfCharInText(static_cast<TextTypeEnums>(k));
        damagedUnless(count >= 0);
        text.setStory(k, static_cast<uint32_t>(total), static_cast<uint32_t>(count));
        total += static_cast<uint32_t>(count);
    }
    // The pieces must hold every story, and the closing mark when there is one.
    if (m_fib.isExtraParagraphMarkRequired())
        total += 1;
    damagedUnless(total <= pieces.getCPAt(pieces.getCPCount() - 1));
}

// Expects the stream to be at the 4-byte length of the table. All character positions come first,
// then one 8-byte descriptor for each gap between two of them.
void WrdParser::parse(WrdPieceTable& table)
{
    const uint32_t end = m_clxEnd ? m_clxEnd : m_tableSize;
    const uint32_t pos = m_pTable->getPos();
    damagedUnless(uint64_t(pos) + 4 <= end);
    const uint32_t lcb = m_pTable->readLEdword();
    damagedUnless(uint64_t(pos) + 4 + lcb <= end);
    // With n positions and n - 1 descriptors the length is 4n + 8(n - 1) = 12n - 8, hence this
    // formula. A length of 28 gives 3 positions and 2 pieces. At least 2 positions are required,
    // that is one piece.
    const uint32_t n = static_cast<uint32_t>((uint64_t(lcb) + 8) / 12);
    damagedUnless(n >= 2 && uint64_t(n) * 4 + uint64_t(n - 1) * 8 <= lcb);
    table.setCPCount(n);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t cp = m_pTable->readLEdword();
        // Positions may repeat but never fall, so the differences taken below cannot wrap.
        damagedUnless(cp >= previous);
        table.setCPAt(cp, i);
        previous = cp;
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const uint16_t flags = m_pTable->readLEword();
        const uint32_t fc = m_pTable->readLEdword();
        const uint16_t prm = m_pTable->readLEword();
        const WrdPieceDescr piece(flags, fc, prm);
        // A piece takes two bytes for each character when fUnicode is set and otherwise one. All
        // its text has to lie within the main stream.
        const uint64_t bytes = uint64_t(table.getCPAt(i + 1) - table.getCPAt(i)) * (piece.fUnicode ? 2u : 1u);
        damagedUnless(uint64_t(piece.fc) + bytes <= m_wordDocumentSize);
        table.setPCDAt(piece, i);
    }
}

// An entry holds n + 1 bounds and n page numbers of 4 bytes each, 8n + 4 bytes in all. A length of
// 20 gives n = 2, three bounds and two pages. An empty entry gives an empty table.
void WrdParser::parse(WrdBinTable& table, FCLCBIndexEnums entry)
{
    uint32_t fc, lcb;
    if (!tableEntry(entry, fc, lcb)) {
        table.setNumberOfBTEs(0);
        return;
    }
    damagedUnless(lcb >= 4);
    const uint32_t n = (lcb - 4) / 8;
    table.setNumberOfBTEs(n);
    seekTo(m_pTable, fc);
    uint32_t previous = 0;
    for (uint32_t i = 0; i <= n; ++i) {
        const uint32_t bound = m_pTable->readLEdword();
        damagedUnless(bound >= previous);
        table.setBound(i, bound);
        previous = bound;
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Page numbers are 22 bits wide.
        const uint32_t page = m_pTable->readLEdword() & 0x3FFFFFu;
        damagedUnless(uint64_t(page) * 512u + 512u <= m_wordDocumentSize);
        table.setPage(i, page);
    }
}

// The 64-bit check also ensures that the 32-bit product passed to seekTo() cannot wrap. Page 3
// starts at 1536 and needs a stream of at least 2048 bytes.
void WrdParser::seekToPage(uint32_t page)
{
    damagedUnless(uint64_t(page) * 512u + 512u <= m_wordDocumentSize);
    seekTo(m_pWordDocument, page * 512u);
}

// Reads the page at the current position of the main stream, so seekToPage() or another seek has
// to come first. The same page object can be filled again: what it noted about its previous
// contents is dropped before anything is read.
void WrdParser::parse(WrdFormattedDiskPage& page)
{
    page.forgetSmallestGrpprlOffset();
    page.forgetPositionOrder();
    const uint32_t pos = m_pWordDocument->getPos();
    damagedUnless(uint64_t(pos) + WrdFormattedDiskPage::s_unPageBufferSize <= m_wordDocumentSize);
    page.setPagePosition(pos);
    page.init();
    uint32_t n = WrdFormattedDiskPage::s_unPageBufferSize;
    m_pWordDocument->read(page.getBuffer(), &n);
    damagedUnless(n == WrdFormattedDiskPage::s_unPageBufferSize);
    page.getStreamInterface()->seek(0, STG_START);
    // The page is validated before its position order is noted, so the noting works on checked
    // contents.
    page.validate();
    page.notePositionOrder();
}

// Reads only the character positions of an entry. The size of the elements stored behind them is
// needed just to work out how many positions there are. An absent entry leaves the list empty.
void WrdParser::parse(WrdCPTable& table, FCLCBIndexEnums entry)
{
    table.cps.resize(0);
    uint32_t fc, lcb;
    if (!tableEntry(entry, fc, lcb))
        return;
    uint32_t element;
    // An entry that falls to the default is taken as positions alone. A new entry that carries
    // elements needs its size here, or element bytes would be read as positions.
    switch (entry) {
    case 16: case 17: case 18: case 19: case 48: case 57: case 59:
        element = 2;
        break;
    case 40: case 41:
        element = 26;
        break;
    case 56: case 58:
        element = 22;
        break;
    case 22: case 42:
        element = 4;
        break;
    case 4:
        element = 30;
        break;
    case 75: case 76:
        element = 6;
        break;
    default:
        element = 0;
        break;
    }
    uint32_t n;
    if (element == 0) {
        n = lcb / 4;
    } else {
        damagedUnless(lcb >= 4);
        // There is one position more than there are elements. With elements of 2 bytes, a length
        // of 16 gives (16 - 4) / 6 + 1 = 3 positions and 2 elements.
        n = (lcb - 4) / (4 + element) + 1;
    }
    seekTo(m_pTable, fc);
    table.cps.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        table.cps.push_back(m_pTable->readLElong());
}

void WrdParser::parse(WrdSectionDescriptorTable& table)
{
    table.setNumberOfSections(0);
    uint32_t fc, lcb;
    if (!tableEntry(ePlcfSed, fc, lcb))
        return;
    damagedUnless(lcb >= 4);
    // Each section takes a 4-byte position and a 12-byte descriptor, and one closing position
    // follows the others. A length of 36 gives 2 sections.
    const uint32_t n = (lcb - 4) / 16;
    damagedUnless(n <= 0xFFFF);
    table.setNumberOfSections(static_cast<uint16_t>(n));
    seekTo(m_pTable, fc);
    for (uint32_t i = 0; i < n; ++i)
        table.setCP(static_cast<uint16_t>(i), m_pTable->readLElong());
    // The closing position has no section of its own and is stored apart as the upper limit. It
    // must be read here, or the descriptors after it would be read 4 bytes off.
    table.setCPUpperLimit(m_pTable->readLElong());
    for (uint32_t i = 0; i < n; ++i)
        parse(table.getSectionDescriptorReference(static_cast<uint16_t>(i)));
}

// Takes 12 bytes from the current position. The two words that are not kept still have to be read
// to reach the fields after them.
void WrdParser::parse(WrdSectionDescriptor& descriptor)
{
    m_pTable->readLEword();
    descriptor.fcSepx = m_pTable->readLElong();
    m_pTable->readLEword();
    descriptor.fcMpr = m_pTable->readLElong();
}

void WrdParser::parse(WrdTextBoxStoryTable& table, TextTypeEnums story)
{
    table.setNumberOfTextBoxStories(0);
    uint32_t fc, lcb;
    if (!tableEntry(static_cast<FCLCBIndexEnums>(WrdFileInformationBlock::getTextBoxStoryFCLCBIndex(story)), fc, lcb))
        return;
    damagedUnless(lcb >= 4);
    const uint32_t n = (lcb - 4) / 26;
    damagedUnless(n <= 0xFFFF);
    table.setNumberOfTextBoxStories(static_cast<uint16_t>(n));
    // Skips the n + 1 positions and goes straight to the 22-byte descriptors. A length of 56 gives
    // n = 2, with the descriptors starting 12 bytes into the entry.
    seekTo(m_pTable, fc + (n + 1) * 4);
    for (uint32_t i = 0; i < n; ++i)
        parse(table.getTextBoxStory(static_cast<uint16_t>(i)));
}

// Consumes exactly 22 bytes, including two longs that are not kept. The meaning of the first long
// depends on the word read after the second, so it is held in a local until then.
void WrdParser::parse(WrdTextBoxStory& descriptor)
{
    const int32_t a = m_pTable->readLElong();
    const int32_t b = m_pTable->readLElong();
    descriptor.setNumberOfReusableTextBoxStories(b);
    const uint16_t reusable = m_pTable->readLEword();
    m_pTable->readLElong();
    const int32_t shapeId = m_pTable->readLElong();
    m_pTable->readLElong();
    if (reusable == 1) {
        descriptor.setNextTextBoxIndex(a);
    } else {
        descriptor.setNumberOfTextBoxesInStoryChain(a);
        descriptor.setOfficeArtShapeID(shapeId);
    }
}

// Turns a document-wide position into a story and a position within it by taking off the story
// lengths in turn. With counts of 100 and 20, position 110 becomes 10 in the second story.
// Position 100 stays at the end of the first, or becomes 0 in the second when moveEnd is set.
// moveEnd also steps over empty stories. A position beyond the last story throws 1005.
void WrdParser::convertToRelativeCP(uint32_t& cp, TextTypeEnums& story, bool moveEnd) const
{
    int kind = 0;
    for (;;) {
        if (kind > 7)
            throw CsException(1005);
        const uint32_t count = static_cast<uint32_t>(m_fib.getNumberOfCharInText(static_cast<TextTypeEnums>(kind)));
        if (count < cp || (count == cp && moveEnd)) {
            cp -= count;
            ++kind;
            continue;
        }
        break;
    }
    story = static_cast<TextTypeEnums>(kind);
}

// Reads count 16-bit units from the current position, replacing what out held. The buffer has one
// unit to spare beyond them. A count of 0 reads nothing and leaves out empty.
void WrdParser::parseString(SsrwOOStream* stream, uint32_t count, CsString& out)
{
    out.setCount(0);
    if (count == 0)
        return;
    std::vector<unsigned short> units(count + 1u);
    int32_t n = static_cast<int32_t>(count);
    stream->readLEwstring(&n, units.data());
    out.append(units.data(), count);
}

void WrdParser::releaseStreams()
{
    closeStream(m_pTable);
    closeStream(m_pWordDocument);
    closeStream(m_pData);
}

// Can be called again at no cost, since the work depends on the storage being open. The streams
// are closed before the storage they come from. A CsException is logged and swallowed; the FILE is
// only forgotten, not closed.
void WrdParser::closeDoc()
{
    try {
        if (m_root.isOpen()) {
            delete[] m_pEntries;
            m_pEntries = nullptr;
            m_entryCount = 0;
            delete m_pClxGrpprls;
            m_pClxGrpprls = nullptr;
            releaseStreams();
            m_root.close(true);
        }
    } catch (const CsException&) {
        ChLog("Error closing document streams\n", ChLogAreaWord, ChLogLevelError);
    }
    m_pFile = nullptr;
}

namespace {

// Low byte first, so the bytes 34 12 give 0x1234, at any alignment. There is no bounds check:
// callers make sure that both bytes are there.
uint16_t le16At(const unsigned char* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

void warnStyle(const char* message)
{
    ChLog(message, ChLogAreaWord, ChLogLevelWarning);
}

bool isConditionalFormatting(uint16_t opcode)
{
    return opcode == 0xCA85 || opcode == 0xC666 || opcode == 0xD66A;
}

} // namespace

void WrdParser::parse(WrdStyleSheet& sheet)
{
    uint32_t fc = 0;
    uint32_t lcb = 0;
    if (!tableEntry(eStshf, fc, lcb)) {
        parseStyleSheet(sheet, nullptr, 0);
        return;
    }
    // The header and every description carry their own sizes, and they
    // decide where the sheet ends: some writers (Word for Macintosh) declare
    // an entry a few bytes shorter than the descriptions it holds. What lies
    // past the entry is read as far as the table stream holds it.
    std::vector<unsigned char> bytes;
    // Makes sure that the first end bytes of the sheet are in memory, reading only what is
    // missing. The vector may move when it grows, so callers fetch bytes.data() anew after each
    // call.
    auto hold = [&](uint32_t end) {
        if (end <= bytes.size())
            return;
        damagedUnless(uint64_t(fc) + end <= m_tableSize);
        // Past the entry, read ahead (doubling) rather than slot by slot.
        const uint32_t from = static_cast<uint32_t>(bytes.size());
        uint64_t wanted = end;
        // With an entry of 1000 bytes and a need for 1010, up to 2000 are read, so the next few
        // calls find their bytes already there. The read never goes past the stream.
        if (end > lcb)
            wanted = std::min<uint64_t>(m_tableSize - fc, std::max<uint64_t>(end, 2 * uint64_t(from)));
        bytes.resize(static_cast<size_t>(wanted));
        seekTo(m_pTable, fc + from);
        const uint32_t count = static_cast<uint32_t>(wanted - from);
        uint32_t n = count;
        m_pTable->read(bytes.data() + from, &n);
        damagedUnless(n == count);
    };
    hold(lcb);
    uint32_t length = lcb;
    // A shorter entry has no complete header to walk; parseStyleSheet() refuses it unless it is
    // empty.
    if (lcb >= 6) {
        // Walks the sheet by its own sizes to find its real end. With a header of 18 bytes the
        // first description starts at 20, and if its size word says 40 the next starts at 62. The
        // size word has to be held before it is read, and the body after.
        uint32_t at = 2u + le16At(bytes.data());
        const uint16_t cstd = le16At(bytes.data() + 2);
        hold(at);
        for (uint16_t i = 0; i < cstd; ++i) {
            hold(at + 2u);
            at += 2u + le16At(bytes.data() + at);
            hold(at);
        }
        if (at > lcb) {
            ChLog("Style sheet runs past its entry; its descriptions are read by their own sizes\n", ChLogAreaWord,
                  ChLogLevelWarning);
            // The length is passed on separately because the buffer may hold bytes read ahead that
            // do not belong to the sheet.
            length = at;
        }
    }
    parseStyleSheet(sheet, bytes.data(), length);
}

// Decodes a sheet held in memory. A length of 0 gives a sheet without styles read. A header or
// description that does not fit in length is refused.
void WrdParser::parseStyleSheet(WrdStyleSheet& sheet, const unsigned char* data, uint32_t length)
{
    if (length == 0) {
        sheet.setNumberOfStyles(0);
        sheet.headerAsRead.clear();
    } else {
        damagedUnless(data && length >= 6);
        const uint32_t cbStshi = le16At(data);
        const uint16_t cstd = le16At(data + 2);
        const uint16_t baseSize = le16At(data + 4);
        damagedUnless(2u + cbStshi <= length);
        // Each description needs at least its size word, so a style count that the data cannot
        // hold is refused before the styles are set up.
        damagedUnless(2u + cbStshi + uint32_t(cstd) * 2u <= length);
        sheet.setNumberOfStyles(cstd);
        sheet.baseSize = baseSize;
        const unsigned char* header = data + 2;
        sheet.headerAsRead.assign(header, header + cbStshi);
        // The header grew over time, so each group of fields is read only if the declared size
        // reaches its last byte. Offsets count from after the size word: the third font ends at
        // byte 18, the fourth at 20.
        if (cbStshi >= 18) {
            sheet.defaultAsciiFont = le16At(header + 12);
            sheet.defaultEastAsianFont = le16At(header + 14);
            sheet.defaultOtherFont = le16At(header + 16);
        }
        if (cbStshi >= 20)
            sheet.defaultComplexScriptFont = le16At(header + 18);
        if (cbStshi >= 646) {
            for (int32_t i = 0; i < eNumberOfPredefinedStyles; ++i) {
                uint8_t& info = sheet.getPredefinedStyleInfoReference(static_cast<PredefinedStylesEnums>(i));
                // Only bit 0 comes from the file; the other bits of the stored info are kept. From
                // offset 22, a header of 646 bytes has room for (646 - 22) / 4 = 156 entries of 4
                // bytes.
                info = static_cast<uint8_t>((info & ~1u) | (header[22 + i * 4] & 1u));
            }
        }
        uint32_t at = 2u + cbStshi;
        for (uint16_t i = 0; i < cstd; ++i) {
            // Every description holds at least its size word.
            damagedUnless(at + 2u <= length);
            const uint32_t cbStd = le16At(data + at);
            damagedUnless(at + 2u + cbStd <= length);
            parse(sheet.getStyleReference(i), baseSize, data + at, length - at);
            // The step follows the size word, not what parse() consumed, so a description given up
            // halfway does not displace the next one.
            at += 2u + cbStd;
        }
    }
    // Done after the loop so that a language read from the file wins; 0x0411 is set only where
    // style 0 leaves it open.
    WrdCharacterProperties& first = sheet.getStyleReference(0).getPrimaryCharPropsReference();
    if (!first.getOverridden().LanguageIDForFarEastAsianText)
        first.setLanguageIDForFarEastAsianText(static_cast<LanguageIDEnums>(0x0411));
}

// Decodes one description. A size beyond available or a base size below 10 throws; anything that
// does not fit inside the description only gives a warning, and the style keeps what was read up
// to there.
void WrdParser::parse(WrdStyle& style, unsigned short baseSize, const unsigned char* data, uint32_t available)
{
    damagedUnless(data && available >= 2);
    const uint32_t cbStd = le16At(data);
    damagedUnless(2u + cbStd <= available);
    style.fixedPartAsRead.clear();
    style.tailAsRead.clear();
    // A size of 0 is an empty slot in the sheet: it keeps its index but defines no style.
    if (cbStd == 0) {
        style.defined = 0;
        return;
    }
    style.defined = 1;
    // Offsets below count from the size word, so the end of the description includes its 2 bytes.
    const uint32_t end = 2u + cbStd;
    // The fixed part up to the flag word: 10 bytes after the size.
    if (baseSize < 10)
        throw CsException(kDamaged);
    // Kept whole (as much of it as the description holds) so that what the
    // model does not interpret is written back.
    style.fixedPartAsRead.assign(data + 2, data + 2 + std::min<uint32_t>(baseSize, cbStd));
    if (end < 12u) {
        warnStyle("Style description shorter than its fixed part");
        return;
    }
    style.builtInIdentifier = le16At(data + 2) & 0x0FFFu;
    // The low 4 bits are the style type and the upper 12 the base style: 0x0021 is type 1 based on
    // style 2. The next word is split the same way into the number of groups and the following
    // style.
    const uint16_t typeWord = le16At(data + 4);
    style.styleType = typeWord & 0x000Fu;
    style.basedOn = typeWord >> 4;
    const uint16_t nextWord = le16At(data + 6);
    style.nextStyle = nextWord >> 4;
    const uint16_t cupx = nextWord & 0x000Fu;
    const uint16_t flags = le16At(data + 10);
    style.autoRedefine = flags & 1u;
    style.hidden = (flags >> 8) & 1u;
    style.locked = (flags >> 9) & 1u;
    // The name is looked for after the declared base size, not after the last field decoded here,
    // so a longer fixed part is stepped over.
    uint32_t at = 2u + baseSize;
    if (baseSize > 10 && m_version > eWord2000) {
        if (end < 14u) {
            warnStyle("Style description shorter than its fixed part");
            return;
        }
        style.revised = (le16At(data + 12) >> 12) & 1u;
    }
    // The name: a length, the units and a terminating unit.
    if (at + 2u > end) {
        warnStyle("Style name runs past its description");
        return;
    }
    const uint32_t units = le16At(data + at);
    at += 2u;
    // The terminating unit must be present but is not counted in units: a name of 6 units takes 14
    // bytes after its length.
    if (at + (units + 1u) * 2u > end) {
        warnStyle("Style name runs past its description");
        return;
    }
    std::vector<unsigned short> name(units + 1u, 0);
    for (uint32_t i = 0; i < units; ++i)
        name[i] = le16At(data + at + i * 2u);
    style.name.setCount(0);
    style.name.append(name.data(), units);
    at += (units + 1u) * 2u;

    // Each group in turn: false when it does not fit (reading of this
    // description ends there).
    auto group = [&](bool paragraph) {
        // parseUPX() relies on the size word, so the group is checked against the end of the
        // description here, before the call.
        if (at + 2u > end || at + 2u + le16At(data + at) > end) {
            warnStyle("Style property group runs past its description");
            return false;
        }
        unsigned short size = 0;
        parseUPX(style, data + at, paragraph, size);
        at += size;
        // Groups start at even distances: 5 bytes of content and the size word make 7, so the next
        // one starts 8 bytes on. After the last group this may step one byte past end, which the
        // comparisons with end below allow for.
        if (size & 1u)
            ++at;
        return true;
    };
    // Takes 10 bytes: 4 that are passed over, the 4-byte date and the 2-byte author.
    auto revisionBlock = [&]() {
        if (at + 10u > end) {
            warnStyle("Style revision block runs past its description");
            return false;
        }
        parseBuffer(style.getRevisionDateReference(), data + at + 4, 4);
        style.revisionAuthor = le16At(data + at + 8);
        at += 10u;
        return true;
    };
    const uint32_t type = style.styleType;
    bool complete = false; // every group the count announces was read
    // The number of groups has to match the style type, since nothing in a group says what it is.
    // The && chains fix the order in the file and stop at the first group that does not fit,
    // leaving complete false. Counts outside 1 to 3 read no group and keep no tail.
    switch (cupx) {
    case 1:
        if (type == WrdStyle::eCharacterStyle)
            complete = group(false);
        else if (type == WrdStyle::eNumberingStyle)
            complete = group(true);
        else
            warnStyle("Number of UPXs is 1, but style type does NOT correspond");
        break;
    case 2:
        if (type == WrdStyle::eParagraphStyle) {
            complete = group(true) && group(false);
        } else if (type == WrdStyle::eCharacterStyle && style.revised) {
            if (group(false) && revisionBlock()) {
                // The groups before the revision block are read with revised set, those after it
                // with revised clear. The parsers called from parseUPX() receive the style and so
                // see the flag. It is set back to 1 afterwards, since the style is a revised one.
                style.revised = 0;
                complete = group(false);
                style.revised = 1;
            }
        } else {
            warnStyle("Number of UPXs is 2, but style type does NOT correspond");
        }
        break;
    case 3:
        if (type == WrdStyle::eTableStyle) {
            complete = group(false) && group(true) && group(false);
        } else if (type == WrdStyle::eParagraphStyle && style.revised) {
            if (group(true) && group(false) && revisionBlock()) {
                style.revised = 0;
                complete = group(true) && group(false);
                style.revised = 1;
            }
        } else {
            warnStyle("Number of UPXs is 3, but style type does NOT correspond");
        }
        break;
    default:
        break;
    }
    // What a later writer put after the groups goes back to the file as read.
    if (complete && at < end)
        style.tailAsRead.assign(data + at, data + end);
}

// Applies one property group to the style. The size returned covers the size word but not the
// padding byte, which the caller adds. It is set before anything else can return, so even a group
// too short to use can be stepped over.
void WrdParser::parseUPX(WrdStyle& style, const unsigned char* group, bool paragraph, unsigned short& size)
{
    if (!group)
        throw CsException(1004);
    const uint32_t s = le16At(group);
    size = static_cast<unsigned short>(s + 2u);
    const unsigned char* content = group + 2;
    uint32_t consumed = 0;
    // A paragraph group starts with a 2-byte style index ahead of its modifiers. Less than that
    // leaves nothing to apply.
    if (paragraph) {
        if (s < 2)
            return;
        style.getResolvedParaPropsReference().setParagraphStyleIndex(le16At(content));
        consumed = 2;
    }
    WrdChpParser chp;
    WrdPapParser pap;
    WrdTapParser tap;
    chp.wordVersion = pap.wordVersion = tap.wordVersion = m_version;
    // The dispatch goes by each modifier's own kind.
    class Dispatch : public WrdSprmVisitor
    {
    public:
        Dispatch(WrdParser& parser, WrdStyle& style, const WrdChpParser& chp, const WrdPapParser& pap,
                 const WrdTapParser& tap, const WrdObjectFactory* factory)
            : m_parser(parser), m_style(style), m_chp(chp), m_pap(pap), m_tap(tap), m_factory(factory)
        {
        }
        // Sends each modifier to the parser for its kind, so one group may mix kinds. Modifiers of
        // other kinds are passed over.
        void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
        {
            // Table-part sets belong to table styles only.
            if (isConditionalFormatting(sprm.opcode) && m_style.styleType != WrdStyle::eTableStyle)
                return;
            // The parsers take a 16-bit size, so a larger one is capped at 65535 instead of
            // wrapping: 65537 would otherwise become 1.
            unsigned short available = static_cast<unsigned short>(size > 0xFFFFu ? 0xFFFFu : size);
            switch (sprm.sgc) {
            case WrdProperty::eCharacterSPRM:
                m_chp.applySprm(m_style, sprm, operand, available, m_factory);
                break;
            case WrdProperty::eParagraphSPRM: {
                // Stays -1 unless the modifier refers to properties stored elsewhere, in which
                // case applySprm() reports their offset. They are then loaded into the same style,
                // and the revision attributes of its paragraph set are cleared.
                int32_t hugeOffset = -1;
                m_pap.applySprm(m_style, sprm, operand, available, hugeOffset, m_factory);
                if (hugeOffset != -1) {
                    WrdParagraphProperties& paragraph = m_style.getResolvedParaPropsReference();
                    m_parser.applyHugePapx(hugeOffset, paragraph, nullptr, &m_style.getTablePropsReference(),
                                           nullptr);
                    paragraph.clearAllRevisionAttributes();
                }
                break;
            }
            case WrdProperty::eTableSPRM:
                m_tap.applySprm(m_style, sprm, operand, available, m_factory);
                break;
            default:
                break;
            }
        }

    private:
        WrdParser& m_parser;
        WrdStyle& m_style;
        const WrdChpParser& m_chp;
        const WrdPapParser& m_pap;
        const WrdTapParser& m_tap;
        const WrdObjectFactory* m_factory;
    } dispatch(*this, style, chp, pap, tap, m_pFactory);
    // The modifiers applied before the damaged place stay in effect. Since size is already set,
    // the caller still goes on to the next group.
    if (!WrdPropertyParser::walkGrpprl(content + consumed, s - consumed, dispatch))
        warnStyle("Style property group is damaged");
}
