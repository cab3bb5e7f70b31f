#pragma once
// The engine's merged cells and page layout of a sheet to and from the
// BIFF8 tables that hold them: read at load from every sheet, written by a
// save that has no source sheet to carry the records from (a workbook read
// from the other kind).
class XlMergeTable;
class XlPageProperties;
class XlWorksheetProperties;

namespace ORX {
namespace TB_Engine {
struct SheetPageLayout;
}
namespace XlsFilter {

class XlsPageLayout
{
public:
    static void Read(const XlMergeTable& merges, const XlPageProperties& page, const XlWorksheetProperties& properties,
                     TB_Engine::SheetPageLayout& layout);
    // Fills the tables from the layout; properties keeps its other fields.
    // The page table is set only when the layout has a page.
    static void Write(const TB_Engine::SheetPageLayout& layout, XlMergeTable& merges, XlPageProperties& page,
                      XlWorksheetProperties& properties);
};

} // namespace XlsFilter
} // namespace ORX
