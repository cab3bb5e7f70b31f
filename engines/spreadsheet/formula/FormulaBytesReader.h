#pragma once
// The entry function for formula bytes from outside: splits them into token
// bytes and extra data, decodes every token and writes the tokens back.
#include <cstddef>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"

namespace ORX {
namespace TB_Engine {

class FunctionRegistry;

// A formula as a record stores it: a 16-bit little-endian count of token
// bytes, the token bytes, then the extra data up to the end. A count that
// runs past the end gives 22541.
Formula ParseFormulaRecordBytes(const unsigned char* data, size_t size);

// The bytes the formula's tokens write of themselves, in order; the names of
// the token classes visited go to names when it is given.
Formula ReEmitFormula(const Formula& formula, const FunctionRegistry& registry,
                      std::vector<std::string>* names = nullptr);

struct FormulaBytesReport
{
    Formula read;
    Formula written;
    std::vector<std::string> tokenNames;
};

// Both of the above; 22541 for malformed bytes.
FormulaBytesReport ReadFormulaBytes(const unsigned char* data, size_t size, const FunctionRegistry& registry);

} // namespace TB_Engine
} // namespace ORX
