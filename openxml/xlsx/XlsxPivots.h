#pragma once
// The pivot tables of a worksheet part in the engine's form, for a save as
// .xls: each pivot table part the sheet's relationships name, with the
// cache definition and records it draws on. A table the form cannot hold
// (a source outside the sheets' cells, an OLAP or grouped or calculated
// field, a part that is missing or does not parse) is only counted; the
// parts themselves go back into an .xlsx save as they were. And the other
// way: a table of the form (one read from an .xls) written as those parts.
#include "foundation/engine/zvstring.h"

#include <string>

namespace ORX {
namespace OfficeOpenXML {
class MsXmlArchive;
class MsoxRelationshipList;
}
namespace TB_Engine {
class CWorkbook;
class ISpreadSheet;
struct SheetFeatures;
}
namespace XlsXFilter {

class XlsxPivots
{
public:
    // Fills layout.pivotTables and layout.pivotTablesLeftOut.
    static void Read(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& sheetPart,
                     const ORX::OfficeOpenXML::MsoxRelationshipList& relationships, TB_Engine::SheetFeatures& layout);

    // The parts of the sheet's pivot table `index` of the form: the pivot
    // table part naming its cache by cacheId, the cache definition (naming
    // its records part by the relationship "rId1" where it has records),
    // and the records part (empty for none). False, nothing made, for a
    // table the workbook no longer holds as it was read: its source sheet
    // gone or renamed, rows or columns of its sheet or its source sheet put
    // in or taken out since the load.
    struct Parts
    {
        std::string table, definition, records;
    };
    static bool Write(const TB_Engine::CWorkbook& workbook, const TB_Engine::ISpreadSheet& sheet, size_t index,
                      int cacheId, Parts& parts);
};

} // namespace XlsXFilter
} // namespace ORX
