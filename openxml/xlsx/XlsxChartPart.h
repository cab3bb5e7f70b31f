#pragma once
// A chart of a sheet in the engine's form as a package's chart part (a
// chartSpace: its plots with their series, axes, title and legend), and the
// graphic frame that places it in the sheet's drawing; and such a part read
// back into that form.
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "foundation/engine/zvstring.h"

#include <functional>
#include <string>

namespace ORX {
namespace OfficeOpenXML {
class XmlNode;
}
namespace XlsXFilter {

class XlsxChartPart
{
public:
    // The name a sheet has now, by its position in the file the chart was
    // read from; empty for a sheet no longer there.
    typedef std::function<CsString(int)> SheetName;
    // The chart part's XML. Each series' links name their sheets as
    // sheetName gives them; links into a sheet gone keep the cached values
    // as the chart's own.
    static std::string Part(const TB_Engine::SheetFeatures::Chart& chart, const SheetName& sheetName);
    // The link formula of areas ("Data!$A$1:$A$4", several in brackets);
    // empty when a sheet is gone.
    static std::string Formula(const std::vector<TB_Engine::SheetFeatures::Chart::Area>& areas,
                               const SheetName& sheetName);
    // The drawing's graphicFrame element for the chart, shape id and name
    // given, its chart part the drawing's relationship relationshipId.
    static std::string Frame(int shapeId, const CsString& name, int relationshipId);

    // The position (from 0) in the file being read of the sheet a link
    // names; -1 for a name no sheet has.
    typedef std::function<int(const CsString&)> SheetPosition;
    // A chart part's document element (its chartSpace) into chart, its
    // anchor and name untouched: its plots (bars or columns, lines, pies,
    // doughnuts, areas and scatters over one pair of axes) with their
    // series' links and caches, its title and its legend. False, chart as it
    // was, for a chart the form cannot hold: another kind of plot, a second
    // pair of axes, multi-level categories or a link that is no list of
    // areas of this workbook's sheets.
    static bool Read(const ORX::OfficeOpenXML::XmlNode& chartSpace, const SheetPosition& sheetOf,
                     TB_Engine::SheetFeatures::Chart& chart);
    // The areas of a link formula as Formula writes them ("Data!$A$1:$A$4",
    // several in brackets, the dollars optional); false for another formula.
    static bool Areas(const ORX::zvstring& formula, const SheetPosition& sheetOf,
                      std::vector<TB_Engine::SheetFeatures::Chart::Area>& areas);
};

} // namespace XlsXFilter
} // namespace ORX
