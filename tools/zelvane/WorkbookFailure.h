#pragma once
// The one line with which the workbook verbs fail for a code the workbook
// reader threw.
#include <string>

namespace zelvane {

// The file at PATH is looked at again: one that is no BIFF8 workbook is
// named, whatever the code: "PATH: Excel 5.0/95 workbook (BIFF5):
// only Excel 97 and later (BIFF8) workbooks are read", likewise for BIFF2 to
// BIFF4 and a compound file without a workbook stream. Otherwise "PATH:
// unsupported encryption" (8006), "PATH: not a BIFF8 workbook" (8003), "PATH:
// no workbook stream" (8004) or "PATH: damaged workbook (error CODE)".
std::string workbookFailure(const std::string& path, int code);

// The refusal line above when the file at PATH is an older Excel file or a
// compound file without a workbook stream; empty for anything else.
std::string olderWorkbookRefusal(const std::string& path);

} // namespace zelvane
