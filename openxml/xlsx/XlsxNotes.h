#pragma once
// The notes of a worksheet part in the engine's form, for a save as .xls:
// the comments part its relationships name (each comment's cell, author and
// text) and whether each note is shown, from the VML drawing that shows
// them; and the areas of its tables' filters, from their table parts. A part
// that does not parse leaves what it would have given out; the parts
// themselves go back into an .xlsx save as they were, the notes' moved by the
// rows and columns inserted and deleted since the load.
#include "foundation/engine/zvstring.h"

#include <string>
#include <vector>

namespace ORX {
namespace OfficeOpenXML {
class MsXmlArchive;
class MsoxRelationshipList;
}
namespace TB_Engine {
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
    static void ReadTableFilters(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                                 const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                                 TB_Engine::SheetFeatures& layout);

    // The comments part's text (UTF-8) with each comment's cell moved by
    // the edits, in order; a comment whose cell an edit deleted goes. The
    // rest stays byte for byte.
    static std::string MoveComments(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits);
    // The VML drawing's text with each note's shape moved the same way (its
    // row and column, and its box's anchor by as much); the shape of a
    // deleted note goes. Other shapes stay as they are.
    static std::string MoveNotesDrawing(const std::string& part, const std::vector<TB_Engine::SheetLineEdit>& edits);
};

} // namespace XlsXFilter
} // namespace ORX
