// An embedded chart's substream in the engine's form: each kind of plot with
// its grouping, the series' links as areas of the sheets their EXTERNSHEET
// entries name, their names and cached values, the title and the legend;
// a trend line's series left out, series into the group their record names;
// charts of kinds the form does not hold, links of other tokens and damaged
// streams not read, the chart left as it was. A chart of the form written as
// a substream reads back as it was: each kind and grouping, the legend's
// places, the series' links through the entries of their sheets (moved by
// the mover given; a sheet without an entry leaves the cached values as the
// chart's own), names, caches, markers, lines and colours.
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/xls/XlsSheetCharts.h"

#include <gtest/gtest.h>

#include <algorithm>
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
Bytes stream(const Bytes& allSeries, const Bytes& groups, int axes = 0, const Bytes& cached = Bytes(),
             int titleFlags = 0)
{
    const Bytes title = block(0x1025, Bytes(24, 0) + words({titleFlags, 0, 0, 0}),
                              seriesText("Sales") + record(0x1027, words({1, 0, 0})));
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

// A title's text linked to the chart is its title, unless deleted (as a
// chart without a title keeps one, so that no series' name stands in).
TEST(XlsSheetCharts, DeletedTitlesAreNone)
{
    const struct
    {
        int flags;
        bool title;
    } cases[] = {{0x0000, true}, {0x0081, true}, {0x00C1, false}, {0x0040, false}};
    for (const auto& c : cases)
    {
        Chart chart;
        ASSERT_TRUE(XlsSheetCharts::Read(stream(series(1, 0), chartFormat(0, bar(0)), 0, Bytes(), c.flags), sheetOf,
                                         chart))
            << c.flags;
        EXPECT_EQ(c.title, chart.hasTitle) << c.flags;
        EXPECT_EQ(c.title ? 5u : 0u, chart.title.m_ulCount) << c.flags;
    }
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

Chart::Area at(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    Chart::Area a;
    a.sheet = sheet;
    a.firstRow = firstRow;
    a.firstColumn = firstColumn;
    a.lastRow = lastRow;
    a.lastColumn = lastColumn;
    return a;
}

CsString text(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

std::string utf8(const CsString& s)
{
    std::string out;
    for (uint32_t k = 0; k < s.m_ulCount; ++k)
        out += s.m_pBuffer[k] < 0x80 ? static_cast<char>(s.m_pBuffer[k]) : '?';
    return out;
}

std::string areasOf(const Chart::Data& d)
{
    std::string out;
    for (const Chart::Area& a : d.areas)
        out += std::to_string(a.sheet) + ":" + std::to_string(a.firstRow) + "," + std::to_string(a.firstColumn) + "-" +
               std::to_string(a.lastRow) + "," + std::to_string(a.lastColumn) + " ";
    return out;
}

// Sheets 0 and 2 of the file read have entries 4 and 0; sheet 1 none (it is
// gone); and the entries read back as the sheets they name.
int entryOf(int sheet)
{
    return sheet == 0 ? 4 : sheet == 2 ? 0 : -1;
}

int sheetOfWritten(uint16_t xti)
{
    return xti == 4 ? 0 : xti == 0 ? 2 : -1;
}

// A series over rows 2-5 of the column of sheet 0, named by row 1, the
// quarters its categories, with their caches.
Chart::Series quarterSeries(int column)
{
    Chart::Series s;
    s.name.areas = {at(0, 0, column, 0, column)};
    s.name.count = 1;
    s.name.texts = {{0, text(column == 1 ? "North" : "South")}};
    s.categories.areas = {at(0, 1, 0, 4, 0)};
    s.categories.count = 4;
    s.categories.texts = {{0, text("Q1")}, {1, text("Q2")}, {2, text("Q3")}, {3, text("Q4")}};
    s.values.areas = {at(0, 1, column, 4, column)};
    s.values.count = 4;
    s.values.numbers = {{0, 10.5}, {1, 20}, {3, -30}};
    return s;
}

TEST(XlsSheetCharts, WrittenChartsReadBackAsTheyWere)
{
    const struct
    {
        const char* name;
        Chart::Kind kind;
        Chart::Grouping grouping;
        bool horizontal;
        int firstAngle, holeSize;
        bool title, legend;
        char legendPosition;
    } cases[] = {
        {"columns with title and legend below", Chart::EBar, Chart::EStandard, false, 0, 50, true, true, 'b'},
        {"stacked bars across", Chart::EBar, Chart::EStacked, true, 0, 50, false, true, 'r'},
        {"columns to a hundred", Chart::EBar, Chart::EPercentStacked, false, 0, 50, false, true, 't'},
        {"lines", Chart::ELine, Chart::EStandard, false, 0, 50, false, true, 'l'},
        {"stacked lines", Chart::ELine, Chart::EStacked, false, 0, 50, true, false, 'r'},
        {"areas to a hundred", Chart::EArea, Chart::EPercentStacked, false, 0, 50, false, true, 'c'},
        {"pie turned", Chart::EPie, Chart::EStandard, false, 90, 0, true, true, 'r'},
        {"doughnut", Chart::EDoughnut, Chart::EStandard, false, 0, 60, false, true, 'r'},
        {"scatter", Chart::EScatter, Chart::EStandard, false, 0, 50, false, false, 'r'},
    };
    for (const auto& c : cases)
    {
        Chart chart;
        Chart::Group g;
        g.kind = c.kind;
        g.grouping = c.grouping;
        g.horizontal = c.horizontal;
        g.firstAngle = c.firstAngle;
        g.holeSize = c.holeSize;
        g.varyColors = c.kind == Chart::EPie;
        g.series = {quarterSeries(1), quarterSeries(2)};
        chart.groups = {g};
        chart.hasTitle = c.title;
        chart.title = c.title ? text("Sales") : CsString();
        chart.hasLegend = c.legend;
        chart.legendPosition = c.legendPosition;
        ASSERT_TRUE(XlsSheetCharts::Fits(chart)) << c.name;
        Chart back;
        ASSERT_TRUE(XlsSheetCharts::Read(XlsSheetCharts::Write(chart, entryOf, nullptr), sheetOfWritten, back))
            << c.name;
        ASSERT_EQ(1u, back.groups.size()) << c.name;
        const Chart::Group& r = back.groups[0];
        EXPECT_EQ(c.kind, r.kind) << c.name;
        EXPECT_EQ(c.grouping, r.grouping) << c.name;
        EXPECT_EQ(c.horizontal, r.horizontal) << c.name;
        EXPECT_EQ(c.firstAngle, r.firstAngle) << c.name;
        if (c.kind == Chart::EDoughnut)
            EXPECT_EQ(c.holeSize, r.holeSize) << c.name;
        EXPECT_EQ(g.varyColors, r.varyColors) << c.name;
        if (c.kind == Chart::EBar)
            EXPECT_EQ(c.grouping == Chart::EStandard ? 0 : 100, r.overlap) << c.name;
        EXPECT_EQ(c.title, back.hasTitle) << c.name;
        EXPECT_EQ(c.title ? "Sales" : "", utf8(back.title)) << c.name;
        EXPECT_EQ(c.legend, back.hasLegend) << c.name;
        if (c.legend)
            EXPECT_EQ(c.legendPosition, back.legendPosition) << c.name;
        ASSERT_EQ(2u, r.series.size()) << c.name;
        for (size_t k = 0; k < 2; ++k)
        {
            const Chart::Series& s = r.series[k];
            const int column = static_cast<int>(k) + 1;
            EXPECT_EQ(k ? "South" : "North", utf8(s.text)) << c.name;
            EXPECT_EQ("0:0," + std::to_string(column) + "-0," + std::to_string(column) + " ", areasOf(s.name)) << c.name;
            EXPECT_EQ("0:1,0-4,0 ", areasOf(s.categories)) << c.name;
            EXPECT_EQ("0:1," + std::to_string(column) + "-4," + std::to_string(column) + " ", areasOf(s.values))
                << c.name;
            EXPECT_EQ(4, s.values.count) << c.name;
            EXPECT_EQ(4, s.categories.count) << c.name;
            ASSERT_EQ(3u, s.values.numbers.size()) << c.name;
            EXPECT_EQ(3, s.values.numbers[2].first) << c.name;
            EXPECT_EQ(-30, s.values.numbers[2].second) << c.name;
            ASSERT_EQ(4u, s.categories.texts.size()) << c.name;
            EXPECT_EQ("Q4", utf8(s.categories.texts[3].second)) << c.name;
        }
    }
}

TEST(XlsSheetCharts, WrittenLinksMarkersAndGroups)
{
    // Columns and a line over the same axes; the line's series reads two
    // areas of sheet 2, has no markers and its name as text; the columns'
    // second series reads a sheet with no entry, its line off.
    Chart chart;
    Chart::Group columns, line;
    columns.series = {quarterSeries(1), quarterSeries(2)};
    columns.series[1].values.areas = {at(1, 1, 2, 4, 2)};
    line.kind = Chart::ELine;
    Chart::Series joined;
    joined.text = text("Both");
    joined.values.areas = {at(2, 1, 2, 2, 2), at(2, 4, 2, 4, 2)};
    joined.values.count = 3;
    joined.markers = false;
    joined.lineColour = 0x123456;
    Chart::Series dotted = quarterSeries(1);
    dotted.line = false;
    dotted.lineColour = 0xFF0000; // no line: no colour
    line.series = {joined, dotted};
    chart.groups = {columns, line};
    chart.groups[0].series[0].fillColour = 0x004586;
    chart.groups[0].series[0].lineColour = 0x00FF00;
    // The mover sees each link's tokens: it moves the rows by one.
    int moved = 0;
    const XlsSheetCharts::FormulaMover move = [&moved](unsigned char* f, uint32_t size) {
        ++moved;
        if (size >= 7 && (f[0] == 0x3A || f[0] == 0x3B))
            ++f[3];
    };
    // The palette entries of the colours: each its own.
    std::vector<uint32_t> entries;
    const XlsSheetCharts::PaletteEntry entry = [&entries](uint32_t rgb) {
        entries.push_back(rgb);
        return static_cast<int>(8 + entries.size());
    };
    Chart back;
    const Bytes written = XlsSheetCharts::Write(chart, entryOf, move, entry);
    ASSERT_TRUE(XlsSheetCharts::Read(written, sheetOfWritten, back));
    ASSERT_EQ(2u, back.groups.size());
    EXPECT_EQ(Chart::EBar, back.groups[0].kind);
    EXPECT_EQ(Chart::ELine, back.groups[1].kind);
    ASSERT_EQ(2u, back.groups[0].series.size());
    ASSERT_EQ(2u, back.groups[1].series.size());
    EXPECT_EQ("0:2,1-4,1 ", areasOf(back.groups[0].series[0].values));
    // No entry for its sheet: the values are the chart's own, as cached.
    EXPECT_EQ("", areasOf(back.groups[0].series[1].values));
    EXPECT_EQ(3u, back.groups[0].series[1].values.numbers.size());
    const Chart::Series& both = back.groups[1].series[0];
    EXPECT_EQ("Both", utf8(both.text));
    EXPECT_EQ("", areasOf(both.name));
    EXPECT_EQ("2:2,2-2,2 2:4,2-4,2 ", areasOf(both.values));
    EXPECT_FALSE(both.markers);
    EXPECT_TRUE(both.line);
    EXPECT_TRUE(back.groups[1].series[1].markers);
    EXPECT_FALSE(back.groups[1].series[1].line);
    // Names, values and categories of the series that have them.
    EXPECT_EQ(3 + 2 + 1 + 3, moved);
    // The colours given, the others automatic; each with its palette entry
    // beside it (a line's after its weight and flags, a fill's after its
    // second colour, pattern and flags).
    EXPECT_EQ(0x004586, back.groups[0].series[0].fillColour);
    EXPECT_EQ(0x00FF00, back.groups[0].series[0].lineColour);
    EXPECT_EQ(-1, back.groups[0].series[1].fillColour);
    EXPECT_EQ(-1, back.groups[0].series[1].lineColour);
    EXPECT_EQ(0x123456, both.lineColour);
    EXPECT_EQ(-1, both.fillColour);
    EXPECT_EQ(-1, back.groups[1].series[1].lineColour);
    EXPECT_EQ((std::vector<uint32_t>{0x00FF00, 0x004586, 0x123456}), entries);
    const auto has = [&written](const Bytes& bytes) {
        return std::search(written.begin(), written.end(), bytes.begin(), bytes.end()) != written.end();
    };
    EXPECT_TRUE(has(Bytes{0x00, 0xFF, 0x00, 0x00} + words({0, 0xFFFF, 0, 9})));
    EXPECT_TRUE(has(Bytes{0x00, 0x45, 0x86, 0x00} + Bytes(4, 0) + words({1, 0, 10})));
    EXPECT_TRUE(has(Bytes{0x12, 0x34, 0x56, 0x00} + words({0, 0xFFFF, 0, 11})));
}

TEST(XlsSheetCharts, ChartsBeyondTheGridDoNotFit)
{
    const struct
    {
        const char* name;
        Chart::Area area;
        bool fits;
    } cases[] = {
        {"last row and column", at(0, 65535, 255, 65535, 255), true},
        {"a row past", at(0, 0, 0, 65536, 0), false},
        {"a column past", at(0, 0, 0, 0, 256), false},
        {"turned round", at(0, 4, 0, 1, 0), false},
        {"a sheet gone", at(-1, 0, 0, 0, 0), true},
    };
    for (const auto& c : cases)
    {
        Chart chart;
        Chart::Group g;
        Chart::Series s;
        s.categories.areas = {c.area};
        g.series = {s};
        chart.groups = {g};
        EXPECT_EQ(c.fits, XlsSheetCharts::Fits(chart)) << c.name;
    }
    EXPECT_FALSE(XlsSheetCharts::Fits(Chart())) << "no plot";
}

} // namespace xls_sheet_charts_test
