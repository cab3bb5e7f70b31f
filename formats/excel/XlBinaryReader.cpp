// Opening, deciphering and scanning of BIFF8 workbooks, sheet selection,
// marks, OfficeArt roots and data held in records.
#include "formats/excel/XlBinaryReader.h"

#include "formats/excel/XlBof.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlCell.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlEshBinaryReader.h"
#include "formats/excel/XlEshRecords.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlSheetInfoTable.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlSst.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStringExtractor.h"
#include "formats/excel/XlWindow1.h"
#include "formats/excel/XlWorkbookRecords.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/RC4Keys.h"
#include "formats/storage/SecureWipe.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace XlRecordType;

// The pad bytes that follow a short password in the XOR array.
const unsigned char kPadArray[15] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                     0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};

const unsigned short kBookName[] = {'B', 'o', 'o', 'k', 0};

uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The text of a record's string, or nothing.
void copyText(OcText& to, const XlString* from)
{
    if (from)
        to = from->text;
}

} // namespace

// The password as the two deciphering methods use it: bytes for XOR
// obfuscation (16 at most are used) and UTF-16 units for RC4 (all of them,
// up to the 255 the encryption allows). Wiped on exit.
struct XlBinaryReader::Password
{
    unsigned char bytes[16] = {};
    unsigned long byteCount = 0;
    std::vector<unsigned short> units;
    bool given = false;

    ~Password()
    {
        SecureWipe(bytes, sizeof bytes);
        if (!units.empty())
            SecureWipe(units.data(), units.size() * sizeof(unsigned short));
    }
};

XlReader::~XlReader() {}

XlBinaryReader::XlBinaryReader(XlObjectFactory& factory)
    : m_factory(factory), m_esh(new XlEshBinaryReader()), m_globalsVersion(0), m_sheetVersion(9), m_streamSize(0),
      m_encrypted(false), m_filePassPosition(-1), m_currentLink(-1), m_operandPosition(-1), m_currentSheet(-1), m_sheetType(0),
      m_column(-1), m_nextRow(-1), m_nextCell(-1), m_firstCell(-1), m_cellHighWater(-1), m_documentProperties(new XlDocumentProperties()),
      m_documentInfo(new XlDocumentInfo()), m_documentProtection(new XlDocumentProtection()),
      m_fileProtection(new XlFileProtection()), m_worksheetProperties(new XlWorksheetProperties()),
      m_worksheetProtection(new XlWorksheetProtection()), m_calculation(new XlCalculationProperties()),
      m_sort(new XlSortInfo()), m_substream(new XlSubstreamProperties())
{
    m_esh->setObjectFactory(factory.getEshObjectFactory());
    setEscherObjectFactory(factory.getEshObjectFactory());
    for (int32_t& s : m_slots)
        s = -1;
}

XlBinaryReader::~XlBinaryReader()
{
    release();
}

// ---- Opening and closing ----

int XlBinaryReader::start(FILE* file, const unsigned char* password)
{
    Password p;
    if (password && password[0])
    {
        p.given = true;
        const unsigned long n = static_cast<unsigned long>(std::strlen(reinterpret_cast<const char*>(password)));
        const unsigned long kept = n < 255 ? n : 255;
        p.units.reserve(kept);
        for (unsigned long i = 0; i < kept; ++i)
            p.units.push_back(password[i]);
        std::memcpy(p.bytes, password, n < 16 ? n : 16);
        // Longer than 15 bytes: the XOR values are 0.
        p.byteCount = n;
    }
    return open(file, p);
}

int XlBinaryReader::start(FILE* file, const unsigned short* password)
{
    Password p;
    if (password && password[0])
    {
        p.given = true;
        unsigned long n = 0;
        while (password[n])
            ++n;
        const unsigned long kept = n < 255 ? n : 255;
        p.units.assign(password, password + kept);
        for (unsigned long i = 0; i < kept && i < 16; ++i)
        {
            const unsigned short c = password[i];
            p.bytes[i] = static_cast<unsigned char>((c & 0xFF) ? (c & 0xFF) : (c >> 8));
        }
        p.byteCount = n;
    }
    return open(file, p);
}

int XlBinaryReader::open(FILE* file, const Password& password)
{
    if (m_root)
        throw CsException(8007);
    if (!file)
        throw CsException(1004);
    m_documentProperties->setDefault();
    m_documentInfo->setDefault();
    m_documentProtection->setDefault();
    m_fileProtection->setDefault();
    m_worksheetProperties->setDefault();
    m_worksheetProtection->setDefault();
    m_sort->setDefault();
    m_calculation->setDefault();
    m_substream->setDefault();
    try
    {
        m_root.reset(new SsrwOORootStorage());
        m_root->openInStream(file, STG_READ);
        // "Workbook" in any case, else "Book" (where some writers put BIFF8
        // too); the first BOF's version word tells BIFF8 from older data.
        const unsigned short* name = kWorkbookName;
        if (m_root->findChild(name) != 1)
            name = kBookName;
        if (m_root->findChild(name) != 1)
            throw CsException(8004);
        m_stream.reset(m_root->openStream(name));
        m_streamSize = static_cast<long>(m_stream->getBytesAvailableToRead());
        m_parser.reset(instantiateParser(m_stream.get()));
        m_parser->setSkipGenericContents(false);

        XlHeader header;
        m_parser->getHeader(header, 0);
        if (static_cast<uint16_t>(header.type) != kBof)
            throw CsException(8004);
        std::unique_ptr<XlBof> bof = readAs<XlBof>(header);
        bof->verifyExcelVersion();
        m_globalsVersion = bof->substreamVersion();
        m_documentInfo->build = bof->build;
        m_documentInfo->year = bof->year;
        m_documentInfo->versionWord = bof->lowestVersion;
        static const int bits[8] = {0, 1, 2, 3, 4, 5, 8, 6};
        for (int i = 0; i < 8; ++i)
            m_documentInfo->history[i] = (bof->historyFlags >> bits[i]) & 1u;
        bof.reset();

        const int result = scanGlobals(password);
        m_stream->seek(0, STG_START);
        if (m_globalsVersion != 9)
            throw CsException(8003);
        return result;
    }
    catch (...)
    {
        release();
        throw;
    }
}

void XlBinaryReader::finish()
{
    release();
    m_documentProperties->setDefault();
    m_documentInfo->setDefault();
    m_documentProtection->setDefault();
    m_fileProtection->setDefault();
}

