#pragma once
// The properties of a .docx table: w:tblPr into the table-level properties
// every row copies, w:trPr into a row's, w:tcPr into a cell's descriptor.
// Each element is read whole; what the engine models goes into the
// properties (widths, indent, alignment, borders, shading, margins, look,
// grid columns before and after, heights, header rows, spans, merges, text
// direction, ...), and the element itself stays with them as kept XML so
// that what it does not model comes back on save.
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <vector>

namespace ORX {
namespace SCEngine { class Scribent_DOM; class SC_TableProperties; class SC_TableCellDescriptor; }
namespace ZavOFilter {

// w:tblPr's children; the style by the id the document's style table
// records (document may be null: no style). Ends with the indent's
// conversion (SetIndent), unless toText: then the indent is to the first
// cell's text and is kept as read (the left position is the edge).
void ReadTableProperties(const OfficeOpenXML::XmlNode::ChildList& tblPr, SCEngine::SC_TableProperties& table,
                         const SCEngine::Scribent_DOM* document, bool toText = false);

// Whether a table's w:tblInd is to its first cell's text rather than to its
// edge: a table in the body (not nested) of a package whose compatibility
// mode is below 15 or not stated (Word 2010's and older; the blank package
// a new document is saved over states 14), as Word and LibreOffice place
// it.
bool IndentToText(const SCEngine::Scribent_DOM* document, bool nested);

// w:trPr's children.
void ReadRowProperties(const OfficeOpenXML::XmlNode::ChildList& trPr, SCEngine::SC_TableProperties& row);
// The children of a row's w:tblPrEx into the row's set: the borders its
// w:tblBorders names, its top and bottom ones as the row's own edges
// (SC_TableProperties::OwnEdges), as LibreOffice reads them. The other
// exceptions (indent, shading, spacing) LibreOffice does not read either.
void ReadRowExceptions(const OfficeOpenXML::XmlNode::ChildList& tblPrEx, SCEngine::SC_TableProperties& row);

// w:tcPr's children for cell `cell` of the row (a span moves its right
// boundary).
void ReadCellProperties(const OfficeOpenXML::XmlNode::ChildList& tcPr, uint8_t cell,
                        SCEngine::SC_TableProperties& row, SCEngine::SC_TableCellDescriptor& descriptor);

// The table's left position: its indent minus its default left cell
// padding (16-bit).
int16_t GetTableLeftPosition(const SCEngine::SC_TableProperties& table);
// The w:tblInd to write for that left position: 2 twips toward zero.
int16_t GetIndent(const SCEngine::SC_TableProperties& table);
// Sets the indent so that the left position is the file's indent moved 2
// twips away from zero (0 stays 0).
void SetIndent(SCEngine::SC_TableProperties& table, int16_t indent);

// Sets the right boundary of the cell from the table's grid over `span`
// columns (and its left one for the first cell of a row that skips grid
// columns); a row without grid columns leaves the boundaries alone.
void SetCellWidth(uint8_t cell, SCEngine::SC_TableProperties& row, uint32_t span);

// The number of grid columns between the boundaries left and right (both
// relative to the table's left position): from the column whose left edge
// is left (the last column when none is), while the right edge is not
// reached; the first column's index into first when given.
uint32_t GridSpanAt(const std::vector<uint32_t>& grid, int16_t left, int16_t right, size_t* first = nullptr);

// A width element's value as the engine holds it: "N%" as N x 50, a
// decimal integer as itself, anything else 0.
int64_t WidthValue(const ORX::zvstring* text);

} // namespace ZavOFilter
} // namespace ORX
