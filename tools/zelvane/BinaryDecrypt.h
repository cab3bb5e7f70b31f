#pragma once
// Decryption of password-protected Word (.doc) and Excel (.xls) binary
// documents for `zelvane decrypt`: the little format knowledge needed to find
// the encryption header (the Word FIB and table stream, the Excel FILEPASS
// record) and to know which bytes are encrypted; the Word FIB is read by the
// Word parser. The streams themselves are
// decrypted by the compound-file stream class. The Word and Excel readers
// will key their streams themselves; this stays a host function.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class SsrwOORootStorage;
namespace ORX {
class zvstring;
}

namespace zelvane {

enum class BinaryDecryptStatus
{
    Decrypted,      // `streams` holds the decrypted top-level streams
    NotEncrypted,   // a Word or Excel document without a password
    NotADocument,   // neither a Word nor an Excel binary document
    WrongPassword,
    Unsupported,    // an encryption other than RC4 and RC4 CryptoAPI
    XorObfuscation, // Excel XOR obfuscation; not handled yet
    Damaged,        // a header or record that does not fit; see `detail`
};

struct BinaryDecryptResult
{
    BinaryDecryptStatus status = BinaryDecryptStatus::NotADocument;
    std::string detail;
    // Decrypted top-level streams by name, with the encryption marks
    // cleared (Word: fEncrypted, fObfuscated, lKey; Excel: FILEPASS blanked).
    std::map<std::u16string, std::vector<uint8_t>> streams;
};

// The result of parsing an RC4 or RC4 CryptoAPI encryption header (the
// version, then the header and verifier) of n bytes.
struct Rc4Header
{
    BinaryDecryptStatus status = BinaryDecryptStatus::Damaged; // Decrypted when usable
    bool cryptoApi = false;
    uint32_t keyBits = 128; // CryptoAPI only; 0 in the file means 40
    unsigned char salt[16] = {};
    unsigned char verifier[16] = {};
    unsigned char verifierHash[20] = {};
};
Rc4Header parseRc4Header(const uint8_t* bytes, size_t n);

// Checks the password against the document in the file and decrypts its
// encrypted streams; a .doc goes through the Word parser (RC4, RC4 CryptoAPI
// and XOR obfuscation). The password is used only here and never kept.
// Compound-file errors are thrown as CsException.
BinaryDecryptResult decryptBinaryDocument(FILE* file, const ORX::zvstring& password);

} // namespace zelvane
