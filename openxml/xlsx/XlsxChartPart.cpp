/*
 * Turns a chart held as a Chart value into SpreadsheetML chart markup and back. Writing starts at
 * Part, which emits each group of series, then one shared pair of axes, then the legend;
 * references to cells pass through Formula, which asks the caller's callback for sheet names.
 * Reading starts at Read, which walks the plot area and hands each series down to the cache and
 * formula parsers, with Areas asking the opposite callback for sheet positions. Reading refuses a
 * plot area or series link it can't represent, and the caller's chart changes once all the groups
 * are accepted. Frame writes the drawing's element that points at the chart part.
 */
#include "openxml/xlsx/XlsxChartPart.h"

#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxPartRoot.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>

namespace ORX {
namespace XlsXFilter {

namespace {

typedef TB_Engine::SheetFeatures::Chart Chart;

// The axes' ids: the category (or x) axis, the value (or y) axis.
const char kFirstAxis[] = "50010";
const char kSecondAxis[] = "50020";

// Uses std::to_chars for the shortest text that reads back as the same double, independent of the
// locale's decimal sign; 0.1 gives "0.1". Nothing is terminated with a null, so the returned end
// pointer marks the length.
std::string chartNumberText(double value)
{
    char digits[64];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The value goes into the attribute as it stands, without escaping, so it must hold no markup
// characters. Free text goes through AppendXmlText instead.
std::string chartVal(const char* element, const std::string& value)
{
    return std::string("<c:") + element + " val=\"" + value + "\"/>";
}

// A colour (0xRRGGBB) as an RGB colour element.
std::string chartColour(int32_t rgb)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Six hex digits from the highest down, so leading zeros stay: 0x00FF80 gives "00FF80". Bits
    // above the lower 24 are dropped.
    for (int shift = 20; shift >= 0; shift -= 4)
        hex += digits[(static_cast<uint32_t>(rgb) >> shift) & 0xF];
    return "<a:srgbClr val=\"" + hex + "\"/>";
}

// A cell as an absolute reference ("$B$4").
std::string chartCell(int row, int column)
{
    std::string letters;
    // Column letters count in base 26 without a zero digit, hence the minus one in both steps. For
    // column 27, c starts at 28: 27 % 26 picks B, then 27 / 26 leaves 1, which picks A, giving
    // "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return "$" + letters + "$" + std::to_string(row + 1);
}

// How many points the data has: as the file counted them, or as far as its
// cached values go.
int chartPointCount(const Chart::Data& data)
{
    // Takes the larger of the stated count and the highest index plus one, so no written point
    // lies outside ptCount. A count of 5 with a point at index 7 gives 8.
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
    // The count precedes the points, as the schema orders them. Indexes are written as held, so a
    // skipped index stays a blank point and doesn't shift those after it.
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
    // The numeric flag decides the kind just when nothing is cached. A bare reference then becomes
    // a strRef for categories and a numRef for values, while cached numbers in the categories
    // still give a numRef.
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
        // The formatCode has to stand before the points in a number cache or literal; string
        // caches have none.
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
    // A copy, because the cached text may have to be filled in from series.text and the series
    // itself must stay unchanged.
    Chart::Data name = series.name;
    if (name.texts.empty() && series.text.m_ulCount > 0)
        name.texts.emplace_back(0, series.text);
    if (!formula.empty())
    {
        // A name is a single point, so its cache is counted as one whatever count was stored with
        // it.
        name.count = 1;
        return chartData("tx", name, sheetName, false);
    }
    if (series.text.m_ulCount == 0)
        return std::string();
    std::string out = "<c:tx><c:v>";
    AppendXmlText(out, series.text);
    return out + "</c:v></c:tx>";
}

// Writes one plot element with its series. The schema fixes the order of the children, both in the
// plot and in each series, so a new element has to be inserted at its place in that sequence and
// not simply appended. The index is the caller's and carries on from one group to the next.
std::string chartGroup(const Chart::Group& group, int& index, const XlsxChartPart::SheetName& sheetName)
{
    static const char* const kElements[] = {"barChart", "lineChart", "pieChart", "doughnutChart", "areaChart",
                                            "scatterChart"};
    // The table is indexed by the kind's number, so its order has to match the values of
    // Chart::Kind; the remainder keeps a large number inside the table.
    const char* element = kElements[group.kind % 6];
    const bool bar = group.kind == Chart::EBar, pie = group.kind == Chart::EPie || group.kind == Chart::EDoughnut,
               scatter = group.kind == Chart::EScatter;
    std::string out = std::string("<c:") + element + ">";
    if (bar)
        out += chartVal("barDir", group.horizontal ? "bar" : "col");
    if (bar || group.kind == Chart::ELine || group.kind == Chart::EArea)
    {
        // Bars call their side by side arrangement "clustered", where lines and areas say
        // "standard"; the two stacked names are the same. Both tables are indexed by the
        // grouping's number.
        static const char* const kBarGroupings[] = {"clustered", "stacked", "percentStacked"};
        static const char* const kGroupings[] = {"standard", "stacked", "percentStacked"};
        out += chartVal("grouping", (bar ? kBarGroupings : kGroupings)[group.grouping % 3]);
    }
    if (scatter)
        out += chartVal("scatterStyle", "lineMarker");
    out += chartVal("varyColors", group.varyColors ? "1" : "0");
    for (const Chart::Series& s : group.series)
    {
        // Numbers run through the whole chart, since idx and order identify a series across all
        // its plots. Two bar series followed by a line series get 0, 1 and 2.
        const std::string number = std::to_string(index++);
        out += "<c:ser>" + chartVal("idx", number) + chartVal("order", number) + chartName(s, sheetName);
        // Its fill and line: a colour of its own, or no line.
        std::string props;
        if (s.fillColour >= 0)
            props += "<a:solidFill>" + chartColour(s.fillColour) + "</a:solidFill>";
        // A hidden line wins over a line colour, and is considered for line and scatter plots
        // alone. In the other kinds the line element is an outline, written when it has a colour.
        // The fill comes before the line within spPr.
        if ((group.kind == Chart::ELine || scatter) && !s.line)
            props += "<a:ln><a:noFill/></a:ln>";
        else if (s.lineColour >= 0)
            props += "<a:ln><a:solidFill>" + chartColour(s.lineColour) + "</a:solidFill></a:ln>";
        if (!props.empty())
            out += "<c:spPr>" + props + "</c:spPr>";
        if ((group.kind == Chart::ELine || scatter) && !s.markers)
            out += "<c:marker>" + chartVal("symbol", "none") + "</c:marker>";
        if (bar)
            out += chartVal("invertIfNegative", "0");
        // Scatter plots name their data xVal and yVal. Their x values count as numeric, so a
        // reference without a cache becomes a numRef there, but a strRef as the categories of
        // other kinds.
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
        // Clamped to the 0 to 500 percent the format allows.
        out += chartVal("gapWidth", std::to_string(std::min(std::max(group.gap, 0), 500)));
        // Stacked bars lie over each other whole.
        const int overlap = group.grouping != Chart::EStandard ? 100 : std::min(std::max(group.overlap, -100), 100);
        // An overlap of 0 is left out; chartInteger's fallback in Read restores it as 0.
        if (overlap != 0)
            out += chartVal("overlap", std::to_string(overlap));
    }
    if (pie)
        out += chartVal("firstSliceAng", std::to_string(group.firstAngle % 360));
    if (group.kind == Chart::EDoughnut)
        out += chartVal("holeSize", std::to_string(std::min(std::max(group.holeSize, 10), 90)));
    // These ids tie the plot to the axes that chartAxes writes, so both places must use the same
    // two constants. Pies have no axes and get no ids.
    if (!pie)
        out += chartVal("axId", kFirstAxis) + chartVal("axId", kSecondAxis);
    return out + "</c:" + element + ">";
}

// The two axes the plots other than pies share; the values' read as
// percentages where the plots are stacked to a hundred.
std::string chartAxes(bool scatter, bool horizontal, bool percent)
{
    // The parts common to both axes are split in two because gridlines and the number format must
    // stand between axPos and majorTickMark.
    const auto common = [](const char* id, const char* position) {
        return chartVal("axId", id) + "<c:scaling>" + chartVal("orientation", "minMax") + "</c:scaling>" + chartVal("delete", "0") +
               chartVal("axPos", position);
    };
    // The crossing id is that of the other axis: each of the two has to name its partner.
    const auto tail = [](const char* crossing) {
        return chartVal("majorTickMark", "out") + chartVal("minorTickMark", "none") + chartVal("tickLblPos", "nextTo") +
               chartVal("crossAx", crossing) + chartVal("crosses", "autoZero");
    };
    // Horizontal bars turn the axes round: the categories stand at the left and the values run
    // along the bottom.
    const char* first = horizontal ? "l" : "b";
    const char* second = horizontal ? "b" : "l";
    std::string out;
    // A scatter plot measures along both directions, so its first axis is a value axis too, with
    // crossBetween set to midCat.
    if (scatter)
        out += "<c:valAx>" + common(kFirstAxis, first) +
               "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>" + tail(kSecondAxis) +
               chartVal("crossBetween", "midCat") + "</c:valAx>";
    else
        out += "<c:catAx>" + common(kFirstAxis, first) + tail(kSecondAxis) + chartVal("auto", "1") +
               chartVal("lblAlgn", "ctr") + chartVal("lblOffset", "100") + chartVal("noMultiLvlLbl", "0") + "</c:catAx>";
    // With stacking to a hundred the axis shows its own "0%" format, unlinked from the source;
    // otherwise the format follows the source cells.
    out += "<c:valAx>" + common(kSecondAxis, second) + "<c:majorGridlines/><c:numFmt formatCode=\"" +
           (percent ? "0%\" sourceLinked=\"0\"/>" : "General\" sourceLinked=\"1\"/>") + tail(kFirstAxis) +
           chartVal("crossBetween", scatter ? "midCat" : "between") + "</c:valAx>";
    return out;
}

} // namespace

// Builds the reference text for a list of areas, such as "Sheet1!$B$4:$B$9". It is all or nothing:
// one area whose sheet has no name empties the whole result, so callers fall back to literal
// values instead of writing a partial reference.
std::string XlsxChartPart::Formula(const std::vector<Chart::Area>& areas, const SheetName& sheetName)
{
    std::string out;
    for (const Chart::Area& a : areas)
    {
        // A negative sheet, a missing callback and an empty answer all count as an unknown sheet.
        const CsString name = a.sheet >= 0 && sheetName ? sheetName(a.sheet) : CsString();
        if (name.m_ulCount == 0)
            return std::string();
        // The escaped name comes back as a pointer that is owned here; the unique_ptr frees it at
        // the end of each round.
        const std::unique_ptr<CsString> quoted(TB_Engine::CXlFormulaTokenizer::EscapeSheetNameForFormula(name, false));
        if (!out.empty())
            out += ",";
        out += ToUtf8(quoted->m_pBuffer, quoted->m_ulCount) + "!" + chartCell(a.firstRow, a.firstColumn);
        // A single cell is written once, as "$B$4", and not as a range from itself to itself.
        if (a.lastRow != a.firstRow || a.lastColumn != a.firstColumn)
            out += ":" + chartCell(a.lastRow, a.lastColumn);
    }
    // Several areas need brackets to read as one union, as in "(Sheet1!$A$1,Sheet1!$C$1)"; Areas
    // strips them again.
    return areas.size() > 1 ? "(" + out + ")" : out;
}

// Writes the whole chart part. Title, autoTitleDeleted, plot area, legend and the two closing
// settings have to follow each other in this order under the schema.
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
    // Gathered over all the groups because they share one pair of axes, which can be written only
    // after the last plot. A chart of pies alone leaves withAxes false and gets no axes.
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
        // The model's 'c' stands for the top right corner, "tr" in the file, and an unset position
        // becomes the right side. Other letters are written unchanged.
        const char position = chart.legendPosition;
        out += "<c:legend>" +
               chartVal("legendPos", position == 'c' ? std::string("tr") : std::string(1, position ? position : 'r')) +
               chartVal("overlay", "0") + "</c:legend>";
    }
    out += chartVal("plotVisOnly", "1") + chartVal("dispBlanksAs", "gap") + "</c:chart></c:chartSpace>";
    return out;
}

