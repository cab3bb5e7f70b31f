#include "tools/zelvane/BinaryDecrypt.h"

#include "formats/excel/XlBinaryReader.h"
#include "formats/excel/XlObjectFactory.h"
#include "formats/storage/SecureWipe.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/StreamRest.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdParser.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zelvane {

namespace {

uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A stream's name as the file stores it.
std::u16string nameOf(SsrwOOStream& s)
{
    std::unique_ptr<SsrwOOStgInfo> info(s.getInfo());
    return reinterpret_cast<const char16_t*>(info->getWcsName());
}

BinaryDecryptResult damaged(const std::string& what)
{
    BinaryDecryptResult r;
    r.status = BinaryDecryptStatus::Damaged;
    r.detail = what;
    return r;
}

BinaryDecryptResult withStatus(BinaryDecryptStatus status)
{
    BinaryDecryptResult r;
    r.status = status;
    return r;
}

// Every byte of one of the parser's streams, read through its decryption.
std::vector<uint8_t> readParserStream(SsrwOOStream& s)
{
    s.seek(0, STG_START);
    return SsrwReadRest(s);
}

// The Word parser checks the password and keys its streams (RC4, RC4
// CryptoAPI and XOR obfuscation); the streams are then read whole.
BinaryDecryptResult decryptWord(FILE* file, const ORX::zvstring& password)
{
    WrdParser parser;
    std::vector<unsigned short> units(password.begin(), password.end());
    units.push_back(0);
    int opened;
    try {
        opened = parser.openDoc(file, password.empty() ? nullptr : units.data());
    } catch (const CsException& e) {
        SecureWipe(units.data(), units.size() * sizeof(unsigned short));
        switch (e.m_code) {
        case 8003:
            return damaged("not a Word document (no file information block)");
        case 11:
            return damaged("not a Word document (no table stream)");
        case 8006:
            return withStatus(BinaryDecryptStatus::Unsupported);
        default:
            // Errors of the compound file keep their code in the message.
            if (e.m_code > 0 && e.m_code < 100)
                return damaged("damaged compound file (error " + std::to_string(e.m_code) + ")");
            return damaged(parser.getFib().fEncrypted ? "damaged encryption header" : "damaged file information block");
        }
    }
    SecureWipe(units.data(), units.size() * sizeof(unsigned short));
    if (opened != 0)
        return withStatus(BinaryDecryptStatus::WrongPassword);
    if (!parser.getFib().fEncrypted)
        return withStatus(BinaryDecryptStatus::NotEncrypted);

    BinaryDecryptResult r;
    // Each under the name it has in the file, whatever its case.
    std::vector<uint8_t>& word = r.streams[nameOf(*parser.getWordDocumentStream())] =
        readParserStream(*parser.getWordDocumentStream());
    r.streams[nameOf(*parser.getTableStream())] = readParserStream(*parser.getTableStream());
    if (parser.getDataStream())
        r.streams[nameOf(*parser.getDataStream())] = readParserStream(*parser.getDataStream());
    // The output opens without a password: not encrypted, not obfuscated, no key.
    const uint16_t flags = le16(word.data() + 10);
    const uint16_t cleared = static_cast<uint16_t>(flags & ~(0x0100 | 0x8000));
    word[10] = static_cast<uint8_t>(cleared);
    word[11] = static_cast<uint8_t>(cleared >> 8);
    std::memset(word.data() + 14, 0, 4);
    r.status = BinaryDecryptStatus::Decrypted;
    return r;
}

// The workbook reader checks the password and keys the stream (XOR
// obfuscation, RC4 and RC4 CryptoAPI); the stream is then read whole.
BinaryDecryptResult decryptExcel(FILE* file, const ORX::zvstring& password)
{
    std::vector<unsigned short> units(password.begin(), password.end());
    units.push_back(0);
    struct Wipe
    {
        std::vector<unsigned short>& v;
        ~Wipe() { SecureWipe(v.data(), v.size() * sizeof(unsigned short)); }
    } wipe{units};
    XlObjectFactory factory;
    XlBinaryReader reader(factory);
    BinaryDecryptResult r;
    try {
        const int opened = reader.start(file, password.empty() ? nullptr : units.data());
        if (opened != 0)
            return withStatus(BinaryDecryptStatus::WrongPassword);
        std::vector<uint8_t> plain;
        if (!reader.readPlainWorkbook(plain))
            return withStatus(BinaryDecryptStatus::NotEncrypted);
        r.workbook = nameOf(*reader.getWorkbookStream());
        r.streams[r.workbook].swap(plain);
    } catch (const CsException& e) {
        switch (e.m_code) {
        case 8006:
            return withStatus(BinaryDecryptStatus::Unsupported);
        case 8003:
            return damaged("not a BIFF8 workbook");
        default:
            if (e.m_code > 0 && e.m_code < 100)
                return damaged("damaged compound file (error " + std::to_string(e.m_code) + ")");
            return damaged("damaged workbook (error " + std::to_string(e.m_code) + ")");
        }
    }
    reader.finish();
    r.status = BinaryDecryptStatus::Decrypted;
    return r;
}

} // namespace

BinaryDecryptResult decryptBinaryDocument(FILE* file, const ORX::zvstring& password)
{
    std::rewind(file);
    SsrwOORootStorage root;
    root.openInStream(file, STG_READ);
    const bool word = root.findChild("WordDocument") == 1;
    const bool workbook = root.findChild("Workbook") == 1 || root.findChild("Book") == 1;
    root.close(true);
    std::rewind(file);
    if (word)
        return decryptWord(file, password);
    if (workbook)
        return decryptExcel(file, password);
    return withStatus(BinaryDecryptStatus::NotADocument);
}

} // namespace zelvane
