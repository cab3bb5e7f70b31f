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
// than n were there. A file that cannot be opened gives false.
bool IsShortFile(const char* path, unsigned char* head, int n);

} // namespace BASE