// Writes the frame for a drawing that already declares the xdr, a and r prefixes; the c prefix is
// declared here. The relationship number becomes an id such as "rId3", which must exist among the
// drawing part's relationships.
std::string XlsxChartPart::Frame(int shapeId, const CsString& name, int relationshipId)
{
    std::string out = "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" +
                      std::to_string(shapeId) + "\" name=\"";
    if (name.m_ulCount > 0)
        AppendXmlText(out, name);
    else
        out += "Chart " + std::to_string(shapeId);
    // The offsets and extents are zero because the anchor around the frame sets its place and size
    // in a spreadsheet drawing.
    out += "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
           "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
           "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId" +
           std::to_string(relationshipId) + "\"/></a:graphicData></a:graphic></xdr:graphicFrame>";
    return out;
}

namespace {

using ORX::OfficeOpenXML::XmlNode;

// The val attribute of the node's child of that local name; null without
// the child or the attribute.
const zvstring* chartValOf(const XmlNode& node, const char16_t* local)
{
    const XmlNode* child = XlsxChild(node, local);
    return child ? FindAttribute(*child, u"val") : nullptr;
}

bool chartIs(const zvstring* value, const char* text)
{
    return ORX::OfficeOpenXML::ValueEquals(value, text);
}

// A whole number of the text; fallback for none.
int chartInteger(const zvstring* value, int fallback)
{
    if (!value)
        return fallback;
    const std::string text = ORX::ToUtf8(*value);
    char* end = nullptr;
    // strtol stops at the first character that isn't part of the number, so "150%" reads as 150.
    // If it consumed nothing, end still points at the start and the fallback is used.
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return fallback;
    // Held within plus or minus 2^30 so that the result fits an int and small additions by
    // callers, such as an index plus one, can't overflow.
    return static_cast<int>(std::max<long>(std::min<long>(n, 1 << 30), -(1 << 30)));
}

// A boolean child: absent is false, present without a value true.
bool chartFlag(const XmlNode& node, const char16_t* local)
{
    const XmlNode* child = XlsxChild(node, local);
    if (!child)
        return false;
    const zvstring* v = FindAttribute(*child, u"val");
    return !v || chartIs(v, "1") || chartIs(v, "true");
}

// The points of a cache or literal into data: its count and each point's
// value, as numbers or texts.
void chartCache(const XmlNode& cache, bool numbers, Chart::Data& data)
{
    // Points past any a sheet holds are none a chart shows.
    const int most = 1 << 20;
    data.count = std::min(std::max(chartInteger(chartValOf(cache, u"ptCount"), 0), 0), most);
    for (const XmlNode::Child& c : cache.Children())
    {
        if (!XlsxNamed(c, u"pt"))
            continue;
        // A missing or unreadable index becomes -1, and the point is then skipped, as is one
        // without a value element.
        const int idx = chartInteger(FindAttribute(c.second, u"idx"), -1);
        const XmlNode* v = XlsxChild(c.second, u"v");
        if (idx < 0 || idx >= most || !v)
            continue;
        if (numbers)
        {
            const std::string text = ORX::ToUtf8(v->Text());
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // Text that doesn't start as a number, such as "#N/A", adds no point. Its index stays
            // empty while the count still covers it.
            if (end != text.c_str())
                data.numbers.emplace_back(idx, value);
        }
        else
        {
            CsString text;
            AppendUnescapedXstring(text, v->Text());
            data.texts.emplace_back(idx, text);
        }
    }
}

// A series' name, categories or values (tx, cat, val, xVal, yVal): a
// reference with its cache, or values of the chart's own; false for a link
// of another kind.
bool chartDataOf(const XmlNode& holder, const XlsxChartPart::SheetPosition& sheetOf, Chart::Data& data)
{
    for (const XmlNode::Child& c : holder.Children())
    {
        const bool numRef = XlsxNamed(c, u"numRef"), strRef = XlsxNamed(c, u"strRef");
        if (numRef || strRef)
        {
            const XmlNode* f = XlsxChild(c.second, u"f");
            // A reference without a formula, or with one that Areas can't parse, fails the whole
            // element. A missing cache doesn't: the areas are then kept without points.
            if (!f || !XlsxChartPart::Areas(f->Text(), sheetOf, data.areas))
                return false;
            if (const XmlNode* cache = XlsxChild(c.second, numRef ? u"numCache" : u"strCache"))
                chartCache(*cache, numRef, data);
        }
        else if (XlsxNamed(c, u"numLit") || XlsxNamed(c, u"strLit"))
            chartCache(c.second, XlsxNamed(c, u"numLit"), data);
        else if (XlsxNamed(c, u"multiLvlStrRef"))
            return false;
    }
    return true;
}

// The RGB colour of a shape's solid fill (0xRRGGBB); -1 for another fill
// or a colour of another kind.
int32_t chartSolidColour(const XmlNode& props)
{
    const XmlNode* fill = XlsxChild(props, u"solidFill");
    const XmlNode* colour = fill ? XlsxChild(*fill, u"srgbClr") : nullptr;
    const zvstring* value = colour ? FindAttribute(*colour, u"val") : nullptr;
    // Exactly six hex digits are accepted. As real colours are never negative, -1 is free to mean
    // that there is none.
    if (!value || value->size() != 6)
        return -1;
    int32_t rgb = 0;
    for (unsigned short u : *value)
    {
        // Setting bit 0x20 folds capital letters to small ones, so both cases are read. "FF8000"
        // builds up to 0xFF8000 four bits at a time.
        const int digit = u >= '0' && u <= '9' ? u - '0' : (u | 0x20) >= 'a' && (u | 0x20) <= 'f' ? (u | 0x20) - 'a' + 10 : -1;
        if (digit < 0)
            return -1;
        rgb = rgb << 4 | digit;
    }
    return rgb;
}

// The text of a rich text's paragraphs, parted by line feeds.
CsString chartRichText(const XmlNode& rich)
{
    CsString text;
    bool first = true;
    for (const XmlNode::Child& p : rich.Children())
    {
        if (!XlsxNamed(p, u"p"))
            continue;
        // The line feed goes in before every paragraph but the first, so an empty paragraph
        // between two others still leaves a blank line.
        if (!first)
            text.append(static_cast<unsigned short>('\n'));
        first = false;
        for (const XmlNode::Child& r : p.second.Children())
            if (XlsxNamed(r, u"r") || XlsxNamed(r, u"fld"))
                if (const XmlNode* t = XlsxChild(r.second, u"t"))
                    AppendUnescapedXstring(text, t->Text());
    }
    return text;
}

// Fills one series from its element, or returns false when its name, categories or values hold a
// link that chartDataOf refuses. Absent children are no failure.
bool chartSeriesOf(const XmlNode& ser, Chart::Kind kind, const XlsxChartPart::SheetPosition& sheetOf,
                   Chart::Series& series)
{
    // Literal text goes to series.text, whereas a linked name keeps its areas and cache in
    // series.name; chartName looks at both when writing.
    if (const XmlNode* tx = XlsxChild(ser, u"tx"))
    {
        if (const XmlNode* v = XlsxChild(*tx, u"v"))
            AppendUnescapedXstring(series.text, v->Text());
        else if (!chartDataOf(*tx, sheetOf, series.name))
            return false;
    }
    const bool scatter = kind == Chart::EScatter;
    const XmlNode* cat = XlsxChild(ser, scatter ? u"xVal" : u"cat");
    const XmlNode* val = XlsxChild(ser, scatter ? u"yVal" : u"val");
    if ((cat && !chartDataOf(*cat, sheetOf, series.categories)) || (val && !chartDataOf(*val, sheetOf, series.values)))
        return false;
    const XmlNode* props = XlsxChild(ser, u"spPr");
    const XmlNode* ln = props ? XlsxChild(*props, u"ln") : nullptr;
    // Markers and hidden lines are read for line and scatter plots alone, matching what chartGroup
    // writes. Without a marker element the series keeps its initial setting.
    if (kind == Chart::ELine || scatter)
    {
        if (const XmlNode* marker = XlsxChild(ser, u"marker"))
            series.markers = !chartIs(chartValOf(*marker, u"symbol"), "none");
        series.line = !(ln && XlsxChild(*ln, u"noFill"));
    }
    series.fillColour = props ? chartSolidColour(*props) : -1;
    series.lineColour = ln ? chartSolidColour(*ln) : -1;
    return true;
}

} // namespace

