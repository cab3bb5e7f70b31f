#include "openxml/docx/export/TablePropertyGenerators.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdTableProperties.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/export/ExportContext.h"
#include "openxml/docx/export/RunGenerators.h"
#include "openxml/docx/import/TablePropertyBuilders.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

const char* const kTableRows[] = {"tblStyle",  "tblpPr",    "tblOverlap", "bidiVisual", "tblStyleRowBandSize",
                                  "tblStyleColBandSize", "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders",
                                  "shd",       "tblLayout", "tblCellMar", "tblLook",    "tblCaption",
                                  "tblDescription", "tblPrChange", nullptr};
// The row's properties may stand in any order: the model's in this one,
// then the others, then the tracked changes the element must end with.
const char* const kRowRows[] = {"gridAfter", "gridBefore", "jc",     "tblCellSpacing", "tblHeader",
                                "trHeight",  "cnfStyle",   "divId",  "wBefore",        "wAfter",
                                "cantSplit", "hidden",     "ins",    "del",            "trPrChange", nullptr};
const char* const kCellRows[] = {"cnfStyle", "tcW",     "gridSpan",  "hMerge",   "vMerge",   "tcBorders",
                                 "shd",      "noWrap",  "tcMar",     "textDirection", "tcFitText", "vAlign",
                                 "hideMark", "headers", "cellIns",   "cellDel",  "cellMerge", "tcPrChange",
                                 nullptr};

int RowIndex(const char* const* rows, unsigned int local)
{
    for (int i = 0; rows[i]; ++i)
        if (LocalNameCode(rows[i]) == local)
            return i;
    return -1;
}

NamedNode Leaf(const char* local, const ORX::zvstring& value)
{
    XmlNode e;
    e.Attributes().emplace_back(WmlName("val"), value);
    return NamedNode(WmlName(local), std::move(e));
}

NamedNode Leaf(const char* local, const char* value) { return Leaf(local, TextOf(value)); }
NamedNode Leaf(const char* local, int64_t value) { return Leaf(local, TextOf(std::to_string(value).c_str())); }

XmlNode WidthNode(uint32_t unit, int64_t value)
{
    XmlNode e;
    e.Attributes().emplace_back(WmlName("w"), TextOf(std::to_string(value).c_str()));
    e.Attributes().emplace_back(WmlName("type"), TextOf(unit == 1 ? "pct" : unit == 2 ? "dxa" : "auto"));
    return e;
}

NamedNode Width(const char* local, uint32_t unit, int64_t value)
{
    return NamedNode(WmlName(local), WidthNode(unit, value));
}

const char* AlignmentName(uint32_t a) { return a == 1 ? "center" : a == 2 ? "right" : "left"; }

// The model's children of an element, by schema row.
typedef std::vector<std::pair<int, NamedNode>> Built;

// The kept children with the model's: a kept child the model writes is
// kept as read when same(local) says the model still holds its value, else
// the model's stands in its place; the model's others go to their schema
// places (the kept order stays when none is added).
XmlNode Merge(const SC_KeptXml& kept, bool read, const char* const* rows, Built&& model,
              const std::function<bool(unsigned int)>& same)
{
    XmlNode out;
    if (!kept.Empty())
        out.Attributes() = kept.Attributes();
    std::vector<std::pair<int, NamedNode>> items;
    std::vector<bool> used(model.size(), false);
    int last = -1;
    for (const NamedNode& c : kept.Children())
    {
        const int row = IsWml(c.first) ? RowIndex(rows, c.first.GetLocalName()) : -1;
        if (row >= 0)
        {
            last = row;
            size_t m = 0;
            while (m < model.size() && (used[m] || model[m].first != row))
                ++m;
            if (m < model.size())
            {
                used[m] = true;
                items.emplace_back(row, same(c.first.GetLocalName()) ? c : std::move(model[m].second));
                continue;
            }
            // A modelled child the model no longer sets is dropped.
            if (!same(c.first.GetLocalName()))
                continue;
        }
        items.emplace_back(row >= 0 ? row : last, c);
    }
    // For an element read from a file, a value of the model's the element
    // did not give (one the row copies from its table, a cell's width from
    // the grid) is written only once it changed.
    bool added = false;
    for (size_t m = 0; m < model.size(); ++m)
        if (!used[m] && (!read || !same(model[m].second.first.GetLocalName())))
        {
            items.emplace_back(model[m].first, std::move(model[m].second));
            added = true;
        }
    if (added)
        std::stable_sort(items.begin(), items.end(),
                         [](const std::pair<int, NamedNode>& a, const std::pair<int, NamedNode>& b) {
                             return a.first < b.first;
                         });
    for (auto& i : items)
        out.Children().push_back(std::move(i.second));
    return out;
}