void XlBinaryReader::release()
{
    resetWorksheet();
    m_pending.reset();
    m_strings.reset();
    m_sheets.reset();
    m_esh->finish();
    m_esh->reset();
    m_parser.reset();
    m_stream.reset();
    m_root.reset();
    for (int32_t& s : m_slots)
        s = -1;
    m_currentLink = -1;
    m_operandPosition = -1;
    m_encrypted = false;
    m_filePassPosition = -1;
    m_streamSize = 0;
    m_globalsVersion = 0;
}

void XlBinaryReader::resetWorksheet()
{
    m_index.reset();
    m_compressed.reset();
    m_worksheetProperties->setDefault();
    m_worksheetProtection->setDefault();
    m_sort->setDefault();
    m_calculation->setDefault();
    m_substream->setDefault();
    m_currentSheet = -1;
    for (int s = kFirstSheetSlot; s < kSlotCount; ++s)
        m_slots[s] = -1;
    m_slots[kWorkbookWindows] = -1;
    m_nextRow = -1;
    m_nextCell = -1;
    m_firstCell = -1;
    m_cellHighWater = -1;
    m_column = -1;
    m_sheetVersion = 9;
    m_cellTableRuns.clear();
    m_list12At.clear();
    clearWaitingCells();
}

void XlBinaryReader::needStarted() const
{
    if (!m_root)
        throw CsException(1003);
}

XlParserVisitor* XlBinaryReader::instantiateParser(SsrwOOStream* stream)
{
    return new XlParserVisitor(stream);
}

bool XlBinaryReader::handleChartSubstream(long)
{
    return false;
}

void XlBinaryReader::scanChartsheet() {}

bool XlBinaryReader::isValidBinaryRecordType(unsigned short type)
{
    return type == kContinue || type == kMsoDrawingGroup || type == kHfPicture;
}

XlObjectFactory& XlBinaryReader::getObjectFactory()
{
    return m_factory;
}

SsrwOORootStorage* XlBinaryReader::getRootStorage()
{
    return m_root.get();
}

EshObjectFactory* XlBinaryReader::getEshObjectFactory()
{
    return getEscherObjectFactory();
}

EshBinaryReader* XlBinaryReader::getEshReader()
{
    return m_esh.get();
}

SsrwOOStream* XlBinaryReader::getWorkbookStream() const
{
    return m_stream.get();
}

void XlBinaryReader::markBody(long start, long end)
{
    if (m_stream)
        m_stream->MarkEncrypted(static_cast<int32_t>(start), static_cast<int32_t>(end), 0);
}

// ---- Stream helpers ----

void XlBinaryReader::seekTo(long position)
{
    needStarted();
    if (position < 0 || position > m_streamSize)
        throw CsException(3002);
    m_stream->seek(static_cast<int32_t>(position), STG_START);
}

void XlBinaryReader::readHeader(XlHeader& header)
{
    m_parser->getHeader(header, m_globalsVersion);
}

void XlBinaryReader::needMore(const XlHeader& header) const
{
    // A header of type 0 at the stream's end: nothing more is there.
    if (header.type == 0 && m_parser->getNextRecordPosition() == m_parser->getHeaderPosition())
        throw CsException(3002);
}

std::unique_ptr<XlRecord> XlBinaryReader::readRecord(XlHeader& header)
{
    m_pending.reset(XlRecordFactory::createRecord(header));
    m_pending->accept(*m_parser);
    return std::move(m_pending);
}

void XlBinaryReader::readPending(XlRecord* fresh)
{
    m_pending.reset(fresh);
    m_pending->accept(*m_parser);
}

void XlBinaryReader::readInto(XlRecord& record)
{
    record.accept(*m_parser);
}

uint16_t XlBinaryReader::peekRow()
{
    const long body = static_cast<long>(m_stream->getPos());
    if (m_parser->getNextRecordPosition() - body < 2)
        throw CsException(3002);
    // A plain stream: the row number is read where the stream holds it.
    uint32_t held = 0;
    const uint8_t* bytes = m_encrypted ? nullptr : m_stream->peekStored(&held);
    if (bytes && held >= 2)
        return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    markBody(body, m_parser->getNextRecordPosition());
    const uint16_t row = m_stream->readLEword();
    markBody(0, 0);
    m_stream->seek(static_cast<int32_t>(body), STG_START);
    return row;
}

int32_t XlBinaryReader::getDrawingPosition() const
{
    return m_substream ? m_substream->nextDrawingPosition : -1;
}

void XlBinaryReader::setDrawingPosition(int32_t position)
{
    if (m_substream)
        m_substream->nextDrawingPosition = position;
}

void XlBinaryReader::setSlot(Slot slot, bool eachRun)
{
    if (eachRun || m_slots[slot] < 0)
        m_slots[slot] = static_cast<int32_t>(m_parser->getHeaderPosition());
}

// Passes over records up to and including the next EOF.
void XlBinaryReader::skipToEof(XlHeader& header)
{
    do
    {
        m_parser->skipAhead(header, m_globalsVersion);
        needMore(header);
    } while (static_cast<uint16_t>(header.type) != kEof);
    m_parser->seekNextRecord();
}

// ---- Passwords ----

uint16_t XlBinaryReader::hashPassword(const unsigned char* password, unsigned long length)
{
    if (!password || length == 0 || length > 15)
        return 0;
    ORX::zvstring text(password, password + length);
    const int32_t hash = BASE::ProtectionUtil::CalculateMsHash(text);
    SecureWipe(&text[0], text.size() * sizeof(unsigned short));
    return static_cast<uint16_t>(hash & 0xFFFF);
}

uint16_t XlBinaryReader::seedPassword(const unsigned char* password, unsigned long length)
{
    if (!password || length == 0 || length > 15)
        return 0;
    ORX::zvstring text(password, password + length);
    const int32_t hash = BASE::ProtectionUtil::CalculateMsHash(text);
    SecureWipe(&text[0], text.size() * sizeof(unsigned short));
    return static_cast<uint16_t>(static_cast<uint32_t>(hash) >> 16);
}

void XlBinaryReader::baseKey(const unsigned char* password, unsigned long length, uint16_t key, unsigned char* out16)
{
    const unsigned long n = length < 16 ? length : 16;
    for (unsigned long i = 0; i < 16; ++i)
    {
        const unsigned char b = i < n ? password[i] : kPadArray[i - n];
        const unsigned char x = static_cast<unsigned char>(b ^ ((i & 1) ? (key >> 8) : (key & 0xFF)));
        out16[i] = static_cast<unsigned char>((x << 2) | (x >> 6));
    }
}

