/*
 * Runs one load-to-save pass: the source's restrictions are checked first, then the workbook is
 * loaded, optionally recalculated, and written with the same filter and the source still open.
 */
#include "engines/spreadsheet/xls/XlsSave.h"

#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"

#include <memory>

namespace ORX {
namespace XlsFilter {

namespace {

class CollectSaveWarnings : public Progress
{
public:
    explicit CollectSaveWarnings(XlsSaveResult& result) : m_result(result) {}
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring& message) override { m_result.warnings.push_back(message); }

private:
    XlsSaveResult& m_result;
};

} // namespace

void XlsSaveWorkbook(FILE* in, const ORX::zvstring& password, FILE* out, bool recalc, XlsSaveResult& result,
                     std::unique_ptr<ORX::TB_Engine::CWorkbook>* keep)
{
    using namespace ORX::TB_Engine;
    // Static, so both outlive the call and a workbook handed over through keep can still refer to
    // them.
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    TblFilter filter;
    if (!password.empty())
        filter.SetOpenPassword(password);
    bool writeReserved = false;
    bool readOnlyRecommended = false;
    // Gets the address of in, so the load and the write below use whatever handle this leaves
    // there.
    result.status = filter.CheckRestrictions(&in, writeReserved, readOnlyRecommended);
    if (result.status != 0)
        return;
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    // Load and save append to the same result.warnings, which is not cleared here.
    CollectSaveWarnings progress(result);
    filter.LoadFile(in, *workbook, progress);
    workbook->SetAutomaticRecalculation(true);
    if (recalc)
    {
        TB_DependencyRecalcEngine recalculation;
        recalculation.Init(*workbook);
        recalculation.RecalculateLoaded(*workbook);
    }
    filter.WriteFile(out, in, *workbook, progress);
    // Reached only when the write did not throw; otherwise keep stays unchanged and the workbook
    // is destroyed.
    if (keep)
        *keep = std::move(workbook);
}

} // namespace XlsFilter
} // namespace ORX
