// zelvane xls-save IN OUT [--password P] [--recalc]: opens IN as xls-open
// does, recalculates only with --recalc (else the loaded cached values are
// written) and saves the engine's workbook as OUT with IN as the source:
// what the engine does not model comes over from IN. OUT is written beside
// itself and renamed into place only when complete (OUT may be IN). The
// output is never encrypted: an IN protected by a password of its own is
// saved with a warning. An .xlsx IN (a SpreadsheetML package of any kind)
// is opened as xlsx-open does and saved from the engine alone, with no
// source. The password is never printed and is wiped after use.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "engines/spreadsheet/xls/XlsSave.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/OrderedJobs.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/SaveBeside.h"
#include "openxml/xlsx/TblXFilter.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "openxml/xlsx/XlsxWorksheet.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WorkbookFailure.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

class CollectWarnings : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    explicit CollectWarnings(std::vector<ORX::zvstring>& warnings) : m_warnings(warnings) {}
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring& message) override { m_warnings.push_back(message); }

private:
    std::vector<ORX::zvstring>& m_warnings;
};

// IN is a SpreadsheetML package: loaded as xlsx-open loads it, written as
// BIFF8 from the engine alone. file may be replaced by a decrypted copy.
// The workbook is left in `workbook` for the caller to let go.
void SavePackageAsXls(FILE*& file, const ORX::zvstring& password, FILE* out, bool recalc,
                      ORX::XlsFilter::XlsSaveResult& result, std::unique_ptr<ORX::TB_Engine::CWorkbook>& workbook)
{
    using namespace ORX::TB_Engine;
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    workbook.reset(WorkbookFactory::CreateL(strings, functions));
    ORX::XlsXFilter::XlsxOpenResult opened;
    TB_DependencyRecalcEngine recalculation;
    FILE* const given = file;
    ORX::XlsXFilter::XlsxOpenWorkbook(file, password, *workbook, opened, recalc ? &recalculation : nullptr);
    result.status = opened.status;
    result.warnings = opened.warnings;
    if (opened.status != 0)
        return;
    if (file != given)
        result.warnings.push_back(ORX::zvstring(L"saved without password protection"));
    CollectWarnings progress(result.warnings);
    // The package's array formulas become the .xls's; what else it kept as
    // formula text has no engine formula to write: the .xls holds those
    // cells' values, and says so.
    size_t kept = 0;
    for (int s = 0; s < workbook->SheetCount(); ++s)
        kept += ORX::XlsXFilter::KeptFormulaCount(*workbook->Sheet(s));
    std::vector<ORX::zvstring> pastGrid;
    kept -= ORX::XlsXFilter::KeptArraysForXls(*workbook, &pastGrid);
    ORX::XlsFilter::TblFilter filter;
    filter.WriteFile(out, *workbook, progress);
    if (kept)
        result.warnings.push_back(
            ORX::FromUtf8(std::to_string(kept) + " formulas kept as text written as their values only"));
    if (!pastGrid.empty())
    {
        // Formulas naming cells past the .xls grid, written with #REF! in
        // place of those references: the cells named.
        ORX::zvstring warning = ORX::FromUtf8(std::to_string(pastGrid.size()) +
                                              " formulas naming cells past the last row or column written with "
                                              "#REF! in their place:");
        for (const ORX::zvstring& place : pastGrid)
        {
            warning += u' ';
            warning += place;
        }
        result.warnings.push_back(warning);
    }
}

int runXlsSave(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xls-save IN OUT [--password P] [--recalc]";
    // Both roads load, recalculate and write as xls-open and the package
    // saves do, whatever the environment's locale and time zone: number
    // texts read and written in en_US, dates in UTC.
    ORX::TB_Engine::SetDefaultLocale("en_US");
    ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool recalc = false;
    if (!zelvane::readFilesAndPassword(args, 2, usage, files, password, {{"--recalc", &recalc}}))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string& dest = files[1];
    bool macroEnabled = false;
    const bool package = ORX::XlsXFilter::TblXFilter::isFileSupported(path.c_str(), macroEnabled);
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    ORX::XlsFilter::XlsSaveResult result;
    int code = 0;
    bool outOfMemory = false;
    // The written workbook is let go on a thread of its own (giving back a
    // large sheet's memory takes a while) while the new file is forced to
    // the disk and renamed into place; a program that ends without freeing
    // it (endVerb) keeps it.
    std::unique_ptr<ORX::TB_Engine::CWorkbook> written;
    std::unique_ptr<ORX::OrderedJobs> letGo;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        try
        {
            if (package)
                SavePackageAsXls(f, password.units(), out, recalc, result, written);
            else
            {
                ORX::XlsFilter::XlsSaveWorkbook(f, password.units(), out, recalc, result, &written);
                if (written && !zelvane::quickEndAllowed())
                    letGo.reset(new (std::nothrow) ORX::OrderedJobs(1, 1, [&](size_t) {
                        written.reset();
                        return true;
                    }));
            }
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
    if (letGo)
        letGo->Wait(0, true);
    std::fclose(f);
    // What the writer made of a failed write (a code of its own) is not
    // the news: the write's reason is.
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    switch (code)
    {
    case 0:
        break;
    case -46:
        return zelvane::fail(path + ": cannot open the source again");
    case 1:
        return zelvane::fail(dest + ": cannot write");
    default:
        if (package && (code == -20 || code == 27648 || code == -6))
            return zelvane::fail(path + ": not an .xlsx, .xltx, .xlsm, .xltm or .xlam file");
        if (package)
            return zelvane::fail(path + ": damaged workbook (error " + std::to_string(code) + ")");
        return zelvane::fail(zelvane::workbookFailure(path, code));
    }
    if (result.status == -1)
        return zelvane::fail(path + ": a password is needed (--password P)");
    if (result.status == -2)
        return zelvane::fail(path + ": wrong password");
    if (result.status != 0)
        return zelvane::fail(path + ": cannot open (error " + std::to_string(result.status) + ")");
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    for (const ORX::zvstring& w : result.warnings)
        std::fprintf(stderr, "zelvane: %s\n", ORX::ToUtf8(w.data(), w.size()).c_str());
    return zelvane::endVerb(0);
}

const zelvane::VerbRegistrar registerXlsSave({"xls-save", "IN OUT [--password P] [--recalc]",
                                              "open a workbook into the engine and save it as .xls", runXlsSave});

} // namespace