// The FILEPASS at the header: checks the password and keys the stream.
int XlBinaryReader::decipher(const Password& password, XlHeader& header)
{
    if (!password.given)
        return -1;
    m_filePassPosition = m_parser->getHeaderPosition();
    std::unique_ptr<XlFilePass> filePass = readAs<XlFilePass>(header);
    unsigned char key[20] = {};
    struct Wipe
    {
        unsigned char* p;
        ~Wipe() { SecureWipe(p, 20); }
    } wipe{key};
    if (filePass->encryptionType == 0)
    {
        // At most 15 bytes are hashed; a longer password gives 0 for both.
        const unsigned long n = password.byteCount;
        if (hashPassword(password.bytes, n) != filePass->verifier || seedPassword(password.bytes, n) != filePass->key)
            return -2;
        baseKey(password.bytes, n, filePass->key, key);
        m_stream->SetKey(key, SsrwOOCrypt::kEncryptionXorRotate, 0);
        m_encrypted = true;
        return 0;
    }
    if (filePass->encryptionType != 1)
        throw CsException(8006);
    std::vector<unsigned short> copy(password.units);
    struct WipeUnits
    {
        std::vector<unsigned short>& v;
        ~WipeUnits()
        {
            if (!v.empty())
                SecureWipe(v.data(), v.size() * sizeof(unsigned short));
        }
    } wipeUnits{copy};
    unsigned short* units = copy.empty() ? nullptr : copy.data();
    const int unitCount = static_cast<int>(copy.size());
    int wrong;
    if (filePass->majorVersion == 1)
    {
        wrong = SsrwOOStream::VerifyRC4pwd(filePass->salt, filePass->encryptedVerifier, filePass->encryptedVerifierHash,
                                           units, unitCount, key);
        if (wrong)
            return -2;
        m_stream->SetKey(key, SsrwOOCrypt::kEncryptionRC4Block1024, 0);
        m_encrypted = true;
        return 0;
    }
    // RC4 CryptoAPI: minor version, flags, header size, header, verifier.
    const unsigned char* h = filePass->encryptionHeader;
    const uint32_t n = filePass->encryptionHeaderLength;
    if (filePass->majorVersion < 2 || filePass->majorVersion > 4 || n < 2 || le16(h) != 2)
        throw CsException(8006);
    if (n < 10)
        throw CsException(3002);
    const uint32_t flags = le32(h + 2), headerSize = le32(h + 6);
    if (headerSize < 32 || headerSize > n - 10)
        throw CsException(3002);
    const unsigned char* info = h + 10;
    const uint32_t algId = le32(info + 8), algIdHash = le32(info + 12), keyBits = le32(info + 16);
    const uint32_t v = 10 + headerSize;
    if (n - v < 4 + 16 + 16 + 4 || le32(h + v) != 16)
        throw CsException(3002);
    const uint32_t hashSize = le32(h + v + 36);
    unsigned char salt[16], verifier[16], verifierHash[20] = {};
    std::memcpy(salt, h + v + 4, 16);
    std::memcpy(verifier, h + v + 20, 16);
    if (hashSize == 20)
    {
        if (!(flags & 0x04) || (flags & 0x20) || algId != 0x6801 || algIdHash != 0x8004 ||
            SsrwOOCrypt::RC4KeyBytes(keyBits) == 0)
            throw CsException(8006);
        if (n - v < 40 + 20)
            throw CsException(3002);
        std::memcpy(verifierHash, h + v + 40, 20);
        wrong = SsrwOOStream::VerifyRC4_SHApwd(salt, verifier, verifierHash, units, unitCount, key, keyBits);
        if (wrong)
            return -2;
        m_stream->SetKey(key, SsrwOOCrypt::kEncryptionRC4Block1024, SsrwOOCrypt::kHashAlgSHA1, keyBits);
    }
    else
    {
        if (n - v < 40 + 16)
            throw CsException(3002);
        std::memcpy(verifierHash, h + v + 40, 16);
        wrong = SsrwOOStream::VerifyRC4pwd(salt, verifier, verifierHash, units, unitCount, key);
        if (wrong)
            return -2;
        m_stream->SetKey(key, SsrwOOCrypt::kEncryptionRC4Block1024, 0);
    }
    m_encrypted = true;
    return 0;
}

bool XlBinaryReader::readPlainWorkbook(std::vector<unsigned char>& out)
{
    needStarted();
    if (!m_encrypted || m_filePassPosition < 0)
        return false;
    std::vector<unsigned char> plain(static_cast<size_t>(m_streamSize));
    SsrwOOStream& s = *m_stream;
    markBody(0, 0);
    s.seek(0, STG_START);
    long pos = 0;
    auto take = [&](long at, long n) {
        uint32_t count = static_cast<uint32_t>(n);
        s.read(plain.data() + at, &count);
        if (count != static_cast<uint32_t>(n))
            throw CsException(3002);
    };
    while (pos + 4 <= m_streamSize)
    {
        markBody(0, 0);
        s.seek(static_cast<int32_t>(pos), STG_START);
        take(pos, 4);
        const int16_t type = static_cast<int16_t>(plain[pos] | plain[pos + 1] << 8);
        const long length = plain[pos + 2] | plain[pos + 3] << 8;
        const long body = pos + 4;
        if (length > m_streamSize - body)
            throw CsException(3002);
        if (length)
        {
            if (pos <= m_filePassPosition || XlParserVisitor::keptInClear(type))
            {
                take(body, length);
            }
            else if (static_cast<uint16_t>(type) == kBoundSheet)
            {
                // The BOF position stands in clear.
                const long clear = length < 4 ? length : 4;
                take(body, clear);
                if (length > clear)
                {
                    s.MarkEncrypted(static_cast<int32_t>(pos), static_cast<int32_t>(body + length), 4);
                    take(body + clear, length - clear);
                }
            }
            else
            {
                markBody(body, body + length);
                take(body, length);
            }
        }
        pos = body + length;
    }
    markBody(0, 0);
    if (pos < m_streamSize)
    {
        s.seek(static_cast<int32_t>(pos), STG_START);
        take(pos, m_streamSize - pos);
    }
    // FILEPASS becomes a record of id 0 with a zero body.
    const long fpLength = plain[m_filePassPosition + 2] | plain[m_filePassPosition + 3] << 8;
    plain[m_filePassPosition] = 0;
    plain[m_filePassPosition + 1] = 0;
    std::fill(plain.begin() + m_filePassPosition + 4, plain.begin() + m_filePassPosition + 4 + fpLength, 0);
    out.swap(plain);
    return true;
}

// ---- The globals scan ----

