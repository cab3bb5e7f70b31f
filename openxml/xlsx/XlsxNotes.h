#pragma once
// The notes of a worksheet part in the engine's form, for a save as .xls:
// the comments part its relationships name (each comment's cell, author and
// text) and whether each note is shown, from the VML drawing that shows
// them. A part that does not parse leaves what it would have given out; the
// parts themselves go back into an .xlsx save as they were.
#include "foundation/engine/zvstring.h"

namespace ORX {
namespace OfficeOpenXML {
class MsXmlArchive;
class MsoxRelationshipList;
}
namespace TB_Engine {
struct SheetFeatures;
}
namespace XlsXFilter {

class XlsxNotes
{
public:
    static void Read(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                     const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                     TB_Engine::SheetFeatures& layout);
};

} // namespace XlsXFilter
} // namespace ORX
