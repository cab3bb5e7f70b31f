#pragma once
// What a table's cells take from its table style: the fill and text
// attributes of a cell and the line of each edge between cells, resolved
// against the theme's format and font schemes. Built once per table.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

class PZX_ColorSpec;
class PZX_FillProperty;
class PZX_FontCollection;
class PZX_FontScheme;
class PZX_FormatScheme;
class PZX_LineProps;
class PZX_Table;

class PZX_TableCellPropsRetriever : public PZX_Base
{
public:
    // The parts in the order that numbers them here (not the style's
    // member numbers).
    enum StyleId { wholeTbl, band1H, band2H, band1V, band2V, lastCol, firstCol, lastRow, seCell, swCell, firstRow,
                   neCell, nwCell, StyleCount };
    // The bits of a cell mask.
    enum Mask : uint16_t {
        maskBand1H = 0x01, maskBand2H = 0x02, maskBand1V = 0x04, maskBand2V = 0x08,
        maskFirstRow = 0x10, maskLastRow = 0x20, maskFirstCol = 0x40, maskLastCol = 0x80
    };

    // Assigning fills only the unset fields of the target.
    struct FillProp
    {
        FillProp() = default;
        FillProp(const FillProp&) = default;
        boost::shared_ptr<PZX_FillProperty> fill;
        FillProp& operator=(const FillProp& other);
    };
    struct TextProp
    {
        TextProp() = default;
        TextProp(const TextProp&) = default;
        PZ_Utils::OptionalImpl<PZX_TableStyleTextStyle::OnOffStyleTypeVal> b;
        PZ_Utils::OptionalImpl<PZX_TableStyleTextStyle::OnOffStyleTypeVal> i;
        const PZX_ColorSpec* color = nullptr;
        boost::shared_ptr<PZX_FontCollection> font;
        TextProp& operator=(const TextProp& other);
        bool IsSet() const { return b.IsSet() && i.IsSet() && color && font; }
    };
    struct CellProp
    {
        FillProp fill;
        TextProp text;
        bool IsSet() const { return fill.fill && text.IsSet(); }
    };
    struct BorderProps
    {
        bool set = false;
        boost::shared_ptr<PZX_LineProps> left, top, right, bottom, insideH, insideV;
    };

    PZX_TableCellPropsRetriever(const PZX_FormatScheme& formatScheme, const PZX_FontScheme& fontScheme,
                                const PZX_Table& table);

    // Fills the unset fields of the result from the parts that apply to the
    // cell, strongest first, then from the whole table.
    void GetCellProps(unsigned int row, unsigned int column, CellProp& result) const;
    // Where the cell lies: row bits (first, last or a band) and column bits;
    // the band bits are set whatever the band flags say.
    uint16_t GetCellMask(uint16_t row, uint16_t column, uint16_t rows, uint16_t columns) const;
    // The line between the cell left of (above) the edge, mask a, and the
    // one right of (below) it, mask b; a mask of 0 is no cell. Never empty:
    // without a style's line, a line without fill (no line drawn: an edge
    // that neither its cells nor the table's style give a line has none).
    boost::shared_ptr<PZX_LineProps> GetVBorder(uint16_t a, uint16_t b) const;
    boost::shared_ptr<PZX_LineProps> GetHBorder(uint16_t a, uint16_t b) const;

    static bool IsMaskedStyle(StyleId style, uint16_t mask);
    static boost::shared_ptr<PZX_LineProps> CreateDefLineProps();

    const CellProp& Part(StyleId style) const { return m_cells[style]; }
    const BorderProps& Borders(StyleId style) const { return m_borders[style]; }

private:
    void MergePredefinedStyles();
    bool IsBorderStyleSet(StyleId style) const { return m_borders[style].set; }
    boost::shared_ptr<PZX_LineProps> GetVBorderImpl(StyleId style, uint16_t a, uint16_t b) const;
    boost::shared_ptr<PZX_LineProps> GetHBorderImpl(StyleId style, uint16_t a, uint16_t b) const;
    void Merge(const PZX_TablePartStyle& part, CellProp& cell, BorderProps& borders) const;
    void Merge(const PZX_TableStyleCellStyle& style, FillProp& fill) const;
    void Merge(const PZX_TableStyleTextStyle& style, TextProp& text) const;
    void Merge(const PZX_TableCellBorderStyle& style, BorderProps& borders) const;
    bool Applies(StyleId style, unsigned int row, unsigned int column) const;

    const PZX_FontScheme& m_fontScheme;
    const PZX_FormatScheme& m_formatScheme;
    const PZX_Table& m_table;
    std::vector<CellProp> m_cells;
    std::vector<BorderProps> m_borders;
    bool m_bandRow = false;
    bool m_firstRow = false;
    bool m_lastRow = false;
    bool m_bandCol = false;
    bool m_firstCol = false;
    bool m_lastCol = false;
};

} // namespace PZX_Engine
} // namespace ORX