bool HasChild(const SC_KeptXml& kept, unsigned int local)
{
    for (const NamedNode& c : kept.Children())
        if (c.first.GetLocalName() == local && IsWml(c.first))
            return true;
    return false;
}

// Whether the child of that name built from a and from b is the same.
bool SameChild(const Built& a, const Built& b, const char* const* rows, unsigned int local)
{
    const int row = RowIndex(rows, local);
    const NamedNode* x = nullptr;
    const NamedNode* y = nullptr;
    for (const auto& i : a)
        if (i.first == row)
            x = &i.second;
    for (const auto& i : b)
        if (i.first == row)
            y = &i.second;
    if (!x || !y)
        return !x && !y;
    return SameXml(x->second, y->second);
}

template <class Get>
void AddBorders(XmlNode& e, const char* side, bool set, Get get)
{
    if (!set)
        return;
    Smart_ptr<SC_Border> b = get();
    if (b)
        e.Children().emplace_back(WmlName(side), WriteBorderLine(*b));
}

Built TableChildren(const ExportContext* context, const SC_TableProperties& t, bool nested = false)
{
    Built out;
    const auto add = [&out](const char* local, NamedNode&& n) { out.emplace_back(RowIndex(kTableRows, LocalNameCode(local)), std::move(n)); };
    if (context && t.BaseStyleIndexOverridden())
    {
        const ORX::zvstring id = StyleIdOf(*context, t.GetBaseStyleIndex());
        if (!id.empty())
            add("tblStyle", Leaf("tblStyle", id));
    }
    if (t.isBiDirectionalOverridden())
        add("bidiVisual", Leaf("bidiVisual", t.getBiDirectional() ? "1" : "0"));
    const bool docRow = context && context->styleIds;
    if (t.isPreferredTableWidthOverridden())
        add("tblW", Width("tblW", t.GetWidthUnit(), static_cast<uint16_t>(t.getPreferredTableWidth())));
    else if (docRow && t.getNumCellsInRow() > 0)
    {
        // A .doc table without a preferred width is as wide as its grid,
        // which spans every row's cells, else as its row's cells (a reader
        // takes a table without one, nested in a cell, as the cell's
        // width).
        int64_t width = t.getRightPositionOfCell(static_cast<uint8_t>(t.getNumCellsInRow() - 1)) -
                        t.getLeftPositionOfCell(0);
        if (const SC_TableProperties::Grid* grid = t.getGrid().get())
            if (!grid->widths.empty())
            {
                width = 0;
                for (uint32_t w : grid->widths)
                    width += w;
            }
        if (width > 0)
            add("tblW", Width("tblW", 2, width));
    }
    if (t.isTableAlignmentOverridden())
        add("jc", Leaf("jc", AlignmentName(t.getTableAlignment())));
    if (t.isDefaultTableCellSpacingOverridden())
        add("tblCellSpacing", Width("tblCellSpacing", t.getDefaultTableCellSpacingUnit(), t.getDefaultTableCellSpacing()));
    // A .doc row (of a document whose .doc style sheet the save writes)
    // keeps its cells' text the half gap in from their sides unless it
    // states their margins, and in the compatibility mode the blank package
    // declares the indent of a table in the body is to the first cell's
    // text.
    const int32_t gap = t.getVeltrixObject()->getHalfOfGapBetweenTextInAdjColOfTableRow();
    if (docRow)
    {
        // (A nested table's indent is to its first cell's edge.)
        const int32_t margin = nested                                        ? 0
                               : t.isDefaultTableLeftCellPaddingOverridden() ? t.GetDefaultTableLeftCellPadding()
                                                                             : gap;
        add("tblInd", Width("tblInd", 2, GetTableLeftPosition(t) + margin));
    }
    else if (t.isWidthIndentOverridden())
        // An indent to the first cell's text is kept as read (see
        // ReadTableProperties).
        add("tblInd", Width("tblInd", 2,
                            IndentToText(context ? context->document : nullptr, nested) ? t.getWidthIndent()
                                                                                         : GetIndent(t)));
    XmlNode borders;
    AddBorders(borders, "top", t.isBorder_TopOverridden(), [&] { return t.getBorder_Top(); });
    AddBorders(borders, "left", t.getVeltrixObject()->isLeftBorderOverridden(), [&] { return t.getBorder_Left(); });
    AddBorders(borders, "bottom", t.isBorder_BottomOverridden(), [&] { return t.getBorder_Bottom(); });
    AddBorders(borders, "right", t.isBorder_RightOverridden(), [&] { return t.getBorder_Right(); });
    AddBorders(borders, "insideH", t.isBorder_InsideHOverridden(), [&] { return t.getBorder_InsideH(); });
    AddBorders(borders, "insideV", t.isBorder_InsideVOverridden(), [&] { return t.getBorder_InsideV(); });
    if (!borders.Children().empty())
        add("tblBorders", NamedNode(WmlName("tblBorders"), std::move(borders)));
    if (t.isShadingOverridden())
    {
        XmlNode shd;
        // The fill alone, with the pattern a w:shd must have.
        shd.Attributes().emplace_back(WmlName("val"), TextOf("clear"));
        shd.Attributes().emplace_back(WmlName("fill"), HexColourText(t.getShadingColor()));
        add("shd", NamedNode(WmlName("shd"), std::move(shd)));
    }
    XmlNode margins;
    if (t.isDefaultTableTopCellPaddingOverridden())
        margins.Children().push_back(Width("top", t.GetDefaultTableTopCellPaddingUnit(), t.GetDefaultTableTopCellPadding()));
    if (t.isDefaultTableLeftCellPaddingOverridden())
        margins.Children().push_back(Width("left", t.GetDefaultTableLeftCellPaddingUnit(), t.GetDefaultTableLeftCellPadding()));
    else if (docRow)
        margins.Children().push_back(Width("left", 2, gap));
    if (t.isDefaultTableBottomCellPaddingOverridden())
        margins.Children().push_back(Width("bottom", t.GetDefaultTableBottomCellPaddingUnit(), t.GetDefaultTableBottomCellPadding()));
    if (t.isDefaultTableRightCellPaddingOverridden())
        margins.Children().push_back(Width("right", t.GetDefaultTableRightCellPaddingUnit(), t.GetDefaultTableRightCellPadding()));
    else if (docRow)
        margins.Children().push_back(Width("right", 2, gap));
    if (!margins.Children().empty())
        add("tblCellMar", NamedNode(WmlName("tblCellMar"), std::move(margins)));
    if (t.getTblLook())
    {
        char hex[12];
        std::snprintf(hex, sizeof hex, "%04X", t.getTblLook());
        add("tblLook", Leaf("tblLook", hex));
    }
    return out;
}

