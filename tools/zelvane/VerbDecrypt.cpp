// zelvane decrypt IN OUT [--password P]: writes OUT, a copy of IN that opens
// without a password.
// - A .doc or .xls protected with XOR obfuscation, RC4 or RC4 CryptoAPI: OUT is a new compound
//   file with every storage and stream of IN, the encrypted ones decrypted.
// - An encrypted .docx/.xlsx/.pptx (Standard Encryption or the RC4 variant):
//   OUT is the decrypted zip package. Without --password the format's default
//   password is tried.
// OUT is written beside itself and renamed into place only when complete. The
// password is never printed and is wiped after use.
#include "formats/storage/CompoundFileCopy.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/SecureWipe.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/StructuredStorage.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/BinaryDecrypt.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <cstring>

namespace {

struct OpenFile
{
    FILE* f = nullptr;
    ~OpenFile()
    {
        if (f)
            std::fclose(f);
    }
};

// Replaces the top-level streams that were decrypted.
class Replacer : public SsrwCopyFilter
{
public:
    explicit Replacer(const zelvane::BinaryDecryptResult& r) : m_result(r) {}
    const std::vector<uint8_t>* replacement(const std::vector<const wchar_t*>& path) override
    {
        if (path.size() != 1)
            return nullptr;
        std::u16string name;
        for (const wchar_t* p = path[0]; *p; ++p)
            name.push_back(static_cast<char16_t>(*p));
        auto it = m_result.streams.find(name);
        return it == m_result.streams.end() ? nullptr : &it->second;
    }

private:
    const zelvane::BinaryDecryptResult& m_result;
};

int decryptPackage(const std::string& path, const std::string& dest, FILE*& f, const zelvane::VerbPassword& password)
{
    FILE* original = f;
    int result = 0;
    try {
        result = BASE::ProtectionUtil::CheckIf2007EncryptedL(&f, password.units(),
                                                             BASE::ProtectionUtil::kEncFileUnknown);
    } catch (const CsException& e) {
        if (e.m_code == 15 || e.m_code == 19)
            return zelvane::fail(path + ": damaged encrypted package (it ends too early)");
        // The decrypted package is written to a temporary file first.
        if (zelvane::failedTemporaryFolder())
            return zelvane::kExitFailure;
        return zelvane::fail(path + ": cannot decrypt (error " + std::to_string(e.m_code) + ")");
    }
    if (result == -1 || result == -2)
        return zelvane::fail(path + ": wrong password");
    // 0 with the file kept means an encryption this system does not handle
    // (agile, CryptoAPI, extensible); 0 with the file replaced is the RC4 variant.
    if (result < 0 || (result == 0 && f == original))
        return zelvane::fail(path + ": unsupported encryption");

    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        unsigned char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            if (std::fwrite(buffer, 1, n, out) != n)
                return false;
        return !std::ferror(f);
    }, &failure);
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    return 0;
}

int decryptBinary(const std::string& path, const std::string& dest, FILE* f, const zelvane::VerbPassword& password)
{
    zelvane::BinaryDecryptResult r;
    try {
        r = zelvane::decryptBinaryDocument(f, password.units());
    } catch (const CsException& e) {
        if (e.m_code == SSTG_ERROR_NOT_STORAGE_FILE)
            return zelvane::fail(path + ": not a password-protected document");
        return zelvane::fail(path + ": damaged document (error " + std::to_string(e.m_code) + ")");
    }
    switch (r.status) {
    case zelvane::BinaryDecryptStatus::Decrypted:
        break;
    case zelvane::BinaryDecryptStatus::NotEncrypted:
        return zelvane::fail(path + ": not password-protected");
    case zelvane::BinaryDecryptStatus::NotADocument:
        return zelvane::fail(path + ": not a Word or Excel document nor an encrypted package");
    case zelvane::BinaryDecryptStatus::WrongPassword:
        return zelvane::fail(password.given() ? path + ": wrong password" : path + ": a password is needed (--password P)");
    case zelvane::BinaryDecryptStatus::Unsupported:
        return zelvane::fail(path + ": unsupported encryption");
    case zelvane::BinaryDecryptStatus::Damaged:
        return zelvane::fail(path + ": " + r.detail);
    }

    std::rewind(f);
    _RootStorage* in = nullptr;
    int rc = openStructuredStorageInStream(f, STG_READ, &in);
    if (rc != SSTG_OK)
        return zelvane::fail(path + ": " + ssrwErrorText(rc));
    Replacer replacer(r);
    int readRc = SSTG_OK;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* file) {
        _RootStorage* out = nullptr;
        if (createStructuredStorageInStream(file, STG_WRITE, &out) != SSTG_OK)
            return false;
        bool outFailed = false;
        int copied = copyStructuredStorage(in, out, &outFailed, &replacer);
        if (copied != SSTG_OK && !outFailed)
            readRc = copied;
        int closed = closeStructuredStorage(&out);
        return copied == SSTG_OK && closed == SSTG_OK;
    }, &failure);
    closeStructuredStorage(&in);
    // The decrypted bytes are the document's content: not left in memory.
    for (auto& entry : r.streams)
        if (!entry.second.empty())
            SecureWipe(entry.second.data(), entry.second.size());
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (readRc != SSTG_OK)
        return zelvane::fail(path + ": " + ssrwErrorText(readRc));
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    return 0;
}

int runDecrypt(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 2, "usage: zelvane decrypt IN OUT [--password P]", files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string& dest = files[1];

    OpenFile file;
    file.f = std::fopen(path.c_str(), "rb");
    if (!file.f)
        return zelvane::fail(path + ": cannot open");
    bool package = false;
    try {
        package = BASE::ProtectionUtil::CheckIf2007EncryptedL(file.f);
    } catch (const CsException& e) {
        return zelvane::fail(path + ": damaged compound file (error " + std::to_string(e.m_code) + ")");
    }
    if (package)
        return decryptPackage(path, dest, file.f, password);
    return decryptBinary(path, dest, file.f, password);
}

zelvane::VerbRegistrar registerDecrypt({"decrypt", "IN OUT [--password P]",
                                        "write a copy of a password-protected .doc, .xls or open-XML package that opens without one",
                                        runDecrypt});

} // namespace
