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

    // Whether a chart goes into an .xls: it has plots, and each area its
    // links read lies within a sheet of 65536 rows and 256 columns.
    static bool Fits(const TB_Engine::SheetFeatures::Chart& chart);
    // The EXTERNSHEET entry for the sheet an area names (its position in
    // the file the chart was read from); -1 for a sheet no longer there.
    typedef std::function<int(int)> EntryOfSheet;
    // What may change each link's formula (its tokens, in place) before it
    // is written: the rows and columns edited since the chart was read.
    typedef std::function<void(unsigned char* formula, uint32_t size)> FormulaMover;
    // The palette entry that shows a colour (0xRRGGBB) in the file written.
    typedef std::function<int(uint32_t)> PaletteEntry;
    // The chart substream (BOF to EOF, records as Read takes them) of a
    // chart that fits: its series linked to their areas through
    // entryOfSheet (a series whose areas lost their sheet keeps its cached
    // values as the chart's own) with their colours (each also as the
    // palette entry paletteEntry gives; none: the automatic one), its
    // groups of plots on their axes, its legend and title, then the cached
    // values.
    static std::vector<unsigned char> Write(const TB_Engine::SheetFeatures::Chart& chart,
                                            const EntryOfSheet& entryOfSheet, const FormulaMover& move,
                                            const PaletteEntry& paletteEntry = nullptr);
};

} // namespace XlsFilter
} // namespace ORX
