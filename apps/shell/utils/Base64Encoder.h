#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Base64 of RFC 4648 for the file manager's texts (mail parts, server
// fields).
class Base64Encoder
{
public:
    // "=" padded to a multiple of 4 characters, no line breaks.
    std::string encodeBase64(const std::vector<uint8_t>& data) const;
    // Reads up to the first "=" or the first character outside the alphabet
    // (a line break included); a last group of 2 or 3 characters gives 1 or
    // 2 bytes, a single leftover character nothing.
    std::vector<uint8_t> decodeBase64(const std::string& text) const;
};
