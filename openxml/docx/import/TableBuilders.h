#pragma once
// Tables of the .docx import. A w:tbl becomes the engine's table model:
// its cells' paragraphs are paragraphs of the story flagged as in a table at
// the table's nesting level (1 in the body, one more per table around it);
// each w:tr a table-row run over its cells' paragraphs carrying the row's
// properties (the table's w:tblPr copied into every row, its own w:trPr, a
// cell descriptor per w:tc and the cells' boundaries from the table's grid)
// and a row-end paragraph property set; each w:tc a table-cell run with its
// own copy of the cell's descriptor. What the engine does not model (other
// children of the table and row, the property elements as read) stays with
// the row's properties; other children of a cell are kept blocks of the
// cell.
#include "openxml/docx/ImportContext.h"
#include "openxml/wordprocessingml/WmlBuilders.h"

namespace ORX { namespace ZavOFilter { struct ParagraphReading; } }

namespace ZavO { namespace WML {

// The builder of a w:tbl at the nesting level (1 for one in the body).
iCT_Tbl_Builder* NewTableBuilder(const ::ORX::ZavOFilter::TopLevelParameter& parameter,
                                 ::ORX::ZavOFilter::ParagraphReading& reading, uint32_t level);

} } // namespace ZavO::WML
