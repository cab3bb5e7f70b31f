#pragma once
#include <cstdint>
#include <cstdio>

namespace ORX {
class zvstring;
}
class SsrwOOStream;

namespace BASE {

// Helpers of the document-protection code: Base64, the password verifiers of
// the binary formats and of open-XML write protection, an attribute reader
// over a zip member, and the detection and decryption of encrypted packages.
// XML text is handed over as 16-bit units (Expat's XML_Char in its 16-bit build).
class ProtectionUtil
{
public:
    // Passed through to the package decryption; not consulted. Callers pass 0.
    enum EEncFileType : int32_t
    {
        kEncFileUnknown = 0
    };

    // Standard Base64 (RFC 4648 alphabet) with "=" padding: 4 characters for
    // every 3 input bytes or part of them, no line breaks, no terminating
    // zero. out needs room for 4 * ceil(n / 3) bytes. Returns 0.
    static int Base64Encode(const unsigned char* in, int n, unsigned char* out);

    // Decodes n characters. n not a multiple of 4 (or negative) gives -1 and
    // nothing is written. Each group of 4 characters gives 3 bytes, 2 when the
    // fourth is "=", 1 when the third is "=". Characters outside the alphabet
    // are not rejected (see the .cpp). No terminating zero. Returns 0.
    static int Base64Decode(const unsigned char* in, int n, unsigned char* out);

    // The password [MS-OFFCRYPTO] fixes for packages encrypted without a
    // password of the user's: a constant of the file format, used only when
    // the caller's password is empty.
    static const char16_t kDefaultPackagePassword[];

    // True when file is a compound file whose root holds both
    // "EncryptionInfo" and "EncryptedPackage". Not a compound file: false.
    // The file stays open and the caller's, rewound to its start.
    static bool CheckIf2007EncryptedL(FILE* file);

    // Checks the password against an encrypted package and decrypts it into
    // a new file in the process's private temporary folder, already
    // unlinked, which replaces *file (the old one is closed). Results:
    //  1  Standard Encryption (AES-128, SHA-1), password right, *file replaced;
    //  0  the RC4 variant with the password right (*file replaced), or not a
    //     compound file, or an encryption not handled here (*file untouched);
    // -1  the RC4 password is wrong, or the password is empty and the default
    //     password does not fit;
    // -2  the password is wrong; -46 a key size other than 128 bits.
    // Throws -46 for a compound file without both streams, 1006 when the
    // temporary file cannot be made, -4 for a short write, 15 or 19 for
    // streams shorter than they say. On every failure *file is untouched.
    static int CheckIf2007EncryptedL(FILE** file, const ORX::zvstring& password, EEncFileType type);

    // Standard Encryption key derivation and password check: 1 and the
    // 16-byte key in keyOut when the password fits, -2 when it does not, -46
    // when keyBits is not 128. 20 bytes of the decrypted hash are compared.
    static int Validate2007HashL(const ORX::zvstring& password, const unsigned char* salt,
                                 const unsigned char* encryptedVerifier, const unsigned char* encryptedVerifierHash,
                                 int verifierHashSize, int keyBits, unsigned char* keyOut);

    // Decrypt the package stream (LE64 size, then the encrypted bytes) into a
    // new temporary file that replaces *file: AES-128 in 16-byte blocks each
    // decrypted alone, or RC4 in 512-byte blocks keyed by block number. The
    // whole last block is written. A stream shorter than its stated size
    // throws 15 before anything is written.
    static void DecryptPackageL(FILE** file, SsrwOOStream* package, const unsigned char* key);
    static void DecryptPackageRC4L(FILE** file, SsrwOOStream* package, const unsigned char* keyMaterial,
                                   EEncFileType type);

    // The password verifier of the binary formats (its low 16 bits) and the
    // matching XOR obfuscation key (its high 16 bits); 0 for an empty
    // password. At most 15 characters are used, each as one byte: its low
    // byte, or its high byte when the low one is 0.
    static int CalculateMsHash(const ORX::zvstring& password);

    // The iterated SHA-1 hash of open-XML write protection: the 24 Base64
    // characters at saltBase64 give the 16-byte salt; the 28 Base64
    // characters of the hash are written to hashBase64 (no terminator).
    // Returns 0.
    static int CalculateMs2007Hash(const ORX::zvstring& password, const unsigned char* saltBase64,
                                   unsigned char* hashBase64);

    // What the attribute reader keeps while it parses.
    struct UserData
    {
        int32_t status;                // -1 nothing found yet, 0 copied, -9 did not fit
        int32_t count;                 // in: capacity of output in units; out: units copied
        const unsigned short* element; // qualified element name sought
        const unsigned short* attribute; // qualified attribute name sought
        unsigned short* output;

        // Looks at one start tag: when it is the sought element and carries
        // the sought attribute, copies the value (see the .cpp).
        void CheckName(const unsigned short* name, const unsigned short** attributes);
    };

    // The start-element callback of the attribute reader's parser.
    static void startElementHandler(void* userData, const unsigned short* name, const unsigned short** attributes);

    // Reads the value of `attribute` on the first `element` that carries it,
    // in the zip member `memberName` of the open zip file. Names are compared
    // as written, prefixes included. Returns 0 (ioCount = units copied; a
    // terminator follows when there is room), -9 (the value is longer than
    // ioCount units; ioCount 0) or -1: nothing found (ioCount 0), or the
    // member is missing or empty or cannot be read or parsed (ioCount
    // unchanged). Throws only when the file is not a readable zip archive.
    static int ReadXmlAttributeL(FILE* zipFile, const ORX::zvstring& memberName, const unsigned short* element,
                                 const unsigned short* attribute, unsigned short* output, int& ioCount);
};

// Compares 16-bit units up to the end of a (its terminator included): the
// difference of the first two units that differ, 0 when equal.
int XML_Char_cmp(const unsigned short* a, const unsigned short* b);

// Compares two zero-terminated 8-bit strings byte by byte with bit 0x20 set
// in each byte (so ASCII letters compare without regard to case); the bytes
// are taken as signed. A string that is a prefix of the other is lower.
int stricmp(const char* a, const char* b);

// False only when n > 3 and head starts with a zip local-file header "PK\3\4".
bool IsNotZipFile(const unsigned char* head, int n);

// Reads up to n bytes of the file at path into head and says whether fewer
// than n were there. A file that cannot be opened gives false, and so does
// anything that is not a regular file (a named pipe is never opened).
bool IsShortFile(const char* path, unsigned char* head, int n);

// Whether the file at path holds an Office Open XML package: a zip package
// ("PK\3\4" at its start) or a package inside an encrypted compound file. A
// file shorter than 4 bytes or one that cannot be opened holds none.
bool IsPackageFile(const char* path);

// Opens an Office Open XML package for reading: a plain file is left as it is
// (a short or damaged zip fails where it is read); a package inside an
// encrypted compound file is decrypted in place with password (or the format's
// fixed one). 0 when *file now holds the package; -1 password needed, -2 a
// given password is wrong, -46 an encryption this reader cannot open, other
// negatives as the decryption answers them.
int OpenPackageForReading(FILE** file, const ORX::zvstring& password);
// The version of an encrypted package's "EncryptionInfo" (4.4 for agile
// encryption, what current Office writes; 1.1 the RC4 variant; minor 2 the
// Standard Encryption ones): true and the two numbers when the file is a
// compound file holding both encryption streams, else false. Never throws;
// the file is rewound.
bool EncryptedPackageVersion(FILE* file, unsigned& major, unsigned& minor);

} // namespace BASE
