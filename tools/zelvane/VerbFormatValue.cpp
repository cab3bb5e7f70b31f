// zelvane format-value CODE VALUE [--1904] [--keep-sign] [--text] [--locale L]:
// prints the text the grid shows for VALUE (a C-locale number, or with --text
// a string) under the number-format code CODE. The locale is en_US unless
// --locale names another; dates are read in UTC.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/CsStringUtf8.h"
#include "tools/zelvane/Verb.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using zelvane::fromUtf8;

// Takes apart the arguments, turns VALUE into one cell value and prints the text the grid
// formatter makes of it. An argument that is not one of the four options counts as positional, so
// a negative VALUE such as -5 needs no escaping, and exactly two must remain. A text value lives
// in a local string table that the formatter shares.
int runFormatValue(const std::vector<std::string>& args)
{
    using namespace ORX::TB_Engine;
    std::vector<std::string> positional;
    bool is1904 = false, keepSign = false, isText = false;
    std::string locale = "en_US";
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (a == "--1904")
            is1904 = true;
        else if (a == "--keep-sign")
            keepSign = true;
        else if (a == "--text")
            isText = true;
        else if (a == "--locale")
        {
            if (i + 1 >= args.size())
                return zelvane::fail("--locale needs a locale name");
            locale = args[++i];
        }
        else
            positional.push_back(a);
    }
    if (positional.size() != 2)
        return zelvane::fail("usage: format-value CODE VALUE [--1904] [--keep-sign] [--text] [--locale L]");
    SetDefaultLocale(locale.c_str());
    SetDefaultTimeZone("Etc/UTC");

    TB_StringTable strings;
    TCellData value;
    if (isText)
    {
        // The cell is built from what AddL returns, not from the text itself, so the formatter
        // below has to be given this same table.
        value = TCellData::String(strings.AddL(new CsString(fromUtf8(positional[1]))));
    }
    else
    {
        const std::string& text = positional[1];
        char* end = nullptr;
        errno = 0;
        // Empty text never reaches strtod and leaves end null, hence both tests below. The whole
        // text must be used up: 1e3 gives 1000, while 12abc stops at the a and is refused.
        const double d = text.empty() ? 0 : std::strtod(text.c_str(), &end);
        if (text.empty() || !end || *end != '\0')
            return zelvane::fail("not a number: " + text);
        value = TCellData::Number(d);
    }
    ExcelContentFormat format(0, fromUtf8(positional[0]));
    try
    {
        GridContentFormatter formatter(is1904 ? CWorkbook::E1904 : CWorkbook::E1900, &strings);
        // content owns the formatted result and out only refers into it, so content has to stay
        // alive until the text has been converted to UTF-8.
        std::unique_ptr<FormattedContent> content(formatter(value, &format, keepSign));
        const CsString& out = content->Text();
        std::string line = ORX::ToUtf8(out.m_pBuffer, out.m_ulCount);
        std::printf("%s\n", line.c_str());
    }
    catch (const CsException& e)
    {
        return zelvane::fail("cannot format the value (error " + std::to_string(e.m_code) + ")");
    }
    return 0;
}

const zelvane::VerbRegistrar registerFormatValue({"format-value", "CODE VALUE [--1904] [--keep-sign] [--text] [--locale L]",
                                                  "the text a value shows under a number-format code", runFormatValue});

} // namespace
