#include "openxml/docx/import/TablePropertyBuilders.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/KeptXml.h"

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;

namespace {

struct Named
{
    const char* text;
    int value;
};

template <size_t N>
bool RowOf(const ORX::zvstring* text, const Named (&rows)[N], int& value)
{
    if (!text)
        return false;
    for (const Named& r : rows)
        if (TextIs(*text, r.text))
        {
            value = r.value;
            return true;
        }
    return false;
}

unsigned int LocalCode(const char* local) { return LocalNameCode(local); }

const ORX::zvstring* Val(const XmlNode& e)
{
    static const unsigned int val = LocalCode("val");
    return WmlAttribute(e, val);
}

// 1 centre, 2 right, 0 any other (start and end are the transitional
// names of left and right).
uint32_t Alignment(const XmlNode& jc)
{
    static const Named rows[] = {{"center", 1}, {"right", 2}, {"end", 2}};
    int value = 0;
    RowOf(Val(jc), rows, value);
    return static_cast<uint32_t>(value);
}

// A table's alignment (w:jc), in its older form too: a .doc holds both
// (sprmTJc beside sprmTJc90, as Word writes them), and its readers that
// know only the older one would set the table at the start.
void SetAlignment(SC_TableProperties& t, const XmlNode& jc)
{
    const uint32_t alignment = Alignment(jc);
    t.setTableAlignment(alignment);
    if (WrdTableProperties* word = t.getVeltrixObject())
        word->setJustification(static_cast<JustificationEnums>(alignment));
}

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
uint16_t ClampU16(int64_t v) { return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v); }

// A width element: false for type "nil" (nothing set); unit 2 twips, 1
// fiftieths of a percent, 0 automatic.
bool Width(const XmlNode& e, uint32_t& unit, int64_t& value)
{
    static const unsigned int w = LocalCode("w"), type = LocalCode("type");
    static const Named units[] = {{"dxa", 2}, {"pct", 1}, {"auto", 0}, {"nil", -1}};
    int u = 2;
    if (const ORX::zvstring* t = WmlAttribute(e, type))
        if (!RowOf(t, units, u))
            u = 2;
    if (u < 0)
        return false;
    unit = static_cast<uint32_t>(u);
    value = WidthValue(WmlAttribute(e, w));
    return true;
}

// The border of each side named (top, left/start, bottom, right/end,
// insideH, insideV) read over a copy of the current one and set back.
template <class Get, class Set>
void ReadSide(const XmlNode& e, Get get, Set set)
{
    Smart_ptr<SC_Border> border = get();
    if (!border)
        return;
    ReadBorderLine(e, *border);
    set(border);
}

// The setters of one side of a margins element: its unit and its width.
template <class T, class U>
struct MarginSide
{
    void (T::*unit)(U);
    void (T::*width)(int16_t);
};

// The sides of a margins element (w:tblCellMar, w:tcMar) set through the
// setters of top, left (or start), bottom and right (or end), in that order;
// other children and "nil" widths are passed over.
template <class T, class U>
void ReadMargins(const XmlNode& e, T& target, const MarginSide<T, U> (&sides)[4])
{
    static const unsigned int top = LocalCode("top"), left = LocalCode("left"), start = LocalCode("start"),
                              bottom = LocalCode("bottom"), right = LocalCode("right"), end = LocalCode("end");
    for (const XmlNode::Child& s : e.Children())
    {
        uint32_t unit = 0;
        int64_t value = 0;
        if (!IsWml(s.first) || !Width(s.second, unit, value))
            continue;
        const unsigned int side = s.first.GetLocalName();
        int i = -1;
        if (side == top)
            i = 0;
        else if (side == left || side == start)
            i = 1;
        else if (side == bottom)
            i = 2;
        else if (side == right || side == end)
            i = 3;
        if (i < 0)
            continue;
        // The side is taken out of the table before the calls: GCC 12, with
        // its array-bounds check on, evaluates an index inside a call through
        // a member pointer on the virtual-function path only and reads an
        // unset register on the other (a plain member function's) path.
        const MarginSide<T, U>& setters = sides[i];
        (target.*setters.unit)(static_cast<U>(unit));
        (target.*setters.width)(Clamp16(value));
    }
}

} // namespace

