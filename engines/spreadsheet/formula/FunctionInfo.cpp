#include "engines/spreadsheet/formula/FunctionInfo.h"

#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

// {function number, Excel code, argument types, minimum, maximum}.
const FunctionInfo gFunctions[120] = {
    {0, 24, 0x9, 1, 1}, // ABS
    {1, 99, 0x9, 1, 1}, // ACOS
    {2, 233, 0x9, 1, 1}, // ACOSH
    {3, 98, 0x9, 1, 1}, // ASIN
    {4, 232, 0x9, 1, 1}, // ASINH
    {5, 18, 0x9, 1, 1}, // ATAN
    {6, 97, 0x49, 2, 2}, // ATAN2
    {7, 234, 0x9, 1, 1}, // ATANH
    {8, 16, 0x9, 1, 1}, // COS
    {9, 230, 0x9, 1, 1}, // COSH
    {10, 343, 0x9, 1, 1}, // DEGREES
    {11, 21, 0x9, 1, 1}, // EXP
    {12, 184, 0x9, 1, 1}, // FACT
    {13, 25, 0x9, 1, 1}, // INT
    {14, 22, 0x9, 1, 1}, // LN
    {15, 109, 0x49, 1, 2}, // LOG
    {16, 23, 0x9, 1, 1}, // LOG10
    {17, 39, 0x49, 2, 2}, // MOD
    {18, 19, 0x1, 0, 0}, // PI
    {19, 337, 0x49, 2, 2}, // POWER
    {20, 183, 0x11, 1, 30}, // PRODUCT
    {21, 342, 0x9, 1, 1}, // RADIANS
    {22, 27, 0x49, 2, 2}, // ROUND
    {23, 213, 0x49, 2, 2}, // ROUNDDOWN
    {24, 212, 0x49, 2, 2}, // ROUNDUP
    {25, 15, 0x9, 1, 1}, // SIN
    {26, 229, 0x9, 1, 1}, // SINH
    {27, 20, 0x9, 1, 1}, // SQRT
    {28, 4, 0x11, 1, 30}, // SUM
    {29, 17, 0x9, 1, 1}, // TAN
    {30, 231, 0x9, 1, 1}, // TANH
    {31, 197, 0x49, 1, 2}, // TRUNC
    {32, 36, 0x11, 1, 30}, // AND
    {33, 37, 0x11, 1, 30}, // OR
    {34, 1, 0x91, 2, 3}, // IF
    {35, 38, 0x9, 1, 1}, // NOT
    {36, 34, 0x1, 0, 0}, // TRUE
    {37, 35, 0x1, 0, 0}, // FALSE
    {38, 74, 0x1, 0, 0}, // NOW
    {39, 65, 0x249, 3, 3}, // DATE
    {40, 140, 0x9, 1, 1}, // DATEVALUE
    {41, 67, 0x9, 1, 1}, // DAY
    {42, 68, 0x9, 1, 1}, // MONTH
    {43, 69, 0x9, 1, 1}, // YEAR
    {44, 71, 0x9, 1, 1}, // HOUR
    {45, 72, 0x9, 1, 1}, // MINUTE
    {46, 73, 0x9, 1, 1}, // SECOND
    {47, 221, 0x1, 0, 0}, // TODAY
    {48, 66, 0x249, 3, 3}, // TIME
    {49, 141, 0x9, 1, 1}, // TIMEVALUE
    {50, 70, 0x49, 1, 2}, // WEEKDAY
    {51, 220, 0x49, 2, 3}, // DAYS360
    {52, 0, 0x11, 1, 30}, // COUNT
    {53, 169, 0x11, 1, 30}, // COUNTA
    {54, 347, 0x11, 1, 1}, // COUNTBLANK
    {55, 5, 0x11, 1, 30}, // AVERAGE
    {56, 269, 0x11, 1, 30}, // AVEDEV
    {57, 12, 0x11, 1, 30}, // STDEV
    {58, 366, 0x11, 1, 30}, // STDEVA
    {59, 193, 0x11, 1, 30}, // STDEVP
    {60, 364, 0x11, 1, 30}, // STDEVPA
    {61, 46, 0x11, 1, 30}, // VAR
    {62, 367, 0x11, 1, 30}, // VARA
    {63, 194, 0x11, 1, 30}, // VARP
    {64, 365, 0x11, 1, 30}, // VARPA
    {65, 323, 0x11, 1, 30}, // SKEW
    {66, 322, 0x11, 1, 30}, // KURT
    {67, 325, 0x51, 2, 2}, // LARGE
    {68, 326, 0x51, 2, 2}, // SMALL
    {69, 7, 0x11, 1, 30}, // MAX
    {70, 6, 0x11, 1, 30}, // MIN
    {71, 63, 0x1, 0, 0}, // RAND
    {72, 111, 0x9, 1, 1}, // CHAR
    {73, 121, 0x9, 1, 1}, // CODE
    {74, 336, 0x9, 1, 30}, // CONCATENATE
    {75, 117, 0x49, 2, 2}, // EXACT
    {76, 124, 0x249, 2, 3}, // FIND
    {77, 115, 0x49, 1, 2}, // LEFT
    {78, 32, 0x9, 1, 1}, // LEN
    {79, 112, 0x9, 1, 1}, // LOWER
    {80, 31, 0x249, 3, 3}, // MID
    {81, 114, 0x9, 1, 1}, // PROPER
    {82, 119, 0x1249, 4, 4}, // REPLACE
    {83, 30, 0x49, 2, 2}, // REPT
    {84, 116, 0x49, 1, 2}, // RIGHT
    {85, 130, 0x11, 1, 1}, // T
    {86, 118, 0x9, 1, 1}, // TRIM
    {87, 113, 0x9, 1, 1}, // UPPER
    {88, 33, 0x9, 1, 1}, // VALUE
    {89, 144, 0x9249, 4, 5}, // DDB
    {91, 57, 0x9249, 3, 5}, // FV
    {92, 167, 0x49249, 4, 6}, // IPMT
    {93, 62, 0x51, 1, 2}, // IRR
    {95, 58, 0x9249, 3, 5}, // NPER
    {96, 11, 0x89, 2, 30}, // NPV
    {97, 59, 0x9249, 3, 5}, // PMT
    {98, 168, 0x49249, 4, 6}, // PPMT
    {99, 56, 0x9249, 3, 5}, // PV
    {100, 60, 0x49249, 3, 6}, // RATE
    {101, 142, 0x249, 3, 3}, // SLN
    {102, 143, 0x1249, 4, 4}, // SYD
    {103, 129, 0x9, 1, 1}, // ISBLANK
    {104, 126, 0x9, 1, 1}, // ISERR
    {105, 3, 0x9, 1, 1}, // ISERROR
    {106, 261, 0x9, 1, 1}, // ERROR.TYPE
    {107, 2, 0x9, 1, 1}, // ISNA
    {108, 190, 0x9, 1, 1}, // ISNONTEXT
    {109, 128, 0x9, 1, 1}, // ISNUMBER
    {110, 105, 0x9, 1, 1}, // ISREF
    {111, 127, 0x9, 1, 1}, // ISTEXT
    {112, 198, 0x9, 1, 1}, // ISLOGICAL
    {113, 131, 0x11, 1, 1}, // N
    {114, 86, 0x9, 1, 1}, // TYPE
    {115, 219, 0x9249, 2, 5}, // ADDRESS
    {116, 100, 0x8a, 2, 30}, // CHOOSE
    {117, 77, 0x11, 1, 1}, // COLUMNS
    {118, 101, 0x1489, 3, 4}, // HLOOKUP
    {119, 29, 0x1252, 2, 4}, // INDEX
    {120, 76, 0x11, 1, 1}, // ROWS
    {121, 102, 0x1489, 3, 4}, // VLOOKUP
};

const FunctionInfo* FindFunctionInfoForTBCode(int code)
{
    const FunctionInfo* record = FindMatchingFunctionRecord<MatchTBFunctionCode>(code);
    if (!record)
        throw CsException(22541);
    return record;
}

void ConvertTBFuncCodeToExcelFuncCode(int code, uint16_t& excelCode, int& argCount)
{
    argCount = -1;
    const FunctionInfo* record = FindMatchingFunctionRecord<MatchTBFunctionCode>(code);
    if (!record)
        return;
    excelCode = record->excelCode;
    if (record->minArgs == record->maxArgs)
        argCount = record->minArgs;
}

CsString* convertExcelCodeToString(int excelCode, const IWorkbookStrings& strings)
{
    const FunctionInfo* record = FindMatchingFunctionRecord<MatchExcelFunctionCode>(excelCode);
    return record ? strings.CreateFunctionNameString(record->code) : nullptr;
}

} // namespace TB_Engine
} // namespace ORX
