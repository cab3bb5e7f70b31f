/*
 * Holds the properties of a section together with a flag for each that tells whether it was set or
 * merely has its initial value. Macro lists of flags, properties and records generate the bodies,
 * so that resetting, copying and merging run over the same names. Records such as borders are
 * owned through pointers and copied by value, while column gaps and widths live in maps with an
 * entry for each column that was set. fillOpenFrom and restateOver combine two sets by looking at
 * the flags, not at the values.
 */
#include "formats/word/WrdSectionProperties.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdOutlineListData.h"

#include <memory>

// The flags get their first value here, so a new set starts with nothing marked as overridden.
WrdSectionProperties::WrdSectionPropertiesOverridden::WrdSectionPropertiesOverridden()
{
    clear();
}

void WrdSectionProperties::WrdSectionPropertiesOverridden::clear()
{
#define ZV_CLEAR_FLAG(name) name = 0;
    ZV_WRD_SEP_FLAGS(ZV_CLEAR_FLAG)
#undef ZV_CLEAR_FLAG
}

bool WrdSectionProperties::WrdSectionPropertiesOverridden::isAnythingOverridden() const
{
#define ZV_ANY_FLAG(name)                                                                                              \
    if (name)                                                                                                          \
        return true;
    ZV_WRD_SEP_FLAGS(ZV_ANY_FLAG)
#undef ZV_ANY_FLAG
    return false;
}

// Takes ownership of the records passed in, and the destructor deletes them; a null argument is
// replaced by a new record. reset() at the end wipes the contents of passed records too, so a
// caller who wants their values has to assign them afterwards, as clone() does.
WrdSectionProperties::WrdSectionProperties(WrdBorder* top, WrdBorder* left, WrdBorder* bottom, WrdBorder* right,
                                           WrdDateTime* revisionDateTime, WrdOutlineListData* outline)
    : m_pTopBorder(top ? top : new WrdBorder()), m_pLeftBorder(left ? left : new WrdBorder()),
      m_pBottomBorder(bottom ? bottom : new WrdBorder()), m_pRightBorder(right ? right : new WrdBorder()),
      m_pRevisionDateTime(revisionDateTime ? revisionDateTime : new WrdDateTime()),
      m_pOutlineListData(outline ? outline : new WrdOutlineListData(nullptr))
{
    m_pOutlineListData->init();
    reset();
}

WrdSectionProperties::WrdSectionProperties()
    : WrdSectionProperties(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
}

WrdSectionProperties::~WrdSectionProperties()
{
#define ZV_DELETE_RECORD(type, name) delete m_p##name;
    ZV_WRD_SEP_RECORDS(ZV_DELETE_RECORD)
#undef ZV_DELETE_RECORD
}

void WrdSectionProperties::reset()
{
    m_overridden.clear();
// Assigns the members directly and not through setters, so the initial values do not count as
// overridden.
#define ZV_RESET(type, name, initial) m_##name = static_cast<type>(initial);
    ZV_WRD_SEP_PROPERTIES(ZV_RESET)
#undef ZV_RESET
#define ZV_RESET_RECORD(type, name) m_p##name->reset();
    ZV_WRD_SEP_RECORDS(ZV_RESET_RECORD)
#undef ZV_RESET_RECORD
    m_ColumnGap.clear();
    m_ColumnWidthSpacing.clear();
}

WrdSectionProperties& WrdSectionProperties::operator=(const WrdSectionProperties& other)
{
    // Needed for more than speed: on self-assignment the clearing of the maps below would empty
    // the source as well, and the column entries would be lost.
    if (this == &other)
        return *this;
    m_overridden = other.m_overridden;
// Copies the contents into this set's own record. Copying the pointer would make two sets delete
// the same record.
#define ZV_COPY_RECORD(type, name) *m_p##name = *other.m_p##name;
    ZV_WRD_SEP_RECORDS(ZV_COPY_RECORD)
#undef ZV_COPY_RECORD
#define ZV_COPY(type, name, initial) m_##name = other.m_##name;
    ZV_WRD_SEP_PROPERTIES(ZV_COPY)
#undef ZV_COPY
    // The maps become the source's, so that no width of this set survives
    // to be written as one the source never had.
    m_ColumnGap.clear();
    m_ColumnWidthSpacing.clear();
    // count() is asked first because indexing a map adds a missing entry, which would then look
    // like a column that was set. Entries above kLastColumn are not carried over.
    for (uint32_t c = 0; c <= kLastColumn; ++c) {
        if (other.m_ColumnGap.count(c))
            m_ColumnGap[c] = other.m_ColumnGap[c];
        if (other.m_ColumnWidthSpacing.count(c))
            m_ColumnWidthSpacing[c] = other.m_ColumnWidthSpacing[c];
    }
    m_printData = other.m_printData;
    return *this;
}

