#include "formats/word/WrdTableProperties.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <vector>

namespace {

constexpr bool sameName(const char* a, const char* b)
{
    return *a == *b && (*a == '\0' || sameName(a + 1, b + 1));
}

// The eight flags of the 0xD63E modifier, which neither comparison nor the
// override test looks at.
constexpr bool isCellPaddingFlag(const char* name)
{
    return sameName(name, "DefaultCellTopCellPaddingUnit") || sameName(name, "DefaultCellLeftCellPaddingUnit") ||
           sameName(name, "DefaultCellBottomCellPaddingUnit") || sameName(name, "DefaultCellRightCellPaddingUnit") ||
           sameName(name, "DefaultCellTopCellPadding") || sameName(name, "DefaultCellLeftCellPadding") ||
           sameName(name, "DefaultCellBottomCellPadding") || sameName(name, "DefaultCellRightCellPadding");
}

// The colour index nearest the colour, where the index set does not give it.
void indexColour(Word97ColorEnums& index, const CsColour& colour)
{
    CsColour indexed;
    WrdProperty::convertWord97ColorEnumToColor(index, indexed);
    if (colour.alpha == 0)
        index = eWord97Auto;
    else if (indexed != colour)
        index = WrdProperty::nearestWord97Color(colour);
}

} // namespace

WrdTableProperties::WrdTablePropertiesOverridden::WrdTablePropertiesOverridden()
{
    clear();
}

void WrdTableProperties::WrdTablePropertiesOverridden::clear()
{
#define ZV_CLEAR_FLAG(name) name = 0;
    ZV_WRD_TAP_FLAGS(ZV_CLEAR_FLAG)
#undef ZV_CLEAR_FLAG
}

