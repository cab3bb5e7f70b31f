#pragma once
// The listing of a workbook opened into the engine, shared by the verbs that
// open workbooks (xls-open, xlsx-open); written to standard output.
namespace ORX { namespace TB_Engine { class CWorkbook; } }

namespace zelvane {

void listWorkbook(ORX::TB_Engine::CWorkbook& workbook);

} // namespace zelvane