uint32_t GridSpanAt(const std::vector<uint32_t>& g, int16_t left, int16_t right, size_t* first)
{
    if (first)
        *first = 0;
    const size_t n = g.size();
    if (n == 0)
        return 1;
    // Sums held as reading holds them.
    const auto held = [](uint64_t s) { return static_cast<int64_t>(s > 31680 ? 31680 : s); };
    uint64_t sum = 0;
    size_t column = 0;
    while (held(sum) != left && column < n - 1)
        sum += g[column++];
    uint32_t count = 0;
    while (column + count < n && held(sum) != right)
        sum += g[column + count++];
    if (first)
        *first = column;
    return count;
}

int64_t WidthValue(const ORX::zvstring* text)
{
    if (!text || text->empty())
        return 0;
    int64_t v = 0;
    if (DecimalValue(*text, v))
        return v;
    if (text->back() == '%')
    {
        // Whole percents; a fraction is cut.
        ORX::zvstring whole = text->substr(0, text->size() - 1);
        const size_t dot = whole.find('.');
        if (dot != ORX::zvstring::npos)
            whole.resize(dot);
        if (DecimalValue(whole, v))
            return v * 50;
    }
    return 0;
}

int16_t GetTableLeftPosition(const SC_TableProperties& table)
{
    return static_cast<int16_t>(table.getWidthIndent() - table.GetDefaultTableLeftCellPadding());
}

int16_t GetIndent(const SC_TableProperties& table)
{
    // The inverse of SetIndent: a table at the margin stays there (0 is not
    // moved by 2, which read back would drift on every save).
    const int16_t left = GetTableLeftPosition(table);
    return static_cast<int16_t>(left > 0 ? left - 2 : left < 0 ? left + 2 : 0);
}

void SetIndent(SC_TableProperties& table, int16_t indent)
{
    const int16_t b = static_cast<int16_t>(indent == 0 ? 0 : indent < 1 ? indent - 2 : indent + 2);
    // The stored indent holds the cell padding too.
    if (b + table.GetDefaultTableLeftCellPadding() != table.getWidthIndent() || table.GetWidthIndentUnit() != 2)
    {
        table.SetWidthIndentUnit(2);
        table.setWidthIndent(static_cast<int16_t>(b + table.GetDefaultTableLeftCellPadding()));
    }
}

void SetCellWidth(uint8_t cell, SC_TableProperties& row, uint32_t span)
{
    const SC_TableProperties::Grid* grid = row.getGrid().get();
    const size_t n = grid ? grid->widths.size() : 0;
    if (n == 0)
        return;
    const std::vector<uint32_t>& g = grid->widths;
    // Sums held within the boundaries' range: the widest page the section
    // model holds.
    const auto held = [](uint64_t sum) { return static_cast<int16_t>(sum > 31680 ? 31680 : sum); };
    const uint32_t before = row.getGridBefore();
    if (n < before)
    {
        if (cell == 0)
        {
            uint64_t sum = 0;
            for (uint32_t w : g)
                sum += w;
            row.setCellPosition(1, held(sum));
        }
        return;
    }
    if (cell == 0 && before != 0)
    {
        uint64_t sum = 0;
        for (uint32_t i = 0; i < before; ++i)
            sum += g[i];
        row.setCellPosition(0, held(sum));
    }
    const int16_t left = row.getLeftPositionOfCell(cell);
    uint64_t sum = 0;
    size_t column = 0;
    while (column < n - 1 && static_cast<int64_t>(sum) < left)
        sum += g[column++];
    // A span past the last column stops there.
    for (uint32_t k = 0; k < span && column < n; ++k)
        sum += g[column++];
    if (cell < 255)
        row.setCellPosition(static_cast<uint8_t>(cell + 1), held(sum));
}

bool IndentToText(const Scribent_DOM* document, bool nested)
{
    if (nested)
        return false;
    const DocxDocumentRecord* record = document ? DocxRecordOf(*document) : nullptr;
    // No record: a new package, over the blank one.
    return !record || record->compatibilityMode < 15;
}

