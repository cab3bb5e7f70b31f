#pragma once
// The table styles of a read .pptx as text, and a table resolved against
// one of them: what `zelvane pptx-model --table-styles` and `zelvane
// pptx-table-style` print, the tests compare and the pptx_model fuzz target
// runs.
#include <string>

#include "foundation/engine/zvstring.h"

namespace ORX {
namespace PZX_Engine { class PZX_Presentation; class PZX_TableStyleList; }
namespace PZX_Filter {

class PptXTableStyleHelper;

// "default GUID "NAME"" (or "default none" without a list, or when the
// default named no registered style), then per style "style GUID "NAME"
// registered=0|1" and one line per part present: its text style (b, i,
// colour, font or font reference), its fill (kind and colour, or fillRef
// index and colour) and each border side (ln width, compound type and fill,
// or lnRef index and colour); parts in the schema's order.
std::string PptxTableStyleListing(const PZX_Engine::PZX_TableStyleList* list, const PptXTableStyleHelper& registry);

// The six flags of a table's properties.
struct PptxTableFlags
{
    bool firstRow = false, lastRow = false, firstCol = false, lastCol = false, bandRow = false, bandCol = false;
};

// A ROWS x COLS table naming the GUID, resolved against the theme and the
// colour map of master MASTER (from 0): "r,c fill=#AARRGGBB b= i= color=
// font=" per cell, then "v r,c ..." for each vertical edge (c from 0 to
// COLS, the outer ones against no cell) and "h r,c ..." for each horizontal
// one, with width, compound type, colour and dash. A GUID the registry lacks
// resolves as a table without style. CsException 1003 when there is no such
// master.
std::string PptxTableStyleResolution(const PZX_Engine::PZX_Presentation& presentation,
                                     const PptXTableStyleHelper& registry, const zvstring& guid, unsigned int rows,
                                     unsigned int columns, const PptxTableFlags& flags, unsigned int master);

} // namespace PZX_Filter
} // namespace ORX