// Parses a reference such as "Sheet1!$B$4:$B$9", or several joined by commas, from left to right,
// with at as the shared position. Results collect in a local list, so a failure leaves the
// caller's areas untouched. Unqualified cells, defined names, and whole rows or columns are
// refused.
bool XlsxChartPart::Areas(const zvstring& formula, const SheetPosition& sheetOf, std::vector<Chart::Area>& areas)
{
    size_t at = 0, end = formula.size();
    while (at < end && (formula[at] == ' ' || formula[at] == '='))
        ++at;
    while (end > at && formula[end - 1] == ' ')
        --end;
    // The outer brackets of a union are removed by narrowing the range; the test on the length
    // makes sure that two separate characters are there.
    if (end > at + 1 && formula[at] == '(' && formula[end - 1] == ')')
        ++at, --end;
    std::vector<Chart::Area> found;
    // A cell: its column letters and row digits, each after an optional
    // dollar; false when either is missing or too large.
    const auto cell = [&](int& row, int& column) {
        if (at < end && formula[at] == '$')
            ++at;
        int64_t c = 0, r = 0;
        size_t letters = 0, digits = 0;
        // At most four letters are taken, enough to recognise a column that is too large without
        // letting the number grow. "AB" gives 1 * 26 + 2 = 28, which is column 27 counted from
        // zero.
        for (; at < end && letters < 4; ++at, ++letters)
        {
            const unsigned short u = formula[at] | 0x20;
            if (u < 'a' || u > 'z')
                break;
            c = c * 26 + (u - 'a' + 1);
        }
        if (at < end && formula[at] == '$')
            ++at;
        for (; at < end && formula[at] >= '0' && formula[at] <= '9' && digits < 8; ++at, ++digits)
            r = r * 10 + (formula[at] - '0');
        // The limits are the last column, XFD, and the last row of an xlsx sheet. Rows start at 1
        // in the text, so row 0 is refused before the subtraction below.
        if (letters == 0 || digits == 0 || c > 16384 || r < 1 || r > 1048576)
            return false;
        row = static_cast<int>(r - 1);
        column = static_cast<int>(c - 1);
        return true;
    };
    while (at < end)
    {
        // The sheet's name, quoted (its quotes doubled) or plain.
        CsString name;
        if (formula[at] == '\'')
        {
            for (++at;; ++at)
            {
                if (at >= end)
                    return false;
                if (formula[at] == '\'')
                {
                    // A doubled quote stands for one quote in the name, and a single one ends it:
                    // 'It''s' gives It's. Running out of text before the closing quote is a
                    // failure.
                    if (at + 1 < end && formula[at + 1] == '\'')
                        ++at;
                    else
                        break;
                }
                name.append(formula[at]);
            }
            ++at;
        }
        else
            for (; at < end && formula[at] != '!'; ++at)
            {
                const unsigned short u = formula[at];
                // These characters can't stand in an unquoted sheet name here. Refusing the square
                // brackets also turns away plain links to other workbooks, such as
                // "[1]Sheet1!$A$1".
                if (u == '[' || u == ']' || u == ',' || u == ' ' || u == '(' || u == ')' || u == '\'')
                    return false;
                name.append(u);
            }
        if (at >= end || formula[at] != '!' || name.m_ulCount == 0)
            return false;
        ++at;
        Chart::Area a;
        // Without a callback the area is kept with sheet -1, for which Formula gives no reference.
        a.sheet = sheetOf ? sheetOf(name) : -1;
        if (!cell(a.firstRow, a.firstColumn))
            return false;
        a.lastRow = a.firstRow;
        a.lastColumn = a.firstColumn;
        if (at < end && formula[at] == ':')
        {
            ++at;
            if (!cell(a.lastRow, a.lastColumn))
                return false;
            // Corners may come in either order; rows and columns are swapped separately, so
            // "$C$9:$A$2" becomes A2 to C9 and first never exceeds last.
            if (a.lastRow < a.firstRow)
                std::swap(a.lastRow, a.firstRow);
            if (a.lastColumn < a.firstColumn)
                std::swap(a.lastColumn, a.firstColumn);
        }
        found.push_back(a);
        if (at < end)
        {
            // After an area nothing but a comma may follow, which also rejects leftover digits and
            // unions of more than 256 areas.
            if (formula[at] != ',' || found.size() >= 256)
                return false;
            ++at;
        }
    }
    if (found.empty())
        return false;
    areas = std::move(found);
    return true;
}