Built RowChildren(const SC_TableProperties& r)
{
    Built out;
    const auto add = [&out](const char* local, NamedNode&& n) { out.emplace_back(RowIndex(kRowRows, LocalNameCode(local)), std::move(n)); };
    if (!r.getCnfStyle().empty())
        add("cnfStyle", Leaf("cnfStyle", r.getCnfStyle()));
    if (r.getGridBefore())
        add("gridBefore", Leaf("gridBefore", static_cast<int64_t>(r.getGridBefore())));
    if (r.getGridAfter())
        add("gridAfter", Leaf("gridAfter", static_cast<int64_t>(r.getGridAfter())));
    if (r.isRowHeightOverridden())
    {
        uint32_t height = 0;
        const uint32_t rule = r.getRowHeight(height);
        XmlNode e;
        e.Attributes().emplace_back(WmlName("val"), TextOf(std::to_string(height).c_str()));
        e.Attributes().emplace_back(WmlName("hRule"), TextOf(rule == 0 ? "exact" : rule == 2 ? "atLeast" : "auto"));
        add("trHeight", NamedNode(WmlName("trHeight"), std::move(e)));
    }
    if (r.isTableHeaderOverridden())
        add("tblHeader", Leaf("tblHeader", r.getTableHeader() ? "1" : "0"));
    // A row that may not break across pages: a .doc row lays out by the
    // later form of the flag (as LibreOffice reads it); the older form,
    // often set alone, does not keep the row whole.
    const WrdTableProperties& w = *r.getVeltrixObject();
    if (w.getOverridden().CantSplit90 && w.getCantSplit90())
        add("cantSplit", NamedNode(WmlName("cantSplit"), XmlNode()));
    if (r.isDefaultTableCellSpacingOverridden())
        add("tblCellSpacing", Width("tblCellSpacing", r.getDefaultTableCellSpacingUnit(), r.getDefaultTableCellSpacing()));
    if (r.isTableAlignmentOverridden())
        add("jc", Leaf("jc", AlignmentName(r.getTableAlignment())));
    return out;
}

