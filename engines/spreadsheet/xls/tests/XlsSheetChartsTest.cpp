// An embedded chart's substream in the engine's form: each kind of plot with
// its grouping, the series' links as areas of the sheets their EXTERNSHEET
// entries name, their names and cached values, the title and the legend;
// a trend line's series left out, series into the group their record names;
// charts of kinds the form does not hold, links of other tokens and damaged
// streams not read, the chart left as it was.
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetCharts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace xls_sheet_charts_test {

using ORX::TB_Engine::SheetFeatures;
using ORX::XlsFilter::XlsSheetCharts;
typedef std::vector<unsigned char> Bytes;
typedef SheetFeatures::Chart Chart;

Bytes words(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
    {
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes record(int type, const Bytes& body = Bytes())
{
    return words({type, static_cast<int>(body.size())}) + body;
}

Bytes block(int type, const Bytes& body, const Bytes& inside)
{
    return record(type, body) + record(0x1033) + inside + record(0x1034);
}

// A link: id (0 name, 1 values, 2 categories), a reference, its tokens.
Bytes link(int id, const Bytes& tokens)
{
    return record(0x1051, Bytes{static_cast<unsigned char>(id), 2} + words({0, 0, static_cast<int>(tokens.size())}) +
                              tokens);
}

// A 3-D area of EXTERNSHEET entry xti (and a single cell as a reference).
Bytes area(int xti, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    return Bytes{0x3B} + words({xti, firstRow, lastRow, 0xC000 | firstColumn, 0xC000 | lastColumn});
}

Bytes cell(int xti, int row, int column)
{
    return Bytes{0x3A} + words({xti, row, 0xC000 | column});
}

Bytes seriesText(const std::string& text)
{
    return record(0x100D, words({0}) + Bytes{static_cast<unsigned char>(text.size()), 0} + Bytes(text.begin(), text.end()));
}

// A series over rows 2-5 of column `column` (name in row 1, categories in
// column A) of the sheet entry 0 names, into group `group`.
Bytes series(int column, int group, const Bytes& values = Bytes())
{
    return block(0x1003, words({1, 1, 4, 4, 1, 0}),
                 link(0, cell(0, 0, column)) + link(1, values.empty() ? area(0, 1, 4, column, column) : values) +
                     link(2, area(0, 1, 4, 0, 0)) + record(0x1045, words({group})));
}

Bytes chartFormat(int order, const Bytes& inside)
{
    return block(0x1014, Bytes(16, 0) + words({0, order}), inside);
}

Bytes bar(int flags)
{
    return record(0x1017, words({0, 150, flags}));
}

Bytes legend(int position)
{
    return record(0x1015, Bytes(16, 0) + Bytes{static_cast<unsigned char>(position), 1} + words({0x0F}));
}

Bytes number(int point, int series, double value)
{
    unsigned char bits[8];
    std::memcpy(bits, &value, 8);
    return record(0x0203, words({point, series, 0}) + Bytes(bits, bits + 8));
}

Bytes label(int point, int series, const std::string& text)
{
    return record(0x0204, words({point, series, 0, static_cast<int>(text.size())}) + Bytes{0} +
                              Bytes(text.begin(), text.end()));
}

// A chart substream: its series, its groups on the first (or given) axes,
// its title, then the cached values.
Bytes stream(const Bytes& allSeries, const Bytes& groups, int axes = 0, const Bytes& cached = Bytes())
{
    const Bytes title = block(0x1025, Bytes(32, 0), seriesText("Sales") + record(0x1027, words({1, 0, 0})));
    return record(0x0809, words({0x0600, 0x20, 0, 0})) +
           block(0x1002, Bytes(16, 0),
                 allSeries + block(0x1041, words({axes}) + Bytes(16, 0), groups) + title) +
           cached + record(0x000A);
}

// Entry 0 names the second sheet, entry 1 another workbook's.
int sheetOf(uint16_t xti)
{
    return xti == 0 ? 1 : -1;
}

TEST(XlsSheetCharts, KindsAndGroupingsOfEachPlot)
{
    const struct
    {
        const char* name;
        Bytes plot;
        Chart::Kind kind;
        Chart::Grouping grouping;
        bool horizontal;
        int firstAngle, holeSize;
    } cases[] = {
        {"columns", bar(0), Chart::EBar, Chart::EStandard, false, 0, 50},
        {"stacked bars across", bar(1 | 2), Chart::EBar, Chart::EStacked, true, 0, 50},
        {"columns to a hundred", bar(2 | 4), Chart::EBar, Chart::EPercentStacked, false, 0, 50},
        {"stacked lines", record(0x1018, words({1})), Chart::ELine, Chart::EStacked, false, 0, 50},
        {"areas to a hundred", record(0x101A, words({3})), Chart::EArea, Chart::EPercentStacked, false, 0, 50},
        {"pie", record(0x1019, words({90, 0, 0})), Chart::EPie, Chart::EStandard, false, 90, 0},
        {"doughnut", record(0x1019, words({0, 60, 0})), Chart::EDoughnut, Chart::EStandard, false, 0, 60},
        {"scatter", record(0x101B, words({100, 1, 0})), Chart::EScatter, Chart::EStandard, false, 0, 50},
    };
    for (const auto& c : cases)
    {
        Chart chart;
        ASSERT_TRUE(XlsSheetCharts::Read(stream(series(1, 0), chartFormat(0, c.plot + legend(0))), sheetOf, chart))
            << c.name;
        ASSERT_EQ(1u, chart.groups.size()) << c.name;
        const Chart::Group& g = chart.groups[0];
        EXPECT_EQ(c.kind, g.kind) << c.name;
        EXPECT_EQ(c.grouping, g.grouping) << c.name;
        EXPECT_EQ(c.horizontal, g.horizontal) << c.name;
        EXPECT_EQ(c.firstAngle, g.firstAngle) << c.name;
        if (c.kind == Chart::EDoughnut || c.kind == Chart::EPie)
            EXPECT_EQ(c.holeSize, g.holeSize) << c.name;
        ASSERT_EQ(1u, g.series.size()) << c.name;
        EXPECT_TRUE(chart.hasTitle) << c.name;
        EXPECT_TRUE(chart.hasLegend) << c.name;
        EXPECT_EQ('b', chart.legendPosition) << c.name;
    }
}

TEST(XlsSheetCharts, SeriesLinksNamesAndCachedValues)
{
    // Two series in a column group, a trend line's series, a line group
    // that the third series names; the second reads two areas (a union in
    // a reference function's wrapper).
    const Bytes twoAreas = Bytes{0x29} + words({23}) + area(0, 1, 2, 2, 2) + area(0, 4, 4, 2, 2) + Bytes{0x10};
    const Bytes trend = block(0x1003, words({1, 1, 0, 0, 1, 0}), record(0x104A, words({0})));
    const Bytes cached = record(0x1065, words({1})) + number(0, 0, 10) + number(3, 0, 30.5) +
                         record(0x1065, words({2})) + label(0, 0, "Q1") + label(1, 1, "Q2");
    const Bytes records = stream(series(1, 0) + series(2, 0, twoAreas) + trend + series(3, 1),
                                 chartFormat(0, bar(0) + legend(3)) + chartFormat(1, record(0x1018, words({0}))), 0,
                                 cached);
    Chart chart;
    ASSERT_TRUE(XlsSheetCharts::Read(records, sheetOf, chart));
    ASSERT_EQ(2u, chart.groups.size());
    EXPECT_EQ(Chart::EBar, chart.groups[0].kind);
    EXPECT_EQ(Chart::ELine, chart.groups[1].kind);
    ASSERT_EQ(2u, chart.groups[0].series.size());
    ASSERT_EQ(1u, chart.groups[1].series.size());
    const Chart::Series& first = chart.groups[0].series[0];
    const auto areas = [](const Chart::Data& d) {
        std::string out;
        for (const Chart::Area& a : d.areas)
            out += std::to_string(a.sheet) + ":" + std::to_string(a.firstRow) + "," + std::to_string(a.firstColumn) +
                   "-" + std::to_string(a.lastRow) + "," + std::to_string(a.lastColumn) + " ";
        return out;
    };
    EXPECT_EQ("1:0,1-0,1 ", areas(first.name));
    EXPECT_EQ("1:1,1-4,1 ", areas(first.values));
    EXPECT_EQ("1:1,0-4,0 ", areas(first.categories));
    EXPECT_EQ("1:1,2-2,2 1:4,2-4,2 ", areas(chart.groups[0].series[1].values));
    EXPECT_EQ("1:1,3-4,3 ", areas(chart.groups[1].series[0].values));
    EXPECT_EQ(4, first.values.count);
    ASSERT_EQ(2u, first.values.numbers.size());
    EXPECT_EQ(3, first.values.numbers[1].first);
    EXPECT_EQ(30.5, first.values.numbers[1].second);
    ASSERT_EQ(1u, first.categories.texts.size());
    EXPECT_EQ(std::u16string(u"Q1"), std::u16string(reinterpret_cast<const char16_t*>(first.categories.texts[0].second.m_pBuffer),
                                                    first.categories.texts[0].second.m_ulCount));
    EXPECT_EQ(1u, chart.groups[0].series[1].categories.texts.size());
    EXPECT_EQ('r', chart.legendPosition);
    EXPECT_EQ(5u, chart.title.m_ulCount);
}

// A series' own format says whether its points have markers and a line
// joins them; automatic ones and a single point's format leave both on.
TEST(XlsSheetCharts, SeriesMarkersAndLines)
{
    // LineFormat: colour, pattern, weight, flags; MarkerFormat: colours,
    // kind, flags.
    const auto format = [](int point, int pattern, int lineFlags, int marker, int markerFlags) {
        return block(0x1006, words({point, 0, 0, 0}),
                     record(0x1007, words({0, 0, pattern, 0, lineFlags, 0})) +
                         record(0x1009, words({0, 0, 0, 0, marker, markerFlags, 0, 0, 0, 0})));
    };
    const struct
    {
        const char* name;
        Bytes format;
        bool markers, line;
    } cases[] = {
        {"none of either", format(0xFFFF, 5, 0, 0, 0), false, false},
        {"a line without markers", format(0xFFFF, 0, 0, 0, 0x10), false, true},
        {"markers without a line", format(0xFFFF, 5, 0, 1, 0), true, false},
        {"automatic", format(0xFFFF, 5, 1, 0, 1), true, true},
        {"a point's", format(2, 5, 0, 0, 0), true, true},
    };
    for (const auto& c : cases)
    {
        const Bytes one = block(0x1003, words({1, 1, 4, 4, 1, 0}), link(1, area(0, 1, 4, 1, 1)) + c.format);
        Chart chart;
        ASSERT_TRUE(XlsSheetCharts::Read(stream(one, chartFormat(0, record(0x1018, words({0})))), sheetOf, chart))
            << c.name;
        ASSERT_EQ(1u, chart.groups[0].series.size()) << c.name;
        EXPECT_EQ(c.markers, chart.groups[0].series[0].markers) << c.name;
        EXPECT_EQ(c.line, chart.groups[0].series[0].line) << c.name;
    }
}

TEST(XlsSheetCharts, ChartsTheFormDoesNotHoldAreNotRead)
{
    const Bytes plain = stream(series(1, 0), chartFormat(0, bar(0)));
    Bytes cut = plain;
    cut.resize(cut.size() - 4); // no EOF
    Bytes past = plain;
    past[past.size() - 2] = 9; // the EOF's length past the end
    const struct
    {
        const char* name;
        Bytes records;
    } cases[] = {
        {"3-D columns", stream(series(1, 0), chartFormat(0, bar(0) + record(0x103A, Bytes(14, 0))))},
        {"radar", stream(series(1, 0), chartFormat(0, record(0x103E, words({0, 0}))))},
        {"bubbles", stream(series(1, 0), chartFormat(0, record(0x101B, words({100, 1, 1}))))},
        {"second axes", stream(series(1, 0), chartFormat(0, bar(0)), 1)},
        {"pie beside columns", stream(series(1, 0), chartFormat(0, bar(0)) + chartFormat(1, record(0x1019, words({0, 0, 0}))))},
        {"a name's token", stream(series(1, 0, Bytes{0x23} + words({1, 0})), chartFormat(0, bar(0)))},
        {"a series of no group", stream(series(1, 5), chartFormat(0, bar(0)))},
        {"no plot", stream(series(1, 0), Bytes())},
        {"a worksheet's header", record(0x0809, words({0x0600, 0x10, 0, 0})) + record(0x000A)},
        {"no end", cut},
        {"cut short", past},
        {"nothing", Bytes()},
    };
    for (const auto& c : cases)
    {
        Chart chart;
        chart.name.append("kept");
        EXPECT_FALSE(XlsSheetCharts::Read(c.records, sheetOf, chart)) << c.name;
        EXPECT_TRUE(chart.groups.empty()) << c.name;
        EXPECT_EQ(4u, chart.name.m_ulCount) << c.name;
    }
    Chart chart;
    EXPECT_TRUE(XlsSheetCharts::Read(plain, sheetOf, chart));
}

} // namespace xls_sheet_charts_test
