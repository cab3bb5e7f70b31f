// Fuzz target: the header readers of `zelvane decrypt`. The input is opened
// as a compound file and handed to the binary-document decryption (Word FIB
// and table-stream header, Excel FILEPASS and record walk) and to the
// encrypted-package check, both with a fixed password, and to the package's
// version; a .doc goes through the Word parser. Seeds: the LibreOffice
// RC4 fixtures of formats/storage/tests/data/office, and outputs of
// make_encrypted_packages.py and tools/zelvane/tests/make_damaged_encrypted.py.
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/BinaryDecrypt.h"

#include <cstdint>
#include <cstdio>

// The host's decryption functions are built into this target as they are.
#include "tools/zelvane/BinaryDecrypt.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    const ORX::zvstring password(L"Zelvane-RC4");
    if (FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb")) {
        try {
            zelvane::decryptBinaryDocument(f, password);
        } catch (const CsException&) {
        }
        std::fclose(f);
    }
    if (FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb")) {
        try {
            BASE::ProtectionUtil::CheckIf2007EncryptedL(&f, password, BASE::ProtectionUtil::kEncFileUnknown);
        } catch (const CsException&) {
        }
        std::fclose(f);
    }
    // The version the editors read to name an encryption they do not
    // decrypt; it never throws.
    if (FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb")) {
        unsigned major = 0, minor = 0;
        BASE::EncryptedPackageVersion(f, major, minor);
        std::fclose(f);
    }
    return 0;
}
