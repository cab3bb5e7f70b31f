/*
 * Translates worksheet function identities between the engine's own numbers, the Excel codes and
 * names. Two constant tables hold the data: gFunctions is scanned from its start by either kind of
 * number through the matcher templates, while kBuiltInNames is sorted by Excel code and searched
 * by halving. Formula code that starts from an engine number gets a record or the pair of Excel
 * code and argument count; code that starts from an Excel code gets a name. The lookups change
 * neither table and keep no state, so they can be called in any order. They differ in how they
 * report a miss: an exception, untouched output or null.
 */
#include "engines/spreadsheet/formula/FunctionInfo.h"

#include <algorithm>

#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

// {function number, Excel code, argument types, minimum, maximum}.
const FunctionInfo gFunctions[142] = {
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
    {122, 345, 0x451, 2, 3}, // SUMIF
    {123, 346, 0x51, 2, 2}, // COUNTIF
    {124, 228, 0x21, 1, 30}, // SUMPRODUCT
    {125, 48, 0x49, 2, 2}, // TEXT
    {126, 82, 0x249, 2, 3}, // SEARCH
    {127, 288, 0x49, 2, 2}, // CEILING
    {128, 285, 0x49, 2, 2}, // FLOOR
    {129, 28, 0x489, 2, 3}, // LOOKUP
    {130, 321, 0x11, 1, 30}, // SUMSQ
    {131, 279, 0x9, 1, 1}, // EVEN
    {132, 298, 0x9, 1, 1}, // ODD
    {133, 78, 0x9252, 3, 5}, // OFFSET
    {134, 148, 0x4a, 1, 2}, // INDIRECT
    {135, 64, 0x289, 2, 3}, // MATCH
    {136, 10, 0x1, 0, 0}, // NA
    {137, 26, 0x9, 1, 1}, // SIGN
    {138, 120, 0x1249, 3, 4}, // SUBSTITUTE
    {139, 162, 0x9, 1, 1}, // CLEAN
    {140, 227, 0x11, 1, 30}, // MEDIAN
    {141, 8, 0x11, 0, 1}, // ROW
    {142, 9, 0x11, 0, 1}, // COLUMN
    {143, 344, 0x89, 2, 30}, // SUBTOTAL
};

// For callers that need the whole record, including the argument limits and the type word, and
// cannot go on without it. The result is never null and points into gFunctions, so it stays valid
// for the life of the program and must not be freed. As an example of the type word, ATAN2 has
// 0x49, which is 64 + 8 + 1: class 1 for the result and class 1 for each of its two arguments.
const FunctionInfo* FindFunctionInfoForTBCode(int code)
{
    // The number must be searched for and not used as an index. The table skips 90 and 94, so from
    // there on positions and numbers differ: index 90 holds number 91 (FV), and index 141 holds
    // number 143 (SUBTOTAL).
    const FunctionInfo* record = FindMatchingFunctionRecord<MatchTBFunctionCode>(code);
    // Reached for 90 and 94, for negative numbers and for anything above 143, since no record
    // carries those.
    if (!record)
        throw CsException(22541);
    // A record found here may still have an open argument count, so callers compare their own
    // count with both minArgs and maxArgs.
    return record;
}

// The variant that does not throw. A caller that must notice an unknown number has to set
// excelCode beforehand to a value no record uses; 0 will not do, because it is the code of COUNT.
// ABS (0) gives code 24 and count 1, SUM (28) gives code 4 and count -1, and 90 leaves excelCode
// as it was with count -1.
void ConvertTBFuncCodeToExcelFuncCode(int code, uint16_t& excelCode, int& argCount)
{
    // Set before the lookup so that the caller's old count never survives, whichever way the
    // function ends. The value therefore has two meanings, an unknown number or a variable count,
    // and cannot tell them apart on its own.
    argCount = -1;
    const FunctionInfo* record = FindMatchingFunctionRecord<MatchTBFunctionCode>(code);
    // Leaves without writing excelCode, which is the only sign of a miss that the caller gets.
    if (!record)
        return;
    // Written for fixed and variable functions alike; only the count depends on the comparison
    // that follows.
    excelCode = record->excelCode;
    // Equal limits mean the count is known from the function alone. PI has 0 and 0, so a result of
    // 0 is a real count and must not be read as "none given". LOG has 1 and 2, so its count stays
    // -1.
    if (record->minArgs == record->maxArgs)
        argCount = record->minArgs;
}