// above: the row before the cell's in its table (null: none, or not to be
// looked at); a merge going on below no merged cell of it starts one.
Built CellChildren(const SC_TableCellDescriptor& d, uint8_t index, const SC_TableProperties& row,
                   const std::function<bool()>& mergedAbove = nullptr, bool tableLines = false)
{
    Built out;
    const auto add = [&out](const char* local, NamedNode&& n) { out.emplace_back(RowIndex(kCellRows, LocalNameCode(local)), std::move(n)); };
    if (!d.GetCnfStyle().empty())
        add("cnfStyle", Leaf("cnfStyle", d.GetCnfStyle()));
    if (d.isPreferredCellWidthOverridden())
        add("tcW", Width("tcW", d.GetWidthUnit(), d.GetPreferredCellWidth()));
    if (row.getGrid() && !row.getGrid()->widths.empty())
    {
        const uint32_t span = GridSpanOf(row, index);
        if (span > 1)
            add("gridSpan", Leaf("gridSpan", static_cast<int64_t>(span)));
    }
    // A merge going on below no merged cell (one read so stays so).
    if (d.GetIsVerticallyMergedCell())
        add("vMerge", Leaf("vMerge", d.GetIsFirstInSetOfVerticallyMergedCells() ||
                                             (mergedAbove && d.GetMergeAboveRead() != 0 && !mergedAbove())
                                         ? "restart"
                                         : "continue"));
    XmlNode borders;
    const auto cellSide = [&](const char* side, bool set, Smart_ptr<SC_Border> b) {
        if (!tableLines)
            AddBorders(borders, side, set, [&] { return b; });
        else if (set && b && b->GetStyle() == WrdBorder::kNilBorder)
        {
            XmlNode nil;
            nil.Attributes().emplace_back(WmlName("val"), TextOf("nil"));
            borders.Children().emplace_back(WmlName(side), std::move(nil));
        }
        else if (set && b && b->GetStyle() != 0)
            AddBorders(borders, side, true, [&] { return b; });
    };
    cellSide("top", d.isTopBorderOverridden(), d.GetBorder_Top());
    cellSide("left", d.isLeftBorderOverridden(), d.GetBorder_Left());
    cellSide("bottom", d.isBottomBorderOverridden(), d.GetBorder_Bottom());
    cellSide("right", d.isRightBorderOverridden(), d.GetBorder_Right());
    if (!borders.Children().empty())
        add("tcBorders", NamedNode(WmlName("tcBorders"), std::move(borders)));
    if (d.IsShadingOverridden())
    {
        XmlNode shd;
        shd.Attributes().emplace_back(WmlName("val"), TextOf(ShadingPatternName(d.GetShadingPattern())));
        shd.Attributes().emplace_back(WmlName("color"), HexColourText(d.GetShadingFGColor()));
        shd.Attributes().emplace_back(WmlName("fill"), HexColourText(d.GetShadingBGColor()));
        add("shd", NamedNode(WmlName("shd"), std::move(shd)));
    }
    if (d.isNoWrapOverridden() && d.GetNoWrap())
        add("noWrap", NamedNode(WmlName("noWrap"), XmlNode()));
    XmlNode margins;
    if (d.isTopPaddingOverridden())
        margins.Children().push_back(Width("top", d.GetTopPaddingUnit(), d.GetTopPadding()));
    if (d.isLeftPaddingOverridden())
        margins.Children().push_back(Width("left", d.GetLeftPaddingUnit(), d.GetLeftPadding()));
    if (d.isBottomPaddingOverridden())
        margins.Children().push_back(Width("bottom", d.GetBottomPaddingUnit(), d.GetBottomPadding()));
    if (d.isRightPaddingOverridden())
        margins.Children().push_back(Width("right", d.GetRightPaddingUnit(), d.GetRightPadding()));
    if (!margins.Children().empty())
        add("tcMar", NamedNode(WmlName("tcMar"), std::move(margins)));
    if (d.isVerticalTextFlowtOverridden() && d.GetVerticalTextFlow() <= 2)
    {
        static const char* const names[3][2] = {{"lrTb", "lrTbV"}, {"tbRl", "tbRlV"}, {"btLr", "tbLrV"}};
        add("textDirection", Leaf("textDirection", names[d.GetVerticalTextFlow()][d.IsFontRotated() ? 1 : 0]));
    }
    if (d.isFitTextOverridden() && d.GetFitText())
        add("tcFitText", NamedNode(WmlName("tcFitText"), XmlNode()));
    if (d.isVerticalAlignmentOverridden() && (d.GetVerticalAlignment() == 1 || d.GetVerticalAlignment() == 2))
        add("vAlign", Leaf("vAlign", d.GetVerticalAlignment() == 1 ? "center" : "bottom"));
    return out;
}

} // namespace