int XlBinaryReader::scanGlobals(const Password& password)
{
    m_xfExtAt.clear();
    XlHeader header(static_cast<short>(kBof), 0, m_globalsVersion);
    while (true)
    {
        m_parser->getNextUniqueHeader(header);
        // A record of id 0 leaves the version unset.
        header.version = m_globalsVersion;
        const uint16_t type = static_cast<uint16_t>(header.type);
        if (type == kEof)
            return 0;
        if (type == kFilePass)
        {
            m_parser->skipHeader();
            const int result = decipher(password, header);
            if (result != 0)
                return result;
            header.type = static_cast<short>(kFilePass);
            continue;
        }
        scanGlobalRecord(header);
    }
}

void XlBinaryReader::scanGlobalRecord(XlHeader& header)
{
    const uint16_t type = static_cast<uint16_t>(header.type);
    switch (type)
    {
    case 0x0031: // FONT
    case 0x0231:
        setSlot(kFonts, true);
        return;
    case 0x041E: // FORMAT
    case 0x001E:
        setSlot(kNumberFormats, true);
        return;
    case 0x00E0: // XF
    case 0x0443:
        setSlot(kCellFormats, true);
        return;
    case 0x087D: // XFEXT, read with the XFs wherever it stands
        m_xfExtAt.push_back(static_cast<int32_t>(m_parser->getHeaderPosition()));
        return;
    case 0x01AE: // SUPBOOK
        setSlot(kLinks, false);
        m_currentLink = m_slots[kLinks];
        return;
    case 0x0018: // NAME
    case 0x0218:
        setSlot(kNames, true);
        return;
    case 0x0092:
        setSlot(kPalette, true);
        return;
    case 0x0293:
        // The first STYLE: later versions put a STYLEEXT after each, which
        // makes every STYLE a run of its own.
        setSlot(kStyles, false);
        return;
    case 0x00B8:
        setSlot(kRouting, true);
        return;
    case 0x00D5:
        setSlot(kPivotCaches, false);
        return;
    case kMsoDrawingGroup:
        setSlot(kDrawingGroup, false);
        return;
    case kHfPicture:
        setSlot(kWorkbookPictures, false);
        return;
    case 0x00E1:
        setSlot(kInterface, true);
        return;
    case 0x003D:
        setSlot(kWorkbookWindows, false);
        return;
    case 0x01A9:
        setSlot(kCustomViewSettings, true);
        return;
    case 0x0086: // WRITEPROT: no body to read
        m_fileProtection->writeReserved = 1;
        return;
    case 0x00D3: // OBJPROJ
        m_documentProperties->hasMacroProject = 1;
        return;
    case 0x01C0: // EXCEL9FILE
        m_documentProperties->excel9 = 1;
        return;
    case kBoundSheet:
        readBoundSheets(header);
        return;
    case kSst:
        readSst(header);
        return;
    case kBof:
    case 0x000E:
    case 0x0012:
    case 0x0013:
    case 0x0019:
    case 0x0022:
    case 0x0042:
    case 0x005B:
    case 0x005C:
    case 0x008C:
    case 0x008D:
    case 0x00DA:
    case 0x013D:
    case 0x0160:
    case 0x01AF:
    case 0x01B7:
    case 0x01BA:
    case 0x01BC:
    case 0x01C1:
        break;
    default:
        return;
    }
    m_parser->skipHeader();
    std::unique_ptr<XlRecord> record = readRecord(header);
    XlRecord* r = record.get();
    XlDocumentProperties& doc = *m_documentProperties;
    XlDocumentProtection& protection = *m_documentProtection;
    switch (type)
    {
    case kBof:
        if (XlBof* bof = dynamic_cast<XlBof*>(r))
        {
            m_documentInfo->build = bof->build;
            m_documentInfo->year = bof->year;
            m_documentInfo->versionWord = bof->lowestVersion;
            static const int bits[8] = {0, 1, 2, 3, 4, 5, 8, 6};
            for (int i = 0; i < 8; ++i)
                m_documentInfo->history[i] = (bof->historyFlags >> bits[i]) & 1u;
        }
        break;
    case 0x000E:
        if (auto* p = dynamic_cast<XlPrecision*>(r))
            doc.fullPrecision = p->flag;
        break;
    case 0x0012:
        if (auto* p = dynamic_cast<XlProtect*>(r))
            protection.structureLocked = p->flag;
        break;
    case 0x0013:
        if (auto* p = dynamic_cast<XlPassword*>(r))
            protection.passwordVerifier = static_cast<uint16_t>(p->value);
        break;
    case 0x0019:
        if (auto* p = dynamic_cast<XlWindowProtect*>(r))
            protection.windowsLocked = p->flag;
        break;
    case 0x0022:
        if (auto* p = dynamic_cast<Xl1904*>(r))
            doc.setDateBase(p->flag ? 1904 : 1900);
        break;
    case 0x0042:
        if (auto* p = dynamic_cast<XlCodePage*>(r))
            doc.setCodePage(p->codePage);
        break;
    case 0x005B:
        if (auto* p = dynamic_cast<XlFileSharing*>(r))
        {
            m_fileProtection->readOnlyRecommended = p->readOnly;
            m_fileProtection->reservationVerifier = static_cast<int16_t>(p->hash);
            copyText(m_fileProtection->reservationUser, p->userName);
        }
        break;
    case 0x005C:
        if (auto* p = dynamic_cast<XlWriteAccess*>(r))
            copyText(m_fileProtection->lastAuthor, p->userName);
        break;
    case 0x008C:
        if (auto* p = dynamic_cast<XlCountry*>(r))
            doc.country = p->defaultCountry;
        break;
    case 0x008D:
        if (auto* p = dynamic_cast<XlHideObj*>(r))
            doc.hideObjects = p->hide;
        break;
    case 0x00DA:
        if (auto* p = dynamic_cast<XlBookBool*>(r))
        {
            doc.noExternalSave = p->noExternalSave;
            doc.hasEnvelope = p->hasEnvelope;
            doc.envelopeVisible = p->envelopeVisible;
        }
        break;
    case 0x013D:
        if (auto* p = dynamic_cast<XlTabId*>(r))
        {
            short* table = p->table;
            const short count = p->count;
            p->ownsTable = 0;
            p->table = nullptr;
            p->count = 0;
            doc.takeTabIdTable(table, table ? count : 0);
        }
        break;
    case 0x0160:
        if (auto* p = dynamic_cast<XlUsesElfs*>(r))
            doc.usesElfs = p->flag;
        break;
    case 0x01AF:
        if (auto* p = dynamic_cast<XlProt4Rev*>(r))
            protection.revisionsLocked = p->flag;
        break;
    case 0x01B7:
        if (auto* p = dynamic_cast<XlRefreshAll*>(r))
            doc.refreshAll = p->flag;
        break;
    case 0x01BA:
        if (auto* p = dynamic_cast<XlCodeName*>(r))
            copyText(doc.codeName, p->userName);
        break;
    case 0x01BC:
        if (auto* p = dynamic_cast<XlProt4RevPass*>(r))
            protection.revisionPasswordVerifier = static_cast<uint16_t>(p->value);
        break;
    case 0x01C1:
        if (auto* p = dynamic_cast<XlRecalcID*>(r))
            doc.calculationBuild = static_cast<int32_t>(p->build);
        break;
    default:
        break;
    }
}

