#pragma once
// The notes of a worksheet part in the engine's form, for a save as .xls:
// the comments part its relationships name (each comment's cell, author and
// text) and whether each note is shown, from the VML drawing that shows
// them; its background picture; and the areas of its tables' filters, from
// their table parts. A part that does not parse leaves what it would have
// given out; the parts
// themselves go back into an .xlsx save as they were, the notes and the
// tables moved by the rows and columns inserted and deleted since the load
// (and the formulas' references to the tables they took broken).
#include "foundation/engine/zvstring.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ORX {
namespace OfficeOpenXML {
class MsXmlArchive;
class MsoxRelationshipList;
class XmlNode;
}
namespace TB_Engine {
class ISpreadSheet;
struct SheetFeatures;
struct SheetLineEdit;
}
namespace XlsXFilter {

class XlsxNotes
{
public:
    static void Read(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                     const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                     TB_Engine::SheetFeatures& layout);
    // The pictures of the sheet's drawing into the layout, each with its
    // cell anchor (offsets as shares of its cells on the sheet's lines as
    // they are), placement, name, description and crops, its bytes a file
    // of a kind an .xls holds (a GIF as a PNG of its pixels); the charts and
    // the other objects of the drawing counted. A part that is missing or
    // does not parse gives none.
    static void ReadPictures(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                             const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                             const TB_Engine::ISpreadSheet& sheet, TB_Engine::SheetFeatures& layout);
    // The sheet's background picture, the image part its picture element
    // names, into the layout as the bitmap an .xls holds (transparency laid
    // on white); a part that is missing, does not decode or is larger than
    // an .xls bitmap should carry leaves none.
    static void ReadBackground(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                               const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                               const ORX::OfficeOpenXML::XmlNode& picture, TB_Engine::SheetFeatures& layout);
    // The areas of the filters of the sheet's tables, and of the tables
    // with a header row, into the layout, each table in the engine's form
    // (for a save of the other kind: a package's save writes its parts),
    // and the text of each table part into texts, by the id of its
    // relationship.
    static void ReadTableFilters(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                                 const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                                 TB_Engine::SheetFeatures& layout, std::map<ORX::zvstring, std::string>& texts);

    // The comments part's text (UTF-8) with each comment's cell moved by
    // the edits, in order; a comment whose cell an edit deleted goes. The
    // rest stays byte for byte. The threaded comments part's the same, its
    // elements named "threadedComment".
    static std::string MoveComments(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits,
                                    const char* element = "comment");
    // The VML drawing's text with each note's shape moved the same way (its
    // row and column, and its box's anchor by as much); the shape of a
    // deleted note goes. Another shape anchored to cells (a form control)
    // moves its anchor as its client data says: not at all with
    // x:MoveWithCells, keeping its size with x:SizeWithCells, else with its
    // cells (a corner in deleted lines begins after them).
    static std::string MoveNotesDrawing(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits);
    // The sheet's drawing part's text with each object's cell anchor moved
    // by the edits as the anchor says: one placed absolutely stays, one that
    // keeps its size (a one-cell anchor, or editAs "oneCell") moves its far
    // corner as far as its first, the rest moves and sizes with its cells
    // (down to nothing where all its lines go; a corner in a deleted block
    // begins at the line after it). The rest stays byte for byte.
    static std::string MoveDrawing(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits);
    // A table part's text moved by the edits, in order: its area, its
    // filter's and sort state's areas and its filtered columns; a column
    // inserted inside it gets a column entry of its own (a new id, the
    // first free name "ColumnN"), a deleted one's entry goes. A table whose
    // header row was deleted keeps its body without a header and filter,
    // one whose totals row was, without totals. False when the table goes:
    // the edits deleted its whole area or every row of its body. A part
    // that is no table stays as it is.
    static bool MoveTable(std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits);

    // The formulas of a VML drawing's shapes (x:FmlaLink, x:FmlaRange,
    // x:FmlaTxbx, x:FmlaGroup, x:FmlaPict) or of a control's properties
    // part (fmlaLink, fmlaRange, fmlaTxbx, fmlaGroup), each given to move,
    // read from its escapes; one move changed is written back escaped
    // again, the rest of the part byte for byte. Whether any changed.
    static bool MoveControlFormulas(std::string& part, const std::function<bool(ORX::zvstring&)>& move);

    // What edits took of a table: the whole table, or the names of the
    // columns deleted (of those the part held), each as the table's
    // references in formulas name it.
    struct TableLoss
    {
        ORX::zvstring name;
        bool whole = false;
        std::vector<ORX::zvstring> columns;
    };
    // What the edits take of the table part's table; false when nothing
    // (or the part is no table).
    static bool LossOfTable(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits,
                            TableLoss& loss);
    // A formula's references to the tables and columns lost ("T[a]",
    // "T[[#This Row],[a]]", "T[[a]:[b]]", any reference to a table gone)
    // as #REF!, as a reference to deleted cells becomes; names compared
    // without regard to case, texts in quotes left as they are. Whether any
    // was.
    static bool BreakTableReferences(ORX::zvstring& formula, const std::vector<TableLoss>& losses);
    // The formulas of a table part's columns (calculated column, totals
    // row) with their references to the tables and columns lost broken, as
    // BreakTableReferences breaks them; whether any was. A part that is no
    // table stays as it is.
    static bool BreakTableFormulas(std::string& part, const std::vector<TableLoss>& losses);
    // The formulas of a table part's columns (calculated column, totals
    // row) each given to move, read from its escapes; one move changed is
    // written back escaped again, the rest of the part byte for byte.
    // Whether any changed. A part that is no table stays as it is.
    static bool MoveTableFormulas(std::string& part, const std::function<bool(ORX::zvstring&)>& move);
};

} // namespace XlsXFilter
} // namespace ORX