uint32_t GridSpanOf(const SC_TableProperties& row, uint8_t cell, size_t* first)
{
    const SC_TableProperties::Grid* grid = row.getGrid().get();
    if (first)
        *first = 0;
    if (!grid || grid->widths.empty())
        return 1;
    const int16_t left = GetTableLeftPosition(row);
    return GridSpanAt(grid->widths, static_cast<int16_t>(row.getLeftPositionOfCell(cell) - left),
                      static_cast<int16_t>(row.getRightPositionOfCell(cell) - left), first);
}

XmlNode TablePropertiesElement(const ExportContext& context, const SC_TableProperties& t, bool nested)
{
    const Smart_ptr<SC_TableProperties> read(new SC_TableProperties);
    const SC_TableProperties::KeptXml& kept = t.GetKeptXml();
    Built fresh;
    if (kept.table != 0)
    {
        read->Reset();
        ReadTableProperties(kept.tablePr.Children(), *read, context.document, IndentToText(context.document, nested));
        ReadRowProperties(kept.rowPr.Children(), *read);
        // The row's exceptions as read, which its set holds over the table's.
        static const unsigned int tblPrEx = LocalNameCode("tblPrEx");
        for (const OfficeOpenXML::NamedNode& c : kept.around.Children())
            if (c.first.GetLocalName() == tblPrEx && IsWml(c.first))
                ReadRowExceptions(c.second.Children(), *read);
        fresh = TableChildren(&context, *read, nested);
    }
    Built model = TableChildren(&context, t, nested);
    const Built& m = model;
    return Merge(kept.tablePr, kept.table != 0, kTableRows, std::move(model),
                 [&](unsigned int local) { return SameChild(m, fresh, kTableRows, local); });
}