void ReadTableProperties(const XmlNode::ChildList& tblPr, SC_TableProperties& t, const Scribent_DOM* document,
                         bool toText)
{
    static const unsigned int tblStyle = LocalCode("tblStyle"), bidiVisual = LocalCode("bidiVisual"), tblW = LocalCode("tblW"),
                              jc = LocalCode("jc"), tblCellSpacing = LocalCode("tblCellSpacing"), tblInd = LocalCode("tblInd"),
                              tblBorders = LocalCode("tblBorders"), shd = LocalCode("shd"), tblCellMar = LocalCode("tblCellMar"),
                              tblLook = LocalCode("tblLook"), top = LocalCode("top"), left = LocalCode("left"),
                              start = LocalCode("start"), bottom = LocalCode("bottom"), right = LocalCode("right"),
                              end = LocalCode("end"), insideH = LocalCode("insideH"), insideV = LocalCode("insideV"),
                              fill = LocalCode("fill"), firstRow = LocalCode("firstRow"), lastRow = LocalCode("lastRow"),
                              firstColumn = LocalCode("firstColumn"), lastColumn = LocalCode("lastColumn"),
                              noHBand = LocalCode("noHBand"), noVBand = LocalCode("noVBand");
    for (const XmlNode::Child& c : tblPr)
    {
        if (!IsWml(c.first))
            continue;
        const unsigned int local = c.first.GetLocalName();
        const XmlNode& e = c.second;
        uint32_t unit = 0;
        int64_t value = 0;
        if (local == tblStyle)
        {
            const SC_StyleTable* styles = document ? document->GetStyleTable() : nullptr;
            const ORX::zvstring* id = Val(e);
            const int32_t index = styles && id ? styles->GetStyleIdIndex(*id) : -1;
            if (index >= 0)
                t.SetBaseStyleIndex(static_cast<uint32_t>(index));
        }
        else if (local == bidiVisual)
        {
            bool on = false;
            if (OnOffValue(e, on))
                t.setBiDirectional(on ? 1 : 0);
        }
        else if (local == tblW && Width(e, unit, value))
        {
            t.SetWidthUnit(unit);
            t.setPreferredTableWidth(static_cast<int16_t>(ClampU16(value)));
        }
        else if (local == jc)
            SetAlignment(t, e);
        else if (local == tblCellSpacing && Width(e, unit, value))
        {
            t.setDefaultTableCellSpacingUnit(unit);
            t.setDefaultTableCellSpacing(ClampU16(value));
        }
        else if (local == tblInd && Width(e, unit, value))
        {
            t.SetWidthIndentUnit(unit);
            t.setWidthIndent(Clamp16(value));
        }
        else if (local == tblBorders)
        {
            for (const XmlNode::Child& s : e.Children())
            {
                if (!IsWml(s.first))
                    continue;
                const unsigned int side = s.first.GetLocalName();
                if (side == top)
                    ReadSide(s.second, [&] { return t.getBorder_Top(); }, [&](const Smart_ptr<SC_Border>& b) { t.setBorder_Top(b); });
                else if (side == left || side == start)
                    ReadSide(s.second, [&] { return t.getBorder_Left(); }, [&](const Smart_ptr<SC_Border>& b) { t.setBorder_Left(b); });
                else if (side == bottom)
                    ReadSide(s.second, [&] { return t.getBorder_Bottom(); }, [&](const Smart_ptr<SC_Border>& b) { t.setBorder_Bottom(b); });
                else if (side == right || side == end)
                    ReadSide(s.second, [&] { return t.getBorder_Right(); }, [&](const Smart_ptr<SC_Border>& b) { t.setBorder_Right(b); });
                else if (side == insideH)
                    ReadSide(s.second, [&] { return t.getBorder_InsideH(); }, [&](const Smart_ptr<SC_Border>& b) { t.setBorder_InsideH(b); });
                else if (side == insideV)
                    ReadSide(s.second, [&] { return t.getBorder_InsideV(); }, [&](const Smart_ptr<SC_Border>& b) { t.setBorder_InsideV(b); });
            }
        }
        else if (local == shd)
        {
            // Only the fill; "auto" stores no colour but marks the shading.
            const ORX::zvstring* f = WmlAttribute(e, fill);
            SC_Color colour;
            if (f && TextIs(*f, "auto"))
                t.setShadingColor(SC_Color());
            else if (f && ReadHexColour(*f, colour))
                t.setShadingColor(colour);
        }
        else if (local == tblCellMar)
        {
            typedef MarginSide<SC_TableProperties, RowWidthUnitEnum> Side;
            static const Side sides[4] = {
                {&SC_TableProperties::SetDefaultTableTopCellPaddingUnit, &SC_TableProperties::SetDefaultTableTopCellPadding},
                {&SC_TableProperties::SetDefaultTableLeftCellPaddingUnit, &SC_TableProperties::SetDefaultTableLeftCellPadding},
                {&SC_TableProperties::SetDefaultTableBottomCellPaddingUnit,
                 &SC_TableProperties::SetDefaultTableBottomCellPadding},
                {&SC_TableProperties::SetDefaultTableRightCellPaddingUnit,
                 &SC_TableProperties::SetDefaultTableRightCellPadding}};
            ReadMargins(e, t, sides);
        }
        else if (local == tblLook)
        {
            // The hexadecimal value, or without it the on/off attributes.
            const ORX::zvstring* v = Val(e);
            uint32_t look = 0;
            bool read = false;
            if (v && !v->empty() && v->size() <= 8)
            {
                read = true;
                for (unsigned short ch : *v)
                {
                    int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                             : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                    if (d < 0)
                    {
                        read = false;
                        break;
                    }
                    look = look * 16 + static_cast<uint32_t>(d);
                }
            }
            if (!read)
            {
                look = 0;
                const std::pair<unsigned int, uint32_t> bits[] = {{firstRow, 0x20},   {lastRow, 0x40},
                                                                  {firstColumn, 0x80}, {lastColumn, 0x100},
                                                                  {noHBand, 0x200},   {noVBand, 0x400}};
                for (const auto& b : bits)
                {
                    const ORX::zvstring* a = WmlAttribute(e, b.first);
                    if (a && (TextIs(*a, "1") || TextIs(*a, "true") || TextIs(*a, "on")))
                        look |= b.second;
                }
            }
            t.setTblLook(look);
        }
    }
    if (t.isWidthIndentOverridden() && t.getWidthIndent() != 0 && !toText)
        SetIndent(t, t.getWidthIndent());
    // An indent to the first cell's text places the cells' edge the left
    // margin before it, the table style's where the table sets none (a
    // style of wide margins set the text that much further right).
    const SC_StyleTable* styles = document ? document->GetStyleTable() : nullptr;
    if (toText && styles && !t.isDefaultTableLeftCellPaddingOverridden() && t.BaseStyleIndexOverridden())
    {
        Smart_ptr<SC_TableProperties> resolved;
        try
        {
            resolved = styles->Resolve(t);
        }
        catch (const CsException&)
        {
            // A style the sheet cannot resolve gives nothing.
        }
        if (resolved && resolved->isDefaultTableLeftCellPaddingOverridden())
        {
            t.SetDefaultTableLeftCellPaddingUnit(resolved->GetDefaultTableLeftCellPaddingUnit());
            t.SetDefaultTableLeftCellPadding(resolved->GetDefaultTableLeftCellPadding());
        }
    }
}

