#include "tools/zelvane/BinaryDecrypt.h"

#include "formats/storage/RC4Keys.h"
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

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

const unsigned short* u16(const char16_t* s)
{
    return reinterpret_cast<const unsigned short*>(s);
}

// Key material of a checked password, wiped when it goes.
struct KeyMaterial
{
    unsigned char bytes[20] = {};
    ~KeyMaterial() { SecureWipe(bytes, sizeof bytes); }
};

// Checks the password against the header; fills `key` when it is right.
BinaryDecryptStatus verify(Rc4Header& h, const ORX::zvstring& password, KeyMaterial& key)
{
    std::vector<unsigned short> units(password.begin(), password.end());
    int r;
    if (h.cryptoApi)
        r = SsrwOOStream::VerifyRC4_SHApwd(h.salt, h.verifier, h.verifierHash, units.data(), int(units.size()),
                                           key.bytes, h.keyBits);
    else
        r = SsrwOOStream::VerifyRC4pwd(h.salt, h.verifier, h.verifierHash, units.data(), int(units.size()),
                                       key.bytes);
    if (!units.empty())
        SecureWipe(units.data(), units.size() * sizeof(unsigned short));
    return r == 0 ? BinaryDecryptStatus::Decrypted : BinaryDecryptStatus::WrongPassword;
}

void keyStream(SsrwOOStgStream& s, const Rc4Header& h, KeyMaterial& key, SsrwOOCrypt::EEncryptionMethod method)
{
    s.SetKey(key.bytes, method, h.cryptoApi ? SsrwOOCrypt::kHashAlgSHA1 : 0, h.keyBits);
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
    std::vector<uint8_t>& word = r.streams[u"WordDocument"] = readParserStream(*parser.getWordDocumentStream());
    std::unique_ptr<SsrwOOStgInfo> tableInfo(parser.getTableStream()->getInfo());
    const bool zero = std::strcmp(tableInfo->getName(), "0Table") == 0;
    r.streams[zero ? u"0Table" : u"1Table"] = readParserStream(*parser.getTableStream());
    if (parser.getDataStream())
        r.streams[u"Data"] = readParserStream(*parser.getDataStream());
    // The output opens without a password: not encrypted, not obfuscated, no key.
    const uint16_t flags = le16(word.data() + 10);
    const uint16_t cleared = static_cast<uint16_t>(flags & ~(0x0100 | 0x8000));
    word[10] = static_cast<uint8_t>(cleared);
    word[11] = static_cast<uint8_t>(cleared >> 8);
    std::memset(word.data() + 14, 0, 4);
    r.status = BinaryDecryptStatus::Decrypted;
    return r;
}

// Record bodies of these ids are stored as they are in an encrypted workbook.
bool bodyNeverEncrypted(uint16_t id)
{
    switch (id) {
    case 0x0809: // BOF
    case 0x002F: // FILEPASS
    case 0x00E1: // INTERFACEHDR
    case 0x0138: // RRDHEAD
    case 0x0194: // USREXCL
    case 0x0195: // FILELOCK
    case 0x0196: // RRDINFO
        return true;
    default:
        return false;
    }
}

