/*
 * Opens a package into a workbook: the restrictions check runs first and any status but 0 ends the
 * call, then the load fills the workbook while its percentages and warnings gather in the result.
 */
#include "openxml/xlsx/XlsxOpen.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "openxml/xlsx/TblXFilter.h"

namespace ORX { namespace XlsXFilter {

namespace {

class CollectProgress : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    explicit CollectProgress(XlsxOpenResult& result) : m_result(result) {}
    void Update(unsigned int percent) override
    {
        // A percentage equal to the last one kept is dropped, so 10, 10, 20 is kept as 10, 20.
        if (m_result.progress.empty() || m_result.progress.back() != percent)
            m_result.progress.push_back(percent);
    }
    void Warn(const ORX::zvstring& message) override { m_result.warnings.push_back(message); }

private:
    XlsxOpenResult& m_result;
};

} // namespace

void XlsxOpenWorkbook(FILE*& file, const ORX::zvstring& password, ORX::TB_Engine::CWorkbook& workbook,
                      XlsxOpenResult& result, ORX::TB_Engine::TB_RecalcEngine* recalculation)
{
    TblXFilter filter(false);
    if (!password.empty())
        filter.SetOpenPassword(password);
    result.status = filter.CheckRestrictions(&file, result.writeReserved, result.readOnlyRecommended);
    if (result.status != 0)
        return;
    CollectProgress progress(result);
    filter.LoadFile(file, workbook, progress);
    // Switched on once the load is done; a recalculation engine passed in is then initialised with
    // the filled workbook before it recalculates.
    workbook.SetAutomaticRecalculation(true);
    if (recalculation)
    {
        recalculation->Init(workbook);
        recalculation->RecalculateLoaded(workbook);
    }
}

} } // namespace ORX::XlsXFilter
