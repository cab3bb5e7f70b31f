// A chart in the engine's form as a chart part: its links name the sheets as
// they are now (quoted where a name needs it, several areas in brackets);
// a link into a sheet gone keeps its cached values as the chart's own; the
// kinds' elements carry their grouping, direction and axes (a percentage
// axis for plots stacked to a hundred), lines and scatters their series'
// markers, lines and colours; texts escaped. A chart part's link formulas read back
// as the areas they name (the sheets by position, one no sheet has as -1);
// any other formula is none.
#include "openxml/xlsx/XlsxChartPart.h"

#include <gtest/gtest.h>

#include <string>

namespace xlsx_chart_part_test {

using ORX::XlsXFilter::XlsxChartPart;
typedef ORX::TB_Engine::SheetFeatures::Chart Chart;

// Turns a narrow literal into the engine's string type, so the tables and series below can be
// written with plain quotes.
CsString text(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

// Sheet 0 is "Data", 1 "Two Words", 2 "O'Brien", 3 gone.
CsString sheetName(int position)
{
    static const char* const names[] = {"Data", "Two Words", "O'Brien"};
    // Any position outside 0 to 2 gives an empty name. This is how the callback tells Formula and
    // Part that a sheet is gone, for 3 as much as for -1.
    return position >= 0 && position < 3 ? text(names[position]) : CsString();
}

// Rows and columns count from zero and the last ones are inside the area: area(0, 0, 0, 3, 1) is
// Data!$A$1:$B$4. The order is row before column, twice.
Chart::Area area(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    Chart::Area a;
    a.sheet = sheet;
    a.firstRow = firstRow;
    a.firstColumn = firstColumn;
    a.lastRow = lastRow;
    a.lastColumn = lastColumn;
    return a;
}

TEST(XlsxChartPart, FormulasNameTheSheetsAsTheyAreNow)
{
    // In the third case row 9 becomes 10, column 26 becomes AA and column 255 becomes IV, while
    // the apostrophe in the name is doubled within the quotes. An area of one cell is written
    // without a colon. One area on a missing sheet empties the whole formula, even when the area
    // beside it could still be named.
    const struct
    {
        std::vector<Chart::Area> areas;
        const char* formula;
    } cases[] = {
        {{area(0, 0, 0, 3, 1)}, "Data!$A$1:$B$4"},
        {{area(1, 0, 1, 0, 1)}, "'Two Words'!$B$1"},
        {{area(2, 9, 26, 65535, 255)}, "'O''Brien'!$AA$10:$IV$65536"},
        {{area(0, 1, 2, 2, 2), area(0, 4, 2, 4, 2)}, "(Data!$C$2:$C$3,Data!$C$5)"},
        {{area(0, 0, 0, 0, 0), area(3, 0, 0, 0, 0)}, ""},
        {{area(-1, 0, 0, 0, 0)}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.formula, XlsxChartPart::Formula(c.areas, sheetName)) << c.formula;
}

TEST(XlsxChartPart, PartOfEachKindWithLinksCachesAndTexts)
{
    // One series serves each kind in the table, so a difference between the parts comes from the
    // group's kind, grouping and direction and not from the data.
    Chart::Series s;
    s.name.areas = {area(1, 0, 1, 0, 1)};
    s.name.texts = {{0, text("North & <South>")}};
    s.categories.areas = {area(0, 1, 0, 4, 0)};
    s.categories.count = 4;
    // Only the first and last of the four points have a text. The cache must still declare four
    // points and keep the indexes 0 and 3, or Q4 would move up to the second category.
    s.categories.texts = {{0, text("Q1")}, {3, text("Q4")}};
    s.values.areas = {area(3, 1, 1, 4, 1)}; // its sheet is gone
    s.values.count = 4;
    // Points 1 and 3 have no number and must be left out, not written as zero. As sheet 3 has no
    // name, these values are expected as a literal list (c:numLit) with no formula.
    s.values.numbers = {{0, 10}, {2, 15.5}};
    s.markers = s.line = false; // bars leave both out
    const struct
    {
        Chart::Kind kind;
        Chart::Grouping grouping;
        bool horizontal;
        // Pieces of XML that the part must hold and pieces it must not. A piece that spans several
        // elements also fixes their order, as with the bar's direction before its grouping. The
        // horizontal bar expects its category axis on the left, and the scatter expects the
        // categories as c:xVal with no category axis.
        std::vector<const char*> present, absent;
    } cases[] = {
        {Chart::EBar, Chart::EStacked, true,
         {"<c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"stacked\"/>", "<c:overlap val=\"100\"/>",
          "<c:catAx><c:axId val=\"50010\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
          "<c:axPos val=\"l\"/>"},
         {"<c:scatterStyle", "formatCode=\"0%\""}},
        {Chart::ELine, Chart::EPercentStacked, false,
         {"<c:lineChart><c:grouping val=\"percentStacked\"/>", "<c:catAx>", "<c:valAx>",
          "<c:numFmt formatCode=\"0%\" sourceLinked=\"0\"/>",
          "</c:tx><c:spPr><a:ln><a:noFill/></a:ln></c:spPr><c:marker><c:symbol val=\"none\"/></c:marker><c:cat>"},
         {"<c:barDir", "<c:overlap"}},
        {Chart::EPie, Chart::EStandard, false, {"<c:pieChart><c:varyColors val=\"1\"/>", "<c:firstSliceAng val=\"0\"/>"},
         {"<c:catAx>", "<c:valAx>", "<c:axId", "<c:grouping"}},
        {Chart::EDoughnut, Chart::EStandard, false, {"<c:doughnutChart>", "<c:holeSize val=\"50\"/>"}, {"<c:axId"}},
        {Chart::EScatter, Chart::EStandard, false,
         {"<c:scatterChart><c:scatterStyle val=\"lineMarker\"/>", "<c:xVal><c:strRef><c:f>Data!$A$2:$A$5</c:f>",
          "<c:yVal><c:numLit>", "<c:crossBetween val=\"midCat\"/>"},
         {"<c:catAx>", "<c:cat>"}},
    };
    for (const auto& c : cases)
    {
        Chart chart;
        Chart::Group group;
        group.kind = c.kind;
        group.grouping = c.grouping;
        group.horizontal = c.horizontal;
        group.varyColors = c.kind == Chart::EPie;
        group.series = {s};
        chart.groups = {group};
        chart.hasTitle = true;
        chart.title = text("Sales & more");
        chart.hasLegend = true;
        // The position 'c' is expected in the part as "tr", as one of the common pieces below
        // checks.
        chart.legendPosition = 'c';
        const std::string part = XlsxChartPart::Part(chart, sheetName);
        // A copy, because the table is const and the pieces common to the five kinds are added to
        // it.
        std::vector<const char*> present = c.present;
        for (const char* common :
             {"<c:tx><c:strRef><c:f>'Two Words'!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\">"
              "<c:v>North &amp; &lt;South&gt;</c:v></c:pt></c:strCache></c:strRef></c:tx>",
              "<c:ptCount val=\"4\"/><c:pt idx=\"0\"><c:v>Q1</c:v></c:pt><c:pt idx=\"3\"><c:v>Q4</c:v></c:pt>",
              "<c:numLit><c:formatCode>General</c:formatCode><c:ptCount val=\"4\"/><c:pt idx=\"0\"><c:v>10</c:v></c:pt>"
              "<c:pt idx=\"2\"><c:v>15.5</c:v></c:pt></c:numLit>",
              "<a:t>Sales &amp; more</a:t>", "<c:legend><c:legendPos val=\"tr\"/>"})
            present.push_back(common);
        for (const char* p : present)
            EXPECT_NE(std::string::npos, part.find(p)) << c.kind << ": " << p << "\n" << part;
        for (const char* a : c.absent)
            EXPECT_EQ(std::string::npos, part.find(a)) << c.kind << ": " << a << "\n" << part;
    }
    // No title: the automatic one is off too.
    Chart plain;
    // Kind and grouping keep their defaults here, since only the missing title and legend matter.
    Chart::Group group;
    group.series = {s};
    plain.groups = {group};
    const std::string part = XlsxChartPart::Part(plain, sheetName);
    EXPECT_NE(std::string::npos, part.find("<c:autoTitleDeleted val=\"1\"/>")) << part;
    EXPECT_EQ(std::string::npos, part.find("<c:legend>")) << part;
}

// A series' own colours go into its shape properties: its fill, and its
// line unless a line or scatter series has none.
TEST(XlsxChartPart, SeriesColours)
{
    const struct
    {
        Chart::Kind kind;
        // -1 stands for no colour of the series' own; other values are 0xRRGGBB and are expected
        // as six capital hex digits with leading zeros kept, so 0x004586 gives "004586".
        int32_t fill, line;
        // False wins over a line colour on a line chart: the third case sets 0xABCDEF and still
        // expects a:noFill inside a:ln.
        bool lined;
        const char* props; // null: none
    } cases[] = {
        {Chart::EBar, 0x004586, -1, true,
         "<c:spPr><a:solidFill><a:srgbClr val=\"004586\"/></a:solidFill></c:spPr>"},
        {Chart::EBar, -1, 0xFF420E, true,
         "<c:spPr><a:ln><a:solidFill><a:srgbClr val=\"FF420E\"/></a:solidFill></a:ln></c:spPr>"},
        {Chart::ELine, 0x0000FF, 0xABCDEF, false,
         "<c:spPr><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill><a:ln><a:noFill/></a:ln></c:spPr>"},
        {Chart::EPie, -1, -1, true, nullptr},
    };
    for (const auto& c : cases)
    {
        Chart chart;
        Chart::Group group;
        group.kind = c.kind;
        Chart::Series s;
        s.fillColour = c.fill;
        s.lineColour = c.line;
        s.line = c.lined;
        group.series = {s};
        chart.groups = {group};
        const std::string part = XlsxChartPart::Part(chart, sheetName);
        // With neither colour set, the pie's part must hold no shape properties at all, not an
        // empty element.
        if (c.props)
            EXPECT_NE(std::string::npos, part.find(c.props)) << part;
        else
            EXPECT_EQ(std::string::npos, part.find("<c:spPr>")) << part;
    }
}

TEST(XlsxChartPart, FormulasReadAsTheAreasTheyName)
{
    // The reverse of sheetName: a name is looked up among the three known sheets, and -1 tells
    // that none has it.
    const auto position = [](const CsString& name) {
        for (int k = 0; k < 3; ++k)
            if (sheetName(k) == name)
                return k;
        return -1;
    };
    // Writes each area as sheet:firstRow,firstColumn-lastRow,lastColumn and a space, so a single
    // string comparison covers the number of areas, their order and every bound.
    const auto listed = [](const std::vector<Chart::Area>& areas) {
        std::string out;
        for (const Chart::Area& a : areas)
            out += std::to_string(a.sheet) + ":" + std::to_string(a.firstRow) + "," + std::to_string(a.firstColumn) +
                   "-" + std::to_string(a.lastRow) + "," + std::to_string(a.lastColumn) + " ";
        return out;
    };
    const struct
    {
        const char16_t* formula;
        // Corners may come in either order, in small letters, without dollar signs and after an
        // equals sign: "=Data!b4:a1" gives rows 0 to 3 and columns 0 to 1. XFD and 1048576 are the
        // last column and row accepted; one step past either is refused. An unknown sheet still
        // reads, as -1, but a reference with no sheet, a whole column or a defined name does not.
        const char* areas; // null: not a list of areas
    } cases[] = {
        {u"Data!$A$1:$B$4", "0:0,0-3,1 "},
        {u"'Two Words'!$B$1", "1:0,1-0,1 "},
        {u"'O''Brien'!$AA$10:$IV$65536", "2:9,26-65535,255 "},
        {u"(Data!$C$2:$C$3,Data!$C$5)", "0:1,2-2,2 0:4,2-4,2 "},
        {u"'Data'!B1", "0:0,1-0,1 "},
        {u"=Data!b4:a1", "0:0,0-3,1 "},
        {u"Data!$XFD$1048576", "0:1048575,16383-1048575,16383 "},
        {u"Gone!$A$1", "-1:0,0-0,0 "},
        {u"$A$1:$A$4", nullptr},
        {u"[1]Data!$A$1", nullptr},
        {u"Data!$A:$A", nullptr},
        {u"Data!$A$1048577", nullptr},
        {u"Data!$XFE$1", nullptr},
        {u"Data!$A$1+1", nullptr},
        {u"'Data!$A$1", nullptr},
        {u"Data!Total", nullptr},
        {u"", nullptr},
    };
    for (const auto& c : cases)
    {
        // Starts with an area that no case names, to show what Areas does to its output: a formula
        // it reads replaces this entry, and one it refuses leaves it as it was.
        std::vector<Chart::Area> areas = {area(0, 7, 7, 7, 7)};
        const ORX::zvstring formula(reinterpret_cast<const unsigned short*>(c.formula));
        const bool read = XlsxChartPart::Areas(formula, position, areas);
        EXPECT_EQ(c.areas != nullptr, read) << c.areas;
        EXPECT_EQ(c.areas ? c.areas : "0:7,7-7,7 ", listed(areas)) << (c.areas ? c.areas : "kept");
    }
    // What Formula writes reads back.
    const std::vector<Chart::Area> written = {area(1, 2, 3, 4, 5), area(2, 0, 0, 0, 0)};
    std::vector<Chart::Area> back;
    // Gives ('Two Words'!$D$3:$F$5,'O''Brien'!$A$1), so brackets, quoting and a doubled apostrophe
    // all go through the reader at once.
    const std::string f = XlsxChartPart::Formula(written, sheetName);
    // Each char of the narrow string becomes one unit of the wide one, which is enough because the
    // sheet names here are ASCII.
    ASSERT_TRUE(XlsxChartPart::Areas(ORX::zvstring(f.begin(), f.end()), position, back)) << f;
    EXPECT_EQ(listed(written), listed(back));
}

} // namespace xlsx_chart_part_test
