#pragma once
// The listing of a workbook opened into the engine, shared by the verbs that
// open workbooks (xls-open, xlsx-open); written to standard output.
namespace ORX { namespace TB_Engine { class CWorkbook; } }

namespace zelvane {

void listWorkbook(ORX::TB_Engine::CWorkbook& workbook);

} // namespace zelvane

namespace zelvane {

// The workbook's style tables as the engine holds them, one line each:
//   numfmt INDEX ID CODE
//   font INDEX NAME SIZE WEIGHT FLAGS COLOUR
//   xf INDEX font=F numfmt=N align=H/V wrap=0|1 rotation=R indent=I
//      fill=PATTERN/FG/BG border=STYLE:COLOUR,... (left, right, bottom, top,
//      diagonal) diagonal=D locked=0|1 hidden=0|1
//   palette INDEX rgb:RRGGBB      entries that differ from fresh's
//   theme SLOT rgb:RRGGBB          the twelve theme colours
// Colours are rgb:RRGGBB, indexed:N, theme:N/TINT or auto.
void listFormats(const ORX::TB_Engine::CWorkbook& workbook, const ORX::TB_Engine::CWorkbook& fresh);

} // namespace zelvane
