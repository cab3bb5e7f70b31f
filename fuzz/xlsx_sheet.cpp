// Fuzz target: bytes read as one worksheet part through the .xlsx filter's
// worksheet builders, after a fixed shared-strings part (a plain and a rich
// string) into a new engine workbook, then a full recalculation.
// Seeds: worksheet parts of the cases the readers handle.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxStyles.h"
#include "openxml/xlsx/XlsxWorksheet.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    using namespace ORX::TB_Engine;
    using namespace ORX::XlsXFilter;
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    // These give the worksheet two shared strings to refer to: index 0 is "plain", index 1 is
    // "abcd" in two runs with the second bold. A cell of type s with the value 1 therefore reaches
    // the rich one.
    static const char kStrings[] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>plain</t></si>"
        "<si><r><t>ab</t></r><r><rPr><b/></rPr><t>cd</t></r></si></sst>";
    try
    {
        std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
        BookOpaqueFilterData* book = new BookOpaqueFilterData;
        workbook->SetOpaqueFilterData(book);
        SheetOpaqueFilterData* record = new SheetOpaqueFilterData;
        workbook->Sheet(0)->SetOpaqueFilterData(record);
        FileIndices indices;
        // No styles part is read, so the format list is filled by hand with two entries, both 0.
        indices.cellFormats = {0, 0};
        // The pointer owns the state while its builder is made, so an exception there frees it;
        // release then hands it to the reader. This part goes first because the worksheet builder
        // below receives the same indices.
        std::unique_ptr<XlsX::SML::sst_State> sst(new XlsX::SML::sst_State(nullptr, nullptr));
        sst->SetBuilder(NewSharedStringsRootBuilder(*workbook, indices, book));
        ORX::OfficeOpenXML::ReadXmlPart(new ORX::OfficeOpenXML::XmlMemorySource(kStrings, std::strlen(kStrings)),
                                        sst.release());
        SheetLoadNotes notes;
        FileFormulaSyntax syntax;
        std::unique_ptr<XlsX::SML::worksheet_State> state(new XlsX::SML::worksheet_State(nullptr, nullptr));
        state->SetBuilder(NewWorksheetRootBuilder(*workbook->Sheet(0), *workbook, indices, *record, notes,
                                                  [](double) {}));
        ORX::OfficeOpenXML::ReadXmlPart(new ORX::OfficeOpenXML::XmlMemorySource(data, size), state.release());
        // Reached only when both parts were read without an exception. The engine is set up on the
        // filled workbook before the full pass, and being declared after the workbook it is
        // destroyed before it.
        workbook->SetAutomaticRecalculation(true);
        TB_DependencyRecalcEngine recalculation;
        recalculation.Init(*workbook);
        recalculation.GlobalRecalculate(*workbook);
    }
    catch (const CsException&)
    {
    }
    // A CsException from either part or from the recalculation ends here as an ordinary result;
    // other exceptions leave the function.
    return 0;
}
