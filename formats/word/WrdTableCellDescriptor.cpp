/*
 * Builds, clears, copies, compares and clones a table cell's record by expanding the lists of the
 * header. A small macro is defined just before each expansion and undefined just after, so an
 * entry added to a list reaches these methods without a change here. The exceptions are the
 * constructor, isBasicOverridden and the argument list in clone, which spell the names out and
 * have to be kept in step by hand.
 */
#include "formats/word/WrdTableCellDescriptor.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdShading.h"

#include <memory>

WrdTableCellDescriptor::WrdTableCellDescriptorOverridden::WrdTableCellDescriptorOverridden()
{
    clear();
}

void WrdTableCellDescriptor::WrdTableCellDescriptorOverridden::clear()
{
#define ZV_CLEAR_FLAG(name) name = 0;
    ZV_WRD_TC_FLAGS(ZV_CLEAR_FLAG)
#undef ZV_CLEAR_FLAG
}

bool WrdTableCellDescriptor::WrdTableCellDescriptorOverridden::operator==(
    const WrdTableCellDescriptorOverridden& other) const
{
#define ZV_COMPARE_FLAG(name)                                                                                          \
    if (name != other.name)                                                                                            \
        return false;
    ZV_WRD_TC_FLAGS(ZV_COMPARE_FLAG)
#undef ZV_COMPARE_FLAG
    return true;
}

// A cell with only shading or padding set answers false here and true from isAnythingOverridden.
bool WrdTableCellDescriptor::WrdTableCellDescriptorOverridden::isBasicOverridden() const
{
    return TopBorder || LeftBorder || BottomBorder || RightBorder || WidthUnit || Width ||
           IsFirstInRangeOfMergedCells || IsMergedWithPrecedingCell || VerticalTextFlow || BottomToTopTextFlow ||
           RotateFont || IsVerticallyMergedCell || IsFirstInSetOfVerticallyMergedCells || FitText || NoWrap;
}

bool WrdTableCellDescriptor::WrdTableCellDescriptorOverridden::isAnythingOverridden() const
{
#define ZV_ANY_FLAG(name)                                                                                              \
    if (name)                                                                                                          \
        return true;
    ZV_WRD_TC_FLAGS(ZV_ANY_FLAG)
#undef ZV_ANY_FLAG
    return false;
}

// Wipes the records it is handed, because reset runs on them too. Content that is to be kept has
// to be assigned afterwards, as clone does.
WrdTableCellDescriptor::WrdTableCellDescriptor(WrdShading* shading, WrdBorder* top, WrdBorder* left,
                                               WrdBorder* bottom, WrdBorder* right, WrdBorder* diagonalDown,
                                               WrdBorder* diagonalUp)
    : m_pShading(shading ? shading : new WrdShading()), m_pTopBorder(top ? top : new WrdBorder()),
      m_pLeftBorder(left ? left : new WrdBorder()), m_pBottomBorder(bottom ? bottom : new WrdBorder()),
      m_pRightBorder(right ? right : new WrdBorder()),
      m_pDiagonalDownBorder(diagonalDown ? diagonalDown : new WrdBorder()),
      m_pDiagonalUpBorder(diagonalUp ? diagonalUp : new WrdBorder())
{
    reset();
}

WrdTableCellDescriptor::WrdTableCellDescriptor()
    : WrdTableCellDescriptor(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
}

WrdTableCellDescriptor::~WrdTableCellDescriptor()
{
#define ZV_DELETE_RECORD(type, name) delete m_p##name;
    ZV_WRD_TC_RECORDS(ZV_DELETE_RECORD)
#undef ZV_DELETE_RECORD
}

void WrdTableCellDescriptor::reset()
{
    m_overridden.clear();
// Writes the fields directly, since the setters and the Reference getters would raise the flags
// just cleared.
#define ZV_RESET(kind, type, name) m_##name = static_cast<type>(0);
    ZV_WRD_TC_PROPERTIES(ZV_RESET)
#undef ZV_RESET
#define ZV_RESET_RECORD(type, name) m_p##name->reset();
    ZV_WRD_TC_RECORDS(ZV_RESET_RECORD)
#undef ZV_RESET_RECORD
}

WrdTableCellDescriptor& WrdTableCellDescriptor::operator=(const WrdTableCellDescriptor& other)
{
    if (this == &other)
        return *this;
    m_overridden = other.m_overridden;
// Copies content into this cell's own records. Copying the pointers instead would make two cells
// delete the same ones.
#define ZV_COPY_RECORD(type, name) *m_p##name = *other.m_p##name;
    ZV_WRD_TC_RECORDS(ZV_COPY_RECORD)
#undef ZV_COPY_RECORD
#define ZV_COPY(kind, type, name) m_##name = other.m_##name;
    ZV_WRD_TC_PROPERTIES(ZV_COPY)
#undef ZV_COPY
    return *this;
}

bool WrdTableCellDescriptor::operator==(const WrdTableCellDescriptor& other) const
{
    // Flags count as content: a width of 0 given through setWidth and a width of 0 that was not
    // given are unequal.
    if (m_overridden != other.m_overridden)
        return false;
#define ZV_EQUAL_RECORD(type, name)                                                                                    \
    if (*m_p##name != *other.m_p##name)                                                                                \
        return false;
    ZV_WRD_TC_RECORDS(ZV_EQUAL_RECORD)
#undef ZV_EQUAL_RECORD
#define ZV_EQUAL(kind, type, name)                                                                                     \
    if (m_##name != other.m_##name)                                                                                    \
        return false;
    ZV_WRD_TC_PROPERTIES(ZV_EQUAL)
#undef ZV_EQUAL
    return true;
}

WrdTableCellDescriptor* WrdTableCellDescriptor::clone() const
{
// Declares one local guard per record, named Shading, TopBorder and so on as the argument list
// below expects. Each frees its clone if a later step throws.
#define ZV_CLONE_RECORD(type, name) std::unique_ptr<type> name(m_p##name->clone());
    ZV_WRD_TC_RECORDS(ZV_CLONE_RECORD)
#undef ZV_CLONE_RECORD
    std::unique_ptr<WrdTableCellDescriptor> copy(new WrdTableCellDescriptor(
        Shading.get(), TopBorder.get(), LeftBorder.get(), BottomBorder.get(), RightBorder.get(),
        DiagonalDownBorder.get(), DiagonalUpBorder.get()));
// The copy owns the records from here on. Its constructor has reset them, so the assignment that
// follows puts back their content along with the values and flags.
#define ZV_RELEASE_RECORD(type, name) name.release();
    ZV_WRD_TC_RECORDS(ZV_RELEASE_RECORD)
#undef ZV_RELEASE_RECORD
    *copy = *this;
    return copy.release();
}
