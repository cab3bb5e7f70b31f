/*
 * Serves the engine's built-in texts from constant tables in which a text's position is its id.
 * The Create methods go through make, which hands the caller a new string to own, while
 * AppendWorkbookString writes into a string the caller already has. Both ways end in appendText,
 * the one place that checks the id and turns UTF-8 into the string's units. The provider keeps no
 * state, so the calls may come in any order.
 */
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"

#include <memory>
#include <typeinfo>

#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"

namespace ORX {
namespace TB_Engine {

namespace {

// The position is the StringID, counted from 0, so id 4 gives "#NUM!". Texts that repeat, such as
// "+" at 22 and 23, each belong to an id of their own and cannot be merged.
const char* const kWorkbookStrings[] = {
    "TRUE", "FALSE", "#ERR", "#DIV/0!", "#NUM!", "#VALUE!", "#NAME?", "#REF!", "#N/A", "#NULL!",
    "#UNSUPPORTED", "Sheet",
    "Text", "Bold text", "Number", "Money", "Percentage", "Col header", "Date", "Time", "Date & time",
    "Clipboard",
    "+", "+", "-", "-", "*", "/", "^", "<", "<=", "=", ">=", ">", "<>", ":", " ", "%", "&", ",",
    "(", ")", "%", ".", ",", ";",
    "M/d/yyyy", "h:mm:ss a", "Arial", "d/m/yy h:mm AM/PM;@", "yyyy/m/d h:mm AM/PM;@",
};
// This compares the counts only: two entries swapped still compile and give each id the other's
// text.
static_assert(sizeof kWorkbookStrings / sizeof kWorkbookStrings[0] == IWorkbookStrings::ELastStringID + 1,
              "one text per string id");

// Ordered by FormulaFunction value, not by alphabet; a new name goes at the position of its
// enumerator.
const char* const kFunctionNames[] = {
    "ABS", "ACOS", "ACOSH", "ASIN", "ASINH", "ATAN", "ATAN2", "ATANH", "COS", "COSH", "DEGREES", "EXP", "FACT",
    "INT", "LN", "LOG", "LOG10", "MOD", "PI", "POWER", "PRODUCT", "RADIANS", "ROUND", "ROUNDDOWN", "ROUNDUP",
    "SIN", "SINH", "SQRT", "SUM", "TAN", "TANH", "TRUNC", "AND", "OR", "IF", "NOT", "TRUE", "FALSE", "NOW",
    "DATE", "DATEVALUE", "DAY", "MONTH", "YEAR", "HOUR", "MINUTE", "SECOND", "TODAY", "TIME", "TIMEVALUE",
    "WEEKDAY", "DAYS360", "COUNT", "COUNTA", "COUNTBLANK", "AVERAGE", "AVEDEV", "STDEV", "STDEVA", "STDEVP",
    "STDEVPA", "VAR", "VARA", "VARP", "VARPA", "SKEW", "KURT", "LARGE", "SMALL", "MAX", "MIN", "RAND", "CHAR",
    "CODE", "CONCATENATE", "EXACT", "FIND", "LEFT", "LEN", "LOWER", "MID", "PROPER", "REPLACE", "REPT", "RIGHT",
    "T", "TRIM", "UPPER", "VALUE", "DDB", "EFFECT", "FV", "IPMT", "IRR", "NOMINAL", "NPER", "NPV", "PMT", "PPMT",
    "PV", "RATE", "SLN", "SYD", "ISBLANK", "ISERR", "ISERROR", "ERROR.TYPE", "ISNA", "ISNONTEXT", "ISNUMBER",
    "ISREF", "ISTEXT", "ISLOGICAL", "N", "TYPE", "ADDRESS", "CHOOSE", "COLUMNS", "HLOOKUP", "INDEX", "ROWS",
    "VLOOKUP", "SUMIF", "COUNTIF", "SUMPRODUCT", "TEXT", "SEARCH", "CEILING", "FLOOR", "LOOKUP", "SUMSQ", "EVEN",
    "ODD", "OFFSET", "INDIRECT", "MATCH", "NA", "SIGN", "SUBSTITUTE", "CLEAN", "MEDIAN", "ROW", "COLUMN", "SUBTOTAL",
};
static_assert(sizeof kFunctionNames / sizeof kFunctionNames[0] == IWorkbookStrings::ELastFormulaFunction + 1,
              "one name per function");

// The built-in number formats, by format id (ids 23-35 are Excel's 37-49).
const char* const kFormatCodes[] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0_);(\"$\"#,##0)",
    "\"$\"#,##0_);[Red](\"$\"#,##0)",
    "\"$\"#,##0.00_);(\"$\"#,##0.00)",
    "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "# ?\?/??",
    "m/d/yyyy",
    "d-mmm-yy",
    "d-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yyyy h:mm",
    "_(#,##0_);(#,##0)",
    "_(#,##0_);[Red](#,##0)",
    "_(#,##0.00_);(#,##0.00)",
    "_(#,##0.00_);[Red](#,##0.00)",
    "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)",
    "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)",
    "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"?\?_);_(@_)",
    "mm:ss",
    "[h]:mm:ss",
    "mm:ss.0",
    "##0.0E+0",
    "@",
};
static_assert(sizeof kFormatCodes / sizeof kFormatCodes[0] == IWorkbookStrings::ELastFormatID + 1,
              "one code per format id");

// UTF-8 source texts: dollar, pound, euro, yen, yuan.
const char* const kCurrencies[] = {"$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5", "\xE5\x85\x83"};

// Adds to the end of s and keeps what it holds. The count must be the table's length, since it is
// the only bound on the index.
void appendText(CsString& s, const char* const* table, int count, int id)
{
    // An id outside the table, such as -1 or count itself, adds nothing and is not reported.
    if (id < 0 || id >= count)
        return;
    const char* utf8 = table[id];
    bool ascii = true;
    // Without the cast, a lead byte such as 0xC2 would be negative where char is signed, and would
    // pass as ASCII.
    for (const char* p = utf8; *p && ascii; ++p)
        ascii = static_cast<unsigned char>(*p) < 0x80;
    if (ascii)
    {
        // Most texts: each byte is its unit.
        s.append(utf8);
        return;
    }
    // A character beyond ASCII takes several bytes, two for the pound sign and three for the euro,
    // so the bytes must be decoded and not copied one by one.
    const zvstring text = FromUtf8(utf8);
    s.append(text.data(), static_cast<uint32_t>(text.size()));
}

// The result is never null: an id outside the table gives an empty string. The caller must delete
// it.
CsString* make(const char* const* table, int count, int id)
{
    // Held by the unique_ptr until the text is in, so an exception while appending does not leak
    // the string.
    std::unique_ptr<CsString> s(new CsString());
    appendText(*s, table, count, id);
    return s.release();
}

} // namespace

CsString* DefaultWorkbookStrings::CreateWorkbookString(StringID id) const
{
    return make(kWorkbookStrings, ELastStringID + 1, id);
}

// For this exact class the table text goes straight into the caller's string, without the
// temporary that CreateWorkbookString would allocate.
void DefaultWorkbookStrings::AppendWorkbookString(StringID id, CsString& text) const
{
    // A provider made from this one may give texts of its own through
    // CreateWorkbookString: it is asked as it would be.
    if (typeid(*this) != typeid(DefaultWorkbookStrings))
    {
        IWorkbookStrings::AppendWorkbookString(id, text);
        return;
    }
    appendText(text, kWorkbookStrings, ELastStringID + 1, id);
}

CsString* DefaultWorkbookStrings::CreateFunctionNameString(FormulaFunction function) const
{
    return make(kFunctionNames, ELastFormulaFunction + 1, function);
}

CsString* DefaultWorkbookStrings::CreateContentFormatString(FormatID id) const
{
    return make(kFormatCodes, ELastFormatID + 1, id);
}

CsString* DefaultWorkbookStrings::CreateCurrencyString(CurrencyID id) const
{
    return make(kCurrencies, ELastCurrencyID + 1, id);
}

} // namespace TB_Engine
} // namespace ORX