XmlNode RowPropertiesElement(const SC_TableProperties& r)
{
    const SC_TableProperties::KeptXml& kept = r.GetKeptXml();
    Built fresh;
    if (kept.table != 0)
    {
        const Smart_ptr<SC_TableProperties> read(new SC_TableProperties);
        read->Reset();
        ReadTableProperties(kept.tablePr.Children(), *read, nullptr);
        ReadRowProperties(kept.rowPr.Children(), *read);
        fresh = RowChildren(*read);
    }
    Built model = RowChildren(r);
    const Built& m = model;
    return Merge(kept.rowPr, kept.table != 0, kRowRows, std::move(model),
                 [&](unsigned int local) { return SameChild(m, fresh, kRowRows, local); });
}

XmlNode CellPropertiesElement(const SC_TableCellDescriptor& d, uint8_t index, const SC_TableProperties& row,
                              const SC_TableProperties* above, const std::vector<Smart_ptr<SC_TableCellDescriptor>>& aboveCells,
                              bool tableLines)
{
    const SC_KeptXml& kept = d.GetKeptXml();
    Built fresh;
    static const unsigned int gridSpan = LocalNameCode("gridSpan");
    const bool read = !kept.Empty() || d.GetReadSpan() >= 0;
    if (read)
    {
        // The kept element read alone (spans and widths from the grid are
        // compared on their own below).
        SC_TableProperties scratch;
        Smart_ptr<SC_TableCellDescriptor> alone = scratch.getTableCellDescriptorPtr(0);
        alone->Reset();
        ReadCellProperties(kept.Children(), 0, scratch, *alone);
        fresh = CellChildren(*alone, 0, scratch);
    }
    // A cell of the row above with the same left edge (relative to each
    // row's left position), vertically merged.
    const auto mergedAbove = [&]() {
        if (!above)
            return false;
        const int32_t left = row.getLeftPositionOfCell(index) - GetTableLeftPosition(row);
        for (uint16_t i = 0; i < above->getNumCellsInRow() && i < aboveCells.size(); ++i)
            if (above->getLeftPositionOfCell(static_cast<uint8_t>(i)) - GetTableLeftPosition(*above) == left)
                return aboveCells[i] && aboveCells[i]->GetIsVerticallyMergedCell();
        return false;
    };
    Built model = CellChildren(d, index, row, mergedAbove, tableLines && !read);
    const Built& m = model;
    static const unsigned int tcW = LocalNameCode("tcW");
    return Merge(kept, read, kCellRows, std::move(model), [&](unsigned int local) {
        // A width the grid gave the cell, not the file.
        if (local == tcW && d.GetGridWidth() >= 0 && !HasChild(kept, tcW))
            return d.GetWidthUnit() == 2 && d.GetPreferredCellWidth() == d.GetGridWidth();
        if (local == gridSpan)
        {
            // The columns the cell covered as read against those it covers
            // now.
            return d.GetReadSpan() >= 0 && static_cast<uint32_t>(d.GetReadSpan()) == GridSpanOf(row, index);
        }
        return SameChild(m, fresh, kCellRows, local);
    });
}

} } // namespace ORX::ZavOFilter
