// Detection, password check and decryption of encrypted open-XML packages: a
// compound file with "EncryptionInfo" and "EncryptedPackage" (Standard
// Encryption with AES-128 and SHA-1, or the RC4 variant of version 1.1).
#include "formats/storage/AES.h"
#include "formats/storage/ArC4.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/RC4Keys.h"
#include "formats/storage/SHA1.h"
#include "formats/storage/SecureWipe.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsData.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace BASE {

const char16_t ProtectionUtil::kDefaultPackagePassword[] = u"VelvetSweatshop";

namespace {

constexpr uint32_t kSpinCount = 50000;
constexpr int kRC4Block = 512;
constexpr int kAESBlock = 16;

const unsigned short* u16(const char16_t* s)
{
    return reinterpret_cast<const unsigned short*>(s);
}

uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void storeLE32(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// Wipes a block of bytes when it goes out of scope.
struct Wiped
{
    unsigned char* p;
    size_t n;
    ~Wiped() { SecureWipe(p, n); }
};

// A new, already unlinked file in the private temporary folder: it
// disappears when it is closed or the process ends. Throws 1006.
FILE* NewTemporaryFile()
{
    try {
        const std::string path = ORX::ToUtf8(ORX::UniqueTemporaryName(ORX::zvstring(L"encrypted.tmp")));
        FILE* f = ORX::CreateNewFile(path, 0600);
        ::unlink(path.c_str());
        return f;
    } catch (const CsException&) {
        throw CsException(1006);
    }
}

// Owns the output until it is handed over; closing removes it.
struct TemporaryOutput
{
    FILE* f = NewTemporaryFile();
    ~TemporaryOutput()
    {
        if (f)
            std::fclose(f);
    }
    FILE* release()
    {
        FILE* out = f;
        f = nullptr;
        return out;
    }
};

void writeAll(FILE* f, const unsigned char* bytes, size_t n)
{
    if (std::fwrite(bytes, 1, n, f) != n)
        throw CsException(-4);
}

// The stated size of the package, checked against the bytes that follow it.
// `unit` is the size the last block is rounded up to (16 for AES, 1 for RC4).
uint64_t packageSize(SsrwOOStream* package, uint32_t unit)
{
    const uint32_t low = static_cast<uint32_t>(package->readLElong());
    const uint32_t high = static_cast<uint32_t>(package->readLElong());
    const uint64_t size = uint64_t(high) << 32 | low;
    const uint64_t needed = (size + unit - 1) / unit * unit;
    if (size > UINT32_MAX || needed > package->getBytesAvailableToRead())
        throw CsException(SSTG_ERROR_END_OF_STREAM);
    return size;
}

// Reads one whole block; fewer bytes are accepted only when they complete
// the package (the RC4 variant's last block).
uint32_t readBlock(SsrwOOStream* package, unsigned char* buffer, uint32_t block, uint64_t missing)
{
    uint32_t n = block;
    package->read(buffer, &n);
    if (n != block && n < missing)
        throw CsException(SSTG_ERROR_END_OF_STREAM);
    return n;
}

FILE* decryptAES(SsrwOOStream* package, const unsigned char* key)
{
    AES aes;
    if (aes.Set_decrypt_key(key, 128) != 0)
        throw CsException(-46);
    const uint64_t size = packageSize(package, kAESBlock);
    TemporaryOutput out;
    unsigned char block[kAESBlock];
    Wiped wipe{block, sizeof block};
    for (uint64_t written = 0; written < size; written += kAESBlock) {
        readBlock(package, block, kAESBlock, kAESBlock);
        aes.Cbc_xcrypt(block, block, kAESBlock, false);
        writeAll(out.f, block, kAESBlock);
    }
    if (std::fflush(out.f) != 0 || std::ferror(out.f))
        throw CsException(-4);
    std::rewind(out.f);
    return out.release();
}

FILE* decryptRC4(SsrwOOStream* package, const unsigned char* keyMaterial)
{
    const uint64_t size = packageSize(package, 1);
    TemporaryOutput out;
    unsigned char buffer[kRC4Block];
    unsigned char key[16];
    Wiped wipeBuffer{buffer, sizeof buffer}, wipeKey{key, sizeof key};
    uint64_t written = 0;
    for (uint32_t blockNumber = 0; written < size; ++blockNumber) {
        const uint32_t n = readBlock(package, buffer, kRC4Block, size - written);
        SsrwOOCrypt::GenerateRC4key(key, keyMaterial, blockNumber, 0);
        ArC4 rc4(key, 16);
        rc4.xxCrypt(buffer, int(n));
        writeAll(out.f, buffer, n);
        written += n;
    }
    if (std::fflush(out.f) != 0 || std::ferror(out.f))
        throw CsException(-4);
    std::rewind(out.f);
    return out.release();
}

void replaceFile(FILE** file, FILE* decrypted)
{
    if (*file)
        std::fclose(*file);
    *file = decrypted;
}

// Opens the root for reading: false when the file is not a compound file.
bool openRoot(SsrwOORootStorage& root, FILE* file)
{
    try {
        root.openInStream(file, STG_READ);
    } catch (const CsException& e) {
        if (e.m_code == SSTG_ERROR_NOT_STORAGE_FILE)
            return false;
        throw;
    }
    return true;
}

// The checked fields of a Standard Encryption "EncryptionInfo".
struct StandardInfo
{
    int keyBits = 0;
    unsigned char salt[16];
    unsigned char verifier[16];
    unsigned char verifierHash[32];
};

// Reads and checks everything after the version; false when a check fails
// (an encryption not handled here). The header size is checked before it is
// used: agile packages keep XML there, and a short header is never read past.
bool readStandardInfo(SsrwOOStream* info, StandardInfo& out)
{
    CsData bytes;
    info->read(bytes, 8);
    const uint32_t flags = le32(bytes.m_pData), headerSize = le32(bytes.m_pData + 4);
    if ((flags & 0x24) != 0x24)
        return false;
    if (headerSize < 32 || headerSize > info->getBytesAvailableToRead())
        return false;
    info->read(bytes, headerSize);
    const unsigned char* h = bytes.m_pData;
    const uint32_t algId = le32(h + 8), keySize = le32(h + 16);
    if (le32(h) != flags || le32(h + 4) != 0 || le32(h + 12) != 0x8004 || le32(h + 28) != 0)
        return false;
    if (!((algId == 0x660E && keySize == 128) || (algId == 0x660F && keySize == 192) ||
          (algId == 0x6610 && keySize == 256)))
        return false;
    info->read(bytes, 40);
    if (le32(bytes.m_pData) != 16 || le32(bytes.m_pData + 36) != 20)
        return false;
    std::memcpy(out.salt, bytes.m_pData + 4, 16);
    std::memcpy(out.verifier, bytes.m_pData + 20, 16);
    info->read(bytes, 32);
    std::memcpy(out.verifierHash, bytes.m_pData, 32);
    out.keyBits = int(keySize);
    return true;
}

} // namespace

bool ProtectionUtil::CheckIf2007EncryptedL(FILE* file)
{
    if (!file)
        return false;
    bool found = false;
    {
        SsrwOORootStorage root;
        if (openRoot(root, file))
            found = root.findChild("EncryptionInfo") == 1 && root.findChild("EncryptedPackage") == 1;
    }
    std::rewind(file);
    return found;
}

bool EncryptedPackageVersion(FILE* file, unsigned& major, unsigned& minor)
{
    major = minor = 0;
    if (!file)
        return false;
    bool found = false;
    try {
        SsrwOORootStorage root;
        if (openRoot(root, file) && root.findChild("EncryptionInfo") == 1 &&
            root.findChild("EncryptedPackage") == 1) {
            std::unique_ptr<SsrwOOStgStream> info(root.openStream("EncryptionInfo"));
            CsData version;
            info->read(version, 4);
            major = unsigned(version.m_pData[0] | version.m_pData[1] << 8);
            minor = unsigned(version.m_pData[2] | version.m_pData[3] << 8);
            found = true;
        }
    } catch (const CsException&) {
        // A damaged compound file or a version cut short: no version.
        major = minor = 0;
        found = false;
    }
    std::rewind(file);
    return found;
}

namespace {

// The check and decryption over an open file; *decrypted is set when the
// package was decrypted. The root and streams are released on return,
// before the caller closes the file they read.
int checkAndDecrypt(FILE* file, const ORX::zvstring& password, FILE** decrypted)
{
    SsrwOORootStorage root;
    if (!openRoot(root, file))
        return 0;
    if (root.findChild("EncryptionInfo") != 1 || root.findChild("EncryptedPackage") != 1)
        throw CsException(-46);
    std::unique_ptr<SsrwOOStgStream> info(root.openStream("EncryptionInfo"));
    std::unique_ptr<SsrwOOStgStream> package(root.openStream("EncryptedPackage"));

    CsData version;
    info->read(version, 4);
    const unsigned major = unsigned(version.m_pData[0] | version.m_pData[1] << 8);
    const unsigned minor = unsigned(version.m_pData[2] | version.m_pData[3] << 8);

    if (major == 1 && minor == 1) {
        CsData verifier;
        info->read(verifier, 48);
        // At most 15 units reach the verifier; the buffer never overflows.
        // An empty password is tried as it is: no default password here.
        unsigned short units[16] = {};
        const size_t n = password.size() < 15 ? password.size() : 15;
        std::copy(password.begin(), password.begin() + long(n), units);
        unsigned char material[5];
        Wiped wipeUnits{reinterpret_cast<unsigned char*>(units), sizeof units},
            wipeMaterial{material, sizeof material};
        if (SsrwOOCrypt::VerifyRC4pwd(verifier.m_pData, verifier.m_pData + 16, verifier.m_pData + 32, units, int(n),
                                      material) != 0)
            return -1;
        *decrypted = decryptRC4(package.get(), material);
        return 0;
    }
    if (minor != 2 && major != 4)
        return 0;

    StandardInfo standard;
    if (!readStandardInfo(info.get(), standard))
        return 0;
    const bool useDefault = password.empty();
    ORX::zvstring used = useDefault ? ORX::zvstring(u16(ProtectionUtil::kDefaultPackagePassword)) : password;
    unsigned char key[16];
    Wiped wipeKey{key, sizeof key},
        wipeUsed{reinterpret_cast<unsigned char*>(&used[0]), used.size() * sizeof(unsigned short)};
    const int r = ProtectionUtil::Validate2007HashL(used, standard.salt, standard.verifier, standard.verifierHash, 20,
                                                    standard.keyBits, key);
    if (r != 1)
        return useDefault && r == -2 ? -1 : r;
    *decrypted = decryptAES(package.get(), key);
    return 1;
}

} // namespace

int ProtectionUtil::CheckIf2007EncryptedL(FILE** file, const ORX::zvstring& password, EEncFileType)
{
    if (!file || !*file)
        return 0;
    FILE* decrypted = nullptr;
    int result = 0;
    try {
        result = checkAndDecrypt(*file, password, &decrypted);
    } catch (...) {
        // Nothing is left behind: the output (if any) is closed and gone.
        if (decrypted)
            std::fclose(decrypted);
        std::rewind(*file);
        throw;
    }
    if (decrypted)
        replaceFile(file, decrypted);
    else
        std::rewind(*file);
    return result;
}

int ProtectionUtil::Validate2007HashL(const ORX::zvstring& password, const unsigned char* salt,
                                      const unsigned char* encryptedVerifier,
                                      const unsigned char* encryptedVerifierHash, int, int keyBits,
                                      unsigned char* keyOut)
{
    if (keyBits != 128)
        return -46;
    if (!salt || !encryptedVerifier || !encryptedVerifierHash || !keyOut)
        return -2;

    SHA1 sha;
    unsigned char h[20], x1[20], key[16], buffer[64], verifier[16], hash[32], digest[20];
    Wiped w1{h, sizeof h}, w2{x1, sizeof x1}, w3{key, sizeof key}, w4{buffer, sizeof buffer},
        w5{verifier, sizeof verifier}, w6{hash, sizeof hash}, w7{digest, sizeof digest};

    sha.Update(salt, 16);
    for (size_t i = 0; i < password.size(); ++i) {
        const unsigned char unit[2] = {static_cast<unsigned char>(password[i]),
                                       static_cast<unsigned char>(password[i] >> 8)};
        sha.Update(unit, 2);
    }
    sha.Final(h);
    unsigned char counter[4];
    for (uint32_t i = 0; i < kSpinCount; ++i) {
        storeLE32(counter, i);
        sha.Update(counter, 4);
        sha.Update(h, 20);
        sha.Final(h);
    }
    const unsigned char block0[4] = {0, 0, 0, 0};
    sha.Update(h, 20);
    sha.Update(block0, 4);
    sha.Final(h);
    std::memset(buffer, 0x36, sizeof buffer);
    for (int i = 0; i < 20; ++i)
        buffer[i] ^= h[i];
    sha.Update(buffer, 64);
    sha.Final(x1);
    std::memcpy(key, x1, 16);

    AES aes;
    aes.Set_decrypt_key(key, 128);
    // One block a call: each block is decrypted alone.
    aes.Cbc_xcrypt(encryptedVerifier, verifier, 16, false);
    aes.Cbc_xcrypt(encryptedVerifierHash, hash, 16, false);
    aes.Cbc_xcrypt(encryptedVerifierHash + 16, hash + 16, 16, false);
    sha.Update(verifier, 16);
    sha.Final(digest);
    unsigned char diff = 0;
    for (int i = 0; i < 20; ++i)
        diff |= static_cast<unsigned char>(digest[i] ^ hash[i]);
    if (diff != 0)
        return -2;
    std::memcpy(keyOut, key, 16);
    return 1;
}

void ProtectionUtil::DecryptPackageL(FILE** file, SsrwOOStream* package, const unsigned char* key)
{
    if (!file || !package || !key)
        throw CsException(1);
    replaceFile(file, decryptAES(package, key));
}

void ProtectionUtil::DecryptPackageRC4L(FILE** file, SsrwOOStream* package, const unsigned char* keyMaterial,
                                        EEncFileType)
{
    if (!file || !package || !keyMaterial)
        throw CsException(1);
    replaceFile(file, decryptRC4(package, keyMaterial));
}

} // namespace BASE