void ReadRowExceptions(const XmlNode::ChildList& tblPrEx, SC_TableProperties& row)
{
    static const unsigned int tblBorders = LocalCode("tblBorders"), top = LocalCode("top"),
                              bottom = LocalCode("bottom");
    for (const XmlNode::Child& c : tblPrEx)
    {
        if (c.first.GetLocalName() != tblBorders || !IsWml(c.first))
            continue;
        // Read apart, so that only the borders reach the row.
        XmlNode borders;
        borders.Children().push_back(c);
        SC_TableProperties own;
        own.Reset();
        ReadTableProperties(borders.Children(), own, nullptr);
        WrdTableProperties& to = *row.getVeltrixObject();
        const WrdTableProperties& read = *own.getVeltrixObject();
#define ZV_ROW_BORDER(Side)                                                                                            \
    if (read.is##Side##Overridden())                                                                                   \
        to.get##Side##Reference() = read.get##Side();
        ZV_ROW_BORDER(TopBorder)
        ZV_ROW_BORDER(LeftBorder)
        ZV_ROW_BORDER(BottomBorder)
        ZV_ROW_BORDER(RightBorder)
        ZV_ROW_BORDER(InnerHorizontalBorder)
        ZV_ROW_BORDER(InnerVerticalBorder)
#undef ZV_ROW_BORDER
        uint8_t edges = row.OwnEdges();
        for (const XmlNode::Child& side : c.second.Children())
            if (IsWml(side.first))
                edges |= side.first.GetLocalName() == top      ? SC_TableProperties::kEdgeTop
                         : side.first.GetLocalName() == bottom ? SC_TableProperties::kEdgeBottom
                                                               : 0;
        row.SetOwnEdges(edges);
    }
}

void ReadRowProperties(const XmlNode::ChildList& trPr, SC_TableProperties& r)
{
    static const unsigned int cnfStyle = LocalCode("cnfStyle"), gridBefore = LocalCode("gridBefore"),
                              gridAfter = LocalCode("gridAfter"), trHeight = LocalCode("trHeight"),
                              tblHeader = LocalCode("tblHeader"), tblCellSpacing = LocalCode("tblCellSpacing"),
                              jc = LocalCode("jc"), hRule = LocalCode("hRule"), cantSplit = LocalCode("cantSplit");
    for (const XmlNode::Child& c : trPr)
    {
        if (!IsWml(c.first))
            continue;
        const unsigned int local = c.first.GetLocalName();
        const XmlNode& e = c.second;
        int64_t v = 0;
        uint32_t unit = 0;
        if (local == cnfStyle)
        {
            if (const ORX::zvstring* s = Val(e))
                r.setCnfStyle(*s);
        }
        else if (local == gridBefore || local == gridAfter)
        {
            const ORX::zvstring* s = Val(e);
            if (s && DecimalValue(*s, v) && v > 0)
            {
                const uint32_t n = static_cast<uint32_t>(v > 0x7FFFFFFF ? 0x7FFFFFFF : v);
                if (local == gridBefore)
                    r.setGridBefore(n);
                else
                    r.setGridAfter(n);
            }
        }
        else if (local == trHeight)
        {
            const ORX::zvstring* s = Val(e);
            if (!s || !DecimalValue(*s, v) || v < 0)
                continue;
            static const Named rules[] = {{"auto", 1}, {"exact", 0}, {"atLeast", 2}};
            int rule = 1;
            RowOf(WmlAttribute(e, hRule), rules, rule);
            if (rule == 1 && v != 0)
                rule = 2;
            // Held within the Word set's signed 32-bit height.
            r.setRowHeight(static_cast<uint32_t>(rule), static_cast<uint32_t>(v > 0x7FFFFFFF ? 0x7FFFFFFF : v));
        }
        else if (local == tblHeader)
        {
            bool on = false;
            if (OnOffValue(e, on))
                r.setTableHeader(on);
        }
        else if (local == cantSplit)
        {
            bool on = false;
            if (OnOffValue(e, on))
                r.setCantSplit(on ? 1 : 0);
        }
        else if (local == tblCellSpacing && Width(e, unit, v))
        {
            r.setDefaultTableCellSpacingUnit(unit);
            r.setDefaultTableCellSpacing(ClampU16(v));
        }
        else if (local == jc)
            SetAlignment(r, e);
    }
}

void ReadCellProperties(const XmlNode::ChildList& tcPr, uint8_t cell, SC_TableProperties& row,
                        SC_TableCellDescriptor& d)
{
    static const unsigned int cnfStyle = LocalCode("cnfStyle"), tcW = LocalCode("tcW"), gridSpan = LocalCode("gridSpan"),
                              vMerge = LocalCode("vMerge"), tcBorders = LocalCode("tcBorders"), shd = LocalCode("shd"),
                              noWrap = LocalCode("noWrap"), tcMar = LocalCode("tcMar"), textDirection = LocalCode("textDirection"),
                              tcFitText = LocalCode("tcFitText"), vAlign = LocalCode("vAlign"), top = LocalCode("top"),
                              left = LocalCode("left"), start = LocalCode("start"), bottom = LocalCode("bottom"),
                              right = LocalCode("right"), end = LocalCode("end"), color = LocalCode("color"), fill = LocalCode("fill");
    for (const XmlNode::Child& c : tcPr)
    {
        if (!IsWml(c.first))
            continue;
        const unsigned int local = c.first.GetLocalName();
        const XmlNode& e = c.second;
        int64_t v = 0;
        uint32_t unit = 0;
        if (local == cnfStyle)
        {
            if (const ORX::zvstring* s = Val(e))
                d.SetCnfStyle(*s);
        }
        else if (local == tcW && Width(e, unit, v))
        {
            d.SetWidthUnit(unit);
            d.SetPreferredCellWidth(ClampU16(v));
        }
        else if (local == gridSpan)
        {
            // A span below 1 covers one column.
            const ORX::zvstring* s = Val(e);
            if (s && DecimalValue(*s, v))
                SetCellWidth(cell, row, static_cast<uint32_t>(v < 1 ? 1 : v > 65535 ? 65535 : v));
        }
        else if (local == vMerge)
        {
            const ORX::zvstring* s = Val(e);
            const bool restart = s && TextIs(*s, "restart");
            d.SetIsVerticallyMergedCell(true);
            d.SetIsFirstInSetOfVerticallyMergedCells(restart);
        }
        else if (local == tcBorders)
        {
            for (const XmlNode::Child& s : e.Children())
            {
                if (!IsWml(s.first))
                    continue;
                const unsigned int side = s.first.GetLocalName();
                if (side == top)
                    ReadSide(s.second, [&] { return d.GetBorder_Top(); }, [&](const Smart_ptr<SC_Border>& b) { d.SetBorder_Top(b); });
                else if (side == left || side == start)
                    ReadSide(s.second, [&] { return d.GetBorder_Left(); }, [&](const Smart_ptr<SC_Border>& b) { d.SetBorder_Left(b); });
                else if (side == bottom)
                    ReadSide(s.second, [&] { return d.GetBorder_Bottom(); }, [&](const Smart_ptr<SC_Border>& b) { d.SetBorder_Bottom(b); });
                else if (side == right || side == end)
                    ReadSide(s.second, [&] { return d.GetBorder_Right(); }, [&](const Smart_ptr<SC_Border>& b) { d.SetBorder_Right(b); });
            }
        }
        else if (local == shd)
        {
            int pattern = 0;
            if (ShadingPattern(Val(e), pattern))
                d.SetShadingPattern(pattern);
            SC_Color colour;
            const ORX::zvstring* fg = WmlAttribute(e, color);
            if (fg && TextIs(*fg, "auto"))
                d.SetShadingFGColor(SC_Color());
            else if (fg && ReadHexColour(*fg, colour))
                d.SetShadingFGColor(colour);
            const ORX::zvstring* bg = WmlAttribute(e, fill);
            if (bg && TextIs(*bg, "auto"))
                d.SetShadingBGColor(SC_Color());
            else if (bg && ReadHexColour(*bg, colour))
                d.SetShadingBGColor(colour);
        }
        else if (local == noWrap || local == tcFitText)
        {
            bool on = false;
            if (OnOffValue(e, on))
            {
                if (local == noWrap)
                    d.SetNoWrap(on);
                else
                    d.SetFitText(on);
            }
        }
        else if (local == tcMar)
        {
            typedef MarginSide<SC_TableCellDescriptor, UnitEnum> Side;
            static const Side sides[4] = {{&SC_TableCellDescriptor::SetTopPaddingUnit, &SC_TableCellDescriptor::SetTopPadding},
                                          {&SC_TableCellDescriptor::SetLeftPaddingUnit, &SC_TableCellDescriptor::SetLeftPadding},
                                          {&SC_TableCellDescriptor::SetBottomPaddingUnit,
                                           &SC_TableCellDescriptor::SetBottomPadding},
                                          {&SC_TableCellDescriptor::SetRightPaddingUnit,
                                           &SC_TableCellDescriptor::SetRightPadding}};
            ReadMargins(e, d, sides);
        }
        else if (local == textDirection)
        {
            // The six values and their strict spellings; flow, then rotation.
            static const Named rows[] = {{"lrTb", 0},  {"lr", 0},   {"lrTbV", 10}, {"lrV", 10},
                                         {"tbRl", 1},  {"tb", 1},   {"tbRlV", 11}, {"tbV", 11},
                                         {"btLr", 2},  {"tbLrV", 12}};
            int value = 0;
            if (RowOf(Val(e), rows, value))
            {
                d.SetVerticalTextFlow(static_cast<uint32_t>(value % 10));
                if (value >= 10)
                    d.SetFontRotated(true);
            }
        }
        else if (local == vAlign)
        {
            static const Named rows[] = {{"center", 1}, {"bottom", 2}};
            int value = 0;
            RowOf(Val(e), rows, value);
            d.SetVerticalAlignment(static_cast<uint32_t>(value));
        }
    }
}

} } // namespace ORX::ZavOFilter
