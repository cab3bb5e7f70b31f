#pragma once
// Reads a workbook through the copying reader and writes it back through
// the copying writer into a new compound file: every stream and storage but
// "Workbook" is copied unchanged, the workbook's tables are written in the
// writer's record order, the record groups the engine does not model (chart
// sheets, drawing layers, background pictures, page setup, protection,
// notes, pivot tables, validation and the like) go out as the source's own
// records, records no group reads follow the group before them, and each
// worksheet's rows go out in blocks of 32 row numbers. The one entry of the xls-roundtrip verb, its
// tests and the xls_roundtrip fuzz target.
#include <cstdint>
#include <cstdio>
#include <vector>

struct XlRoundtripResult
{
    bool wasEncrypted = false; // the source had a FILEPASS; OUT has none
    // Records no group reads and none preceded where they could follow: they
    // were kept at the end of their substream.
    std::vector<uint16_t> unplaced;
};

// Opens the workbook in in (the password as zero-terminated UTF-16, or
// null) and writes it into out, an empty writable file. Returns 0, -1 when
// a password is needed, -2 when it is wrong (nothing written then); a
// damaged or unsupported source or a failed write throws CsException.
int XlRoundtripWorkbook(FILE* in, const unsigned short* password, FILE* out, XlRoundtripResult* result = nullptr);
