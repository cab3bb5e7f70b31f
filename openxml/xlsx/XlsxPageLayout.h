#pragma once
// The engine's merged cells and page layout of a sheet to and from the
// worksheet part's elements (mergeCells, printOptions, pageMargins,
// pageSetup, headerFooter, rowBreaks, colBreaks and sheetPr's fitToPage):
// read from what the sheet's record kept at load, and made into a record's
// slots for a sheet that has none to write back (a workbook read from an
// .xls file).
namespace ORX {
namespace TB_Engine {
struct SheetPageLayout;
}
namespace XlsXFilter {

class SheetOpaqueFilterData;

class XlsxPageLayout
{
public:
    static void Read(const SheetOpaqueFilterData& record, TB_Engine::SheetPageLayout& layout);
    // Fills the record's slots of those elements the layout has.
    static void Write(const TB_Engine::SheetPageLayout& layout, SheetOpaqueFilterData& record);
};

} // namespace XlsXFilter
} // namespace ORX