bool WrdTableProperties::WrdTablePropertiesOverridden::operator==(const WrdTablePropertiesOverridden& other) const
{
#define ZV_COMPARE_FLAG(name)                                                                                          \
    if (!isCellPaddingFlag(#name) && !sameName(#name, "DttmRevisionMark") && name != other.name)                      \
        return false;
    ZV_WRD_TAP_FLAGS(ZV_COMPARE_FLAG)
#undef ZV_COMPARE_FLAG
    return true;
}

bool WrdTableProperties::WrdTablePropertiesOverridden::isAnythingOverridden() const
{
#define ZV_ANY_FLAG(name)                                                                                              \
    if (!isCellPaddingFlag(#name) && name)                                                                             \
        return true;
    ZV_WRD_TAP_FLAGS(ZV_ANY_FLAG)
#undef ZV_ANY_FLAG
    return false;
}

void WrdTableProperties::WrdTableCellDescriptorCollection::reset()
{
    for (uint32_t i = 0; i < m_count; ++i)
        delete m_vector[i];
    resize(0);
}

WrdTableProperties::WrdTableCellDescriptorCollection&
WrdTableProperties::WrdTableCellDescriptorCollection::operator=(const WrdTableCellDescriptorCollection& other)
{
    if (this == &other)
        return *this;
    reset();
    reserve(other.m_count);
    for (uint32_t i = 0; i < other.m_count; ++i) {
        std::unique_ptr<WrdTableCellDescriptor> cell(other.m_vector[i]->clone());
        push_back(cell.get());
        cell.release();
    }
    return *this;
}

WrdTableProperties::WrdTableProperties(WrdTableAutoformatLookSpecifier* look, WrdTableCellDescriptor* cellTemplate,
                                       WrdShading* shading, WrdBorder* top, WrdBorder* left, WrdBorder* bottom,
                                       WrdBorder* right, WrdBorder* innerHorizontal, WrdBorder* innerVertical,
                                       WrdBorder* diagonalDown, WrdBorder* diagonalUp, WrdDateTime* revisionDateTime)
    : m_pTableAutoformatLookSpecifier(look ? look : new WrdTableAutoformatLookSpecifier()),
      m_pShading(shading ? shading : new WrdShading()), m_pTopBorder(top ? top : new WrdBorder()),
      m_pLeftBorder(left ? left : new WrdBorder()), m_pBottomBorder(bottom ? bottom : new WrdBorder()),
      m_pRightBorder(right ? right : new WrdBorder()),
      m_pInnerHorizontalBorder(innerHorizontal ? innerHorizontal : new WrdBorder()),
      m_pInnerVerticalBorder(innerVertical ? innerVertical : new WrdBorder()),
      m_pDiagonalDownBorder(diagonalDown ? diagonalDown : new WrdBorder()),
      m_pDiagonalUpBorder(diagonalUp ? diagonalUp : new WrdBorder()),
      m_pDttmRevisionMark(revisionDateTime ? revisionDateTime : new WrdDateTime()),
      m_pTemplate(cellTemplate ? cellTemplate : new WrdTableCellDescriptor()), m_boundaries(10)
{
    reset();
}

WrdTableProperties::WrdTableProperties()
    : WrdTableProperties(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr)
{
}

WrdTableProperties::~WrdTableProperties()
{
    m_cells.reset();
#define ZV_DELETE_RECORD(type, name) delete m_p##name;
    ZV_WRD_TAP_RECORDS(ZV_DELETE_RECORD)
#undef ZV_DELETE_RECORD
    delete m_pTemplate;
}

void WrdTableProperties::reset()
{
    m_overridden.clear();
#define ZV_RESET(kind, type, name, initial) m_##name = static_cast<type>(initial);
    ZV_WRD_TAP_PROPERTIES(ZV_RESET)
#undef ZV_RESET
#define ZV_RESET_RECORD(type, name) m_p##name->reset();
    ZV_WRD_TAP_RECORDS(ZV_RESET_RECORD)
#undef ZV_RESET_RECORD
    m_boundaries.resize(0);
    m_cells.reset();
    m_NumberOfCells = 0;
}

WrdTableProperties* WrdTableProperties::clone() const
{
#define ZV_CLONE_RECORD(type, name) std::unique_ptr<type> name(m_p##name->clone());
    ZV_WRD_TAP_RECORDS(ZV_CLONE_RECORD)
#undef ZV_CLONE_RECORD
    std::unique_ptr<WrdTableCellDescriptor> cellTemplate(m_pTemplate->clone());
    std::unique_ptr<WrdTableProperties> copy(new WrdTableProperties(
        TableAutoformatLookSpecifier.get(), cellTemplate.get(), Shading.get(), TopBorder.get(), LeftBorder.get(),
        BottomBorder.get(), RightBorder.get(), InnerHorizontalBorder.get(), InnerVerticalBorder.get(),
        DiagonalDownBorder.get(), DiagonalUpBorder.get(), DttmRevisionMark.get()));
#define ZV_RELEASE_RECORD(type, name) name.release();
    ZV_WRD_TAP_RECORDS(ZV_RELEASE_RECORD)
#undef ZV_RELEASE_RECORD
    cellTemplate.release();
    *copy = *this;
    return copy.release();
}

WrdTableProperties& WrdTableProperties::operator=(const WrdTableProperties& other)
{
    if (this == &other)
        return *this;
    m_overridden = other.m_overridden;
#define ZV_COPY_RECORD(type, name) *m_p##name = *other.m_p##name;
    ZV_WRD_TAP_RECORDS(ZV_COPY_RECORD)
#undef ZV_COPY_RECORD
#define ZV_COPY(kind, type, name, initial) m_##name = other.m_##name;
    ZV_WRD_TAP_PROPERTIES(ZV_COPY)
#undef ZV_COPY
    m_NumberOfCells = other.m_NumberOfCells;
    m_boundaries.resize(0);
    if (m_NumberOfCells >= 1)
        for (int32_t i = 0; i <= m_NumberOfCells; ++i)
            m_boundaries.push_back(other.getPositionOfCell(static_cast<uint16_t>(i)));
    m_cells = other.m_cells;
    return *this;
}

bool WrdTableProperties::operator==(const WrdTableProperties& other) const
{
    if (m_overridden != other.m_overridden || m_NumberOfCells != other.m_NumberOfCells)
        return false;
#define ZV_EQUAL_RECORD(type, name)                                                                                    \
    if (*m_p##name != *other.m_p##name)                                                                                \
        return false;
    ZV_WRD_TAP_RECORDS(ZV_EQUAL_RECORD)
#undef ZV_EQUAL_RECORD
#define ZV_EQUAL(kind, type, name, initial)                                                                            \
    if (!isCellPaddingFlag(#name) && m_##name != other.m_##name)                                                      \
        return false;
    ZV_WRD_TAP_PROPERTIES(ZV_EQUAL)
#undef ZV_EQUAL
    if (m_cells.m_count != other.m_cells.m_count)
        return false;
    for (uint32_t i = 0; i < m_cells.m_count; ++i)
        if (*m_cells.m_vector[i] != *other.m_cells.m_vector[i])
            return false;
    for (int32_t i = 0; i <= m_NumberOfCells; ++i)
        if (getPositionOfCell(static_cast<uint16_t>(i)) != other.getPositionOfCell(static_cast<uint16_t>(i)))
            return false;
    return true;
}

int16_t WrdTableProperties::getPositionOfCell(uint16_t index) const
{
    return index < m_boundaries.m_count ? m_boundaries.m_vector[index] : int16_t(0);
}

void WrdTableProperties::setPositionOfCell(uint16_t index, int16_t position)
{
    if (m_boundaries.m_count == 0)
        return;
    m_boundaries.at(index) = position;
    m_overridden.PositionOfCells = 1;
}

const WrdTableCellDescriptor& WrdTableProperties::getTableCellDescriptor(uint16_t index) const
{
    return *m_cells.at(index);
}

WrdTableCellDescriptor& WrdTableProperties::getTableCellDescriptorReference(uint16_t index)
{
    const int16_t n = m_NumberOfCells < 0 ? int16_t(0) : m_NumberOfCells;
    if (index >= n || index >= m_cells.m_count)
        insertCells(n, static_cast<int16_t>(index - n + 1), 0);
    m_overridden.Cells = 1;
    return *m_cells.at(index);
}

void WrdTableProperties::insertCells(int16_t index, int16_t count, int16_t width)
{
    m_overridden.NumberOfCells = 1;
    int32_t n = m_NumberOfCells < 0 ? 0 : m_NumberOfCells;
    if (index < 0 || index > n)
        throw CsException(1005);
    if (count > kMaximumNumberOfCells - n)
        count = static_cast<int16_t>(kMaximumNumberOfCells - n);
    if (count <= 0)
        return;
    // The cells and boundaries as they stand, made whole for n cells.
    std::vector<WrdTableCellDescriptor*> cells(m_cells.m_vector, m_cells.m_vector + m_cells.m_count);
    std::vector<int16_t> bounds(m_boundaries.m_vector, m_boundaries.m_vector + m_boundaries.m_count);
    m_cells.resize(0);
    struct Owner
    {
        std::vector<WrdTableCellDescriptor*>& cells;
        ~Owner()
        {
            for (WrdTableCellDescriptor* cell : cells)
                delete cell;
        }
    } owner{cells};
    while (cells.size() > static_cast<size_t>(n)) {
        delete cells.back();
        cells.pop_back();
    }
    while (cells.size() < static_cast<size_t>(n)) {
        cells.push_back(nullptr);
        cells.back() = m_pTemplate->clone();
    }
    bounds.resize(static_cast<size_t>(n) + 1, 0);
    const int32_t m = n + count;
    cells.insert(cells.begin() + index, static_cast<size_t>(count), nullptr);
    bounds.resize(static_cast<size_t>(m) + 1, 0);
    for (int32_t j = m - 1; j >= index + count; --j)
        bounds[j + 1] = narrow(bounds[j + 1 - count] + count * width);
    for (int32_t j = index; j < index + count; ++j) {
        if (j <= 0) {
            bounds[0] = 0;
            bounds[1] = width;
            cells[0] = m_pTemplate->clone();
        } else {
            bounds[j + 1] = narrow(bounds[j] + width);
            cells[j] = cells[j - 1]->clone();
        }
        cells[j]->setWidth(width);
        cells[j]->setWidthUnit(eUnitTwips);
    }
    m_boundaries.resize(0);
    m_boundaries.reserve(static_cast<uint32_t>(m) + 1);
    for (int16_t b : bounds)
        m_boundaries.push_back(b);
    m_cells.reserve(static_cast<uint32_t>(m));
    for (WrdTableCellDescriptor*& cell : cells) {
        m_cells.push_back(cell);
        cell = nullptr;
    }
    m_NumberOfCells = static_cast<int16_t>(m);
}

void WrdTableProperties::deleteCells(int16_t index, int16_t count)
{
    m_overridden.NumberOfCells = 1;
    const int32_t n = m_NumberOfCells < 0 ? 0 : m_NumberOfCells;
    int32_t k = int32_t(m_boundaries.m_count) - index - 1;
    if (count < k)
        k = count;
    // What a row holds is never more than its cells.
    if (k > n - index)
        k = n - index;
    if (k <= 0 || index < 0)
        return;
    const int32_t lim = index + k;
    const int32_t removed = m_boundaries[static_cast<uint32_t>(lim)] - m_boundaries[static_cast<uint32_t>(index)];
    std::vector<WrdTableCellDescriptor*> cells(m_cells.m_vector, m_cells.m_vector + m_cells.m_count);
    for (int32_t i = index; i < lim && i < static_cast<int32_t>(cells.size()); ++i) {
        delete cells[i];
        cells[i] = nullptr;
    }
    if (lim <= static_cast<int32_t>(cells.size()))
        cells.erase(cells.begin() + index, cells.begin() + lim);
    else if (index < static_cast<int32_t>(cells.size()))
        cells.erase(cells.begin() + index, cells.end());
    for (int32_t i = index; i + k < n && i + 1 + k < static_cast<int32_t>(m_boundaries.m_count); ++i)
        m_boundaries[static_cast<uint32_t>(i + 1)] = narrow(m_boundaries[static_cast<uint32_t>(i + 1 + k)] - removed);
    m_NumberOfCells = static_cast<int16_t>(n - k);
    m_boundaries.resize(m_NumberOfCells >= 1 ? static_cast<uint32_t>(m_NumberOfCells) + 1 : 0);
    m_cells.resize(0);
    for (WrdTableCellDescriptor* cell : cells)
        m_cells.push_back(cell);
}

void WrdTableProperties::setNumberOfCellsForRow(int16_t number)
{
    m_overridden.NumberOfCells = 1;
    m_boundaries.resize(0);
    m_cells.reset();
    if (number > kMaximumNumberOfCells)
        number = kMaximumNumberOfCells;
    m_NumberOfCells = number;
    if (number < 1)
        return;
    m_cells.reserve(static_cast<uint32_t>(number));
    m_boundaries.reserve(static_cast<uint32_t>(number) + 1);
    for (int16_t i = 0; i < number; ++i) {
        std::unique_ptr<WrdTableCellDescriptor> cell(m_pTemplate->clone());
        m_cells.push_back(cell.get());
        cell.release();
    }
    for (int16_t i = 0; i <= number; ++i)
        m_boundaries.push_back(0);
}

void WrdTableProperties::applyOrAccumulateBaseProperties(const WrdTableProperties& base, bool accumulate)
{
    const WrdTablePropertiesOverridden& from = base.m_overridden;
#define ZV_TAKE(flag) (from.flag && (accumulate || !m_overridden.flag))
#define ZV_INHERIT(kind, type, name, initial)                                                                          \
    if (ZV_TAKE(name)) {                                                                                               \
        m_##name = base.m_##name;                                                                                      \
        m_overridden.name = 1;                                                                                         \
    }
#define ZV_INHERIT_RECORD(type, name)                                                                                  \
    if (ZV_TAKE(name)) {                                                                                               \
        *m_p##name = *base.m_p##name;                                                                                  \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_WRD_TAP_PROPERTIES(ZV_INHERIT)
    ZV_WRD_TAP_RECORDS(ZV_INHERIT_RECORD)
    if (ZV_TAKE(Cells)) {
        m_cells = base.m_cells;
        m_overridden.Cells = 1;
    }
    if (ZV_TAKE(NumberOfCells)) {
        m_NumberOfCells = base.m_NumberOfCells;
        m_overridden.NumberOfCells = 1;
    }
    if (ZV_TAKE(PositionOfCells)) {
        m_boundaries = base.m_boundaries;
        m_overridden.PositionOfCells = 1;
    }
    if (from.TableBordersGiven)
        m_overridden.TableBordersGiven = 1;
#undef ZV_INHERIT_RECORD
#undef ZV_INHERIT
#undef ZV_TAKE
}

void WrdTableProperties::giveCellsTheTableBordersAndShading(bool firstRow, bool lastRow)
{
    const int16_t count = m_NumberOfCells < 0 ? int16_t(0) : m_NumberOfCells;
    const uint32_t n = static_cast<uint32_t>(count) < m_cells.m_count ? static_cast<uint32_t>(count) : m_cells.m_count;
    typedef WrdTableCellDescriptor Cell;
    for (uint32_t i = 0; i < n; ++i) {
        Cell& cell = *m_cells.at(i);
        const struct
        {
            bool own;
            WrdBorder& (Cell::*side)();
            bool tableGiven;
            const WrdBorder& table;
        } sides[] = {
            {cell.isTopBorderOverridden(), &Cell::getTopBorderReference,
             firstRow ? m_overridden.TopBorder != 0 : m_overridden.InnerHorizontalBorder != 0,
             firstRow ? *m_pTopBorder : *m_pInnerHorizontalBorder},
            {cell.isLeftBorderOverridden(), &Cell::getLeftBorderReference,
             i == 0 ? m_overridden.LeftBorder != 0 : m_overridden.InnerVerticalBorder != 0,
             i == 0 ? *m_pLeftBorder : *m_pInnerVerticalBorder},
            {cell.isBottomBorderOverridden(), &Cell::getBottomBorderReference,
             lastRow ? m_overridden.BottomBorder != 0 : m_overridden.InnerHorizontalBorder != 0,
             lastRow ? *m_pBottomBorder : *m_pInnerHorizontalBorder},
            {cell.isRightBorderOverridden(), &Cell::getRightBorderReference,
             i + 1 == n ? m_overridden.RightBorder != 0 : m_overridden.InnerVerticalBorder != 0,
             i + 1 == n ? *m_pRightBorder : *m_pInnerVerticalBorder},
        };
        for (const auto& s : sides) {
            if (!s.own && !s.tableGiven)
                continue;
            WrdBorder& border = (cell.*s.side)();
            if (!s.own)
                border = s.table;
            indexColour(border.colourIndex, border.colour);
        }
        if (!cell.isShadingOverridden() && m_overridden.Shading)
            cell.getShadingReference() = *m_pShading;
        if (cell.isShadingOverridden()) {
            WrdShading& shading = cell.getShadingReference();
            indexColour(shading.foregroundColourIndex, shading.foregroundColour);
            indexColour(shading.backgroundColourIndex, shading.backgroundColour);
        }
    }
    for (WrdBorder* b : {m_pTopBorder, m_pLeftBorder, m_pBottomBorder, m_pRightBorder, m_pInnerHorizontalBorder,
                         m_pInnerVerticalBorder})
        indexColour(b->colourIndex, b->colour);
    m_overridden.TableBordersGiven = 1;
}

void WrdTableProperties::upgradeToVersion10(bool biDiLanguage)
{
    const int16_t gap = narrow(m_HalfOfGapBetweenTextInAdjColOfTableRow);
    if (!m_overridden.DefaultTableLeftCellPadding)
        setDefaultTableLeftCellPadding(gap);
    if (!m_overridden.DefaultTableLeftCellPaddingUnit)
        setDefaultTableLeftCellPaddingUnit(eUnitTwips);
    if (!m_overridden.DefaultTableRightCellPadding)
        setDefaultTableRightCellPadding(gap);
    if (!m_overridden.DefaultTableRightCellPaddingUnit)
        setDefaultTableRightCellPaddingUnit(eUnitTwips);
    if (!m_overridden.TableAlignment) {
        if (m_Justification == 1)
            setTableAlignment(eTableAlignCenter);
        else if (m_Justification == 2)
            setTableAlignment(biDiLanguage ? eTableAlignStart : eTableAlignEnd);
        else
            setTableAlignment(biDiLanguage ? eTableAlignEnd : eTableAlignStart);
    }
}
