#pragma once

namespace BASE {

// Helpers of the document-protection code.
class ProtectionUtil
{
public:
    // Standard Base64 (RFC 4648 alphabet) with "=" padding: 4 characters for
    // every 3 input bytes or part of them, no line breaks, no terminating
    // zero. out needs room for 4 * ceil(n / 3) bytes. Returns 0.
    static int Base64Encode(const unsigned char* in, int n, unsigned char* out);

    // Decodes n characters. n not a multiple of 4 (or negative) gives -1 and
    // nothing is written. Each group of 4 characters gives 3 bytes, 2 when the
    // fourth is "=", 1 when the third is "=". Characters outside the alphabet
    // are not rejected (see the .cpp). No terminating zero. Returns 0.
    static int Base64Decode(const unsigned char* in, int n, unsigned char* out);
};

} // namespace BASE
