/*
 * Opens an .xls in a fixed order: protection check, load, then recalculation if an engine is
 * given. One filter object serves both check and load, so the password set on it is there for
 * both. A non-zero status ends the work before the workbook is touched.
 */
#include "engines/spreadsheet/xls/XlsOpen.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/xls/TblFilter.h"

namespace ORX {
namespace XlsFilter {

namespace {

class CollectOpenProgress : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    explicit CollectOpenProgress(XlsOpenResult& result) : m_result(result) {}
    // Only neighbours are compared: 10, 10, 20, 10 is kept as 10, 20, 10.
    void Update(unsigned int percent) override
    {
        // Repeated values (signs of life) are kept once.
        if (m_result.progress.empty() || m_result.progress.back() != percent)
            m_result.progress.push_back(percent);
    }
    void Warn(const ORX::zvstring& message) override { m_result.warnings.push_back(message); }

private:
    XlsOpenResult& m_result;
};

} // namespace

void XlsOpenWorkbook(FILE* file, const ORX::zvstring& password, ORX::TB_Engine::CWorkbook& workbook,
                     XlsOpenResult& result, ORX::TB_Engine::TB_RecalcEngine* recalculation)
{
    TblFilter filter;
    if (!password.empty())
        filter.SetOpenPassword(password);
    // The handle goes in by address, so LoadFile below works with whatever handle the check leaves
    // in it.
    result.status = filter.CheckRestrictions(&file, result.writeReserved, result.readOnlyRecommended);
    if (result.status != 0)
        return;
    CollectOpenProgress progress(result);
    filter.LoadFile(file, workbook, progress);
    // The application recalculates automatically whatever the file says.
    workbook.SetAutomaticRecalculation(true);
    if (recalculation)
    {
        // The graph is built from the loaded cells, so this has to follow LoadFile.
        recalculation->Init(workbook);
        recalculation->RecalculateLoaded(workbook);
    }
}

} // namespace XlsFilter
} // namespace ORX
