#include "engines/wordprocessing/model/SC_TableProperties.h"

#include "engines/wordprocessing/model/SC_ColourOf.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {
RowWidthUnitEnum rowUnitFromWord(UnitEnums unit)
{
    return unit == eUnitPercent ? 1 : unit == eUnitTwips ? 2 : 0;
}

UnitEnums rowUnitToWord(RowWidthUnitEnum unit)
{
    switch (unit)
    {
    case 0:
        return eUnitAuto;
    case 1:
        return eUnitPercent;
    case 2:
        return eUnitTwips;
    default:
        return eUnitNone;
    }
}

ORX::Smart_ptr<SC_Border> borderOf(const WrdBorder& border)
{
    return ORX::Smart_ptr<SC_Border>(new SC_Border(border));
}

void copyBorder(WrdBorder& to, const ORX::Smart_ptr<SC_Border>& from)
{
    if (from)
        to = from->getVeltrixObject();
}

WrdTableProperties* newTableWordSet()
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(eWrdTableProperties);
    if (!made)
        throw CsException(1004);
    return static_cast<WrdTableProperties*>(made);
}
} // namespace

SC_TableProperties::SC_TableProperties()
    : m_properties(newTableWordSet()), m_owns(true), m_gridBefore(0), m_gridAfter(0), m_tblLook(0)
{
    SetDefaultProps();
    m_tblLook = getSchemaTableLook(*m_properties);
}

SC_TableProperties::SC_TableProperties(WrdTableProperties* properties, bool owns)
    : m_properties(properties), m_owns(owns), m_gridBefore(0), m_gridAfter(0),
      m_tblLook(properties ? getSchemaTableLook(*properties) : 0)
{
    if (!m_properties)
        throw CsException(1004);
}

SC_TableProperties::SC_TableProperties(const SC_TableProperties& other)
    : ORX::RefCount(), m_properties(other.m_properties->clone()), m_owns(true), m_grid(other.m_grid),
      m_gridBefore(other.m_gridBefore), m_gridAfter(other.m_gridAfter), m_cnfStyle(other.m_cnfStyle),
      m_tblLook(other.m_tblLook), m_kept(other.m_kept), m_ownEdges(other.m_ownEdges)
{
}

SC_TableProperties::~SC_TableProperties()
{
    if (m_owns)
        delete m_properties;
}

SC_TableProperties* SC_TableProperties::Clone() const
{
    SC_TableProperties* copy = new SC_TableProperties(*this);
    copy->setTblLook(m_tblLook);
    return copy;
}

void SC_TableProperties::Reset()
{
    m_properties->reset();
    m_tblLook = getSchemaTableLook(*m_properties);
}

void SC_TableProperties::SetDefaultProps()
{
    WrdBorder single;
    single.borderType = 1;
    single.lineWidth = 4;
    m_properties->getTopBorderReference() = single;
    m_properties->getBottomBorderReference() = single;
    m_properties->getRightBorderReference() = single;
    m_properties->getLeftBorderReference() = single;
    m_properties->getInnerHorizontalBorderReference() = single;
    m_properties->getInnerVerticalBorderReference() = single;
    m_properties->setDefaultTableLeftCellPadding(115);
    m_properties->setDefaultTableLeftCellPaddingUnit(eUnitTwips);
    m_properties->setDefaultTableRightCellPadding(115);
    m_properties->setDefaultTableRightCellPaddingUnit(eUnitTwips);
    m_properties->setWidthIndent(115);
    m_properties->setWidthIndentUnit(eUnitTwips);
}

bool SC_TableProperties::operator==(const SC_TableProperties& other) const
{
    // The cheap members first: rows of different tables read from a .docx
    // differ by their table's number, and interning compares a new row with
    // every entry.
    if (m_kept.table != other.m_kept.table || m_gridBefore != other.m_gridBefore ||
        m_gridAfter != other.m_gridAfter || m_tblLook != other.m_tblLook || m_ownEdges != other.m_ownEdges ||
        !(m_cnfStyle == other.m_cnfStyle) ||
        !(*m_properties == *other.m_properties) || !(m_kept == other.m_kept))
        return false;
    if (m_grid.get() == other.m_grid.get())
        return true;
    if (!m_grid || !other.m_grid)
        return false;
    return m_grid->widths == other.m_grid->widths;
}

