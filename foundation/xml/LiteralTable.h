#pragma once

namespace ORX { namespace OfficeOpenXML {

// One row of the literal table: a name code and the literal it was computed
// from. The rows are generated at build time from literals.txt, sorted by code
// as unsigned numbers, with no code twice.
struct LiteralRow
{
    unsigned int code;
    const wchar_t* literal;
};

extern const LiteralRow g_literalRows[];
extern const unsigned int g_literalRowCount;

} } // namespace ORX::OfficeOpenXML
