// zelvane xlsx-save IN OUT [--password P] [--recalc]: opens IN as xlsx-open
// does (an .xls IN as xls-open does), recalculates only with --recalc (else
// the loaded cached values are written) and saves the engine's workbook as
// OUT over IN's package (an .xls IN over the blank package): what the
// engine does not hold comes over from IN. OUT's extension chooses the
// kind. OUT is written beside itself and renamed into place only when
// complete (OUT may be IN). An encrypted IN is saved without its protection,
// with a warning. The password is never printed and is wiped after use.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/XlsOpen.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "openxml/xlsx/TblXFilter.h"
#include "openxml/xlsx/XlsxSave.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WorkbookFailure.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace ORX::TB_Engine;
using ORX::XlsXFilter::XlsxKind;

bool EndsWithXls(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".xls";
}

int runXlsxSave(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xlsx-save IN OUT [--password P] [--recalc]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool recalc = false;
    if (!zelvane::readFilesAndPassword(args, 2, usage, files, password, {{"--recalc", &recalc}}))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string& dest = files[1];
    XlsxKind kind = XlsxKind::Workbook;
    if (!ORX::XlsXFilter::TblXFilter::KindOfPath(dest.c_str(), kind))
        return zelvane::fail(dest + ": not an .xlsx, .xltx, .xlsm, .xltm or .xlam name");
    SetDefaultLocale("en_US");
    SetDefaultTimeZone("Etc/UTC");
    const bool fromXls = EndsWithXls(path);
    bool macroEnabled = false;
    if (!fromXls && !ORX::XlsXFilter::TblXFilter::isFileSupported(path.c_str(), macroEnabled))
        return zelvane::fail(path + ": not an .xls, .xlsx, .xltx, .xlsm, .xltm or .xlam file");
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    ORX::XlsXFilter::XlsxSaveResult result;
    int code = 0;
    bool outOfMemory = false;
    // The saved workbook, let go at the end (or left to the system by
    // endVerb).
    std::unique_ptr<CWorkbook> workbook;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        try
        {
            if (fromXls)
            {
                static DefaultWorkbookStrings strings;
                static FunctionRegistry functions;
                workbook.reset(WorkbookFactory::CreateL(strings, functions));
                ORX::XlsFilter::XlsOpenResult opened;
                TB_DependencyRecalcEngine recalculation;
                ORX::XlsFilter::XlsOpenWorkbook(f, password.units(), *workbook, opened,
                                                recalc ? &recalculation : nullptr);
                result.status = opened.status;
                result.warnings = opened.warnings;
                if (opened.status != 0)
                    return false;
                ORX::XlsXFilter::XlsxSaveLoaded(*workbook, nullptr, out, kind, &result.warnings);
                return true;
            }
            ORX::XlsXFilter::XlsxSaveWorkbook(f, password.units(), out, kind, recalc, result, &workbook);
            return result.status == 0;
        }
        catch (const CsException& e)
        {
            code = e.m_code ? e.m_code : -3;
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory = true;
        }
        return false;
    }, &failure);
    // The decrypted copy, when one replaced the file, is what is open now.
    std::fclose(f);
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    // The copies an open or a save works through (a decrypted package, the
    // package's working folder) live in the temporary folder: when it cannot
    // be made, that is the failure, not the workbook.
    if ((code != 0 || (result.status != 0 && result.status != -1 && result.status != -2 && result.status != -46)) &&
        zelvane::failedTemporaryFolder())
        return zelvane::kExitFailure;
    if (code == -20 || code == 27648 || code == -6)
        return zelvane::fail(path + ": not an .xlsx, .xltx, .xlsm, .xltm or .xlam file");
    if (code != 0)
        return zelvane::fail(fromXls ? zelvane::workbookFailure(path, code)
                                     : path + ": damaged workbook (error " + std::to_string(code) + ")");
    if (result.status == -1)
        return zelvane::fail(path + ": a password is needed (--password P)");
    if (result.status == -2)
        return zelvane::fail(path + ": wrong password");
    if (result.status == -46)
        return zelvane::fail(path + ": unsupported encryption");
    if (result.status != 0)
        return zelvane::fail(path + ": cannot open (error " + std::to_string(result.status) + ")");
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    for (const ORX::zvstring& w : result.warnings)
        std::fprintf(stderr, "zelvane: %s: %s\n", path.c_str(), ORX::ToUtf8(w.data(), w.size()).c_str());
    if (result.decrypted)
        std::fprintf(stderr, "zelvane: saved without password protection\n");
    return zelvane::endVerb(0);
}

const zelvane::VerbRegistrar registerXlsxSave({"xlsx-save", "IN OUT [--password P] [--recalc]",
                                               "open a workbook into the engine and save it as .xlsx", runXlsxSave});

} // namespace
