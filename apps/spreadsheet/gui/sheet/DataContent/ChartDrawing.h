#pragma once
// A sheet's chart drawn in its box from the values its file cached: a white
// framed area with the title at the top, the legend where the chart puts
// it, and each group's plot over shared axes (bars across or up, side by
// side or stacked, lines, areas, scatters with their own horizontal scale,
// pies and doughnuts of the first series), in LibreOffice's colours for
// series and points. Nothing is read from the cells here: the caller gives
// the values of the cells where the file cached none.
#include "engines/spreadsheet/workbook/SheetFeatures.h"

namespace pf {
class Font;
}
namespace pg {
class Context;
struct Rect;
} // namespace pg

// The context's y points down; zoom is its scale (device pixels per unit),
// for lines one device pixel wide.
void DrawSheetChart(pg::Context& c, const ORX::TB_Engine::SheetFeatures::Chart& chart, const pg::Rect& box,
                    const pf::Font& font, double zoom);
