#pragma once
// The phonetic reading of a shared string as an .xls stores it: the
// extended block (ExtRst) after the string's characters and runs. Reader
// and writer of the one form; the font is the file's font index on both
// sides (the callers map it to and from the engine's).
#include <cstdint>
#include <vector>

#include "engines/spreadsheet/workbook/CWorkbook.h"

namespace ORX {
namespace XlsFilter {

// The reading in bytes (n of them); false when they hold none or are not a
// whole block, and reading is then untouched. baseLength is the string's
// character count: runs over characters past it are dropped.
bool ReadPhoneticBlock(const unsigned char* bytes, uint32_t n, uint32_t baseLength,
                       TB_Engine::CWorkbook::PhoneticReading& reading);
// The block for the reading, its font the file's font index.
std::vector<unsigned char> WritePhoneticBlock(const TB_Engine::CWorkbook::PhoneticReading& reading, uint16_t fileFont);

} // namespace XlsFilter
} // namespace ORX