// Takes from base what is marked there and open here. If base sets a property to 5, an unmarked
// one here becomes 5 and is marked, while one already set to 3 stays 3.
void WrdSectionProperties::fillOpenFrom(const WrdSectionProperties& base)
{
#define ZV_FILL(type, name, initial)                                                                                   \
    if (base.m_overridden.name && !m_overridden.name) {                                                                \
        m_##name = base.m_##name;                                                                                      \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_WRD_SEP_PROPERTIES(ZV_FILL)
#undef ZV_FILL
#define ZV_FILL_RECORD(type, name)                                                                                     \
    if (base.m_overridden.name && !m_overridden.name) {                                                                \
        *m_p##name = *base.m_p##name;                                                                                  \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_WRD_SEP_RECORDS(ZV_FILL_RECORD)
#undef ZV_FILL_RECORD
    for (uint32_t c = 0; c <= kLastColumn; ++c) {
        // Columns are merged one by one: a gap of this set's column 0 stays, and base's gap for
        // column 1 is added beside it.
        if (base.m_ColumnGap.count(c) && !m_ColumnGap.count(c))
            m_ColumnGap[c] = base.m_ColumnGap[c];
        if (base.m_ColumnWidthSpacing.count(c) && !m_ColumnWidthSpacing.count(c))
            m_ColumnWidthSpacing[c] = base.m_ColumnWidthSpacing[c];
    }
}

// Where earlier sets a property that this set leaves open, the initial value is written here as an
// explicit setting. With 5 in earlier and an initial value of 1, this set gets 1 and the mark, so
// laying it over earlier does not let the 5 show through; fillOpenFrom would have taken the 5.
void WrdSectionProperties::restateOver(const WrdSectionProperties& earlier)
{
    const uint16_t mark = m_RevisionMark;
    const int16_t author = m_IndexToAuthorIDOfRevision;
    // A copy of the flags as they were, because the expansions below change m_overridden in place.
    const WrdSectionPropertiesOverridden marks = m_overridden;
#define ZV_RESTATE(type, name, initial)                                                                                \
    if (earlier.m_overridden.name && !m_overridden.name) {                                                             \
        m_##name = static_cast<type>(initial);                                                                         \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_WRD_SEP_PROPERTIES(ZV_RESTATE)
#undef ZV_RESTATE
#define ZV_RESTATE_RECORD(type, name)                                                                                  \
    if (earlier.m_overridden.name && !m_overridden.name) {                                                             \
        m_p##name->reset();                                                                                            \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_WRD_SEP_RECORDS(ZV_RESTATE_RECORD)
#undef ZV_RESTATE_RECORD
    // The change's own mark stays as this set has it.
    m_RevisionMark = mark;
    m_IndexToAuthorIDOfRevision = author;
    // The flags return to their saved state along with the values, so a revision mark that this
    // set did not have is not made to look like an explicit one.
    m_overridden.RevisionMark = marks.RevisionMark;
    m_overridden.IndexToAuthorIDOfRevision = marks.IndexToAuthorIDOfRevision;
    m_overridden.RevisionDateTime = marks.RevisionDateTime;
}

WrdSectionProperties* WrdSectionProperties::clone() const
{
// Each clone sits in a unique_ptr named after its record, so those already made are freed if a
// later one throws. A record added to the list must also be passed to the constructor below, or
// release() would leave it without an owner.
#define ZV_CLONE_RECORD(type, name) std::unique_ptr<type> name(m_p##name->clone());
    ZV_WRD_SEP_RECORDS(ZV_CLONE_RECORD)
#undef ZV_CLONE_RECORD
    std::unique_ptr<WrdSectionProperties> copy(new WrdSectionProperties(
        TopBorder.get(), LeftBorder.get(), BottomBorder.get(), RightBorder.get(), RevisionDateTime.get(),
        OutlineListData.get()));
// The new set owns the records once its constructor has returned, so the pointers let go before
// anything else can throw; otherwise both would delete them. The assignment that follows is needed
// because the constructor has reset the cloned records.
#define ZV_RELEASE_RECORD(type, name) name.release();
    ZV_WRD_SEP_RECORDS(ZV_RELEASE_RECORD)
#undef ZV_RELEASE_RECORD
    *copy = *this;
    return copy.release();
}

bool WrdSectionProperties::isColumnGapOverridden(unsigned char column) const
{
    // Both the common flag and the column's own entry are required: after setColumnGap(1, 720),
    // column 1 is overridden and column 2 is not.
    return m_overridden.ColumnGap && m_ColumnGap.count(column) != 0;
}

bool WrdSectionProperties::isColumnWidthSpacingOverridden(unsigned char column) const
{
    return m_overridden.ColumnWidthSpacing && m_ColumnWidthSpacing.count(column) != 0;
}

uint32_t WrdSectionProperties::getColumnGap(unsigned char column) const
{
    // A result of 0 can mean a gap of 0 or no entry; isColumnGapOverridden tells them apart.
    return m_ColumnGap.count(column) ? m_ColumnGap[column] : 0;
}

uint32_t WrdSectionProperties::getColumnWidthSpacing(unsigned char column) const
{
    return m_ColumnWidthSpacing.count(column) ? m_ColumnWidthSpacing[column] : 0;
}

void WrdSectionProperties::setColumnGap(unsigned char column, uint32_t gap)
{
    // Use columns up to kLastColumn, since assignment, clone() and fillOpenFrom do not carry
    // higher ones.
    m_ColumnGap[column] = gap;
    m_overridden.ColumnGap = 1;
}

void WrdSectionProperties::setColumnWidthSpacing(unsigned char column, uint32_t width)
{
    m_ColumnWidthSpacing[column] = width;
    m_overridden.ColumnWidthSpacing = 1;
}

// Tests the flags and not the values, so a footnote start number explicitly set to 0 stays 0,
// while an unmarked one is set to 1.
void WrdSectionProperties::applyVersion10Defaults()
{
    if (!m_overridden.FootnotePosition)
        setFootnotePosition(1);
    if (!m_overridden.FootnoteNumberingRestart)
        setFootnoteNumberingRestart(0);
    if (!m_overridden.EndnoteNumberingRestart)
        setEndnoteNumberingRestart(0);
    if (!m_overridden.FootnoteStartNumber)
        setFootnoteStartNumber(1);
    if (!m_overridden.EndnoteStartNumber)
        setEndnoteStartNumber(1);
    if (!m_overridden.FootnoteNumberFormat)
        setFootnoteNumberFormat(0);
    if (!m_overridden.EndnoteNumberFormat)
        setEndnoteNumberFormat(2);
}
