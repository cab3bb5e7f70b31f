/*
 * Runs a TblXFilter through a save, either of a workbook already in the engine or of a package
 * that is first checked, loaded and optionally recalculated. Both ways end in WriteFile and gather
 * warnings through one small progress sink. The steps keep their order because the check may
 * replace the input file, and the load and the write both use the file it leaves.
 */
#include "openxml/xlsx/XlsxSave.h"

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "openxml/xlsx/TblXFilter.h"

#include <memory>

namespace ORX { namespace XlsXFilter {

namespace {

class Collect : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    explicit Collect(std::vector<ORX::zvstring>* warnings) : m_warnings(warnings) {}
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring& message) override
    {
        if (m_warnings)
            m_warnings->push_back(message);
    }

private:
    std::vector<ORX::zvstring>* m_warnings;
};

} // namespace

void XlsxSaveLoaded(const ORX::TB_Engine::CWorkbook& workbook, FILE* source, FILE* out, XlsxKind kind,
                    std::vector<ORX::zvstring>* warnings)
{
    TblXFilter filter(kind);
    Collect progress(warnings);
    filter.WriteFile(out, source, workbook, progress);
}

void XlsxSaveWorkbook(FILE*& in, const ORX::zvstring& password, FILE* out, XlsxKind kind, bool recalc,
                      XlsxSaveResult& result, std::unique_ptr<ORX::TB_Engine::CWorkbook>* keep)
{
    using namespace ORX::TB_Engine;
    // Static, so they still exist when a workbook handed over through keep is used after this
    // call.
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    TblXFilter filter(kind);
    if (!password.empty())
        filter.SetOpenPassword(password);
    bool writeReserved = false, readOnlyRecommended = false;
    FILE* const given = in;
    result.status = filter.CheckRestrictions(&in, writeReserved, readOnlyRecommended);
    // The check takes the file by address; a changed pointer is the sign that a decrypted copy
    // took its place.
    result.decrypted = in != given;
    if (result.status != 0)
        return;
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    Collect progress(&result.warnings);
    filter.LoadFile(in, *workbook, progress);
    workbook->SetAutomaticRecalculation(true);
    if (recalc)
    {
        TB_DependencyRecalcEngine recalculation;
        recalculation.Init(*workbook);
        recalculation.RecalculateLoaded(*workbook);
    }
    // in serves twice, as the package loaded and as the one written over.
    filter.WriteFile(out, in, *workbook, progress);
    if (keep)
        *keep = std::move(workbook);
}

} } // namespace ORX::XlsXFilter
