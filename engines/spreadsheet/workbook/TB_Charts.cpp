/*
 * Keeps a sheet's charts in one owning vector, sorted as they are added; Get hands out pointers
 * that the vector still owns and deletes in its destructor.
 */
#include "engines/spreadsheet/workbook/TB_Charts.h"

#include "engines/spreadsheet/workbook/CChart.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

namespace ORX {
namespace TB_Engine {

namespace Chart {

CChart::~CChart()
{
    if (m_object)
        m_object->Release();
}

void CChart::SetObject(CChartObject* object)
{
    // Setting the same object again must not release it, as it stays in use.
    if (m_object && m_object != object)
        m_object->Release();
    m_object = object;
}

} // namespace Chart

TB_Charts::~TB_Charts()
{
    for (Chart::CChart* chart : m_charts)
        delete chart;
}

void TB_Charts::Add(Chart::CChart* chart)
{
    if (!chart)
        return;
    // Deletes the chart if the insertion throws; clearing p afterwards leaves it to the vector.
    // With keys 9, 5, 2, a new 5 lands right after the 9.
    struct Holder
    {
        Chart::CChart* p;
        ~Holder() { delete p; }
    } holder{chart};
    const int32_t key = chart->GetLocation().orderKey;
    auto it = m_charts.begin();
    while (it != m_charts.end() && (*it)->GetLocation().orderKey > key)
        ++it;
    m_charts.insert(it, chart);
    holder.p = nullptr;
}

std::vector<Chart::CChart*> TB_Charts::Get(const TCellRange& range) const
{
    std::vector<Chart::CChart*> found;
    for (Chart::CChart* chart : m_charts)
    {
        const Chart::CChart::Location& at = chart->GetLocation();
        if (at.firstRow <= range.bottomRight.row && at.lastRow >= range.topLeft.row &&
            at.firstCol <= range.bottomRight.col && at.lastCol >= range.topLeft.col)
            found.push_back(chart);
    }
    return found;
}

} // namespace TB_Engine
} // namespace ORX