void XlBinaryReader::readBoundSheets(XlHeader& header)
{
    if (!m_sheets)
        m_sheets.reset(new XlSheetInfoTable());
    m_parser->skipHeader();
    while (static_cast<uint16_t>(header.type) == kBoundSheet)
    {
        std::unique_ptr<XlBoundSheet> sheet = readAs<XlBoundSheet>(header);
        m_sheets->append(sheet.release());
        readHeader(header);
    }
    // The record that ended the run is handled next.
    seekTo(m_parser->getHeaderPosition());
    header.type = static_cast<short>(kBoundSheet);
}

void XlBinaryReader::readSst(XlHeader& header)
{
    m_strings.reset(new XlStringExtractor());
    m_parser->skipHeader();
    std::unique_ptr<XlSst> sst = readAs<XlSst>(header);
    XlHeader next;
    readHeader(next);
    std::unique_ptr<XlExtSst> ext;
    if (static_cast<uint16_t>(next.type) == kExtSst)
    {
        ext = readAs<XlExtSst>(next);
    }
    else
    {
        // EXTSST is only an index: the strings are found without it.
        XlHeader none(static_cast<short>(kExtSst), 0, m_globalsVersion);
        ext.reset(new XlExtSst(none));
        seekTo(m_parser->getHeaderPosition());
    }
    m_strings->setStringExtractor(m_stream.get(), *sst, *ext);
    header.type = static_cast<short>(kSst);
}

// ---- Sheets ----

long XlBinaryReader::getSheetCount() const
{
    if (!m_sheets || m_sheets->records.count() == 0)
        throw CsException(8008);
    return static_cast<long>(m_sheets->records.count());
}

uint32_t XlBinaryReader::getSheetType(long sheet) const
{
    if (!m_sheets || m_sheets->records.count() == 0)
        throw CsException(8008);
    if (sheet < 0)
        throw CsException(1005);
    return m_sheets->getSheetType(static_cast<unsigned>(sheet));
}

uint32_t XlBinaryReader::getSheetHiddenState(long sheet) const
{
    if (!m_sheets || m_sheets->records.count() == 0)
        throw CsException(8008);
    if (sheet < 0)
        throw CsException(1005);
    return m_sheets->getSheetHiddenState(static_cast<unsigned>(sheet));
}

uint32_t XlBinaryReader::getSheetPosition(long sheet) const
{
    if (!m_sheets || m_sheets->records.count() == 0)
        throw CsException(8008);
    if (sheet < 0 || static_cast<unsigned long>(sheet) >= m_sheets->records.count())
        throw CsException(1005);
    return m_sheets->getSheetLocation(static_cast<unsigned>(sheet));
}

void XlBinaryReader::getSheetNames(ChVector<OcText>& names) const
{
    if (!m_sheets || m_sheets->records.count() == 0)
        throw CsException(8008);
    m_sheets->getSheetNames(names);
}

void XlBinaryReader::initCurrentWorksheet()
{
    if (m_currentSheet < 0)
        setSheet(0);
}

void XlBinaryReader::setSheet(long sheet)
{
    needStarted();
    if (sheet == m_currentSheet)
        return;
    resetWorksheet();
    const long count = getSheetCount();
    if (sheet < 0 || sheet >= count)
        throw CsException(1005);
    seekTo(static_cast<long>(m_sheets->getSheetLocation(static_cast<unsigned>(sheet))));
    XlHeader header;
    readHeader(header);
    if (static_cast<uint16_t>(header.type) != kBof)
        throw CsException(3002);
    std::unique_ptr<XlBof> bof = readAs<XlBof>(header);
    m_substream->sheetInfo.substreamType = bof->substreamType;
    bof->verifyExcelVersion();
    m_sheetVersion = bof->substreamVersion();
    if (m_sheetVersion != 9)
        throw CsException(8003);
    m_sheetType = m_sheets->getSheetType(static_cast<unsigned>(sheet));
    switch (m_sheetType)
    {
    case 0:
    case 1:
    case 6:
        m_scanKnown = static_cast<size_t>(sheet) < m_knownRuns.size() ? &m_knownRuns[static_cast<size_t>(sheet)] : nullptr;
        scanWorksheet();
        m_scanKnown = nullptr;
        break;
    case 2:
        scanChartsheet();
        break;
    default:
        throw CsException(1009);
    }
    m_currentSheet = sheet;
}

namespace {

const uint32_t kKeptCellRunBytes = 4096;

// ROW, DBCELL and the cell records.
bool inCellTable(uint16_t type)
{
    switch (type)
    {
    case 0x0208:
    case 0x00D7:
    case 0x0201:
    case 0x0203:
    case 0x0204:
    case 0x0004:
    case 0x0205:
    case 0x027E:
    case 0x00BD:
    case 0x00BE:
    case 0x00FD:
    case 0x00D6:
    case 0x0006:
    case 0x0206:
    case 0x0406:
        return true;
    default:
        return false;
    }
}

} // namespace

uint32_t XlBinaryReader::knownRunEnd(uint32_t start) const
{
    if (!m_scanKnown)
        return 0;
    const auto at = std::lower_bound(m_scanKnown->begin(), m_scanKnown->end(), std::make_pair(start, uint32_t(0)));
    return at != m_scanKnown->end() && at->first == start ? at->second : 0;
}

