// zelvane xls-cells FILE [--password P]: one line per cell of every sheet of
// a workbook, in file order: sheet index, row, column, XF index, kind
// (blank, number, boolean, error, string) and value (numbers with %.17g,
// texts JSON-quoted UTF-8, TRUE/FALSE, error texts), tab-separated; a
// formula cell adds " =" and its token bytes in hex. The password is never
// printed and is wiped after use.
#include "formats/excel/XlWorkbookListing.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WorkbookFailure.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string lineOf(const XlListedCell& cell)
{
    char head[96];
    std::snprintf(head, sizeof head, "%ld\t%u\t%d\t%d\t%s\t", cell.sheet, cell.row, cell.column, cell.xf, cell.kind);
    std::string line = head;
    const std::string kind = cell.kind;
    if (kind == "number")
    {
        char number[40];
        std::snprintf(number, sizeof number, "%.17g", cell.number);
        line += number;
    }
    else if (kind == "boolean")
        line += cell.boolean ? "TRUE" : "FALSE";
    else if (kind == "error")
        line += XlErrorText(cell.error);
    else if (kind == "string")
        line += zelvane::jsonQuoted(cell.text);
    if (cell.formula)
    {
        line += " =";
        static const char digits[] = "0123456789abcdef";
        for (unsigned char b : cell.tokens)
        {
            line += digits[b >> 4];
            line += digits[b & 15];
        }
    }
    return line + '\n';
}

int runXlsCells(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xls-cells FILE [--password P]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 1, usage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    int result = 0;
    int code = 0;
    try
    {
        result = XlListWorkbook(f, password.unitsOrNull(),
                                [&](const XlListedCell& cell) { out += lineOf(cell); });
    }
    catch (const CsException& e)
    {
        code = e.m_code ? e.m_code : -3;
    }
    std::fclose(f);
    const std::string refusal = zelvane::passwordRefusal(path, result);
    if (!refusal.empty())
        return zelvane::fail(refusal);
    switch (code)
    {
    case 0:
        break;
    default:
        return zelvane::fail(zelvane::workbookFailure(path, code));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerXlsCells({"xls-cells", "FILE [--password P]",
                                         "list every cell of a workbook: sheet, row, column, XF, kind, value and formula tokens",
                                         runXlsCells});

} // namespace
