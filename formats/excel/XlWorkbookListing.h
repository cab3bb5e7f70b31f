#pragma once
// Reads a whole workbook through the workbook reader: every globals table,
// then for each worksheet every sheet table and every cell, in file order.
// The one entry of the xls-cells verb, its tests and the xls_reader fuzz
// target.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct XlListedCell
{
    long sheet = 0;
    uint16_t row = 0;
    int16_t column = 0;
    int16_t xf = 0;
    // "blank", "number", "boolean", "error" or "string".
    const char* kind = "blank";
    double number = 0.0;
    bool boolean = false;
    int32_t error = 0;
    std::u16string text; // a string cell's text, shared strings looked up
    bool formula = false;
    std::vector<unsigned char> tokens; // the formula's token bytes
};

// What the globals say about the workbook.
struct XlWorkbookSummary
{
    std::vector<std::u16string> sheetNames;
    std::vector<uint32_t> sheetTypes;
    uint32_t names = 0;
    uint32_t fonts = 0;
    uint32_t cellFormats = 0;
    uint32_t numberFormats = 0;
    int16_t codePage = 0;
    uint16_t dateBase = 1900;
    uint32_t sharedStrings = 0;
};

// Opens the workbook in file (the password as zero-terminated UTF-16, or
// null) and reads it whole. Returns 0, -1 when a password is needed, -2
// when it is wrong; a damaged or unsupported file throws CsException.
int XlListWorkbook(FILE* file, const unsigned short* password, const std::function<void(const XlListedCell&)>& each,
                   XlWorkbookSummary* summary = nullptr);

// The text of a BIFF error code ("#DIV/0!" ...); "#ERR<code>" for a code
// that has none.
std::string XlErrorText(int32_t code);