void XlBinaryReader::scanWorksheet()
{
    XlHeader header(static_cast<short>(kBof), 0, m_sheetVersion);
    // The start of the run of cell-table records the scan is in, or -1:
    // the records the next unique header passes over are of the type of the
    // one before, so a run goes on while each record met belongs to the
    // table (the scan notes those without moving).
    int64_t runStart = -1;
    while (true)
    {
        m_parser->getNextUniqueHeader(header);
        header.version = m_sheetVersion;
        if (static_cast<uint16_t>(header.type) == kEof)
            break;
        const bool tableRecord = inCellTable(static_cast<uint16_t>(header.type));
        if (!tableRecord)
            runStart = -1;
        else if (runStart < 0)
            runStart = m_parser->getHeaderPosition();
        scanSheetRecord(header);
        // Once the first ROW and the first cell are noted, the cell table
        // tells the scan nothing more: its runs are passed over in place.
        if (m_slots[kFirstRow] >= 0 && m_firstCell >= 0 && tableRecord)
        {
            SsrwOOStream& stream = *m_parser->getStream();
            const uint32_t end = knownRunEnd(static_cast<uint32_t>(runStart));
            if (end > stream.getPos())
                stream.seek(static_cast<int32_t>(end), STG_START);
            else
                m_parser->skipRecordsWhile(inCellTable);
            const uint32_t to = stream.getPos();
            // Short runs (a table broken by the records of text formulas)
            // cost a later walk little: only long ones are kept.
            if (to >= runStart + kKeptCellRunBytes)
                m_cellTableRuns.emplace_back(static_cast<uint32_t>(runStart), to);
            runStart = -1;
        }
    }
    // Cells and no ROW record at all: the cells are read from the first.
    if (m_slots[kFirstRow] < 0 && m_firstCell >= 0)
        m_nextCell = m_firstCell;
    else
        m_firstCell = -1;
}

