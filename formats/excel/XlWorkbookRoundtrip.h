#pragma once
// Reads a workbook through the copying reader and writes it back through
// the copying writer into a new compound file: every stream and storage but
// "Workbook" is copied unchanged, the workbook's tables are written in the
// writer's record order, chart sheets, drawing layers and background
// pictures are copied record by record, and each worksheet's rows go out in
// blocks of 32 row numbers. The one entry of the xls-roundtrip verb, its
// tests and the xls_roundtrip fuzz target.
#include <cstdio>

struct XlRoundtripResult
{
    bool wasEncrypted = false; // the source had a FILEPASS; OUT has none
};

// Opens the workbook in in (the password as zero-terminated UTF-16, or
// null) and writes it into out, an empty writable file. Returns 0, -1 when
// a password is needed, -2 when it is wrong (nothing written then); a
// damaged or unsupported source or a failed write throws CsException.
int XlRoundtripWorkbook(FILE* in, const unsigned short* password, FILE* out, XlRoundtripResult* result = nullptr);
