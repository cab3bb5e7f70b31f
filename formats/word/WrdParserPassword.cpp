// Password-protected documents: the XOR obfuscation verifier and key array,
// and the RC4 and RC4 CryptoAPI password checks. The streams decrypt what is
// read once they are keyed (see WrdParser::init).
#include "formats/word/WrdParser.h"

#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/RC4Keys.h"
#include "formats/storage/SecureWipe.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdFileSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"

#include <cstring>
#include <vector>

namespace {

// The pad bytes that follow a short password in the XOR array.
const unsigned char kPadArray[15] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                     0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};

// XOR obfuscation uses at most this many password characters.
const uint32_t kXorCharacters = 15;

uint16_t lfsrStep(uint16_t value)
{
    const bool out = (value & 0x8000) != 0;
    value = static_cast<uint16_t>(value << 1);
    return out ? static_cast<uint16_t>(value ^ 0x1021) : value;
}

struct Wiped
{
    std::vector<unsigned char> bytes;
    ~Wiped()
    {
        if (!bytes.empty())
            SecureWipe(bytes.data(), bytes.size());
    }
};

} // namespace

uint32_t WrdParser::xorBytes(unsigned char* out16) const
{
    const uint32_t n = m_passwordLength < kXorCharacters ? m_passwordLength : kXorCharacters;
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned short c = m_pPassword[i];
        out16[i] = static_cast<unsigned char>((c & 0xFF) ? (c & 0xFF) : (c >> 8));
    }
    return n;
}

int32_t WrdParser::hashPassword() const
{
    if (!m_pPassword || m_passwordLength == 0)
        return 0;
    const uint32_t n = m_passwordLength < kXorCharacters ? m_passwordLength : kXorCharacters;
    ORX::zvstring password;
    password.assign(m_pPassword, m_pPassword + n);
    const int32_t hash = BASE::ProtectionUtil::CalculateMsHash(password);
    SecureWipe(&password[0], password.size() * sizeof(unsigned short));
    return hash;
}

uint16_t WrdParser::seedPassword() const
{
    unsigned char bytes[16] = {};
    const uint32_t n = xorBytes(bytes);
    uint16_t d = 0x8000, a = 0xFFFF, r = 0;
    for (uint32_t i = n; i-- > 0;) {
        uint32_t v = bytes[i] & 0x7Fu;
        for (int k = 0; k < 8; ++k) {
            d = lfsrStep(d);
            a = lfsrStep(a);
            if (v & 1u)
                r ^= d;
            v >>= 1;
        }
    }
    SecureWipe(bytes, sizeof bytes);
    return static_cast<uint16_t>(r ^ a);
}

void WrdParser::baseXorKey()
{
    unsigned char bytes[16] = {};
    const uint32_t n = xorBytes(bytes);
    for (uint32_t i = n; i < 16; ++i)
        bytes[i] = kPadArray[i - n];
    const uint16_t seed = seedPassword();
    for (uint32_t i = 0; i < 16; ++i) {
        const unsigned char x = static_cast<unsigned char>(bytes[i] ^ ((i & 1) ? (seed >> 8) : (seed & 0xFF)));
        m_key[i] = static_cast<unsigned char>((x >> 1) | (x << 7));
    }
    SecureWipe(bytes, sizeof bytes);
}

