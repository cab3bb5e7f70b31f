#pragma once
// Opening an .xls file as the spreadsheet application does: the protection
// check (with the format's fixed password tried when none is given), the
// load into a new workbook, automatic recalculation switched on. The one
// entry of the xls-open verb, its tests and the xls_load fuzz target.
#include "foundation/engine/zvstring.h"

#include <cstdio>
#include <vector>

namespace ORX {
namespace TB_Engine {
class CWorkbook;
class TB_RecalcEngine;
}
namespace XlsFilter {

struct XlsOpenResult
{
    // The protection check: 0 opened, -1 a password is needed, -2 it is
    // wrong, else the reader's code. The workbook is filled only for 0.
    int status = 0;
    bool writeReserved = false;
    bool readOnlyRecommended = false;
    // What the load warned about, one message each.
    std::vector<ORX::zvstring> warnings;
    // Percentages reported, in order.
    std::vector<unsigned> progress;
};

// The workbook comes from the new-workbook factory (one empty sheet). With
// a recalculation engine, the loaded workbook's graph is built and every
// formula recalculated; without one the file's cached values stay. A
// damaged file throws the reader's CsException; the workbook is then partly
// filled and the caller discards it.
void XlsOpenWorkbook(FILE* file, const ORX::zvstring& password, ORX::TB_Engine::CWorkbook& workbook,
                     XlsOpenResult& result, ORX::TB_Engine::TB_RecalcEngine* recalculation = nullptr);

} // namespace XlsFilter
} // namespace ORX
