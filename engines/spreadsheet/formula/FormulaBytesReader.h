#pragma once
// The entry function for formula bytes from outside: splits them into token
// bytes and extra data, decodes every token, writes the tokens back and
// evaluates the formula on a small workbook.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/TCell.h"

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class DefaultWorkbookStrings;
class FunctionRegistry;

// Sheet1-Sheet3 with numbers in A1:C3 (Sheet1 B2 a text, C3 an error), the
// names 1 "Block" = Sheet1!A1:C3, 2 "Half" = 0.5 and 3 "Loop" = Loop + Loop.
class SampleWorkbook
{
public:
    explicit SampleWorkbook(FunctionRegistry& registry);
    ~SampleWorkbook();
    CWorkbook& workbook() { return *m_workbook; }

private:
    std::unique_ptr<DefaultWorkbookStrings> m_strings;
    std::unique_ptr<CWorkbook> m_workbook;
};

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
    // The value as Sheet1!E5's formula of the sample workbook, when given.
    TCellData value;
};

// Both of the above, and the value on the sample; 22541 for malformed bytes.
FormulaBytesReport ReadFormulaBytes(const unsigned char* data, size_t size, const FunctionRegistry& registry,
                                    SampleWorkbook* sample = nullptr);

} // namespace TB_Engine
} // namespace ORX