void XlBinaryReader::scanSheetRecord(XlHeader& header)
{
    const uint16_t type = static_cast<uint16_t>(header.type);
    switch (type)
    {
    case kBof:
    {
        // A substream inside the sheet: a chart of its drawing.
        const long at = m_parser->getHeaderPosition();
        m_parser->skipHeader();
        std::unique_ptr<XlBof> bof = readAs<XlBof>(header);
        const bool chart = bof->substreamType == 0x20;
        bof.reset();
        if (!chart || !handleChartSubstream(at))
        {
            seekTo(at);
            m_parser->getHeader(header, m_sheetVersion);
            skipToEof(header);
        }
        // The next unique header must not pass over an EOF that follows.
        header.type = -1;
        return;
    }
    case kUsersViewBegin:
        setSlot(kCustomViews, true);
        while (true)
        {
            do
            {
                m_parser->skipAhead(header, m_sheetVersion);
                needMore(header);
            } while (static_cast<uint16_t>(header.type) != kUsersViewEnd);
            m_parser->seekNextRecord();
            m_parser->peekAhead(header, m_sheetVersion);
            if (static_cast<uint16_t>(header.type) != kUsersViewBegin)
                break;
        }
        header.type = -1;
        return;
    case 0x0208: // ROW
        if (m_slots[kFirstRow] < 0)
        {
            setSlot(kFirstRow, false);
            m_nextRow = m_slots[kFirstRow];
            m_nextCell = m_slots[kFirstRow];
        }
        return;
    case 0x0201: // cell records: the first one is noted for a sheet
    case 0x0203: // without any ROW record
    case 0x0204:
    case 0x0004:
    case 0x0205:
    case 0x027E:
    case 0x00BD:
    case 0x00BE:
    case 0x00FD:
    case 0x00D6:
    case 0x0006:
    case 0x0206:
    case 0x0406:
        if (m_firstCell < 0)
            m_firstCell = static_cast<int32_t>(m_parser->getHeaderPosition());
        return;
    case 0x007D:
        setSlot(kColumns, true);
        return;
    case 0x003E:
    case 0x023E:
        setSlot(kSheetViews, false);
        return;
    case 0x001C:
        setSlot(kNotes, true);
        return;
    case 0x00B0:
        setSlot(kPivotTables, false);
        return;
    case kBitmap:
        setSlot(kBackground, true);
        return;
    case 0x01B2:
        setSlot(kDataValidation, false);
        return;
    case 0x0050:
        setSlot(kConsolidation, false);
        return;
    case 0x0868:
        setSlot(kRangeProtection, false);
        return;
    case 0x00AE:
        setSlot(kScenarios, false);
        return;
    case 0x01B8:
        setSlot(kHyperlinks, false);
        return;
    case 0x01B0:
        setSlot(kConditionalFormats, false);
        return;
    case 0x00E5:
        setSlot(kMergedCells, true);
        return;
    case 0x00EF:
        setSlot(kPhonetic, true);
        return;
    case 0x009B:
    case 0x009D:
        setSlot(kAutoFilter, false);
        return;
    case kMsoDrawingSelection:
        setSlot(kDrawingSelection, false);
        return;
    case kHfPicture:
        setSlot(kSheetPictures, false);
        return;
    case 0x0872:
        setSlot(kLists, false);
        return;
    case kList12:
        m_list12At.push_back(static_cast<int32_t>(m_parser->getHeaderPosition()));
        return;
    case kMsoDrawing:
        if (m_substream->nextDrawingPosition < 0)
            m_substream->nextDrawingPosition = static_cast<int32_t>(m_parser->getHeaderPosition());
        return;
    case 0x020B: // INDEX
    case 0x0200: // DIMENSIONS
    case 0x0225: // DEFAULTROWHEIGHT
    case 0x0025:
    case 0x0055:
    case 0x0099:
    case 0x0080:
    case 0x0081:
    case 0x0082:
    case 0x002A:
    case 0x002B:
    case 0x001B:
    case 0x001A:
    case 0x0862:
    case 0x01BA:
    case 0x000C:
    case 0x000D:
    case 0x000F:
    case 0x0010:
    case 0x0011:
    case 0x005F:
    case 0x0012:
    case 0x0013:
    case 0x0063:
    case 0x00DD:
    case 0x0867:
    case 0x0090:
    case 0x0014:
    case 0x0015:
    case 0x0026:
    case 0x0027:
    case 0x0028:
    case 0x0029:
    case 0x0083:
    case 0x0084:
    case 0x00A1:
    case 0x0033:
        break;
    default:
        return;
    }
    m_parser->skipHeader();
    std::unique_ptr<XlRecord> record;
    if (type == 0x0025)
    {
        // The BIFF2 id of DEFAULTROWHEIGHT carries the same body.
        record = readAs<XlDefaultRowHeight>(header);
    }
    else
    {
        record = readRecord(header);
    }
    XlRecord* r = record.get();
    XlWorksheetProperties& ws = *m_worksheetProperties;
    XlWorksheetProtection& wp = *m_worksheetProtection;
    XlCalculationProperties& calc = *m_calculation;
    XlPageProperties& page = m_substream->pageProperties;
    switch (type)
    {
    case 0x020B:
        if (auto* p = dynamic_cast<XlIndex*>(r))
        {
            m_substream->sheetInfo.rowBlockCount = static_cast<int32_t>(p->count);
            record.release();
            m_index.reset(p);
        }
        break;
    case 0x0200:
        if (auto* p = dynamic_cast<XlDimensions*>(r))
            m_substream->cellTableInfo.setDimensions(static_cast<uint32_t>(p->firstRow),
                                                     static_cast<uint32_t>(p->rowLimit), p->firstColumn,
                                                     p->columnLimit);
        break;
    case 0x0225:
    case 0x0025:
        if (auto* p = dynamic_cast<XlDefaultRowHeight*>(r))
        {
            ws.defaultRowHeight = p->height;
            ws.defaultRowCustomHeight = p->customHeight;
            ws.defaultRowZeroHeight = p->zeroHeight;
            ws.defaultRowThickTop = p->thickTop;
            ws.defaultRowThickBottom = p->thickBottom;
        }
        break;
    case 0x0055:
        if (auto* p = dynamic_cast<XlDefColWidth*>(r))
            ws.defaultColumnWidth = static_cast<int16_t>(p->width);
        break;
    case 0x0099:
        if (auto* p = dynamic_cast<XlStandardWidth*>(r))
            ws.standardWidth = p->width;
        break;
    case 0x0080:
        if (auto* p = dynamic_cast<XlGuts*>(r))
        {
            ws.rowGutter = p->rowGutter;
            ws.columnGutter = p->columnGutter;
            ws.rowLevels = p->rowLevels;
            ws.columnLevels = p->columnLevels;
        }
        break;
    case 0x0081:
        if (auto* p = dynamic_cast<XlWsBool*>(r))
        {
            ws.showAutoBreaks = p->showAutoBreaks;
            ws.dialogSheet = p->dialogSheet;
            ws.applyStyles = p->applyStyles;
            ws.summaryRowsBelow = p->summaryRowsBelow;
            ws.summaryColumnsRight = p->summaryColumnsRight;
            ws.fitToPage = p->fitToPage;
            ws.showOutlineSymbols = p->showOutlineSymbols;
            ws.altExpressionEval = p->altExpressionEval;
            ws.altFormulaEntry = p->altFormulaEntry;
        }
        break;
    case 0x0082:
        if (auto* p = dynamic_cast<XlGridSet*>(r))
            ws.gridSet = p->flag;
        break;
    case 0x002A:
        if (auto* p = dynamic_cast<XlPrintHeaders*>(r))
            ws.printHeadings = p->flag;
        break;
    case 0x002B:
        if (auto* p = dynamic_cast<XlPrintGridlines*>(r))
            ws.printGridlines = p->flag;
        break;
    case 0x001B:
    case 0x001A:
        if (auto* p = dynamic_cast<XlPageBreaks*>(r))
        {
            for (uint32_t i = 0; i < p->getCount(); ++i)
            {
                XlBrk* b = p->getPageBreak(i);
                if (type == 0x001B)
                    ws.appendHorizPageBreak(b);
                else
                    ws.appendVertPageBreak(b);
            }
            p->ownsBreaks = 0;
        }
        break;
    case 0x0862:
        if (auto* p = dynamic_cast<XlSheetTab*>(r))
        {
            ws.tabColour = p->tabColour;
            ws.hasTabColourForm = p->size >= 40;
            ws.tabFlags = p->longFlags;
            ws.tabColourForm = p->colour;
        }
        break;
    case 0x01BA:
        if (auto* p = dynamic_cast<XlCodeName*>(r))
            copyText(ws.codeName, p->userName);
        break;
    case 0x000C:
        if (auto* p = dynamic_cast<XlCalcCount*>(r))
            calc.iterationCount = static_cast<int16_t>(p->value);
        break;
    case 0x000D:
        if (auto* p = dynamic_cast<XlCalcMode*>(r))
            calc.calculationMode = static_cast<int16_t>(p->value);
        break;
    case 0x000F:
        if (auto* p = dynamic_cast<XlRefMode*>(r))
            calc.referenceMode = p->value;
        break;
    case 0x0010:
        if (auto* p = dynamic_cast<XlDelta*>(r))
            calc.iterationDelta = p->value;
        break;
    case 0x0011:
        if (auto* p = dynamic_cast<XlIteration*>(r))
            calc.iterate = p->flag;
        break;
    case 0x005F:
        if (auto* p = dynamic_cast<XlSaveRecalc*>(r))
            calc.recalculateBeforeSave = p->flag;
        break;
    case 0x0012:
        if (auto* p = dynamic_cast<XlProtect*>(r))
            wp.sheetLocked = p->flag;
        break;
    case 0x0013:
        if (auto* p = dynamic_cast<XlPassword*>(r))
            wp.passwordVerifier = static_cast<uint16_t>(p->value);
        break;
    case 0x0063:
        if (auto* p = dynamic_cast<XlObjProtect*>(r))
            wp.objectsLocked = p->flag;
        break;
    case 0x00DD:
        if (auto* p = dynamic_cast<XlScenProtect*>(r))
            wp.scenariosLocked = p->flag;
        break;
    case 0x0867:
        // Only a shared feature of the protection kind carries the flags.
        if (auto* p = dynamic_cast<XlSheetProtection*>(r))
            if (!p->raw)
                wp.actions = p->actions;
        break;
    case 0x0090:
        if (auto* p = dynamic_cast<XlSort*>(r))
        {
            XlSortInfo& s = *m_sort;
            s.byColumns = p->byColumns;
            s.key1Descending = p->key1Descending;
            s.key2Descending = p->key2Descending;
            s.key3Descending = p->key3Descending;
            s.caseSensitive = p->caseSensitive;
            s.customOrder = p->customOrder;
            s.alternateMethod = p->alternateMethod;
            copyText(s.key1, p->keys[0]);
            copyText(s.key2, p->keys[1]);
            copyText(s.key3, p->keys[2]);
        }
        break;
    case 0x0014:
    case 0x0015:
        if (auto* p = dynamic_cast<XlHeaderFooterRecord*>(r))
            if (p->text)
            {
                if (type == 0x0014)
                    page.setHeaderString(p->text->text);
                else
                    page.setFooterString(p->text->text);
            }
        break;
    case 0x0026:
        if (auto* p = dynamic_cast<XlLeftMargin*>(r))
            page.leftMargin = p->value;
        break;
    case 0x0027:
        if (auto* p = dynamic_cast<XlRightMargin*>(r))
            page.rightMargin = p->value;
        break;
    case 0x0028:
        if (auto* p = dynamic_cast<XlTopMargin*>(r))
            page.topMargin = p->value;
        break;
    case 0x0029:
        if (auto* p = dynamic_cast<XlBottomMargin*>(r))
            page.bottomMargin = p->value;
        break;
    case 0x0083:
        if (auto* p = dynamic_cast<XlHCenter*>(r))
            page.centreHorizontally = p->flag;
        break;
    case 0x0084:
        if (auto* p = dynamic_cast<XlVCenter*>(r))
            page.centreVertically = p->flag;
        break;
    case 0x00A1:
        if (auto* p = dynamic_cast<XlSetup*>(r))
            page.setup = p->fields;
        break;
    case 0x0033:
        if (auto* p = dynamic_cast<XlPrintSize*>(r))
            page.printSize = static_cast<int16_t>(p->value);
        break;
    default:
        break;
    }
}