// Reads a chart from its root element. False means that the plot area is missing, empty or beyond
// what Chart can hold, and the chart passed in is then unchanged.
bool XlsxChartPart::Read(const XmlNode& chartSpace, const SheetPosition& sheetOf, Chart& chart)
{
    const XmlNode* c = XlsxChild(chartSpace, u"chart");
    // A plot area found here also proves that c is not null, which the title and legend lookups
    // below rely on.
    const XmlNode* plot = c ? XlsxChild(*c, u"plotArea") : nullptr;
    if (!plot)
        return false;
    static const std::pair<const char16_t*, Chart::Kind> kinds[] = {
        {u"barChart", Chart::EBar},   {u"lineChart", Chart::ELine}, {u"pieChart", Chart::EPie},
        {u"doughnutChart", Chart::EDoughnut}, {u"areaChart", Chart::EArea}, {u"scatterChart", Chart::EScatter}};
    static const char16_t* const others[] = {u"layout", u"catAx", u"valAx", u"dateAx", u"serAx",
                                             u"spPr",   u"txPr",  u"dTable", u"extLst"};
    std::vector<Chart::Group> groups;
    // The pair of axes the first plot with axes stands on: the others must
    // share it.
    std::vector<zvstring> axes;
    for (const XmlNode::Child& child : plot->Children())
    {
        const std::pair<const char16_t*, Chart::Kind>* kind = nullptr;
        for (const auto& k : kinds)
            if (XlsxNamed(child, k.first))
                kind = &k;
        if (!kind)
        {
            // Elements in the list are passed over without being read. An unlisted one, such as
            // bar3DChart, fails the read, so a plot that would go missing isn't silently dropped.
            if (std::none_of(std::begin(others), std::end(others),
                             [&](const char16_t* other) { return XlsxNamed(child, other); }))
                return false;
            continue;
        }
        const XmlNode& node = child.second;
        Chart::Group group;
        group.kind = kind->second;
        std::vector<zvstring> ids;
        for (const XmlNode::Child& id : node.Children())
            if (XlsxNamed(id, u"axId"))
                if (const zvstring* v = FindAttribute(id.second, u"val"))
                    ids.push_back(*v);
        if (!ids.empty())
        {
            // Ids are compared in file order. A second plot on axes of its own, say 3 and 4 after
            // 1 and 2, fails because chartAxes writes one pair for the whole chart. Plots without
            // ids are not compared.
            if (axes.empty())
                axes = ids;
            else if (axes != ids)
                return false;
        }
        const zvstring* grouping = chartValOf(node, u"grouping");
        // Both "clustered" and "standard", as well as a missing grouping, end up as EStandard; the
        // writer picks the right word again from the kind.
        group.grouping = chartIs(grouping, "percentStacked") ? Chart::EPercentStacked
                         : chartIs(grouping, "stacked")      ? Chart::EStacked
                                                             : Chart::EStandard;
        group.horizontal = group.kind == Chart::EBar && chartIs(chartValOf(node, u"barDir"), "bar");
        group.varyColors = chartFlag(node, u"varyColors");
        group.gap = std::min(std::max(chartInteger(chartValOf(node, u"gapWidth"), 150), 0), 500);
        group.overlap = std::min(std::max(chartInteger(chartValOf(node, u"overlap"), 0), -100), 100);
        group.holeSize = std::min(std::max(chartInteger(chartValOf(node, u"holeSize"), 50), 10), 90);
        // A full turn of 360 is valid in the file and becomes 0.
        group.firstAngle = std::min(std::max(chartInteger(chartValOf(node, u"firstSliceAng"), 0), 0), 360) % 360;
        // The series in their plotting order.
        std::vector<std::pair<int, Chart::Series>> series;
        for (const XmlNode::Child& ser : node.Children())
        {
            if (!XlsxNamed(ser, u"ser"))
                continue;
            Chart::Series s;
            if (!chartSeriesOf(ser.second, group.kind, sheetOf, s))
                return false;
            // A series without an order takes its position among those read so far.
            series.emplace_back(chartInteger(chartValOf(ser.second, u"order"), static_cast<int>(series.size())),
                                std::move(s));
        }
        // The stable sort keeps file order among equal numbers. Orders 2, 0 and 2 put the second
        // series first, then the first and the third; chartGroup later numbers them afresh from 0.
        std::stable_sort(series.begin(), series.end(),
                         [](const std::pair<int, Chart::Series>& a, const std::pair<int, Chart::Series>& b) {
                             return a.first < b.first;
                         });
        for (auto& s : series)
            group.series.push_back(std::move(s.second));
        groups.push_back(std::move(group));
    }
    if (groups.empty())
        return false;
    // Pies and scatters share their plot area with no other kind.
    if (groups.size() > 1)
        for (const Chart::Group& g : groups)
            if (g.kind == Chart::EPie || g.kind == Chart::EDoughnut || g.kind == Chart::EScatter)
                return false;
    // From here on nothing fails, so the chart is filled in without the risk of leaving it half
    // changed.
    chart.groups = std::move(groups);
    chart.hasTitle = false;
    chart.title = CsString();
    if (const XmlNode* title = XlsxChild(*c, u"title"))
    {
        chart.hasTitle = true;
        const XmlNode* tx = XlsxChild(*title, u"tx");
        if (const XmlNode* rich = tx ? XlsxChild(*tx, u"rich") : nullptr)
            chart.title = chartRichText(*rich);
        else if (tx)
        {
            // A linked title is reduced to its first cached text and the link itself is dropped.
            // If the link can't be read, the title stays empty but hasTitle remains true.
            Chart::Data linked;
            if (chartDataOf(*tx, sheetOf, linked) && !linked.texts.empty())
                chart.title = linked.texts.front().second;
        }
    }
    chart.hasLegend = false;
    chart.legendPosition = 'r';
    if (const XmlNode* legend = XlsxChild(*c, u"legend"))
    {
        chart.hasLegend = true;
        const zvstring* position = chartValOf(*legend, u"legendPos");
        // The corner "tr" is stored as 'c', the letter that Part turns back; a value outside the
        // list counts as the right side.
        chart.legendPosition = chartIs(position, "l")    ? 'l'
                               : chartIs(position, "t")  ? 't'
                               : chartIs(position, "b")  ? 'b'
                               : chartIs(position, "tr") ? 'c'
                                                         : 'r';
    }
    return true;
}

} // namespace XlsXFilter
} // namespace ORX
