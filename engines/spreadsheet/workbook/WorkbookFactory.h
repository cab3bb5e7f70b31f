#pragma once
// Makes the workbook a new document starts with (the default palette, five
// copies of the default font, the 36 built-in number formats, 21 default cell
// formats, 9 default styles and one worksheet) and the empty worksheets the
// workbook and the file filters add. Every text comes from the workbook's
// string provider.
#include "engines/spreadsheet/workbook/ISpreadSheet.h"

class CsString;

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class ExcelContentFormat;
class FunctionRegistry;
class IWorkbookStrings;

class WorkbookFactory
{
public:
    // The caller owns the workbook; a half-built one is deleted.
    static CWorkbook* CreateL(IWorkbookStrings& strings, FunctionRegistry& functions);

    // A sheet not yet added to the workbook (the caller owns it).
    static ISpreadSheet* CreateEmptyWorksheetL(CWorkbook& workbook, const CsString& name,
                                               ISpreadSheet::SheetType type, int rows, int cols);
    // Named "Sheet" (string 11) followed by the number.
    static ISpreadSheet* CreateEmptyWorksheetL(CWorkbook& workbook, int number, ISpreadSheet::SheetType type,
                                               int rows, int cols);

    static void CreateDefaultColorTableL(CWorkbook& workbook);
    static void CreateDefaultFontTableL(CWorkbook& workbook);
    static void CreateDefaultContentFormatTableL(CWorkbook& workbook);
    static void CreateDefaultCellFormatTableL(CWorkbook& workbook);
    static void CreateDefaultStyleTableL(CWorkbook& workbook);
    static void CreateDefaultWorksheetsL(CWorkbook& workbook);

    // The built-in number formats: (format id, Excel index) pairs ending
    // with (-1, -1).
    static const int kBuiltInFormats[][2];
    // Whether the format is a built-in one as a new workbook has it: an
    // Excel id of that table with the code the string provider gives for
    // it. A file refers to such a format by its id alone, so that a reader
    // shows it in its own locale's form.
    static bool IsBuiltInFormat(const CWorkbook& workbook, const ExcelContentFormat& format);
    // The BIFF8 default palette, entries 0 to 63, as 0x00BBGGRR.
    static const unsigned kDefaultPalette[64];
};

} // namespace TB_Engine
} // namespace ORX
