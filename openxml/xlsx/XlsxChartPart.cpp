#include "openxml/xlsx/XlsxChartPart.h"

#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "foundation/engine/Utf8.h"
#include "openxml/xlsx/XlsxEscapedText.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace ORX {
namespace XlsXFilter {

namespace {

typedef TB_Engine::SheetFeatures::Chart Chart;

// The axes' ids: the category (or x) axis, the value (or y) axis.
const char kFirstAxis[] = "50010";
const char kSecondAxis[] = "50020";

std::string chartNumberText(double value)
{
    char digits[64];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string chartVal(const char* element, const std::string& value)
{
    return std::string("<c:") + element + " val=\"" + value + "\"/>";
}

// A cell as an absolute reference ("$B$4").
std::string chartCell(int row, int column)
{
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return "$" + letters + "$" + std::to_string(row + 1);
}

// How many points the data has: as the file counted them, or as far as its
// cached values go.
int chartPointCount(const Chart::Data& data)
{
    int count = std::max(data.count, 0);
    for (const auto& n : data.numbers)
        count = std::max(count, n.first + 1);
    for (const auto& t : data.texts)
        count = std::max(count, t.first + 1);
    return count;
}

// The cached points of the data (texts, or numbers when there are no texts
// and numbers is true), as a cache or literal's points.
std::string chartPoints(const Chart::Data& data, bool texts)
{
    std::string out = chartVal("ptCount", std::to_string(chartPointCount(data)));
    if (texts)
        for (const auto& t : data.texts)
        {
            out += "<c:pt idx=\"" + std::to_string(t.first) + "\"><c:v>";
            AppendXmlText(out, t.second);
            out += "</c:v></c:pt>";
        }
    else
        for (const auto& n : data.numbers)
            out += "<c:pt idx=\"" + std::to_string(n.first) + "\"><c:v>" + chartNumberText(n.second) + "</c:v></c:pt>";
    return out;
}

// The data as an element of a series (cat, val, xVal, yVal): a reference
// with its cache, or the cache as the chart's own values; nothing when
// there is neither. Texts where the file cached texts (or numeric is false
// and there are no numbers).
std::string chartData(const char* element, const Chart::Data& data, const XlsxChartPart::SheetName& sheetName,
                        bool numeric)
{
    const std::string formula = XlsxChartPart::Formula(data.areas, sheetName);
    const bool texts = !data.texts.empty() || (!numeric && data.numbers.empty());
    if (formula.empty() && data.texts.empty() && data.numbers.empty())
        return std::string();
    std::string out = std::string("<c:") + element + ">";
    if (!formula.empty())
    {
        // The sheets' names may hold markup characters.
        std::string f;
        for (char c : formula)
            f += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
        out += texts ? "<c:strRef><c:f>" + f + "</c:f><c:strCache>" + chartPoints(data, true) + "</c:strCache></c:strRef>"
                     : "<c:numRef><c:f>" + f + "</c:f><c:numCache><c:formatCode>General</c:formatCode>" +
                           chartPoints(data, false) + "</c:numCache></c:numRef>";
    }
    else
        out += texts ? "<c:strLit>" + chartPoints(data, true) + "</c:strLit>"
                     : "<c:numLit><c:formatCode>General</c:formatCode>" + chartPoints(data, false) + "</c:numLit>";
    return out + "</c:" + element + ">";
}

// A series' name: its link with the name as cached, or its text.
std::string chartName(const Chart::Series& series, const XlsxChartPart::SheetName& sheetName)
{
    const std::string formula = XlsxChartPart::Formula(series.name.areas, sheetName);
    Chart::Data name = series.name;
    if (name.texts.empty() && series.text.m_ulCount > 0)
        name.texts.emplace_back(0, series.text);
    if (!formula.empty())
    {
        name.count = 1;
        return chartData("tx", name, sheetName, false);
    }
    if (series.text.m_ulCount == 0)
        return std::string();
    std::string out = "<c:tx><c:v>";
    AppendXmlText(out, series.text);
    return out + "</c:v></c:tx>";
}

std::string chartGroup(const Chart::Group& group, int& index, const XlsxChartPart::SheetName& sheetName)
{
    static const char* const kElements[] = {"barChart", "lineChart", "pieChart", "doughnutChart", "areaChart",
                                            "scatterChart"};
    const char* element = kElements[group.kind % 6];
    const bool bar = group.kind == Chart::EBar, pie = group.kind == Chart::EPie || group.kind == Chart::EDoughnut,
               scatter = group.kind == Chart::EScatter;
    std::string out = std::string("<c:") + element + ">";
    if (bar)
        out += chartVal("barDir", group.horizontal ? "bar" : "col");
    if (bar || group.kind == Chart::ELine || group.kind == Chart::EArea)
    {
        static const char* const kBarGroupings[] = {"clustered", "stacked", "percentStacked"};
        static const char* const kGroupings[] = {"standard", "stacked", "percentStacked"};
        out += chartVal("grouping", (bar ? kBarGroupings : kGroupings)[group.grouping % 3]);
    }
    if (scatter)
        out += chartVal("scatterStyle", "lineMarker");
    out += chartVal("varyColors", group.varyColors ? "1" : "0");
    for (const Chart::Series& s : group.series)
    {
        const std::string number = std::to_string(index++);
        out += "<c:ser>" + chartVal("idx", number) + chartVal("order", number) + chartName(s, sheetName);
        if ((group.kind == Chart::ELine || scatter) && !s.line)
            out += "<c:spPr><a:ln><a:noFill/></a:ln></c:spPr>";
        if ((group.kind == Chart::ELine || scatter) && !s.markers)
            out += "<c:marker>" + chartVal("symbol", "none") + "</c:marker>";
        if (bar)
            out += chartVal("invertIfNegative", "0");
        if (scatter)
            out += chartData("xVal", s.categories, sheetName, true) + chartData("yVal", s.values, sheetName, true);
        else
            out += chartData("cat", s.categories, sheetName, false) + chartData("val", s.values, sheetName, true);
        if (group.kind == Chart::ELine || scatter)
            out += chartVal("smooth", "0");
        out += "</c:ser>";
    }
    if (bar)
    {
        out += chartVal("gapWidth", std::to_string(std::min(std::max(group.gap, 0), 500)));
        // Stacked bars lie over each other whole.
        const int overlap = group.grouping != Chart::EStandard ? 100 : std::min(std::max(group.overlap, -100), 100);
        if (overlap != 0)
            out += chartVal("overlap", std::to_string(overlap));
    }
    if (pie)
        out += chartVal("firstSliceAng", std::to_string(group.firstAngle % 360));
    if (group.kind == Chart::EDoughnut)
        out += chartVal("holeSize", std::to_string(std::min(std::max(group.holeSize, 10), 90)));
    if (!pie)
        out += chartVal("axId", kFirstAxis) + chartVal("axId", kSecondAxis);
    return out + "</c:" + element + ">";
}

// The two axes the plots other than pies share; the values' read as
// percentages where the plots are stacked to a hundred.
std::string chartAxes(bool scatter, bool horizontal, bool percent)
{
    const auto common = [](const char* id, const char* position) {
        return chartVal("axId", id) + "<c:scaling>" + chartVal("orientation", "minMax") + "</c:scaling>" + chartVal("delete", "0") +
               chartVal("axPos", position);
    };
    const auto tail = [](const char* crossing) {
        return chartVal("majorTickMark", "out") + chartVal("minorTickMark", "none") + chartVal("tickLblPos", "nextTo") +
               chartVal("crossAx", crossing) + chartVal("crosses", "autoZero");
    };
    const char* first = horizontal ? "l" : "b";
    const char* second = horizontal ? "b" : "l";
    std::string out;
    if (scatter)
        out += "<c:valAx>" + common(kFirstAxis, first) +
               "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>" + tail(kSecondAxis) +
               chartVal("crossBetween", "midCat") + "</c:valAx>";
    else
        out += "<c:catAx>" + common(kFirstAxis, first) + tail(kSecondAxis) + chartVal("auto", "1") +
               chartVal("lblAlgn", "ctr") + chartVal("lblOffset", "100") + chartVal("noMultiLvlLbl", "0") + "</c:catAx>";
    out += "<c:valAx>" + common(kSecondAxis, second) + "<c:majorGridlines/><c:numFmt formatCode=\"" +
           (percent ? "0%\" sourceLinked=\"0\"/>" : "General\" sourceLinked=\"1\"/>") + tail(kFirstAxis) +
           chartVal("crossBetween", scatter ? "midCat" : "between") + "</c:valAx>";
    return out;
}

} // namespace

std::string XlsxChartPart::Formula(const std::vector<Chart::Area>& areas, const SheetName& sheetName)
{
    std::string out;
    for (const Chart::Area& a : areas)
    {
        const CsString name = a.sheet >= 0 && sheetName ? sheetName(a.sheet) : CsString();
        if (name.m_ulCount == 0)
            return std::string();
        const std::unique_ptr<CsString> quoted(TB_Engine::CXlFormulaTokenizer::EscapeSheetNameForFormula(name, false));
        if (!out.empty())
            out += ",";
        out += ToUtf8(quoted->m_pBuffer, quoted->m_ulCount) + "!" + chartCell(a.firstRow, a.firstColumn);
        if (a.lastRow != a.firstRow || a.lastColumn != a.firstColumn)
            out += ":" + chartCell(a.lastRow, a.lastColumn);
    }
    return areas.size() > 1 ? "(" + out + ")" : out;
}

std::string XlsxChartPart::Part(const Chart& chart, const SheetName& sheetName)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
                      chartVal("roundedCorners", "0") + "<c:chart>";
    if (chart.hasTitle && chart.title.m_ulCount > 0)
    {
        out += "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>";
        AppendXmlText(out, chart.title);
        out += "</a:t></a:r></a:p></c:rich></c:tx>" + chartVal("overlay", "0") + "</c:title>" +
               chartVal("autoTitleDeleted", "0");
    }
    else
        out += chartVal("autoTitleDeleted", chart.hasTitle ? "0" : "1");
    out += "<c:plotArea><c:layout/>";
    bool scatter = false, horizontal = false, withAxes = false, percent = false;
    int index = 0;
    for (const Chart::Group& group : chart.groups)
    {
        out += chartGroup(group, index, sheetName);
        scatter = scatter || group.kind == Chart::EScatter;
        horizontal = horizontal || (group.kind == Chart::EBar && group.horizontal);
        withAxes = withAxes || (group.kind != Chart::EPie && group.kind != Chart::EDoughnut);
        percent = percent || group.grouping == Chart::EPercentStacked;
    }
    if (withAxes)
        out += chartAxes(scatter, horizontal, percent);
    out += "</c:plotArea>";
    if (chart.hasLegend)
    {
        const char position = chart.legendPosition;
        out += "<c:legend>" +
               chartVal("legendPos", position == 'c' ? std::string("tr") : std::string(1, position ? position : 'r')) +
               chartVal("overlay", "0") + "</c:legend>";
    }
    out += chartVal("plotVisOnly", "1") + chartVal("dispBlanksAs", "gap") + "</c:chart></c:chartSpace>";
    return out;
}

std::string XlsxChartPart::Frame(int shapeId, const CsString& name, int relationshipId)
{
    std::string out = "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" +
                      std::to_string(shapeId) + "\" name=\"";
    if (name.m_ulCount > 0)
        AppendXmlText(out, name);
    else
        out += "Chart " + std::to_string(shapeId);
    out += "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
           "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId" +
           std::to_string(relationshipId) + "\"/></a:graphicData></a:graphic></xdr:graphicFrame>";
    return out;
}

} // namespace XlsXFilter
} // namespace ORX
