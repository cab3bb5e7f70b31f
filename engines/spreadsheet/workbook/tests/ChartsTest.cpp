/*
 * Checks the chart collection on bare CChart objects, without a workbook: the order in which Get
 * lists charts, which of them a cell range finds, and who frees their parts. Each test builds
 * charts through chartAt and passes them to a local TB_Charts with Add, which takes them over, so
 * no test deletes a chart. Positions are zero-based, and both helpers take the column before the
 * row.
 */
#include <gtest/gtest.h>

#include "engines/spreadsheet/workbook/CChart.h"
#include "engines/spreadsheet/workbook/TB_Charts.h"
#include "engines/spreadsheet/workbook/TCellRange.h"

namespace charts_test {

using namespace ORX::TB_Engine;
using Chart::CChart;

namespace {

// Location from column/row pairs: B2:D6 is (1, 1, 3, 5).
CChart* chartAt(int firstCol, int firstRow, int lastCol, int lastRow, int key)
{
    return new CChart(CChart::Location{firstCol, firstRow, lastCol, lastRow, key});
}

TCellRange cells(int firstCol, int firstRow, int lastCol, int lastRow)
{
    // TCellRef takes the row first, so each pair is swapped here: cells(0, 3, 25, 3) becomes row
    // 3, columns 0 to 25, which is A4:Z4.
    return TCellRange(TCellRef(firstRow, firstCol), TCellRef(lastRow, lastCol));
}

// Counts its releases in an int of the test, which must outlive the collection; that is why the
// counter is declared outside the inner block.
struct CountedObject : Chart::CChartObject
{
    explicit CountedObject(int& releases) : releases(releases) {}
    void Release() override
    {
        ++releases;
        delete this;
    }
    int& releases;
};

} // namespace

TEST(Charts, OrderedByDescendingKeyNewestFirstAmongEquals)
{
    TB_Charts charts;
    EXPECT_EQ(0, charts.Count());
    EXPECT_TRUE(charts.Get().empty());
    EXPECT_TRUE(charts.Get(cells(0, 0, 255, 65535)).empty());
    CChart* first5 = chartAt(0, 0, 1, 1, 5);
    CChart* nine = chartAt(0, 0, 1, 1, 9);
    CChart* second5 = chartAt(0, 0, 1, 1, 5);
    charts.Add(first5);
    charts.Add(nine);
    charts.Add(second5);
    // A null chart is ignored: the list below still has three entries.
    charts.Add(nullptr);
    const std::vector<CChart*> order = charts.Get();
    ASSERT_EQ(3u, order.size());
    EXPECT_EQ(nine, order[0]);
    EXPECT_EQ(second5, order[1]);
    EXPECT_EQ(first5, order[2]);
}

TEST(Charts, RangeQueriesIncludeTheBounds)
{
    TB_Charts charts;
    CChart* b2d6 = chartAt(1, 1, 3, 5, 0);
    charts.Add(b2d6);
    struct Case
    {
        TCellRange range;
        bool found;
    } cases[] = {
        {cells(3, 5, 5, 8), true},    // D6:F9, one shared corner
        {cells(2, 2, 2, 3), true},    // C3:C4, inside
        {cells(0, 3, 25, 3), true},   // A4:Z4, across
        {cells(4, 0, 5, 9), false},   // E1:F10
        {cells(0, 0, 0, 9), false},   // column A
        {cells(0, 6, 9, 6), false},   // row 7
        {cells(0, 0, 255, 65535), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found ? 1u : 0u, charts.Get(c.range).size());
}

TEST(Charts, ChartsOwnTheirParts)
{
    int releases = 0;
    {
        TB_Charts charts;
        CChart* chart = chartAt(0, 0, 0, 0, 1);
        chart->SetObject(new CountedObject(releases));
        chart->SetObject(new CountedObject(releases));
        // Setting a second object releases the first at once; the second goes with the collection,
        // which makes 2 at the end.
        EXPECT_EQ(1, releases);
        auto* series = new CChart::Series();
        series->name.append(L"Umsatz \u00e4");
        // "Umsatz " fills indices 0 to 6, so index 7 holds the non-ASCII letter.
        EXPECT_EQ(0xE4, series->name.m_pBuffer[7]);
        series->dataPoints.emplace_back(new CChart::Series::DataPoint());
        chart->GetSeries().emplace_back(series);
        charts.Add(chart);
        // Changing the key through the caller's pointer shows up in Get, because the collection
        // holds this very chart and not a copy.
        chart->GetLocation().orderKey = 3;
        EXPECT_EQ(3, charts.Get()[0]->GetLocation().orderKey);
    }
    EXPECT_EQ(2, releases);
}

}  // namespace charts_test
