#pragma once
// The formulas of a workbook stream as text: every formula cell of every
// sheet in file order, its shared or array formula expanded for the cell,
// each token as a short name and its value. The one entry through which
// the host verb, the tests and the fuzz target read formulas.
#include <cstdint>
#include <functional>
#include <string>

class SsrwOOStream;

// One formula's tokens: " NAME VALUE" per token (references in A1 form with
// $ for their absolute parts, 3-D references after their XTI index and "!",
// numbers %.17g, strings JSON-quoted, function indexes in decimal); a walk
// that ends early adds " ?3001" or " ?3002". Without relocation tRefN and
// tAreaN keep their codes.
std::string XlDescribeFormula(unsigned char* bytes, unsigned long tokenLength, unsigned long totalLength,
                              bool relocate = false, unsigned short row = 0, unsigned short column = 0);

struct XlFormulaListResult
{
    bool complete = true; // false: a CsException ended the walk
    int32_t code = 0;
    uint32_t offset = 0;
};

// One line per formula cell: "SHEET\tCELL" and the described tokens of the
// cell's expanded formula. Sheets count from 0 by their substreams.
XlFormulaListResult XlListFormulas(SsrwOOStream& workbook, const std::function<void(const std::string&)>& each);
