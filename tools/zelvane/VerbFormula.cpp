// zelvane formula [--locale L] TEXT: reads TEXT as the formula of Sheet1!A1
// of a new workbook with the sheets Sheet1 to Sheet3 and prints its token
// bytes in hex ("bytes: "), the formula written back as text ("text: ") and
// the grid text of its value ("value: ").
// zelvane formula [--locale L] --hex TOKENS [--extra HEX]: takes the token
// bytes (and the extra data of array constants) in hex instead and prints the
// text and the value.
// Functions the function library does not calculate yet show #NAME?.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/CsStringUtf8.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>

namespace {

using zelvane::fromUtf8;

// Hex digits in pairs, blanks allowed between the pairs.
bool parseHex(const std::string& text, std::vector<unsigned char>& out)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == ' ')
        {
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || digit(text[i]) < 0 || digit(text[i + 1]) < 0)
            return false;
        out.push_back(static_cast<unsigned char>(digit(text[i]) * 16 + digit(text[i + 1])));
        i += 2;
    }
    return true;
}

int runFormula(const std::vector<std::string>& args)
{
    using namespace ORX::TB_Engine;
    std::string locale = "en_US";
    std::vector<std::string> positional;
    bool fromHex = false;
    const std::string* extraHex = nullptr;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--locale" || args[i] == "--extra")
        {
            if (i + 1 >= args.size())
                return zelvane::fail(args[i] + " needs a value");
            if (args[i] == "--locale")
                locale = args[++i];
            else
                extraHex = &args[++i];
        }
        else if (args[i] == "--hex")
            fromHex = true;
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 1 || (extraHex && !fromHex))
        return zelvane::fail("usage: formula [--locale L] TEXT | formula [--locale L] --hex TOKENS [--extra HEX]");
    SetDefaultLocale(locale.c_str());
    SetDefaultTimeZone("Etc/UTC");

    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    CWorkbook workbook(strings, functions);
    for (const char* name : {"Sheet1", "Sheet2", "Sheet3"})
        workbook.InsertWorksheet(fromUtf8(name), workbook.SheetCount());
    ISpreadSheet& sheet = *workbook.Sheet(0);

    Formula formula;
    if (fromHex)
    {
        std::vector<unsigned char> tokens, extra;
        if (!parseHex(positional[0], tokens))
            return zelvane::fail("token bytes are not hex: " + positional[0]);
        if (extraHex && !parseHex(*extraHex, extra))
            return zelvane::fail("extra bytes are not hex: " + *extraHex);
        formula.SetBytes(tokens, extra);
    }
    else
    {
        // A cell's input is a formula only when it begins with "=" (the
        // parser passes over that first character, whatever it is).
        if (positional[0].size() < 2 || positional[0][0] != '=')
            return zelvane::fail("not a formula (formula text begins with =)");
        try
        {
            formula.InitializeFromText(fromUtf8(positional[0]), sheet);
        }
        catch (const CsException& e)
        {
            return zelvane::fail("not a formula (error " + std::to_string(e.m_code) + ")");
        }
        std::string hex;
        char byte[4];
        for (unsigned char b : formula.TokenBytes())
        {
            std::snprintf(byte, sizeof byte, hex.empty() ? "%02X" : " %02X", b);
            hex += byte;
        }
        std::printf("bytes: %s\n", hex.c_str());
    }
    std::unique_ptr<CsString> shown(formula.BuildStringForDisplayPurposes(sheet, TCellRef(0, 0)));
    std::printf("text: %s\n", ORX::ToUtf8(shown->m_pBuffer, shown->m_ulCount).c_str());

    TCellRef cell(0, 0);
    TCellData value;
    formula.Evaluate(sheet, cell, value);
    std::string text;
    if (value.type == TCellData::EError)
    {
        std::unique_ptr<CsString> word(strings.CreateWorkbookString(ErrorKindStringId(value.GetErrorKind())));
        if (word)
            text = ORX::ToUtf8(word->m_pBuffer, word->m_ulCount);
    }
    else if (value.type == TCellData::EBoolean)
    {
        std::unique_ptr<CsString> word(strings.CreateWorkbookString(value.GetBoolean() ? 0 : 1));
        if (word)
            text = ORX::ToUtf8(word->m_pBuffer, word->m_ulCount);
    }
    else if (!value.IsEmpty())
    {
        ExcelContentFormat general(0, fromUtf8("General"));
        GridContentFormatter formatter(workbook.GetDateSystem(), &workbook.StringTable());
        std::unique_ptr<FormattedContent> content(formatter(value, &general, false));
        text = ORX::ToUtf8(content->Text().m_pBuffer, content->Text().m_ulCount);
    }
    std::printf("value: %s\n", text.c_str());
    return 0;
}

const zelvane::VerbRegistrar registerFormula({"formula", "[--locale L] TEXT | --hex TOKENS [--extra HEX]",
                                              "the token bytes, text and value of typed formula text or of token bytes", runFormula});

} // namespace