namespace {

// One row of the name table. The rows must stay in ascending order of excelCode with no code
// twice, because the lookup halves the table; a row out of place could make itself or its
// neighbours impossible to find.
struct BuiltInName
{
    // The sort key. Codes have gaps, for example from 52 (GROWTH) to 56 (PV), so a row's position
    // says nothing about its code.
    uint16_t excelCode;
    // Signed so that it can hold -1, which keeps 0 free for functions that take no arguments, such
    // as PI and NA.
    int8_t fixedArgs; // -1: the call token carries the count
    const char* name;
};

// Every function of the BIFF8 function table by code, as files call them;
// the engine calculates the 142 of gFunctions, the others keep the values
// their files stored but are written with their own names.
const BuiltInName kBuiltInNames[] = {
    {0, -1, "COUNT"},
    {1, -1, "IF"},
    {2, 1, "ISNA"},
    {3, 1, "ISERROR"},
    {4, -1, "SUM"},
    {5, -1, "AVERAGE"},
    {6, -1, "MIN"},
    {7, -1, "MAX"},
    {8, -1, "ROW"},
    {9, -1, "COLUMN"},
    {10, 0, "NA"},
    {11, -1, "NPV"},
    {12, -1, "STDEV"},
    {13, -1, "DOLLAR"},
    {14, -1, "FIXED"},
    {15, 1, "SIN"},
    {16, 1, "COS"},
    {17, 1, "TAN"},
    {18, 1, "ATAN"},
    {19, 0, "PI"},
    {20, 1, "SQRT"},
    {21, 1, "EXP"},
    {22, 1, "LN"},
    {23, 1, "LOG10"},
    {24, 1, "ABS"},
    {25, 1, "INT"},
    {26, 1, "SIGN"},
    {27, 2, "ROUND"},
    {28, -1, "LOOKUP"},
    {29, -1, "INDEX"},
    {30, 2, "REPT"},
    {31, 3, "MID"},
    {32, 1, "LEN"},
    {33, 1, "VALUE"},
    {34, 0, "TRUE"},
    {35, 0, "FALSE"},
    {36, -1, "AND"},
    {37, -1, "OR"},
    {38, 1, "NOT"},
    {39, 2, "MOD"},
    {40, 3, "DCOUNT"},
    {41, 3, "DSUM"},
    {42, 3, "DAVERAGE"},
    {43, 3, "DMIN"},
    {44, 3, "DMAX"},
    {45, 3, "DSTDEV"},
    {46, -1, "VAR"},
    {47, 3, "DVAR"},
    {48, 2, "TEXT"},
    {49, -1, "LINEST"},
    {50, -1, "TREND"},
    {51, -1, "LOGEST"},
    {52, -1, "GROWTH"},
    {56, -1, "PV"},
    {57, -1, "FV"},
    {58, -1, "NPER"},
    {59, -1, "PMT"},
    {60, -1, "RATE"},
    {61, 3, "MIRR"},
    {62, -1, "IRR"},
    {63, 0, "RAND"},
    {64, -1, "MATCH"},
    {65, 3, "DATE"},
    {66, 3, "TIME"},
    {67, 1, "DAY"},
    {68, 1, "MONTH"},
    {69, 1, "YEAR"},
    {70, -1, "WEEKDAY"},
    {71, 1, "HOUR"},
    {72, 1, "MINUTE"},
    {73, 1, "SECOND"},
    {74, 0, "NOW"},
    {75, 1, "AREAS"},
    {76, 1, "ROWS"},
    {77, 1, "COLUMNS"},
    {78, -1, "OFFSET"},
    {82, -1, "SEARCH"},
    {83, 1, "TRANSPOSE"},
    {86, 1, "TYPE"},
    {92, 4, "SERIESSUM"},
    {97, 2, "ATAN2"},
    {98, 1, "ASIN"},
    {99, 1, "ACOS"},
    {100, -1, "CHOOSE"},
    {101, -1, "HLOOKUP"},
    {102, -1, "VLOOKUP"},
    {105, 1, "ISREF"},
    {109, -1, "LOG"},
    {111, 1, "CHAR"},
    {112, 1, "LOWER"},
    {113, 1, "UPPER"},
    {114, 1, "PROPER"},
    {115, -1, "LEFT"},
    {116, -1, "RIGHT"},
    {117, 2, "EXACT"},
    {118, 1, "TRIM"},
    {119, 4, "REPLACE"},
    {120, -1, "SUBSTITUTE"},
    {121, 1, "CODE"},
    {124, -1, "FIND"},
    {125, -1, "CELL"},
    {126, 1, "ISERR"},
    {127, 1, "ISTEXT"},
    {128, 1, "ISNUMBER"},
    {129, 1, "ISBLANK"},
    {130, 1, "T"},
    {131, 1, "N"},
    {140, 1, "DATEVALUE"},
    {141, 1, "TIMEVALUE"},
    {142, 3, "SLN"},
    {143, 4, "SYD"},
    {144, -1, "DDB"},
    {148, -1, "INDIRECT"},
    {162, 1, "CLEAN"},
    {163, 1, "MDETERM"},
    {164, 1, "MINVERSE"},
    {165, 2, "MMULT"},
    {167, -1, "IPMT"},
    {168, -1, "PPMT"},
    {169, -1, "COUNTA"},
    {183, -1, "PRODUCT"},
    {184, 1, "FACT"},
    {189, 3, "DPRODUCT"},
    {190, 1, "ISNONTEXT"},
    {193, -1, "STDEVP"},
    {194, -1, "VARP"},
    {195, 3, "DSTDEVP"},
    {196, 3, "DVARP"},
    {197, -1, "TRUNC"},
    {198, 1, "ISLOGICAL"},
    {199, 3, "DCOUNTA"},
    {204, -1, "USDOLLAR"},
    {205, -1, "FINDB"},
    {206, -1, "SEARCHB"},
    {207, 4, "REPLACEB"},
    {208, -1, "LEFTB"},
    {209, -1, "RIGHTB"},
    {210, 3, "MIDB"},
    {211, 1, "LENB"},
    {212, 2, "ROUNDUP"},
    {213, 2, "ROUNDDOWN"},
    {214, 1, "ASC"},
    {215, 1, "DBCS"},
    {216, -1, "RANK"},
    {219, -1, "ADDRESS"},
    {220, -1, "DAYS360"},
    {221, 0, "TODAY"},
    {222, -1, "VDB"},
    {227, -1, "MEDIAN"},
    {228, -1, "SUMPRODUCT"},
    {229, 1, "SINH"},
    {230, 1, "COSH"},
    {231, 1, "TANH"},
    {232, 1, "ASINH"},
    {233, 1, "ACOSH"},
    {234, 1, "ATANH"},
    {235, 3, "DGET"},
    {244, 1, "INFO"},
    {247, -1, "DB"},
    {252, 2, "FREQUENCY"},
    {261, 1, "ERROR.TYPE"},
    {269, -1, "AVEDEV"},
    {270, -1, "BETADIST"},
    {271, 1, "GAMMALN"},
    {272, -1, "BETAINV"},
    {273, 4, "BINOMDIST"},
    {274, 2, "CHIDIST"},
    {275, 2, "CHIINV"},
    {276, 2, "COMBIN"},
    {277, 3, "CONFIDENCE"},
    {278, 3, "CRITBINOM"},
    {279, 1, "EVEN"},
    {280, 3, "EXPONDIST"},
    {281, 3, "FDIST"},
    {282, 3, "FINV"},
    {283, 1, "FISHER"},
    {284, 1, "FISHERINV"},
    {285, 2, "FLOOR"},
    {286, 4, "GAMMADIST"},
    {287, 3, "GAMMAINV"},
    {288, 2, "CEILING"},
    {289, 4, "HYPGEOMDIST"},
    {290, 3, "LOGNORMDIST"},
    {291, 3, "LOGINV"},
    {292, 3, "NEGBINOMDIST"},
    {293, 4, "NORMDIST"},
    {294, 1, "NORMSDIST"},
    {295, 3, "NORMINV"},
    {296, 1, "NORMSINV"},
    {297, 3, "STANDARDIZE"},
    {298, 1, "ODD"},
    {299, 2, "PERMUT"},
    {300, 3, "POISSON"},
    {301, 3, "TDIST"},
    {302, 4, "WEIBULL"},
    {303, 2, "SUMXMY2"},
    {304, 2, "SUMX2MY2"},
    {305, 2, "SUMX2PY2"},
    {306, 2, "CHITEST"},
    {307, 2, "CORREL"},
    {308, 2, "COVAR"},
    {309, 3, "FORECAST"},
    {310, 2, "FTEST"},
    {311, 2, "INTERCEPT"},
    {312, 2, "PEARSON"},
    {313, 2, "RSQ"},
    {314, 2, "STEYX"},
    {315, 2, "SLOPE"},
    {316, 4, "TTEST"},
    {317, -1, "PROB"},
    {318, -1, "DEVSQ"},
    {319, -1, "GEOMEAN"},
    {320, -1, "HARMEAN"},
    {321, -1, "SUMSQ"},
    {322, -1, "KURT"},
    {323, -1, "SKEW"},
    {324, -1, "ZTEST"},
    {325, 2, "LARGE"},
    {326, 2, "SMALL"},
    {327, 2, "QUARTILE"},
    {328, 2, "PERCENTILE"},
    {329, -1, "PERCENTRANK"},
    {330, -1, "MODE"},
    {331, 2, "TRIMMEAN"},
    {332, 2, "TINV"},
    {336, -1, "CONCATENATE"},
    {337, 2, "POWER"},
    {342, 1, "RADIANS"},
    {343, 1, "DEGREES"},
    {344, -1, "SUBTOTAL"},
    {345, -1, "SUMIF"},
    {346, 2, "COUNTIF"},
    {347, 1, "COUNTBLANK"},
    {350, 4, "ISPMT"},
    {351, 3, "DATEDIF"},
    {352, 1, "DATESTRING"},
    {353, 2, "NUMBERSTRING"},
    {354, -1, "ROMAN"},
    {358, 2, "GETPIVOTDATA"},
    {359, -1, "HYPERLINK"},
    {360, 1, "PHONETIC"},
    {361, -1, "AVERAGEA"},
    {362, -1, "MAXA"},
    {363, -1, "MINA"},
    {364, -1, "STDEVPA"},
    {365, -1, "VARPA"},
    {366, -1, "STDEVA"},
    {367, -1, "VARA"},
    {368, 1, "BAHTTEXT"},
    {369, 1, "THAIDAYOFWEEK"},
    {370, 1, "THAIDIGIT"},
    {371, 1, "THAIMONTHOFYEAR"},
    {372, 1, "THAINUMSOUND"},
    {373, 1, "THAINUMSTRING"},
    {374, 1, "THAISTRINGLENGTH"},
    {375, 1, "ISTHAIDIGIT"},
    {376, 1, "ROUNDBAHTDOWN"},
    {377, 1, "ROUNDBAHTUP"},
    {378, 1, "THAIYEAR"},
    {379, -1, "RTD"},

};

} // namespace

