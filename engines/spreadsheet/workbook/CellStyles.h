#pragma once
// The workbook's named cell styles as the file filters and the clipboard use
// them: the built-in styles' names and ids, finding a style by name, adding
// a file's style and taking a style into another workbook.
#include <cstdint>

#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class TCellFormat;
struct TCellStyle;

// The name of a built-in style id of the file formats (0 "Normal" to 53
// "Explanatory Text"), else null; the row and column level styles (1 and 2)
// are named without their level.
const char* BuiltInCellStyleName(int builtInId);
// The built-in id of a style name (as BuiltInCellStyleName gives it, exact
// case), else -1; "RowLevel_n" and "ColLevel_n" give 1 and 2 with level n-1.
int BuiltInCellStyleId(const CsString& name, int* level = nullptr);

// The name an .xls gives a built-in style of a later version (id 10 and
// up: Good, Heading 1 ...), which older readers know by no id: a named style
// "Excel Built-in Good", as LibreOffice writes and reads it. The id of such a
// name, else -1.
CsString PrefixedBuiltInStyleName(int builtInId);
int BuiltInIdOfPrefixedName(const CsString& name);

// The style's name: its own where it has one, else its built-in name.
CsString CellStyleName(const CWorkbook& workbook, const TCellStyle& style);
// Whether the style came from a file or the session (it has a format of its
// own, which a save writes); the application's default styles have none.
bool IsFileCellStyle(const CWorkbook& workbook, int styleIndex);
// The first file style of that name, else -1.
int FindCellStyle(const CWorkbook& workbook, const CsString& name);
// The first file style of that built-in id, else -1.
int FindBuiltInCellStyle(const CWorkbook& workbook, int builtInId);

// The most styles a file's reader takes (the spreadsheet program's own
// limit is 64,000).
const int kMostFileCellStyles = 65536;

// Adds a style with its own format (kept as a style format) and returns
// its index. cellFormatIndex names the entry of the cell-format table that
// stands for it in the file's order, or -1.
int AddCellStyleL(CWorkbook& workbook, const CsString& name, int builtInId, int outlineLevel,
                  const TCellFormat& format, int cellFormatIndex = -1, bool hidden = false);

} // namespace TB_Engine
} // namespace ORX
