/*
 * Wraps one cell's Word descriptor and translates between its units, flags and colours and the
 * engine's own types. Nearly all reads and writes go straight to the wrapped descriptor, so
 * through a non-owning wrapper a change reaches the table the descriptor belongs to. The
 * is...Overridden methods ask the descriptor whether a value was set on the cell, which a plain
 * getter does not tell. Clone gives an independent copy. Two macros generate the padding and
 * border methods for the four sides.
 */
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"

#include "engines/wordprocessing/model/SC_ColourOf.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTableCellDescriptor.h"

namespace ORX {
namespace SCEngine {

namespace {
// The engine's codes are 1 for percent, 2 for twips and 0 for the rest. Several Word units can
// read as 0, so reading a unit and writing it back may turn it into eUnitAuto.
UnitEnum cellUnitFromWord(UnitEnums unit)
{
    return unit == eUnitPercent ? 1 : unit == eUnitTwips ? 2 : 0;
}

// Cells know no "no width": anything but percent and twips is automatic.
UnitEnums cellUnitToWord(UnitEnum unit)
{
    return unit == 1 ? eUnitPercent : unit == 2 ? eUnitTwips : eUnitAuto;
}

// Fills the four channels of an existing colour in place and touches nothing else in it.
void setColour(CsColour& c, const SC_Color& color)
{
    c.red = color.Red();
    c.green = color.Green();
    c.blue = color.Blue();
    c.alpha = color.Alpha();
}
} // namespace

// The destructor and Clone accept a null descriptor, but the accessors dereference it, so a
// wrapper without one can only be copied or destroyed.
SC_TableCellDescriptor::SC_TableCellDescriptor(WrdTableCellDescriptor* descriptor, uint8_t cellIndex, bool owns)
    : m_descriptor(descriptor), m_cellIndex(cellIndex), m_owns(owns)
{
}

SC_TableCellDescriptor::~SC_TableCellDescriptor()
{
    if (m_owns)
        delete m_descriptor;
}

SC_TableCellDescriptor* SC_TableCellDescriptor::Clone() const
{
    // The copy owns its descriptor even when this object is only a view, so it can outlive the
    // table it came from.
    SC_TableCellDescriptor* copy =
        new SC_TableCellDescriptor(m_descriptor ? m_descriptor->clone() : nullptr, m_cellIndex, true);
    // These values live in the wrapper and not in the Word descriptor, whose clone cannot carry
    // them. A field added to the wrapper has to be copied here too.
    copy->m_cnfStyle = m_cnfStyle;
    copy->m_keptXml = m_keptXml;
    copy->m_gridWidth = m_gridWidth;
    copy->m_readSpan = m_readSpan;
    copy->m_mergeAboveRead = m_mergeAboveRead;
    return copy;
}

void SC_TableCellDescriptor::Reset()
{
    // Resets the Word descriptor only; the values the wrapper keeps beside it stay as they are.
    m_descriptor->reset();
}

uint16_t SC_TableCellDescriptor::GetPreferredCellWidth() const
{
    // The Word side is signed and this side is not: a stored -1 reads as 65535.
    return static_cast<uint16_t>(m_descriptor->getWidth());
}

bool SC_TableCellDescriptor::isPreferredCellWidthOverridden() const
{
    return m_descriptor->isWidthOverridden();
}

void SC_TableCellDescriptor::SetPreferredCellWidth(uint16_t width)
{
    // Widths above 32767 turn negative in the cast, for example 40000 becomes -25536. The number
    // means nothing without its unit, which is set separately.
    m_descriptor->setWidth(static_cast<int16_t>(width));
}

UnitEnum SC_TableCellDescriptor::GetWidthUnit() const
{
    return cellUnitFromWord(m_descriptor->getWidthUnit());
}

void SC_TableCellDescriptor::SetWidthUnit(UnitEnum unit)
{
    m_descriptor->setWidthUnit(cellUnitToWord(unit));
}

// Generates five methods for one side: the padding's getter, override test and setter, and the
// getter and setter of its unit. Side is pasted into both the engine's and the Word descriptor's
// method names, so the two classes must spell the sides alike. The padding passes through
// unconverted; only the unit is translated.
#define ZV_SC_CELL_PADDING(Side)                                                                                       \
    int16_t SC_TableCellDescriptor::Get##Side##Padding() const { return m_descriptor->get##Side##Padding(); }          \
    bool SC_TableCellDescriptor::is##Side##PaddingOverridden() const                                                   \
    {                                                                                                                  \
        return m_descriptor->is##Side##PaddingOverridden();                                                            \
    }                                                                                                                  \
    void SC_TableCellDescriptor::Set##Side##Padding(int16_t padding) { m_descriptor->set##Side##Padding(padding); }    \
    UnitEnum SC_TableCellDescriptor::Get##Side##PaddingUnit() const                                                    \
    {                                                                                                                  \
        return cellUnitFromWord(m_descriptor->get##Side##PaddingUnit());                                                   \
    }                                                                                                                  \
    void SC_TableCellDescriptor::Set##Side##PaddingUnit(UnitEnum unit)                                                 \
    {                                                                                                                  \
        m_descriptor->set##Side##PaddingUnit(cellUnitToWord(unit));                                                        \
    }
ZV_SC_CELL_PADDING(Left)
ZV_SC_CELL_PADDING(Top)
ZV_SC_CELL_PADDING(Bottom)
ZV_SC_CELL_PADDING(Right)
#undef ZV_SC_CELL_PADDING

bool SC_TableCellDescriptor::GetIsVerticallyMergedCell() const
{
    return m_descriptor->getIsVerticallyMergedCell() != 0;
}

void SC_TableCellDescriptor::SetIsVerticallyMergedCell(bool value)
{
    // Passes on this one flag only. Whether the cell starts the merged set is a separate flag with
    // its own setter.
    m_descriptor->setIsVerticallyMergedCell(value ? 1 : 0);
}

bool SC_TableCellDescriptor::GetIsFirstInSetOfVerticallyMergedCells() const
{
    return m_descriptor->getIsFirstInSetOfVerticallyMergedCells() != 0;
}

void SC_TableCellDescriptor::SetIsFirstInSetOfVerticallyMergedCells(bool value)
{
    m_descriptor->setIsFirstInSetOfVerticallyMergedCells(value ? 1 : 0);
}

VerticalAlignment SC_TableCellDescriptor::GetVerticalAlignment() const
{
    const int32_t a = static_cast<int32_t>(m_descriptor->getVerticalCellAlignment());
    // Files may hold other values, and whatever lies outside 0 to 2 reads as 0, so callers can
    // rely on the range: 1 stays 1, 3 becomes 0.
    return a >= 0 && a <= 2 ? static_cast<VerticalAlignment>(a) : 0;
}

bool SC_TableCellDescriptor::isVerticalAlignmentOverridden() const
{
    return m_descriptor->isVerticalCellAlignmentOverridden();
}

void SC_TableCellDescriptor::SetVerticalAlignment(VerticalAlignment alignment)
{
    // No range check takes place here; the limit to 0 to 2 is applied on reading.
    m_descriptor->setVerticalCellAlignment(static_cast<VerticalCellAlignmentEnums>(static_cast<int32_t>(alignment)));
}

VerticalTextFlow SC_TableCellDescriptor::GetVerticalTextFlow() const
{
    // Two Word flags make up one value: 0 when the vertical flag is off, whatever the other flag
    // says, 1 when it is on alone, and 2 when both are on.
    if (!m_descriptor->getVerticalTextFlow())
        return 0;
    return m_descriptor->getBottomToTopTextFlow() ? 2 : 1;
}

bool SC_TableCellDescriptor::isVerticalTextFlowtOverridden() const
{
    // Only the vertical flag is asked; an override of the bottom-to-top flag alone does not show
    // here.
    return m_descriptor->isVerticalTextFlowOverridden();
}

void SC_TableCellDescriptor::SetVerticalTextFlow(VerticalTextFlow flow)
{
    // Both flags are written each time, so going from 2 to 0 leaves no bottom-to-top flag behind.
    // A value other than 0 and 2 is stored like 1.
    m_descriptor->setVerticalTextFlow(flow != 0 ? 1 : 0);
    m_descriptor->setBottomToTopTextFlow(flow == 2 ? 1 : 0);
}

bool SC_TableCellDescriptor::IsFontRotated() const
{
    return m_descriptor->getRotateFont() != 0;
}

void SC_TableCellDescriptor::SetFontRotated(bool value)
{
    m_descriptor->setRotateFont(value ? 1 : 0);
}

bool SC_TableCellDescriptor::GetFitText() const
{
    return m_descriptor->getFitText() != 0;
}

bool SC_TableCellDescriptor::isFitTextOverridden() const
{
    return m_descriptor->isFitTextOverridden();
}

void SC_TableCellDescriptor::SetFitText(bool value)
{
    m_descriptor->setFitText(value ? 1 : 0);
}

bool SC_TableCellDescriptor::GetNoWrap() const
{
    return m_descriptor->getNoWrap() != 0;
}

bool SC_TableCellDescriptor::isNoWrapOverridden() const
{
    return m_descriptor->isNoWrapOverridden();
}

void SC_TableCellDescriptor::SetNoWrap(bool value)
{
    m_descriptor->setNoWrap(value ? 1 : 0);
}

int32_t SC_TableCellDescriptor::GetShadingPattern() const
{
    return m_descriptor->getShading().pattern;
}

SC_Color SC_TableCellDescriptor::GetShadingFGColor() const
{
    return colorOf(m_descriptor->getShading().foregroundColour);
}

SC_Color SC_TableCellDescriptor::GetShadingBGColor() const
{
    return colorOf(m_descriptor->getShading().backgroundColour);
}

SC_Color SC_TableCellDescriptor::GetShadingDominantColor() const
{
    // The shading itself works out this colour; it need not be stored as such in the cell.
    return colorOf(m_descriptor->getShading().getDominantColor());
}

bool SC_TableCellDescriptor::IsShadingOverridden() const
{
    return m_descriptor->isShadingOverridden();
}

void SC_TableCellDescriptor::SetShadingPattern(int32_t pattern)
{
    // Writing through the reference changes the pattern alone and keeps both colours, so the three
    // shading setters can be called in any order.
    m_descriptor->getShadingReference().pattern = pattern;
}

void SC_TableCellDescriptor::SetShadingFGColor(const SC_Color& color)
{
    setColour(m_descriptor->getShadingReference().foregroundColour, color);
}

void SC_TableCellDescriptor::SetShadingBGColor(const SC_Color& color)
{
    setColour(m_descriptor->getShadingReference().backgroundColour, color);
}

// Generates the getter, the override test and the setter of one side's border. The getter makes a
// new SC_Border at each call. The setter ignores a null border, so passing null keeps the present
// border and does not remove it.
#define ZV_SC_CELL_BORDER(Side)                                                                                        \
    ORX::Smart_ptr<SC_Border> SC_TableCellDescriptor::GetBorder_##Side() const                                         \
    {                                                                                                                  \
        return ORX::Smart_ptr<SC_Border>(new SC_Border(m_descriptor->get##Side##Border()));                            \
    }                                                                                                                  \
    bool SC_TableCellDescriptor::is##Side##BorderOverridden() const                                                    \
    {                                                                                                                  \
        return m_descriptor->is##Side##BorderOverridden();                                                             \
    }                                                                                                                  \
    void SC_TableCellDescriptor::SetBorder_##Side(const ORX::Smart_ptr<SC_Border>& border)                             \
    {                                                                                                                  \
        if (border)                                                                                                    \
            m_descriptor->get##Side##BorderReference() = border->getVeltrixObject();                                   \
    }
ZV_SC_CELL_BORDER(Top)
ZV_SC_CELL_BORDER(Left)
ZV_SC_CELL_BORDER(Bottom)
ZV_SC_CELL_BORDER(Right)
#undef ZV_SC_CELL_BORDER

} // namespace SCEngine
} // namespace ORX