size_t SC_TableProperties::KeyHash() const
{
    uint64_t h = 0xcbf29ce484222325u;
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3u; };
    mix(m_kept.table);
    mix(m_gridBefore);
    mix(m_gridAfter);
    mix(m_tblLook);
    const int32_t cells = m_properties->getNumberOfCells();
    mix(static_cast<uint64_t>(cells));
    for (int32_t i = 0; i <= cells; ++i)
        mix(static_cast<uint64_t>(m_properties->getPositionOfCell(static_cast<uint16_t>(i))));
    return static_cast<size_t>(h ^ (h >> 32));
}

bool SC_TableProperties::doRevisionsExist() const
{
    return m_properties->doRevisionsExist();
}

uint32_t SC_TableProperties::getSchemaTableLook(const WrdTableProperties& properties)
{
    const WrdTableAutoformatLookSpecifier& look = properties.getTableAutoformatLookSpecifier();
    uint32_t value = 0;
    if (look.headerRows)
        value |= kLookFirstRow;
    if (look.lastRow)
        value |= kLookLastRow;
    if (look.headerColumns)
        value |= kLookFirstColumn;
    if (look.lastColumn)
        value |= kLookLastColumn;
    if (look.noRowBands)
        value |= kLookNoRowBands;
    if (look.noColumnBands)
        value |= kLookNoColumnBands;
    return value;
}

void SC_TableProperties::setTblLook(uint32_t value)
{
    if (value == m_tblLook)
        return;
    m_tblLook = value;
    WrdTableAutoformatLookSpecifier& look = m_properties->getTableAutoformatLookSpecifierReference();
    look.headerRows = (value & kLookFirstRow) ? 1 : 0;
    look.lastRow = (value & kLookLastRow) ? 1 : 0;
    look.headerColumns = (value & kLookFirstColumn) ? 1 : 0;
    look.lastColumn = (value & kLookLastColumn) ? 1 : 0;
    look.noRowBands = (value & kLookNoRowBands) ? 1 : 0;
    look.noColumnBands = (value & kLookNoColumnBands) ? 1 : 0;
}

uint32_t SC_TableProperties::GetBaseStyleIndex() const
{
    return m_properties->getTableStyleIndex();
}

bool SC_TableProperties::BaseStyleIndexOverridden() const
{
    return m_properties->isTableStyleIndexOverridden();
}

void SC_TableProperties::SetBaseStyleIndex(uint32_t index)
{
    m_properties->setTableStyleIndex(static_cast<uint16_t>(index));
}

RowHtDescEnum SC_TableProperties::getRowHeight(uint32_t& height) const
{
    const int32_t stored = m_properties->getRowHeight();
    height = static_cast<uint32_t>(stored < 0 ? -static_cast<int64_t>(stored) : stored);
    return stored < 0 ? 0 : stored == 0 ? 1 : 2;
}

bool SC_TableProperties::isRowHeightOverridden() const
{
    return m_properties->isRowHeightOverridden();
}

void SC_TableProperties::setRowHeight(RowHtDescEnum rule, uint32_t height)
{
    const int32_t h = static_cast<int32_t>(height);
    m_properties->setRowHeight(rule == 0 ? -h : rule == 2 ? h : 0);
}

int16_t SC_TableProperties::getPreferredTableWidth() const
{
    return m_properties->getPreferredTableWidth();
}

bool SC_TableProperties::isPreferredTableWidthOverridden() const
{
    return m_properties->isPreferredTableWidthOverridden();
}

void SC_TableProperties::setPreferredTableWidth(int16_t width)
{
    m_properties->setPreferredTableWidth(width);
}

RowWidthUnitEnum SC_TableProperties::GetWidthUnit() const
{
    return rowUnitFromWord(m_properties->getPreferredTableWidthUnit());
}

void SC_TableProperties::SetWidthUnit(RowWidthUnitEnum unit)
{
    m_properties->setPreferredTableWidthUnit(rowUnitToWord(unit));
}

bool SC_TableProperties::getTableHeader() const
{
    return m_properties->getTableHeader() != 0;
}

bool SC_TableProperties::isTableHeaderOverridden() const
{
    return m_properties->isTableHeaderOverridden();
}

void SC_TableProperties::setTableHeader(bool header)
{
    m_properties->setTableHeader(header ? 1 : 0);
}

uint16_t SC_TableProperties::getNumCellsInRow() const
{
    const int16_t n = m_properties->getNumberOfCells();
    return n < 0 ? 0 : static_cast<uint16_t>(n);
}

int16_t SC_TableProperties::getLeftPositionOfCell(uint8_t cell) const
{
    return m_properties->getPositionOfCell(cell);
}

int16_t SC_TableProperties::getRightPositionOfCell(uint8_t cell) const
{
    return m_properties->getPositionOfCell(static_cast<uint16_t>(cell + 1));
}

