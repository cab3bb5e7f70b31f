#pragma once
// Opening a SpreadsheetML package as the spreadsheet application does: the
// protection check (an encrypted package is decrypted, with the format's
// fixed password when none is given), the load into a new workbook,
// automatic recalculation switched on. The one entry of the xlsx-open verb,
// its tests and the xlsx_load fuzz target.
#include "foundation/engine/zvstring.h"

#include <cstdio>
#include <vector>

namespace ORX {
namespace TB_Engine {
class CWorkbook;
class TB_RecalcEngine;
}
namespace XlsXFilter {

struct XlsxOpenResult
{
    // The protection check: 0 opened, -1 a password is needed, -2 it is
    // wrong, else the decryption's code. The workbook is filled only for 0.
    int status = 0;
    bool writeReserved = false;
    bool readOnlyRecommended = false;
    std::vector<ORX::zvstring> warnings;
    // Percentages reported, in order.
    std::vector<unsigned> progress;
};

// file may be replaced by a decrypted copy (the one passed in is then
// closed); the caller closes whatever file holds afterwards. A damaged
// package throws CsException; the workbook is then partly filled and the
// caller discards it.
void XlsxOpenWorkbook(FILE*& file, const ORX::zvstring& password, ORX::TB_Engine::CWorkbook& workbook,
                      XlsxOpenResult& result, ORX::TB_Engine::TB_RecalcEngine* recalculation = nullptr);

} // namespace XlsXFilter
} // namespace ORX
