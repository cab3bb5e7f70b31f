#pragma once
// The property elements of a .docx table on save, built as element content
// written in place of the writer's own: w:tblPr from the table's first row,
// w:trPr from each row, w:tcPr from each cell with its row and the table's
// grid. Each property is written when the engine marks it set; widths as
// w:w and w:type ("dxa" twips, "pct", "auto"), borders through the border
// line writer, shading with pattern, colour and fill (a table's fill only).
// What the element kept as read is merged in: each kept child goes back
// where it stood, as read while the model still holds the value it gave,
// replaced by the model's own once an edit changed it; children the engine
// does not model always come back.
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <vector>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine { class Scribent_DOM; class SC_TableProperties; class SC_TableCellDescriptor; }
namespace ZavOFilter {

struct ExportContext;

// nested: a table inside another's cell.
OfficeOpenXML::XmlNode TablePropertiesElement(const ExportContext& context,
                                              const SCEngine::SC_TableProperties& table, bool nested = false);
OfficeOpenXML::XmlNode RowPropertiesElement(const SCEngine::SC_TableProperties& row);
// index: the cell's in its row; the row holds the table's grid; above: the
// properties of the row before in the table (null: none) with its cells'
// descriptors: a vertical merge going on below no merged cell is written as
// one that starts there. tableLines: a side of no line (a .doc cell's) is
// left out, so that it shows the table's border, and one of no border at
// all ("nil") is written so.
OfficeOpenXML::XmlNode CellPropertiesElement(const SCEngine::SC_TableCellDescriptor& cell, uint8_t index,
                                             const SCEngine::SC_TableProperties& row,
                                             const SCEngine::SC_TableProperties* above,
                                             const std::vector<ORX::Smart_ptr<SCEngine::SC_TableCellDescriptor>>& aboveCells,
                                             bool tableLines = false);

// The number of grid columns the cell covers, counted from the row's
// boundaries (relative to the table's left position) against the grid; the
// first column's index into first when given.
uint32_t GridSpanOf(const SCEngine::SC_TableProperties& row, uint8_t cell, size_t* first = nullptr);

} // namespace ZavOFilter
} // namespace ORX
