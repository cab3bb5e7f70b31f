#pragma once
// An embedded chart of an .xls sheet in the engine's form, for a save as the
// other kind: its chart substream's records (BOF to EOF) give its groups of
// series with their link formulas and cached values, its title and its
// legend. A chart whose plots that form cannot hold (3-D, radar, surface,
// bubbles, pie of pie, a second pair of axes) or whose links name more than
// areas of cells is not read.
#include "engines/spreadsheet/workbook/SheetFeatures.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ORX {
namespace XlsFilter {

class XlsSheetCharts
{
public:
    // The sheet (its position in the file, from 0) an EXTERNSHEET entry
    // names alone in this workbook, -1 for any other entry.
    typedef std::function<int(uint16_t)> SheetOfEntry;
    // The records of a chart substream, each as its type and length (two
    // bytes each) and then its body, into chart (its anchor untouched);
    // false, chart as it was, when the chart cannot be held so.
    static bool Read(const std::vector<unsigned char>& records, const SheetOfEntry& sheetOfEntry,
                     TB_Engine::SheetFeatures::Chart& chart);
};

} // namespace XlsFilter
} // namespace ORX
