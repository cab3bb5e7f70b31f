#pragma once
// The pivot tables of a worksheet part in the engine's form, for a save as
// .xls: each pivot table part the sheet's relationships name, with the
// cache definition and records it draws on. A table the form cannot hold
// (a source outside the sheets' cells, an OLAP or grouped or calculated
// field, a part that is missing or does not parse) is only counted; the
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

class XlsxPivots
{
public:
    // Fills layout.pivotTables and layout.pivotTablesLeftOut.
    static void Read(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                     const ORX::OfficeOpenXML::MsoxRelationshipList& relationships, TB_Engine::SheetFeatures& layout);
};

} // namespace XlsXFilter
} // namespace ORX