int WrdParser::baseRc4Key(SsrwOOStream* stream, unsigned int* variant)
{
    const int32_t lKey = m_fib.lKey;
    if (lKey < 4 || static_cast<uint32_t>(lKey) > streamSize(stream))
        throw CsException(2001);
    Wiped header;
    header.bytes.resize(static_cast<size_t>(lKey));
    stream->seek(0, STG_START);
    uint32_t got = static_cast<uint32_t>(lKey);
    stream->read(header.bytes.data(), &got);
    if (got != static_cast<uint32_t>(lKey))
        throw CsException(2001);
    const unsigned char* h = header.bytes.data();
    const size_t n = header.bytes.size();
    const uint16_t major = le16(h), minor = le16(h + 2);
    unsigned char salt[16], verifier[16], verifierHash[32] = {};
    int result;
    if (major == 1 && minor == 1) {
        if (n < 4 + 48)
            throw CsException(2001);
        std::memcpy(salt, h + 4, 16);
        std::memcpy(verifier, h + 20, 16);
        std::memcpy(verifierHash, h + 36, 16);
        if (variant)
            *variant = 0;
        m_rc4KeyBits = 128;
        result = SsrwOOStream::VerifyRC4pwd(salt, verifier, verifierHash, m_pPassword,
                                            static_cast<int>(m_passwordLength), m_key);
    } else if (minor == 2 && major >= 2 && major <= 4) {
        if (n < 12)
            throw CsException(2001);
        const uint32_t headerSize = le32(h + 8);
        if (headerSize < 20 || headerSize > n - 12 || n - 12 - headerSize < 40)
            throw CsException(2001);
        const unsigned char* eh = h + 12;
        const uint32_t algId = le32(eh + 8), algIdHash = le32(eh + 12), keySize = le32(eh + 16);
        if (algId != 0x6801 || algIdHash != SsrwOOCrypt::kHashAlgSHA1 || SsrwOOCrypt::RC4KeyBytes(keySize) == 0)
            throw CsException(8006);
        const unsigned char* v = eh + headerSize;
        const uint32_t saltSize = le32(v);
        if (saltSize > n - 12 - headerSize - 4)
            throw CsException(2001);
        const uint32_t hashSize = le32(v + 36);
        if (hashSize > sizeof verifierHash)
            throw CsException(8006);
        if (hashSize > n - 12 - headerSize - 40)
            throw CsException(2001);
        std::memcpy(salt, v + 4, 16);
        std::memcpy(verifier, v + 20, 16);
        std::memcpy(verifierHash, v + 40, hashSize);
        if (variant)
            *variant = SsrwOOCrypt::kHashAlgSHA1;
        m_rc4KeyBits = keySize;
        // A password longer than 255 units is never right.
        if (m_passwordLength > 255)
            result = 1;
        else
            result = SsrwOOStream::VerifyRC4_SHApwd(salt, verifier, verifierHash, m_pPassword,
                                                    static_cast<int>(m_passwordLength), m_key, keySize);
    } else {
        throw CsException(8006);
    }
    SecureWipe(salt, sizeof salt);
    SecureWipe(verifier, sizeof verifier);
    SecureWipe(verifierHash, sizeof verifierHash);
    return result;
}

int WrdParser::keyFromPassword(WrdFileInformationBlock& fib, SsrwOOStream* table0, SsrwOOStream* table1)
{
    if (fib.fObfuscated) {
        if (static_cast<uint32_t>(hashPassword()) != static_cast<uint32_t>(fib.lKey))
            return -2;
        baseXorKey();
        m_encryption = 2;
        m_pWordDocument->SetKey(m_key, SsrwOOCrypt::kEncryptionXorSkipZero, 0);
        m_pWordDocument->MarkEncrypted(68, 0x7FFFFFFF, 0);
        return 0;
    }
    SsrwOOStream* header = table0 && table1 ? (fib.fUse0Table ? table0 : table1) : (table0 ? table0 : table1);
    m_rc4Variant = 0;
    if (m_passwordLength > 255 && fib.lKey >= 4) {
        // Still check the header, so an unsupported one is reported as such.
        unsigned int ignored = 0;
        baseRc4Key(header, &ignored);
        SecureWipe(m_key, sizeof m_key);
        return -2;
    }
    if (baseRc4Key(header, &m_rc4Variant) != 0) {
        SecureWipe(m_key, sizeof m_key);
        return -2;
    }
    m_encryption = 3;
    m_pWordDocument->SetKey(m_key, SsrwOOCrypt::kEncryptionRC4Block512, m_rc4Variant, m_rc4KeyBits);
    m_pWordDocument->MarkEncrypted(68, 0x7FFFFFFF, 0);
    return 0;
}
