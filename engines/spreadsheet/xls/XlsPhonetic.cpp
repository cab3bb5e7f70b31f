#include "engines/spreadsheet/xls/XlsPhonetic.h"

#include <algorithm>

namespace ORX {
namespace XlsFilter {

namespace {

uint16_t phoneticWordAt(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void putPhoneticWord(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Most characters a reading holds: its count is a word.
const size_t kMostPhoneticUnits = 0x7FFF;

} // namespace

// The block: a reserved word (1), the size of what follows, the font word
// and the settings word (kind of characters, alignment), the run count,
// the reading's character count twice (as the reading's own count leads
// its 16-bit characters), then each run as the reading's first character
// and the string's first character and count under it.
bool ReadPhoneticBlock(const unsigned char* bytes, uint32_t n, uint32_t baseLength,
                       TB_Engine::CWorkbook::PhoneticReading& reading)
{
    if (!bytes || n < 14 || phoneticWordAt(bytes) != 1)
        return false;
    const uint32_t size = phoneticWordAt(bytes + 2);
    if (size + 4u > n || size < 10)
        return false;
    const unsigned char* p = bytes + 4;
    const unsigned char* const end = p + size;
    TB_Engine::CWorkbook::PhoneticReading read;
    read.font = phoneticWordAt(p);
    const uint16_t settings = phoneticWordAt(p + 2);
    read.type = static_cast<uint8_t>(settings & 0x03);
    read.alignment = static_cast<uint8_t>((settings >> 2) & 0x03);
    const uint32_t runs = phoneticWordAt(p + 4);
    const uint32_t units = phoneticWordAt(p + 8);
    p += 10;
    if (static_cast<size_t>(end - p) < 2ull * units)
        return false;
    for (uint32_t i = 0; i < units; ++i, p += 2)
        read.text.push_back(phoneticWordAt(p));
    if (static_cast<size_t>(end - p) < 6ull * runs)
        return false;
    for (uint32_t i = 0; i < runs; ++i, p += 6)
    {
        const int first = static_cast<int16_t>(phoneticWordAt(p));
        const int baseFirst = static_cast<int16_t>(phoneticWordAt(p + 2));
        const int baseCount = static_cast<int16_t>(phoneticWordAt(p + 4));
        // Runs outside the reading or the string are dropped.
        if (first < 0 || static_cast<uint32_t>(first) > units || baseFirst < 0 || baseCount < 0 ||
            static_cast<uint32_t>(baseFirst) + static_cast<uint32_t>(baseCount) > baseLength)
            continue;
        TB_Engine::CWorkbook::PhoneticReading::Run run;
        run.first = static_cast<uint16_t>(first);
        run.baseFirst = static_cast<uint16_t>(baseFirst);
        run.baseCount = static_cast<uint16_t>(baseCount);
        read.runs.push_back(run);
    }
    reading = std::move(read);
    return true;
}

std::vector<unsigned char> WritePhoneticBlock(const TB_Engine::CWorkbook::PhoneticReading& reading, uint16_t fileFont)
{
    const size_t units = std::min(reading.text.size(), kMostPhoneticUnits);
    // The runs fit the size word with the characters.
    const size_t runs = std::min(reading.runs.size(), (0xFFFFu - 10u - 2u * units) / 6u);
    std::vector<unsigned char> out;
    putPhoneticWord(out, 1);
    putPhoneticWord(out, static_cast<uint32_t>(10 + 2 * units + 6 * runs));
    putPhoneticWord(out, fileFont);
    putPhoneticWord(out, static_cast<uint32_t>((reading.type & 0x03) | ((reading.alignment & 0x03) << 2)));
    putPhoneticWord(out, static_cast<uint32_t>(runs));
    putPhoneticWord(out, static_cast<uint32_t>(units));
    putPhoneticWord(out, static_cast<uint32_t>(units));
    for (size_t i = 0; i < units; ++i)
        putPhoneticWord(out, reading.text[i]);
    for (size_t i = 0; i < runs; ++i)
    {
        const TB_Engine::CWorkbook::PhoneticReading::Run& run = reading.runs[i];
        putPhoneticWord(out, std::min<uint32_t>(run.first, 0x7FFF));
        putPhoneticWord(out, std::min<uint32_t>(run.baseFirst, 0x7FFF));
        putPhoneticWord(out, std::min<uint32_t>(run.baseCount, 0x7FFF));
    }
    return out;
}

} // namespace XlsFilter
} // namespace ORX