BinaryDecryptResult decryptExcel(SsrwOORootStorage& root, const ORX::zvstring& password)
{
    std::vector<uint8_t> raw;
    {
        std::unique_ptr<SsrwOOStgStream> s(root.openStream("Workbook"));
        raw = SsrwReadRest(*s);
    }
    // Find FILEPASS among the records of the workbook globals.
    size_t pos = 0, filePass = SIZE_MAX;
    while (pos + 4 <= raw.size()) {
        const uint16_t id = le16(&raw[pos]), length = le16(&raw[pos + 2]);
        if (raw.size() - pos - 4 < length)
            return damaged("a record runs past the end of the workbook stream");
        if (pos == 0 && id != 0x0809)
            return damaged("the workbook stream does not start with BOF");
        if (id == 0x002F) {
            filePass = pos;
            break;
        }
        if (id == 0x000A) // EOF of the globals: no FILEPASS
            break;
        pos += 4 + size_t(length);
    }
    if (raw.size() < 4)
        return damaged("the workbook stream is too short");
    if (filePass == SIZE_MAX)
        return withStatus(BinaryDecryptStatus::NotEncrypted);
    const uint16_t fpLength = le16(&raw[filePass + 2]);
    const uint8_t* body = &raw[filePass + 4];
    if (fpLength < 2)
        return damaged("FILEPASS is cut short");
    const uint16_t type = le16(body);
    if (type == 0)
        return withStatus(BinaryDecryptStatus::XorObfuscation);
    if (type != 1)
        return withStatus(BinaryDecryptStatus::Unsupported);
    Rc4Header h = parseRc4Header(body + 2, fpLength - 2u);
    if (h.status != BinaryDecryptStatus::Decrypted)
        return h.status == BinaryDecryptStatus::Damaged ? damaged("FILEPASS is cut short or damaged")
                                                        : withStatus(h.status);
    KeyMaterial key;
    if (verify(h, password, key) != BinaryDecryptStatus::Decrypted)
        return withStatus(BinaryDecryptStatus::WrongPassword);

    // Read the stream again through the keyed stream: headers as stored,
    // bodies after FILEPASS decrypted with the key stream of their offset.
    BinaryDecryptResult r;
    std::vector<uint8_t>& out = r.streams[u"Workbook"];
    out.resize(raw.size());
    std::unique_ptr<SsrwOOStgStream> s(root.openStream("Workbook"));
    keyStream(*s, h, key, SsrwOOCrypt::kEncryptionRC4Block1024);
    pos = 0;
    while (pos + 4 <= raw.size()) {
        uint32_t n = 4;
        s->read(&out[pos], &n);
        const uint16_t id = le16(&out[pos]), length = le16(&out[pos + 2]);
        if (raw.size() - pos - 4 < length)
            return damaged("a record runs past the end of the workbook stream");
        const size_t bodyStart = pos + 4, bodyEnd = bodyStart + length;
        size_t plain = 0; // leading body bytes stored as they are
        if (pos <= filePass || bodyNeverEncrypted(id))
            plain = length;
        else if (id == 0x0085) // BOUNDSHEET8: its stream position is not encrypted
            plain = std::min<size_t>(4, length);
        if (plain) {
            n = uint32_t(plain);
            s->read(&out[bodyStart], &n);
        }
        if (bodyStart + plain < bodyEnd) {
            s->MarkEncrypted(int32_t(bodyStart + plain), int32_t(bodyEnd), 0);
            n = uint32_t(bodyEnd - bodyStart - plain);
            s->read(&out[bodyStart + plain], &n);
        }
        pos = bodyEnd;
    }
    // Bytes after the last whole record header are kept as they are.
    if (pos < raw.size())
        std::memcpy(&out[pos], &raw[pos], raw.size() - pos);
    // FILEPASS becomes a record of id 0 with a zero body, so nothing moves.
    std::memset(&out[filePass], 0, 2);
    std::memset(&out[filePass + 4], 0, fpLength);
    r.status = BinaryDecryptStatus::Decrypted;
    return r;
}

} // namespace

Rc4Header parseRc4Header(const uint8_t* bytes, size_t n)
{
    Rc4Header h;
    if (!bytes || n < 4)
        return h;
    const uint16_t major = le16(bytes), minor = le16(bytes + 2);
    if (major == 1 && minor == 1) {
        if (n < 4 + 48)
            return h;
        std::memcpy(h.salt, bytes + 4, 16);
        std::memcpy(h.verifier, bytes + 20, 16);
        std::memcpy(h.verifierHash, bytes + 36, 16);
        h.status = BinaryDecryptStatus::Decrypted;
        return h;
    }
    if (minor != 2 || major < 2 || major > 4) {
        h.status = BinaryDecryptStatus::Unsupported;
        return h;
    }
    // RC4 CryptoAPI: flags, header size, header, then the verifier.
    if (n < 12)
        return h;
    const uint32_t flags = le32(bytes + 4), headerSize = le32(bytes + 8);
    if (headerSize < 32 || headerSize > n - 12)
        return h;
    const uint8_t* header = bytes + 12;
    const uint32_t algId = le32(header + 8), algIdHash = le32(header + 12), keySize = le32(header + 16);
    if (!(flags & 0x04) || (flags & 0x20) || algId != 0x6801 || algIdHash != 0x8004 ||
        SsrwOOCrypt::RC4KeyBytes(keySize) == 0) {
        h.status = BinaryDecryptStatus::Unsupported;
        return h;
    }
    const size_t v = 12 + size_t(headerSize);
    if (n - v < 4 + 16 + 16 + 4 + 20)
        return h;
    if (le32(bytes + v) != 16 || le32(bytes + v + 36) != 20)
        return h;
    std::memcpy(h.salt, bytes + v + 4, 16);
    std::memcpy(h.verifier, bytes + v + 20, 16);
    std::memcpy(h.verifierHash, bytes + v + 40, 20);
    h.cryptoApi = true;
    h.keyBits = keySize;
    h.status = BinaryDecryptStatus::Decrypted;
    return h;
}

BinaryDecryptResult decryptBinaryDocument(FILE* file, const ORX::zvstring& password)
{
    std::rewind(file);
    SsrwOORootStorage root;
    root.openInStream(file, STG_READ);
    if (root.hasChild(u16(u"WordDocument"))) {
        root.close(true);
        std::rewind(file);
        return decryptWord(file, password);
    }
    BinaryDecryptResult r = root.hasChild(u16(u"Workbook")) ? decryptExcel(root, password)
                                                            : withStatus(BinaryDecryptStatus::NotADocument);
    root.close(true);
    return r;
}

} // namespace zelvane
