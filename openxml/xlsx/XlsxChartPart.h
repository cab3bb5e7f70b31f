#pragma once
// A chart of a sheet in the engine's form as a package's chart part (a
// chartSpace: its plots with their series, axes, title and legend), and the
// graphic frame that places it in the sheet's drawing.
#include "engines/spreadsheet/workbook/SheetFeatures.h"

#include <functional>
#include <string>

namespace ORX {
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
};

} // namespace XlsXFilter
} // namespace ORX
