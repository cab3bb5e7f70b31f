/*
 * Resolves a table's style against the theme once, in the constructor, then answers for cells and
 * edges from the result. Each style part fills one CellProp and one BorderProps slot, indexed by
 * StyleId, whose numeric order is also the order of strength. GetCellProps walks the parts that
 * apply from strong to weak and lets each fill what is still unset. For an edge, the caller turns
 * both neighbours into masks with GetCellMask and passes the pair to GetVBorder or GetHBorder. The
 * schemes, the table and its style are held by reference or pointer and must outlive the object.
 */
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"

#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace ORX {
namespace PZX_Engine {

namespace {

typedef PZX_TableCellPropsRetriever R;

// The style's part for a StyleId (the style numbers its members otherwise).
const PZX_TablePartStyle* PartOf(const PZX_TableStyle& style, R::StyleId id)
{
    typedef PZX_TableStyle::OptionalMembers M;
    // Indexed by StyleId, so the entries must keep that enum's order; a swapped pair would
    // silently give cells another part's look.
    static const M kMembers[R::StyleCount] = {M::wholeTbl, M::band1H,  M::band2H, M::band1V,   M::band2V,
                                              M::lastCol,  M::firstCol, M::lastRow, M::seCell,  M::swCell,
                                              M::firstRow, M::neCell,  M::nwCell};
    return style.GetPart(kMembers[id]);
}

// The full style a table's properties name: the inline one, or the one its
// reference found (none when the GUID named no registered style).
struct StyleOf : PZX_TableStyleConstVisitor
{
    const PZX_TableStyle* style = nullptr;
    void visit(const PZX_TableStyle& s) override { style = &s; }
    void visit(const PZX_TableStyleId& s) override { style = s.style.get(); }
};

// A cell style's fill: a clone of the direct fill, or of the theme's fill
// style with the reference's colour in place of phClr.
struct FillOf : PZX_ThemeableFillConstVisitor
{
    explicit FillOf(const PZX_FormatScheme& scheme) : scheme(scheme) {}
    const PZX_FormatScheme& scheme;
    boost::shared_ptr<PZX_FillProperty> fill;
    void visit(const PZX_ThemeableFillProperty& f) override
    {
        if (f.fill)
            fill = f.fill->CloneSp();
    }
    void visit(const PZX_ThemeableFillPropsStyleRef& f) override
    {
        if (!f.ref)
            return;
        PZ_Utils::OptionalConst<const PZX_FillProperty> themed = f.ref->GetFillProperty(scheme);
        if (!themed)
            return;
        // Cloned first because MergeStyleRefColor changes the fill it is given; otherwise one cell
        // style's colour would be written into the theme.
        fill = themed->CloneSp();
        if (f.ref->color)
            PZX_EngineUtils::MergeStyleRefColor(*fill, *f.ref->color);
    }
};

// A border side: a copy of its line, or of the theme's line style with the
// reference's colour in place of phClr in its fill.
struct LineOf : PZX_ThemeableLineConstVisitor
{
    explicit LineOf(const PZX_FormatScheme& scheme) : scheme(scheme) {}
    const PZX_FormatScheme& scheme;
    boost::shared_ptr<PZX_LineProps> line;
    void visit(const PZX_ThemeableLineProperty& l) override
    {
        if (l.line)
            line.reset(new PZX_LineProps(*l.line));
    }
    void visit(const PZX_ThemeableLinePropsStyleRef& l) override
    {
        if (!l.ref)
            return;
        PZ_Utils::OptionalConst<const PZX_LineProps> themed = l.ref->GetLineProps(scheme);
        if (!themed)
            return;
        line.reset(new PZX_LineProps(*themed));
        // Member 0 of a line is its fill. It can be missing, or present with an empty pointer, so
        // both are tested.
        if (l.ref->color)
            if (boost::shared_ptr<PZX_LineFillProperty>* fill = line->members.PrvGet<0>())
                if (*fill)
                    PZX_EngineUtils::MergeStyleRefColor(**fill, *l.ref->color);
    }
};

// A text style's font: its own collection, or a copy of the theme's major
// or minor collection holding the latin, east-Asian and complex-script
// fonts only.
struct FontOf : PZX_ThemeableFontStyleConstVisitor
{
    explicit FontOf(const PZX_FontScheme& scheme) : scheme(scheme) {}
    const PZX_FontScheme& scheme;
    boost::shared_ptr<PZX_FontCollection> font;
    void visit(const PZX_ThemeableFontCollection& f) override { font = f.font; }
    void visit(const PZX_ThemeableFontRef& f) override
    {
        if (!f.ref)
            return;
        PZ_Utils::OptionalConst<const PZX_FontCollection> themed = f.ref->GetFontCollection(scheme);
        if (!themed)
            return;
        font.reset(new PZX_FontCollection);
        font->latin = themed->latin;
        font->ea = themed->ea;
        font->cs = themed->cs;
    }
};

bool Odd(unsigned int n) { return (n & 1u) != 0; }

} // namespace

// Not a normal assignment: a set target keeps its value and an empty source clears nothing.
// GetCellProps relies on this to layer the parts. Copy construction stays an ordinary copy.
R::FillProp& R::FillProp::operator=(const FillProp& other)
{
    if (!fill && other.fill)
        fill = other.fill;
    return *this;
}

// Each field is decided alone, so a cell can take its bold setting from firstRow and its colour
// from wholeTbl. A set optional counts as given whatever its value, so a weaker part cannot
// override it.
R::TextProp& R::TextProp::operator=(const TextProp& other)
{
    if (!b.IsSet() && other.b.IsSet())
        b = other.b;
    if (!i.IsSet() && other.i.IsSet())
        i = other.i;
    if (!color && other.color)
        color = other.color;
    if (!font && other.font)
        font = other.font;
    return *this;
}

R::PZX_TableCellPropsRetriever(const PZX_FormatScheme& formatScheme, const PZX_FontScheme& fontScheme,
                               const PZX_Table& table)
    : m_fontScheme(fontScheme), m_formatScheme(formatScheme), m_table(table)
{
    MergePredefinedStyles();
}

void R::MergePredefinedStyles()
{
    // All slots exist before the early returns, so lookups by StyleId stay in range for a table
    // without a style; they find empty parts and unset borders.
    m_cells.assign(StyleCount, CellProp());
    m_borders.assign(StyleCount, BorderProps());
    if (!m_table.tblPr || !m_table.tblPr->tableStyle)
        return;
    StyleOf found;
    m_table.tblPr->tableStyle->accept(found);
    // A GUID that named no registered style: a table without style.
    if (!found.style)
        return;
    for (int id = 0; id < StyleCount; ++id)
        if (const PZX_TablePartStyle* part = PartOf(*found.style, StyleId(id)))
            Merge(*part, m_cells[id], m_borders[id]);
    const PZX_TableProps& props = *m_table.tblPr;
    m_bandRow = props.bandRow;
    m_firstRow = props.firstRow;
    m_lastRow = props.lastRow;
    m_bandCol = props.bandCol;
    m_firstCol = props.firstCol;
    m_lastCol = props.lastCol;
}

void R::Merge(const PZX_TablePartStyle& part, CellProp& cell, BorderProps& borders) const
{
    if (part.cell)
    {
        Merge(*part.cell, cell.fill);
        if (part.cell->border)
            Merge(*part.cell->border, borders);
    }
    if (part.text)
        Merge(*part.text, cell.text);
}

void R::Merge(const PZX_TableStyleCellStyle& style, FillProp& fill) const
{
    if (!style.fill)
        return;
    FillOf of(m_formatScheme);
    style.fill->accept(of);
    fill.fill = of.fill;
}

void R::Merge(const PZX_TableStyleTextStyle& style, TextProp& text) const
{
    if (style.b.IsSet())
        text.b = style.b;
    if (style.i.IsSet())
        text.i = style.i;
    // A borrowed pointer into the style, null when the part names no colour. It passes on into
    // GetCellProps results, which must not be used after the style is gone.
    text.color = style.color.get();
    if (style.font)
    {
        FontOf of(m_fontScheme);
        style.font->accept(of);
        text.font = of.font;
    }
}

void R::Merge(const PZX_TableCellBorderStyle& style, BorderProps& borders) const
{
    // Set even when no side resolves to a line; the border search then passes over the empty
    // sides.
    borders.set = true;
    const auto side = [&](const boost::shared_ptr<PZX_ThemeableLineStyle>* given, boost::shared_ptr<PZX_LineProps>& to) {
        if (!given || !*given)
            return;
        LineOf of(m_formatScheme);
        (*given)->accept(of);
        to = of.line;
    };
    // Members 5 and 7, the two diagonals, have no counterpart in BorderProps.
    side(style.members.PrvGet<3>(), borders.left);
    side(style.members.PrvGet<6>(), borders.top);
    side(style.members.PrvGet<4>(), borders.right);
    side(style.members.PrvGet<0>(), borders.bottom);
    side(style.members.PrvGet<1>(), borders.insideH);
    side(style.members.PrvGet<2>(), borders.insideV);
}

// Several parts can apply to one cell. With firstRow, firstCol and bandRow on, cell (0,0) matches
// nwCell, firstRow, firstCol and also band2H, since Odd(0) is false and m_firstRow is true.
bool R::Applies(StyleId style, unsigned int row, unsigned int column) const
{
    const unsigned int rows = m_table.tr.GetCount();
    const unsigned int columns = m_table.gridCol.GetCount();
    // Without rows or columns no part but the whole table applies.
    if (rows == 0 || columns == 0)
        return false;
    // In a table of one row, top and bottom are both true, so firstRow and lastRow can both apply.
    const bool top = row == 0, bottom = row == rows - 1, left = column == 0, right = column == columns - 1;
    switch (style)
    {
    case nwCell: return top && left && m_firstRow && m_firstCol;
    case neCell: return top && right && m_firstRow && m_lastCol;
    case firstRow: return top && m_firstRow;
    case swCell: return bottom && left && m_lastRow && m_firstCol;
    case seCell: return bottom && right && m_lastRow && m_lastCol;
    case lastRow: return bottom && m_lastRow;
    case firstCol: return left && m_firstCol;
    case lastCol: return right && m_lastCol;
    // Banding starts after a first column that is switched on: column 1 is then band1V and column
    // 2 band2V. Without it, column 0 is band1V. Rows follow the same rule.
    case band2V: return m_bandCol && Odd(column) != m_firstCol;
    case band1V: return m_bandCol && Odd(column) == m_firstCol;
    case band2H: return m_bandRow && Odd(row) != m_firstRow;
    case band1H: return m_bandRow && Odd(row) == m_firstRow;
    default: return false;
    }
}

// Values already in the result win over the style, so an object reused for a second cell would
// keep the first cell's values.
void R::GetCellProps(unsigned int row, unsigned int column, CellProp& result) const
{
    // Counts down because a higher StyleId is stronger: first-row corners, first row, last-row
    // corners, last row, columns, bands. Reordering the enum would change which part wins.
    // wholeTbl is left out here because Applies answers false for it.
    for (int id = nwCell; id >= band1H; --id)
    {
        if (Applies(StyleId(id), row, column))
        {
            result.fill = m_cells[id].fill;
            result.text = m_cells[id].text;
        }
        if (result.IsSet())
            break;
    }
    result.fill = m_cells[wholeTbl].fill;
    result.text = m_cells[wholeTbl].text;
}

// Sets one row bit and one column bit, which leaves 0 free to mean no cell. In a 3 by 3 table with
// first row and first column on, cell (1,0) gets 0x41 (maskBand1H, maskFirstCol) and cell (0,0)
// gets 0x50. Unlike in Applies, a switched-on first row carries no band bit, and in a one-row
// table first wins over last.
uint16_t R::GetCellMask(uint16_t row, uint16_t column, uint16_t rows, uint16_t columns) const
{
    uint16_t mask = 0;
    if (row == 0 && m_firstRow)
        mask |= maskFirstRow;
    else if (rows > 0 && row == rows - 1 && m_lastRow)
        mask |= maskLastRow;
    else
        mask |= Odd(row) == m_firstRow ? maskBand1H : maskBand2H;
    if (column == 0 && m_firstCol)
        mask |= maskFirstCol;
    else if (columns > 0 && column == columns - 1 && m_lastCol)
        mask |= maskLastCol;
    else
        mask |= Odd(column) == m_firstCol ? maskBand1V : maskBand2V;
    return mask ? mask : 0xFF;
}

// A mask of 0 matches no part, not even wholeTbl. A corner has no bit of its own and needs both
// its row and its column bit, so 0x50 is nwCell, firstRow and firstCol at once.
bool R::IsMaskedStyle(StyleId style, uint16_t mask)
{
    switch (style)
    {
    case wholeTbl: return mask != 0;
    case band1H: return (mask & maskBand1H) != 0;
    case band2H: return (mask & maskBand2H) != 0;
    case band1V: return (mask & maskBand1V) != 0;
    case band2V: return (mask & maskBand2V) != 0;
    case firstRow: return (mask & maskFirstRow) != 0;
    case lastRow: return (mask & maskLastRow) != 0;
    case firstCol: return (mask & maskFirstCol) != 0;
    case lastCol: return (mask & maskLastCol) != 0;
    case nwCell: return (mask & maskFirstRow) && (mask & maskFirstCol);
    case neCell: return (mask & maskFirstRow) && (mask & maskLastCol);
    case swCell: return (mask & maskLastRow) && (mask & maskFirstCol);
    case seCell: return (mask & maskLastRow) && (mask & maskLastCol);
    default: return false;
    }
}

// Picks the side by which neighbours the part covers: both means the edge lies inside the part,
// only the left cell means the part's right border, only the right cell its left border. An empty
// result sends GetVBorder on to the next weaker part.
boost::shared_ptr<PZX_LineProps> R::GetVBorderImpl(StyleId style, uint16_t a, uint16_t b) const
{
    if (!IsBorderStyleSet(style))
        return {};
    const bool inA = IsMaskedStyle(style, a), inB = IsMaskedStyle(style, b);
    const BorderProps& borders = m_borders[style];
    if (inA && inB)
        return borders.insideV;
    if (inA)
        return borders.right;
    if (inB)
        return borders.left;
    return {};
}

// Between a switched-on first row and the row below it, firstRow covers only a, so its bottom line
// is the one offered.
boost::shared_ptr<PZX_LineProps> R::GetHBorderImpl(StyleId style, uint16_t a, uint16_t b) const
{
    if (!IsBorderStyleSet(style))
        return {};
    const bool inA = IsMaskedStyle(style, a), inB = IsMaskedStyle(style, b);
    const BorderProps& borders = m_borders[style];
    if (inA && inB)
        return borders.insideH;
    if (inA)
        return borders.bottom;
    if (inB)
        return borders.top;
    return {};
}

// With all first and last flags off, cells (1,1) and (1,2) have masks 0x0A and 0x06. The search
// tries band2V's right line, band1V's left, band2H's insideV, then wholeTbl's insideV. A line
// found is shared with the stored borders, so changing it would change other edges too.
boost::shared_ptr<PZX_LineProps> R::GetVBorder(uint16_t a, uint16_t b) const
{
    for (int id = nwCell; id >= wholeTbl; --id)
        if (boost::shared_ptr<PZX_LineProps> line = GetVBorderImpl(StyleId(id), a, b))
            return line;
    return CreateDefLineProps();
}

boost::shared_ptr<PZX_LineProps> R::GetHBorder(uint16_t a, uint16_t b) const
{
    for (int id = nwCell; id >= wholeTbl; --id)
        if (boost::shared_ptr<PZX_LineProps> line = GetHBorderImpl(StyleId(id), a, b))
            return line;
    return CreateDefLineProps();
}

boost::shared_ptr<PZX_LineProps> R::CreateDefLineProps()
{
    boost::shared_ptr<PZX_LineProps> line(new PZX_LineProps);
    // Built as a pointer to the base type because LineOf reads member 0 as that type.
    line->members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_NoFillProperty));
    return line;
}

} // namespace PZX_Engine
} // namespace ORX