// Covers more functions than gFunctions: code 13 gives DOLLAR here, while convertExcelCodeToString
// returns null for it. The two also differ in what they return, since this one hands out a
// constant string from the table that the caller must not free.
const char* BuiltInFunctionName(int excelCode, int* fixedArgs)
{
    // The row count is derived from the array's size, so rows can be added without changing a
    // number elsewhere.
    const BuiltInName* end = kBuiltInNames + sizeof kBuiltInNames / sizeof kBuiltInNames[0];
    // Finds the first row whose code is not below the one asked for. Both sides are compared as
    // int, so a negative code stops at the first row and is not turned into a large unsigned
    // value.
    const BuiltInName* it = std::lower_bound(kBuiltInNames, end, excelCode,
                                             [](const BuiltInName& n, int code) { return n.excelCode < code; });
    // The search gives a place, not a match, so both tests are needed, and the end test must come
    // first because there is no row to read there. Code 53 lands on the row of 56 and is refused
    // by the second test; code 380 runs past the last row, 379, and is refused by the first.
    if (it == end || it->excelCode != excelCode)
        return nullptr;
    // The count is optional, and it is written only after a match: on a null result the caller's
    // variable keeps its old value.
    if (fixedArgs)
        *fixedArgs = it->fixedArgs;
    return it->name;
}

// Goes through the engine's number to reach the name: Excel code 4 finds the record of number 28,
// and 28 is what the workbook's strings are asked for. The name thus comes from the strings object
// passed in and not from either table in this file.
CsString* convertExcelCodeToString(int excelCode, const IWorkbookStrings& strings)
{
    // Searches by the second column of the table, which is not in order, so a scan from the start
    // is needed here.
    const FunctionInfo* record = FindMatchingFunctionRecord<MatchExcelFunctionCode>(excelCode);
    // The strings object is asked only when there is a record, and it must be given record->code:
    // passing excelCode would name another function, as Excel code 28 is LOOKUP but engine number
    // 28 is SUM.
    return record ? strings.CreateFunctionNameString(record->code) : nullptr;
}

} // namespace TB_Engine
} // namespace ORX
