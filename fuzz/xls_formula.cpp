// Fuzz target: formula token bytes walked as they are and relocated from a
// base cell, and a shared formula over them converted for a member cell.
// The first five bytes give the token length and the base cell.
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlFormulaParser.h"
#include "formats/excel/XlFormulaProcessor.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRef.h"
#include "formats/storage/OcText.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Drives the formula code in two stages that share the input's token bytes: a parser walks them
// twice, then a processor converts a shared formula built from the same bytes. The declared token
// length is passed on unclamped in both stages, so it may differ from the number of bytes present.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > 0x100000)
        return 0;
    // Low byte first: bytes 05 01 give 5 | 256 = 261.
    const uint16_t tokenLength = static_cast<uint16_t>(data[0] | data[1] << 8);
    const uint16_t row = static_cast<uint16_t>(data[2] | data[3] << 8);
    const uint16_t column = data[4];
    std::vector<unsigned char> bytes(data + 5, data + size);

    XlFormulaParser parser(9);
    for (bool relocate : {false, true})
    {
        // Set again on each pass, since the previous walk ran until no token was left.
        parser.setFormula(bytes.empty() ? nullptr : bytes.data(), tokenLength, bytes.size());
        parser.setRelocation(relocate, row, column);
        // Each token returned is deleted here; null ends the walk.
        while (XlPtg* p = parser.nextToken())
            delete p;
    }

    if (bytes.empty())
        return 0;
    XlNameTable names;
    ChVector<OcText> sheets;
    XlLinkTable links;
    XlFormulaProcessor processor(names, sheets, links);
    processor.init(9);
    XlHeader h(0x04BC, 0, 9);
    XlShrFmla* block = new XlShrFmla(h);
    XlRef* area = new XlRef(true);
    area->firstRow = 0;
    // The cast wraps rows above 32767: 40000 becomes -25536. Columns come from one byte, so they
    // stay within 0 to 255.
    area->lastRow = static_cast<int16_t>(row);
    area->firstColumn = 0;
    area->lastColumn = static_cast<int16_t>(column);
    block->setShrFmlaArea(area);
    unsigned char* copy = new unsigned char[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    block->setFormula(copy, bytes.size());
    block->cce = static_cast<int16_t>(tokenLength);
    XlFormulaInfo info;
    unsigned char* exp = new unsigned char[5]{0x01, 0, 0, 0, 0};
    info.takeFormula(exp, 5, 5);
    info.takeShareBase(block);
    processor.convertToRegularFormula(info, row, column);
    return 0;
}
