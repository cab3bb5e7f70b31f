// zelvane sheet-edit IN OUT SCRIPT [--as xls|xlsx]: opens the workbook IN
// (or a new blank one for "new") as the spreadsheet editor does, runs the
// edit script through the editor's controller and engine proxy
// (SheetEditScript.h lists the commands), prints what the script asks for,
// then saves to OUT with IN as the source ("-": no save), as the kind given
// (default: IN's). A bad line prints
// "zelvane: SCRIPT:LINE: MESSAGE", exits 2 and leaves OUT untouched.
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/SheetEditScript.h"
#include "tools/zelvane/SheetWorkbookOpen.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WorkbookFailure.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using ORX::TB_App::TabulorDocument;

// Reads the script first, then gets a document, blank or loaded, and applies the edits to it in
// memory. SaveFile is reached only once the whole script has run, so an error on a late line
// returns before anything is saved. Lines the script prints go to stdout as they come, not
// collected as a listing.
int runSheetEdit(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane sheet-edit IN|new OUT|- SCRIPT [--as xls|xlsx]";
    // The size is tested first, so args[3] and args[4] are read only when they exist. The option
    // must come last: "--as xls IN OUT SCRIPT" also has five arguments but fails, as args[3] is
    // then OUT.
    if (args.size() != 3 && (args.size() != 5 || args[3] != "--as" || (args[4] != "xls" && args[4] != "xlsx")))
        return zelvane::fail(usage);
    const std::string type = args.size() == 3 ? std::string()
                             : args[4] == "xls" ? kZVMSExcelSpreadsheetType
                                                : kZVMSExcel2007SpreadsheetType;
    const std::string& in = args[0];
    const std::string& out = args[1];
    const std::string& scriptPath = args[2];
    std::string script;
    if (!zelvane::readSmallFile(scriptPath, script))
        return zelvane::kExitFailure;

    std::unique_ptr<TabulorDocument> document;
    // The word is reserved, so a file of that name has to be given with a path, such as "./new".
    if (in == "new")
    {
        // Fixed values, set before the document is built, rather than ones taken from the machine.
        ORX::TB_Engine::SetDefaultLocale("en_US");
        ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
        // The bundle is a global, loaded only if nothing has loaded it yet.
        if (!gTabulorViewerBundle)
            ZVLoadTabulorViewerBundle();
        try
        {
            document.reset(new TabulorDocument());
            document->CreateEmptyDOM();
        }
        catch (const CsException& e)
        {
            // An exception that carries code 0 is reported as -3 instead.
            return zelvane::fail(zelvane::workbookFailure(in, e.m_code ? e.m_code : -3));
        }
        catch (const std::bad_alloc&)
        {
            return zelvane::fail(in + ": too large");
        }
    }
    else if (const int status = zelvane::openSheetWorkbook(in, nullptr, document))
        return status;

    try
    {
        // The document is edited in place; the callback adds the line end and writes by length.
        zelvane::runSheetEditScript(*document, script, [](const std::string& line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        });
    }
    catch (const zelvane::SheetEditError& e)
    {
        // Flushed first so that the lines printed before the failing command come out ahead of the
        // error message.
        std::fflush(stdout);
        return zelvane::fail(scriptPath + ":" + std::to_string(e.line) + ": " + e.what());
    }
    catch (const std::bad_alloc&)
    {
        std::fflush(stdout);
        return zelvane::fail(scriptPath + ": the edits need more memory than there is");
    }

    if (out != "-")
    {
        zelvane::SheetVerbProgress progress(in);
        std::u16string message;
        bool saved = false;
        try
        {
            // A blank workbook has no source file, so the source is empty; passing "new" would
            // name a file.
            saved = document->SaveFile(out, in == "new" ? std::string() : in, progress, message, type);
        }
        catch (const std::bad_alloc&)
        {
            return zelvane::fail(out + ": too large to save");
        }
        catch (const CsException& e)
        {
            // Caught apart from the script's errors, so the message names the output and not a
            // script line.
            return zelvane::fail(out + ": cannot save (error " + std::to_string(e.m_code) + ")");
        }
        const std::string text = ORX::ToUtf8(reinterpret_cast<const unsigned short*>(message.data()), message.size());
        if (!saved)
            return zelvane::fail(text.empty() ? out + ": cannot write" : text);
        std::printf("saved %s%s%s\n", out.c_str(), text.empty() ? "" : ": ", text.c_str());
    }
    // With "-" the script's printed lines are the only result, so a failed flush has to count as a
    // failure.
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

// The argument summary here repeats usage and must be kept in step with it.
zelvane::VerbRegistrar registerSheetEdit(
    {"sheet-edit", "IN|new OUT|- SCRIPT [--as xls|xlsx]",
     "edit a workbook through the spreadsheet editor's controller with a script and save it", runSheetEdit});

} // namespace
