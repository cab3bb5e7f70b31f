#pragma once
// The engine's worksheet functions by its own function number: the Excel
// function code written into function tokens, the argument-type word and
// the argument counts.
#include <cstdint>

class CsString;

namespace ORX {
namespace TB_Engine {

class IWorkbookStrings;

struct FunctionInfo
{
    uint16_t code;      // the engine's function number (0-143)
    uint16_t excelCode; // the BIFF8 function index
    // Bits 0-2 the result class; from bit 3 three bits per argument.
    uint32_t argTypes;
    uint8_t minArgs;
    uint8_t maxArgs; // 30 for open argument lists
};

// The 142 records; the numbers 90 (EFFECT) and 94 (NOMINAL) have none.
extern const FunctionInfo gFunctions[142];
const unsigned kFunctionCount = 142;

// Matches a record by the engine's function number.
struct MatchTBFunctionCode
{
    static bool matches(const FunctionInfo& record, int code) { return record.code == code; }
};
// Matches a record by the Excel function code.
struct MatchExcelFunctionCode
{
    static bool matches(const FunctionInfo& record, int code) { return record.excelCode == code; }
};

// The first record that matches, else null (a linear scan in table order).
template <class Match>
const FunctionInfo* FindMatchingFunctionRecord(int code)
{
    for (const FunctionInfo& record : gFunctions)
        if (Match::matches(record, code))
            return &record;
    return nullptr;
}

// 22541 for a number without a record.
const FunctionInfo* FindFunctionInfoForTBCode(int code);
// argCount -1, and the record's count when its minimum equals its maximum;
// excelCode is left alone for a number without a record.
void ConvertTBFuncCodeToExcelFuncCode(int code, uint16_t& excelCode, int& argCount);
// The name of any function of the BIFF8 function table by its Excel code
// (ASCII, upper case), with its argument count where the call token leaves
// it out (-1 where the token carries it); null for a code outside the table.
const char* BuiltInFunctionName(int excelCode, int* fixedArgs = nullptr);
// The application's name of the function of an Excel code (a new string the
// caller owns), or null for a code outside the 142.
CsString* convertExcelCodeToString(int excelCode, const IWorkbookStrings& strings);

} // namespace TB_Engine
} // namespace ORX
