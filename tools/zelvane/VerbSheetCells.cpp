// zelvane sheet-cells FILE [--password P] [--sheet N] [--range A1:H20]
// [--save OUT [--as xls|xlsx]]: opens FILE as the spreadsheet editor does
// (filter chosen by content, protection checked, load, full recalculation)
// and prints "type UTI", "filter xls|xlsx|xlsm", one "sheet I NAME" line per
// sheet ("active" after the active one), then one line per cell of the range
// (default: the sheet's used area) that has drawing data: the cell's name, a
// tab, then "format-only" for a cell drawn only through its row or column
// format, else its drawing record. With --save the workbook is saved to OUT
// with FILE as its source and the message is printed. The password is never
// printed.
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "openxml/xlsx/TblXFilter.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/SheetCellText.h"
#include "tools/zelvane/SheetWorkbookOpen.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace ORX::TB_Engine;
using ORX::TB_App::TabulorDocument;
using ORX::TB_App::TabulorModel;

// Checks the whole command line before any file is opened, then binds a model to the loaded
// document and builds the listing as one string. The model is reset before that string is written,
// and a save comes last, working on the document itself. A mistake in the options therefore costs
// no load, and a failed save comes after the listing has been handed to stdout.
int runSheetCells(const std::vector<std::string>& args)
{
    static const char usage[] =
        "usage: zelvane sheet-cells FILE [--password P] [--sheet N] [--range A1:H20] [--save OUT [--as xls|xlsx]]";
    zelvane::VerbPassword password;
    std::string path, rangeText, sheetText, saveOut, saveAs;
    bool haveRange = false, haveSheet = false, haveSave = false, haveAs = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // The password option is offered each argument first; one it takes skips the chain below,
        // so it cannot be mistaken for FILE or an unknown option.
        const zelvane::VerbPassword::Take take = password.take(args, i);
        if (take == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        if (take == zelvane::VerbPassword::kTaken)
            continue;
        const std::string& a = args[i];
        // Moves i onto the option's value, and the loop then steps past it. With args {"f.xls",
        // "--sheet", "2"} and i = 1, it reads args[2] and the loop ends at 3. A repeated option or
        // one with nothing after it is refused. The value itself is not examined, so an option
        // name standing there is taken as the value.
        auto value = [&](bool& have, std::string& out) {
            if (have || i + 1 >= args.size())
                return false;
            have = true;
            out = args[++i];
            return true;
        };
        // A lone "-" is not treated as an option below and so can be the file name.
        bool ok = true;
        if (a == "--range")
            ok = value(haveRange, rangeText);
        else if (a == "--sheet")
            ok = value(haveSheet, sheetText);
        else if (a == "--save")
            ok = value(haveSave, saveOut);
        else if (a == "--as")
            ok = value(haveAs, saveAs);
        else if (a.size() > 1 && a[0] == '-')
            ok = false;
        else if (path.empty())
            path = a;
        else
            ok = false;
        if (!ok)
            return zelvane::fail(usage);
    }
    // An empty string given as FILE leaves path empty and is refused here too.
    if (path.empty() || (haveAs && !haveSave) || (haveAs && saveAs != "xls" && saveAs != "xlsx"))
        return zelvane::fail(usage);
    if (password.given() && !password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    TCellRange range;
    if (haveRange && !zelvane::parseCellRange(rangeText, range))
        return zelvane::fail(rangeText + ": bad range");
    // -1 means no sheet was asked for: it passes the count test below and leaves the model's own
    // active sheet in place.
    int sheetIndex = -1;
    if (haveSheet && !zelvane::parseSheetNumber(sheetText, sheetIndex))
        return zelvane::kExitFailure;

    std::unique_ptr<TabulorDocument> document;
    // A nonzero status is already the exit code, so it is returned as it is.
    if (const int status = zelvane::openSheetWorkbook(path, &password, document))
        return status;

    CWorkbook& workbook = *document->GetWorkbook();
    // The index counts from 0: in a workbook of 3 sheets, 2 is the last one accepted.
    if (sheetIndex >= workbook.SheetCount())
        return zelvane::fail(sheetText + ": no such sheet (the workbook has " + std::to_string(workbook.SheetCount()) +
                             ")");
    // The model gets a plain pointer while the unique_ptr keeps ownership. Being declared later,
    // the model is also destroyed before the document.
    TabulorModel model;
    model.SetDocument(document.get());
    if (sheetIndex >= 0)
        model.SetActiveSheet(sheetIndex);

    std::string out = "type " + document->documentType() + "\n";
    const char* filter = "xls";
    bool macroEnabled = false;
    if (document->documentType() == kZVMSExcel2007SpreadsheetType)
    {
        // Called only for macroEnabled, which tells xlsm from xlsx; the document type has already
        // settled that this is the 2007 kind.
        ORX::XlsXFilter::TblXFilter::isFileSupported(path.c_str(), macroEnabled);
        filter = macroEnabled ? "xlsm" : "xlsx";
    }
    out += std::string("filter ") + filter + "\n";
    std::vector<CsString> names;
    model.BuildWorksheetsNameArray(names);
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The quotes keep a sheet name that ends in " active" apart from the mark added below.
        out += "sheet " + std::to_string(i) + " " + zelvane::jsonQuoted(zelvane::u16Of(&names[i]));
        if (static_cast<int>(i) == model.ActiveIndex())
            out += " active";
        out += "\n";
    }
    ISpreadSheet* sheet = model.ActiveSheet();
    if (!haveRange)
    {
        // These are counts while a range includes its last cell, hence the minus one: 5 rows and 3
        // columns give (0, 0) to (4, 2), which is A1:C5. If either count is zero the range is
        // default-built, and the row test below decides whether to walk it.
        const int rows = sheet->GetNumNonEmptyRows();
        const int cols = sheet->GetNumNonEmptyCols();
        range = rows > 0 && cols > 0 ? TCellRange(0, 0, rows - 1, cols - 1) : TCellRange();
    }
    if (range.topLeft.row >= 0)
        for (int r = range.topLeft.row; r <= range.bottomRight.row; ++r)
            for (int c = range.topLeft.col; c <= range.bottomRight.col; ++c)
            {
                CellData data;
                // Cells without drawing data give no line, so names in the listing may skip.
                if (!model.RequestCellData(TCellRefEx(r, c, sheet), data))
                    continue;
                out += zelvane::cellName(r, c) + "\t";
                // All three tests are needed: a number whose text is null still gets a full
                // record.
                out += data.text == nullptr && data.fontName == nullptr && !data.isNumber ? std::string("format-only")
                                                                                           : zelvane::cellRecordText(data);
                out += "\n";
            }
    model.Reset();
    // Written before the save so that the listing precedes the "saved" line.
    std::fwrite(out.data(), 1, out.size(), stdout);

    if (haveSave)
    {
        zelvane::SheetVerbProgress progress(path);
        std::u16string message;
        bool saved = false;
        try
        {
            // An empty type leaves the choice to SaveFile. The option check has already limited
            // saveAs to two values, so the last arm can only mean xlsx.
            const std::string type = !haveAs ? std::string()
                                     : saveAs == "xls" ? kZVMSExcelSpreadsheetType
                                                       : kZVMSExcel2007SpreadsheetType;
            saved = document->SaveFile(saveOut, path, progress, message, type);
        }
        catch (const std::bad_alloc&)
        {
            return zelvane::fail(saveOut + ": too large to save");
        }
        const std::string text = ORX::ToUtf8(reinterpret_cast<const unsigned short*>(message.data()), message.size());
        // The message may be set on success as well, so only the flag decides the outcome; the
        // text is then added to the "saved" line.
        if (!saved)
            return zelvane::fail(text.empty() ? saveOut + ": cannot write" : text);
        std::printf("saved %s%s%s\n", saveOut.c_str(), text.empty() ? "" : ": ", text.c_str());
    }
    // Output is buffered, so a full disk may show up only at this flush; without the test the verb
    // could report success.
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

// The constructor runs during static initialization, with no call from this code. The option text
// repeats the one in usage, so the two must be changed together.
zelvane::VerbRegistrar registerSheetCells(
    {"sheet-cells", "FILE [--password P] [--sheet N] [--range A1:H20] [--save OUT [--as xls|xlsx]]",
     "open a workbook as the spreadsheet editor does and list each cell's drawing record", runSheetCells});

} // namespace
