#pragma once
// Decryption of password-protected Word (.doc) and Excel (.xls) binary
// documents for `zelvane decrypt`: the Word parser and the workbook reader
// check the password and key their streams; the decrypted streams are then
// read whole.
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
    Unsupported,    // an encryption other than XOR obfuscation, RC4 and RC4 CryptoAPI
    Damaged,        // a header or record that does not fit; see `detail`
};

struct BinaryDecryptResult
{
    BinaryDecryptStatus status = BinaryDecryptStatus::NotADocument;
    std::string detail;
    // Decrypted top-level streams by name, with the encryption marks
    // cleared (Word: fEncrypted, fObfuscated, lKey; Excel: FILEPASS made a
    // record of id 0 with a zero body).
    std::map<std::u16string, std::vector<uint8_t>> streams;
    // Excel: the key of the workbook stream in `streams`, its name in the
    // file ("Workbook" or "Book" in whatever case).
    std::u16string workbook;
};

// Checks the password against the document in the file and decrypts its
// encrypted streams; a .doc goes through the Word parser, a .xls through the
// workbook reader (RC4, RC4 CryptoAPI and XOR obfuscation each). The password is used only here and never kept.
// Compound-file errors are thrown as CsException.
BinaryDecryptResult decryptBinaryDocument(FILE* file, const ORX::zvstring& password);

} // namespace zelvane