void SC_TableProperties::setCellPosition(uint8_t boundary, int16_t position)
{
    m_properties->setPositionOfCell(boundary, position);
}

int32_t SC_TableProperties::getHorPosDesc() const
{
    return static_cast<int32_t>(m_properties->getHorizontalPosition());
}

int32_t SC_TableProperties::getAbsHorizontalPos() const
{
    return m_properties->getAbsoluteHorizontalPosition();
}

#define ZV_SC_PADDING(Side)                                                                                            \
    int16_t SC_TableProperties::GetDefaultTable##Side##CellPadding() const                                             \
    {                                                                                                                  \
        return m_properties->getDefaultTable##Side##CellPadding();                                                     \
    }                                                                                                                  \
    bool SC_TableProperties::isDefaultTable##Side##CellPaddingOverridden() const                                       \
    {                                                                                                                  \
        return m_properties->isDefaultTable##Side##CellPaddingOverridden();                                            \
    }                                                                                                                  \
    void SC_TableProperties::SetDefaultTable##Side##CellPadding(int16_t padding)                                       \
    {                                                                                                                  \
        m_properties->setDefaultTable##Side##CellPadding(padding);                                                     \
    }                                                                                                                  \
    RowWidthUnitEnum SC_TableProperties::GetDefaultTable##Side##CellPaddingUnit() const                                \
    {                                                                                                                  \
        return rowUnitFromWord(m_properties->getDefaultTable##Side##CellPaddingUnit());                                   \
    }                                                                                                                  \
    void SC_TableProperties::SetDefaultTable##Side##CellPaddingUnit(RowWidthUnitEnum unit)                             \
    {                                                                                                                  \
        m_properties->setDefaultTable##Side##CellPaddingUnit(rowUnitToWord(unit));                                        \
    }
ZV_SC_PADDING(Left)
ZV_SC_PADDING(Top)
ZV_SC_PADDING(Right)
ZV_SC_PADDING(Bottom)
#undef ZV_SC_PADDING

uint16_t SC_TableProperties::getDefaultTableCellSpacing() const
{
    return getDefaultTableLeftCellSpacing();
}

uint16_t SC_TableProperties::getDefaultTableLeftCellSpacing() const
{
    return static_cast<uint16_t>(m_properties->getDefaultTableLeftCellSpacing());
}

uint16_t SC_TableProperties::getDefaultTableRightCellSpacing() const
{
    return static_cast<uint16_t>(m_properties->getDefaultTableRightCellSpacing());
}

bool SC_TableProperties::isDefaultTableCellSpacingOverridden() const
{
    const WrdTableProperties& p = *m_properties;
    const int16_t left = p.getDefaultTableLeftCellSpacing();
    return p.isDefaultTableLeftCellSpacingOverridden() && p.isDefaultTableTopCellSpacingOverridden() &&
           p.isDefaultTableRightCellSpacingOverridden() && p.isDefaultTableBottomCellSpacingOverridden() &&
           p.getDefaultTableTopCellSpacing() == left && p.getDefaultTableRightCellSpacing() == left &&
           p.getDefaultTableBottomCellSpacing() == left;
}

void SC_TableProperties::setDefaultTableCellSpacing(uint16_t spacing)
{
    const int16_t s = static_cast<int16_t>(spacing);
    m_properties->setDefaultTableLeftCellSpacing(s);
    m_properties->setDefaultTableTopCellSpacing(s);
    m_properties->setDefaultTableRightCellSpacing(s);
    m_properties->setDefaultTableBottomCellSpacing(s);
}

RowWidthUnitEnum SC_TableProperties::getDefaultTableCellSpacingUnit() const
{
    return rowUnitFromWord(m_properties->getDefaultTableLeftCellSpacingUnit());
}

void SC_TableProperties::setDefaultTableCellSpacingUnit(RowWidthUnitEnum unit)
{
    const UnitEnums u = rowUnitToWord(unit);
    m_properties->setDefaultTableLeftCellSpacingUnit(u);
    m_properties->setDefaultTableTopCellSpacingUnit(u);
    m_properties->setDefaultTableRightCellSpacingUnit(u);
    m_properties->setDefaultTableBottomCellSpacingUnit(u);
}

int16_t SC_TableProperties::getWidthIndent() const
{
    return m_properties->getWidthIndent();
}

bool SC_TableProperties::isWidthIndentOverridden() const
{
    return m_properties->isWidthIndentOverridden();
}

void SC_TableProperties::setWidthIndent(int16_t indent)
{
    m_properties->setWidthIndent(indent);
}

RowWidthUnitEnum SC_TableProperties::GetWidthIndentUnit() const
{
    return rowUnitFromWord(m_properties->getWidthIndentUnit());
}

void SC_TableProperties::SetWidthIndentUnit(RowWidthUnitEnum unit)
{
    m_properties->setWidthIndentUnit(rowUnitToWord(unit));
}

TableAlignmentEnum SC_TableProperties::getTableAlignment() const
{
    const int32_t a = static_cast<int32_t>(m_properties->getTableAlignment());
    return a >= 0 && a <= 2 ? static_cast<TableAlignmentEnum>(a) : 0;
}

bool SC_TableProperties::isTableAlignmentOverridden() const
{
    return m_properties->isTableAlignmentOverridden();
}

void SC_TableProperties::setTableAlignment(TableAlignmentEnum alignment)
{
    m_properties->setTableAlignment(static_cast<TableAlignmentEnums>(static_cast<int32_t>(alignment)));
}

uint8_t SC_TableProperties::getBiDirectional() const
{
    return m_properties->getBiDirectional();
}

bool SC_TableProperties::isBiDirectionalOverridden() const
{
    return m_properties->isBiDirectionalOverridden();
}

void SC_TableProperties::setBiDirectional(uint8_t value)
{
    m_properties->setBiDirectional(value);
}

bool SC_TableProperties::isAutoFit() const
{
    return m_properties->getAutoFit() != 0;
}

bool SC_TableProperties::isDoNotWrapText() const
{
    return m_properties->getDoNotWrapText() != 0;
}

uint8_t SC_TableProperties::getCantSplit() const
{
    // The later form of the flag, where the row has it, stands for the row.
    if (m_properties->getOverridden().CantSplit90)
        return m_properties->getCantSplit90();
    return m_properties->getCantSplit();
}

void SC_TableProperties::setCantSplit(uint8_t value)
{
    m_properties->setCantSplit(value);
    m_properties->setCantSplit90(value);
}

SC_Color SC_TableProperties::getShadingColor() const
{
    return colorOf(m_properties->getShading().backgroundColour);
}

bool SC_TableProperties::isShadingOverridden() const
{
    return m_properties->isShadingOverridden();
}

void SC_TableProperties::setShadingColor(const SC_Color& color)
{
    CsColour& c = m_properties->getShadingReference().backgroundColour;
    c.red = color.Red();
    c.green = color.Green();
    c.blue = color.Blue();
    c.alpha = color.Alpha();
}

#define ZV_SC_BORDER(Name, Word)                                                                                       \
    ORX::Smart_ptr<SC_Border> SC_TableProperties::getBorder_##Name() const                                             \
    {                                                                                                                  \
        return borderOf(m_properties->get##Word());                                                                    \
    }                                                                                                                  \
    void SC_TableProperties::setBorder_##Name(const ORX::Smart_ptr<SC_Border>& border)                                 \
    {                                                                                                                  \
        copyBorder(m_properties->get##Word##Reference(), border);                                                      \
    }
ZV_SC_BORDER(Top, TopBorder)
ZV_SC_BORDER(Left, LeftBorder)
ZV_SC_BORDER(Bottom, BottomBorder)
ZV_SC_BORDER(Right, RightBorder)
ZV_SC_BORDER(InsideH, InnerHorizontalBorder)
ZV_SC_BORDER(InsideV, InnerVerticalBorder)
#undef ZV_SC_BORDER

bool SC_TableProperties::isBorder_TopOverridden() const
{
    return m_properties->isTopBorderOverridden();
}

bool SC_TableProperties::isBorder_BottomOverridden() const
{
    return m_properties->isBottomBorderOverridden();
}

bool SC_TableProperties::isBorder_RightOverridden() const
{
    return m_properties->isRightBorderOverridden();
}

bool SC_TableProperties::isBorder_InsideHOverridden() const
{
    return m_properties->isInnerHorizontalBorderOverridden();
}

bool SC_TableProperties::isBorder_InsideVOverridden() const
{
    return m_properties->isInnerVerticalBorderOverridden();
}

ORX::Smart_ptr<SC_TableCellDescriptor> SC_TableProperties::getTableCellDescriptorPtr(uint8_t cell)
{
    return ORX::Smart_ptr<SC_TableCellDescriptor>(
        new SC_TableCellDescriptor(&m_properties->getTableCellDescriptorReference(cell), cell, false));
}

WrdTableCellDescriptor& SC_TableProperties::getTableCellPropsReference(uint8_t cell)
{
    return m_properties->getTableCellDescriptorReference(cell);
}

} // namespace SCEngine
} // namespace ORX