// ---- Marks ----

OcMark* XlBinaryReader::createMark() const
{
    needStarted();
    XlMark* m = new XlMark();
    m->position = m_stream->getPos();
    return m;
}

void XlBinaryReader::mark(OcMark* mark) const
{
    XlMark* m = dynamic_cast<XlMark*>(mark);
    if (!m)
        throw CsException(1004);
    needStarted();
    if (m_esh->isStarted())
        OcBinaryReader::mark(mark);
    m->position = m_stream->getPos();
}

void XlBinaryReader::seek(const OcMark* mark)
{
    const XlMark* m = dynamic_cast<const XlMark*>(mark);
    if (!m)
        throw CsException(1004);
    needStarted();
    if (m_esh->isStarted())
        OcBinaryReader::seek(mark);
    seekTo(static_cast<long>(m->position));
}

void XlBinaryReader::seek(const EshContainer&, uint32_t)
{
    throw CsException(1009);
}

void XlBinaryReader::seek(const EshRoot&, uint32_t)
{
    throw CsException(1009);
}

void XlBinaryReader::read(EshRoot&)
{
    throw CsException(1009);
}

void XlBinaryReader::read(EshObject& object)
{
    m_esh->read(object);
}

// ---- Common records ----

void XlBinaryReader::read(OcSummary& summary)
{
    needStarted();
    readSummary(summary);
}

void XlBinaryReader::read(OcCustomProperties& properties)
{
    needStarted();
    readCustomProperties(properties);
}

void XlBinaryReader::read(OcSmartTags& tags)
{
    readSmartTags(tags);
}

void XlBinaryReader::read(OcMacros& macros)
{
    needStarted();
    if (m_root->findChild(kMacroStorageName) != 0)
        return;
    std::unique_ptr<SsrwOOStorage> storage(m_root->openStorage(kMacroStorageName));
    readMacros(macros, storage.get());
}

void XlBinaryReader::read(OcMsoEnvelope&) {}

// ---- OfficeArt roots and data held in records ----

void XlBinaryReader::read(XlEshRoot& root)
{
    needStarted();
    root.dataLength = 0;
    int32_t position = -1;
    switch (root.drawingKind)
    {
    case XlEshRoot::kDrawingGroup:
        position = m_slots[kDrawingGroup];
        break;
    case XlEshRoot::kHeaderFooterGroup:
        position = m_slots[kWorkbookPictures];
        break;
    case XlEshRoot::kSheetDrawing:
        position = m_substream->drawingDataOffset;
        break;
    case XlEshRoot::kSheetHeaderFooter:
        position = m_slots[kSheetPictures];
        break;
    default:
        return;
    }
    if (position < 0)
        return;
    seekTo(position);
    m_esh->finish();
    m_esh->reset();
    m_esh->start(m_stream.get());
    m_esh->read(root);
}

void XlBinaryReader::read(XlBinaryData& data)
{
    needStarted();
    OcBinaryData& block = data.data;
    const uint32_t wanted = block.m_capacity;
    block.m_length = 0;
    if (wanted == 0 || !block.m_pBuffer)
        return;
    seekTo(static_cast<long>(data.streamOffset));
    XlHeader header;
    readHeader(header);
    const uint16_t type = static_cast<uint16_t>(header.type);
    // limit holds the byte offset into the host's logical data.
    long offset = static_cast<long>(data.limit);
    if (type == kBof)
    {
        // A whole substream, copied raw.
        const long from = static_cast<long>(data.streamOffset) + offset;
        if (from > m_streamSize)
            throw CsException(3002);
        seekTo(from);
        markBody(0, 0);
        const long left = m_streamSize - from;
        uint32_t n = static_cast<unsigned long>(left) < wanted ? static_cast<uint32_t>(left) : wanted;
        m_stream->read(block.m_pBuffer, &n);
        block.m_length = n;
        return;
    }
    long skip; // leading body bytes that are not data
    switch (type)
    {
    case kImData:
    case kBitmap:
        skip = 8;
        break;
    case kMsoDrawing:
    case kMsoDrawingGroup:
    case kMsoDrawingSelection:
    case kContinue:
    case kGelFrame:
        skip = 0;
        break;
    case kHfPicture:
        skip = 14;
        break;
    default:
        throw CsException(1009);
    }
    if (static_cast<long>(header.length) < skip)
        throw CsException(3002);
    // The current record's body and where its data starts.
    long bodyStart = static_cast<long>(m_stream->getPos());
    long bodyEnd = bodyStart + static_cast<long>(header.length);
    long dataStart = bodyStart + skip;
    // Steps to the next host record; false when it does not continue the data.
    auto next = [&]() {
        seekTo(bodyEnd);
        readHeader(header);
        const uint16_t t = static_cast<uint16_t>(header.type);
        if (!isValidBinaryRecordType(t))
            return false;
        bodyStart = static_cast<long>(m_stream->getPos());
        bodyEnd = bodyStart + static_cast<long>(header.length);
        dataStart = bodyStart;
        if (t == kHfPicture)
        {
            // Each continuation has its own future-record header.
            if (header.length < 14)
                throw CsException(3002);
            dataStart += 14;
        }
        return true;
    };
    while (offset >= bodyEnd - dataStart)
    {
        offset -= bodyEnd - dataStart;
        if (!next())
            return;
    }
    uint32_t got = 0;
    while (got < wanted)
    {
        const long from = dataStart + offset;
        const long left = bodyEnd - from;
        const uint32_t take = static_cast<unsigned long>(left) < wanted - got ? static_cast<uint32_t>(left) : wanted - got;
        if (take)
        {
            // The whole body is the deciphering region; seek inside it.
            seekTo(bodyStart);
            markBody(bodyStart, bodyEnd);
            m_stream->seek(static_cast<int32_t>(from - bodyStart), STG_CUR);
            uint32_t n = take;
            m_stream->read(block.m_pBuffer + got, &n);
            markBody(0, 0);
            got += n;
            if (n != take)
                break;
        }
        offset = 0;
        if (got >= wanted || !next())
            break;
    }
    block.m_length = got;
}
