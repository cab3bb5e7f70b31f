/*
 * Words the single error line for a workbook that could not be read: the file is opened again and
 * its kind checked first, and the reader's code picks the message only when that check names
 * nothing.
 */
#include "tools/zelvane/WorkbookFailure.h"

#include "formats/excel/XlFileVersion.h"

#include <cstdio>

namespace zelvane {

std::string olderWorkbookRefusal(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives no refusal, so workbookFailure goes on to the code.
    if (!f)
        return std::string();
    const char* name = XlFileVersionName(XlIdentifyFileVersion(f));
    std::fclose(f);
    if (!name)
        return std::string();
    return path + ": " + name + ": only Excel 97 and later (BIFF8) workbooks are read";
}

std::string workbookFailure(const std::string& path, int code)
{
    // Whatever stopped the reader in a file of another kind, the file's kind
    // is the news.
    const std::string refusal = olderWorkbookRefusal(path);
    if (!refusal.empty())
        return refusal;
    switch (code)
    {
    case 8006:
        return path + ": unsupported encryption";
    case 8003:
        return path + ": not a BIFF8 workbook";
    case 8004:
        return path + ": no workbook stream";
    default:
        return path + ": damaged workbook (error " + std::to_string(code) + ")";
    }
}

} // namespace zelvane
