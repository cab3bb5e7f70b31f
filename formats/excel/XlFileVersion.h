#pragma once
// What version of Excel wrote a file, told from its container and its first
// BOF record, so that a file the workbook reader refuses is named for what it
// is. BIFF8 (Excel 97 and later) lives in a compound file's "Workbook"
// stream (some writers say "Book"); BIFF5 (Excel 5.0/95) in "Book"; BIFF2 to
// BIFF4 files are bare record streams.
#include <cstdio>

enum class XlFileVersion
{
    kUnknown,          // neither a compound file nor a BIFF record stream
    kBiff8,
    kBiff5,            // Excel 5.0 and 95 (BIFF5 and BIFF7)
    kBiff4,
    kBiff3,
    kBiff2,
    kNoWorkbookStream, // a compound file without a workbook stream
};

// Reads the file from its start and rewinds it. Never throws.
XlFileVersion XlIdentifyFileVersion(FILE* file);

// "Excel 5.0/95 workbook (BIFF5)" and the like; null for kBiff8 and
// kUnknown, which need no such name.
const char* XlFileVersionName(XlFileVersion version);
