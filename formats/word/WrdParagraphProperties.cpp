/*
 * Holds one paragraph's formatting as values paired with override flags, where the flag tells
 * whether the set itself states that value. Plain properties, owned records and flags each run
 * through a macro list, so that resetting, copying, comparing and inheriting cover the same
 * members. Tab stops sit outside those lists and are handled by hand: sorted lists of added and
 * deleted positions share the single Tabs flag, with descriptors made on demand from a prototype.
 * Sets are combined by taking over flagged values from a base, which either fills gaps or wins
 * over what is there. Several clearing methods drop a flag but leave the value behind, so the flag
 * has to be read first.
 */
#include "formats/word/WrdParagraphProperties.h"

#include "formats/word/WrdAutoNumberListDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTabDescriptor.h"

#include <memory>

namespace {

const int16_t kTabs = WrdParagraphProperties::s_bMaximumNumberOfTabStops;

// A count from the set, limited to what the lists hold.
int16_t inRange(int16_t count)
{
    return count < 0 ? 0 : count > kTabs ? kTabs : count;
}

} // namespace

WrdParagraphProperties::WrdParagraphPropertiesOverridden::WrdParagraphPropertiesOverridden()
{
    clear();
}

void WrdParagraphProperties::WrdParagraphPropertiesOverridden::clear()
{
// The list macro expands to one statement per flag, so a flag added to ZV_WRD_PAP_FLAGS is cleared
// here, and compared and tested below, with no further edit.
#define ZV_CLEAR_FLAG(name) name = 0;
    ZV_WRD_PAP_FLAGS(ZV_CLEAR_FLAG)
#undef ZV_CLEAR_FLAG
}

bool WrdParagraphProperties::WrdParagraphPropertiesOverridden::operator==(
    const WrdParagraphPropertiesOverridden& other) const
{
#define ZV_COMPARE_FLAG(name)                                                                                          \
    if (name != other.name)                                                                                            \
        return false;
    ZV_WRD_PAP_FLAGS(ZV_COMPARE_FLAG)
#undef ZV_COMPARE_FLAG
    return true;
}

// Looks at the flags alone: a value that differs from its initial one does not count unless its
// flag is set.
bool WrdParagraphProperties::WrdParagraphPropertiesOverridden::isAnythingOverridden() const
{
#define ZV_ANY_FLAG(name)                                                                                              \
    if (name)                                                                                                          \
        return true;
    ZV_WRD_PAP_FLAGS(ZV_ANY_FLAG)
#undef ZV_ANY_FLAG
    return false;
}

// Takes ownership of the records passed in and makes a default for each null one. The closing
// reset() also resets the records just received, so their contents do not survive construction; a
// caller that wants them must assign them afterwards, as clone() does. The tab prototype is not
// among the records reset. The set stays uninitialised until init() is called.
WrdParagraphProperties::WrdParagraphProperties(WrdShading* shading, WrdLineSpaceDescriptor* lineSpace,
                                               WrdDropCap* dropCap, WrdBorder* top, WrdBorder* left,
                                               WrdBorder* bottom, WrdBorder* right, WrdBorder* between,
                                               WrdBorder* bar, WrdAutoNumberListDescriptor* autoNumber,
                                               WrdDateTime* revisionDateTime,
                                               WrdNumberRevisionMarkData* numberRevision,
                                               WrdTabDescriptor* tabPrototype)
    : m_pShading(shading ? shading : new WrdShading()),
      m_pLineSpace(lineSpace ? lineSpace : new WrdLineSpaceDescriptor()),
      m_pDropCap(dropCap ? dropCap : new WrdDropCap()), m_pBorderTop(top ? top : new WrdBorder()),
      m_pBorderLeft(left ? left : new WrdBorder()), m_pBorderBottom(bottom ? bottom : new WrdBorder()),
      m_pBorderRight(right ? right : new WrdBorder()), m_pBorderBetween(between ? between : new WrdBorder()),
      m_pBorderBar(bar ? bar : new WrdBorder()),
      m_pAutoNumberListDescriptor(autoNumber ? autoNumber : new WrdAutoNumberListDescriptor(nullptr)),
      m_pDttmRevisionMark(revisionDateTime ? revisionDateTime : new WrdDateTime()),
      m_pNumberRevisionMarkData(numberRevision ? numberRevision : new WrdNumberRevisionMarkData(nullptr)),
      m_pTabPrototype(tabPrototype ? tabPrototype : new WrdTabDescriptor())
{
    zeroTabArrays();
    reset();
}

WrdParagraphProperties::WrdParagraphProperties()
    : WrdParagraphProperties(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr)
{
    init();
}

WrdParagraphProperties::~WrdParagraphProperties()
{
    // The loop goes by the list's own count, which is zero when no tab stop ever needed a
    // descriptor.
    for (uint32_t i = 0; i < m_tabDescriptors.m_count; ++i)
        delete m_tabDescriptors[i];
#define ZV_DELETE_RECORD(type, name) delete m_p##name;
    ZV_WRD_PAP_RECORDS(ZV_DELETE_RECORD)
#undef ZV_DELETE_RECORD
    delete m_pTabPrototype;
}

// Makes all kTabs descriptors in one go, or does nothing if there are some already. Other methods
// take a nonzero count to mean that each index below kTabs can be used, so the list must not be
// filled piecemeal.
void WrdParagraphProperties::makeTabDescriptors()
{
    if (m_tabDescriptors.m_count != 0)
        return;
    m_tabDescriptors.reserve(kTabs);
    for (int16_t i = 0; i < kTabs; ++i) {
        // The unique_ptr owns the descriptor until the list holds it, so an exception from
        // push_back does not leak it.
        std::unique_ptr<WrdTabDescriptor> descriptor(m_pTabPrototype->clone());
        m_tabDescriptors.push_back(descriptor.get());
        descriptor.release();
    }
}

// The tab descriptors of an initialised set are made when a tab stop first
// needs one: a set without them reads as the prototype's (tabDescriptorAt),
// so that the many sets a load makes and copies carry no descriptors of
// their own. A set from the constructor alone has none to give until then.
void WrdParagraphProperties::init()
{
    m_initialised = true;
    zeroTabArrays();
}

// Puts descriptors already made back to the prototype's state. With none made there is nothing to
// do, since such a set reads as the prototype anyway.
void WrdParagraphProperties::resetTabDescriptors()
{
    for (uint32_t i = 0; i < m_tabDescriptors.m_count; ++i)
        *m_tabDescriptors[i] = *m_pTabPrototype;
}

// Clears positions and tolerances only. The two counts are left to the caller, and reset() and
// resetListProperties() zero them as well.
void WrdParagraphProperties::zeroTabArrays()
{
    for (int16_t i = 0; i < kTabs; ++i)
        m_TabPositionAdded[i] = m_TabPositionDeleted[i] = m_TabDeletionTolerance[i] = 0;
}

// Brings flags, counts, positions, properties and records back to their initial state. The records
// are reset in place, so pointers to them stay valid. Tab descriptors already made are neither
// deleted nor changed, and m_initialised keeps its value.
void WrdParagraphProperties::reset()
{
    m_overridden.clear();
    m_NumberOfTabStopsAdded = 0;
    m_NumberOfTabStopsDeleted = 0;
    zeroTabArrays();
#define ZV_RESET(kind, type, name, initial) m_##name = static_cast<type>(initial);
    ZV_WRD_PAP_PROPERTIES(ZV_RESET)
#undef ZV_RESET
#define ZV_RESET_RECORD(type, name) m_p##name->reset();
    ZV_WRD_PAP_RECORDS(ZV_RESET_RECORD)
#undef ZV_RESET_RECORD
}

// Resets the whole set except for the properties named in ZV_KEPT, which survive only where they
// were overridden. A listed property without its flag goes back to its initial value like the
// rest.
void WrdParagraphProperties::resetStylableProperties()
{
    const WrdParagraphPropertiesOverridden kept = m_overridden;
#define ZV_KEPT(X)                                                                                                     \
    X(ParagraphInTable) X(TableTrailerParagraph) X(TableNestingLevel) X(InnerTableCell) X(InnerTableTrailerParagraph)  \
    X(TableCellCharacterNotZeroHeight) X(RevisionMark) X(AuthorIDForRevision) X(ColumnIndex) X(TablePart)
// The values are noted in locals named after the properties, because reset() wipes them along with
// the flags. Notes and restores use the same list, so a property added to ZV_KEPT is handled in
// both places.
#define ZV_NOTE(name) const auto name = m_##name;
    ZV_KEPT(ZV_NOTE)
#undef ZV_NOTE
    reset();
#define ZV_RESTORE(name)                                                                                               \
    if (kept.name) {                                                                                                   \
        m_##name = name;                                                                                               \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_KEPT(ZV_RESTORE)
#undef ZV_RESTORE
#undef ZV_KEPT
}

// Drops what a list level can supply: tab stops, list membership and indents, each with its flag,
// so that these can be inherited again. ListLevel goes to 9, the others to 0. Properties not named
// here keep both value and flag.
void WrdParagraphProperties::resetListProperties()
{
    m_NumberOfTabStopsAdded = 0;
    m_NumberOfTabStopsDeleted = 0;
    m_overridden.Tabs = 0;
    zeroTabArrays();
#define ZV_LIST_RESET(name, value)                                                                                     \
    m_##name = value;                                                                                                  \
    m_overridden.name = 0;
    ZV_LIST_RESET(IndexToList, 0)
    ZV_LIST_RESET(ListLevel, 9)
    ZV_LIST_RESET(TrailingIndent, 0)
    ZV_LIST_RESET(LeadingIndent, 0)
    ZV_LIST_RESET(FirstLineLeadingIndent, 0)
    ZV_LIST_RESET(FirstLineLeftIndent, 0)
    ZV_LIST_RESET(RightIndent, 0)
    ZV_LIST_RESET(LeftIndent, 0)
    ZV_LIST_RESET(RightIndentCharacterUnits, 0)
    ZV_LIST_RESET(LeftIndentCharacterUnits, 0)
    ZV_LIST_RESET(FirstLineIndentCharacterUnits, 0)
#undef ZV_LIST_RESET
}

// Makes an independent copy in stages: clone the records, hand them to a new set, then assign to
// fill it. The assignment is needed even though the records were cloned, because the constructor
// resets them and knows nothing of flags, tab stops or plain properties.
WrdParagraphProperties* WrdParagraphProperties::clone() const
{
#define ZV_CLONE_RECORD(type, name) std::unique_ptr<type> name(m_p##name->clone());
    ZV_WRD_PAP_RECORDS(ZV_CLONE_RECORD)
#undef ZV_CLONE_RECORD
    std::unique_ptr<WrdTabDescriptor> prototype(m_pTabPrototype->clone());
    // The unique_ptrs still own the records during this call, so a failing constructor leaks none.
    // The arguments are positional and written by hand: a record added to the list gets a local
    // from the macro but must also be given its place here.
    std::unique_ptr<WrdParagraphProperties> copy(new WrdParagraphProperties(
        Shading.get(), LineSpace.get(), DropCap.get(), BorderTop.get(), BorderLeft.get(), BorderBottom.get(),
        BorderRight.get(), BorderBetween.get(), BorderBar.get(), AutoNumberListDescriptor.get(),
        DttmRevisionMark.get(), NumberRevisionMarkData.get(), prototype.get()));
// From here the new set owns the records. Without the release they would be deleted twice.
#define ZV_RELEASE_RECORD(type, name) name.release();
    ZV_WRD_PAP_RECORDS(ZV_RELEASE_RECORD)
#undef ZV_RELEASE_RECORD
    prototype.release();
    // Marks the copy as initialised whatever the source was, so it can give out tab descriptors.
    copy->init();
    *copy = *this;
    return copy.release();
}

// Copies contents into the records this set already owns; no pointer changes hands. The tab
// prototype is not copied, so each set goes on using its own.
WrdParagraphProperties& WrdParagraphProperties::operator=(const WrdParagraphProperties& other)
{
    if (this == &other)
        return *this;
    m_overridden = other.m_overridden;
#define ZV_COPY_RECORD(type, name) *m_p##name = *other.m_p##name;
    ZV_WRD_PAP_RECORDS(ZV_COPY_RECORD)
#undef ZV_COPY_RECORD
    m_NumberOfTabStopsAdded = other.m_NumberOfTabStopsAdded;
    m_NumberOfTabStopsDeleted = other.m_NumberOfTabStopsDeleted;
    // The arrays are copied in full, not just up to the counts, so entries beyond a count come
    // along too.
    for (int16_t i = 0; i < kTabs; ++i) {
        m_TabPositionAdded[i] = other.m_TabPositionAdded[i];
        m_TabPositionDeleted[i] = other.m_TabPositionDeleted[i];
        m_TabDeletionTolerance[i] = other.m_TabDeletionTolerance[i];
    }
    // An initialised set's descriptors, made or not, are copied: this
    // one's become available too (those made go back to the prototype
    // when the other has none made).
    if (other.m_initialised)
        m_initialised = true;
    if (other.m_tabDescriptors.m_count != 0) {
        makeTabDescriptors();
        for (int16_t i = 0; i < kTabs; ++i)
            *m_tabDescriptors[i] = *other.m_tabDescriptors[i];
    } else if (other.m_initialised) {
        resetTabDescriptors();
    }
#define ZV_COPY(kind, type, name, initial) m_##name = other.m_##name;
    ZV_WRD_PAP_PROPERTIES(ZV_COPY)
#undef ZV_COPY
    return *this;
}

// Flags take part in the comparison: two sets with the same values are unequal if one states a
// value the other merely has.
bool WrdParagraphProperties::operator==(const WrdParagraphProperties& other) const
{
    if (m_overridden != other.m_overridden || m_NumberOfTabStopsAdded != other.m_NumberOfTabStopsAdded ||
        m_NumberOfTabStopsDeleted != other.m_NumberOfTabStopsDeleted)
        return false;
#define ZV_EQUAL_RECORD(type, name)                                                                                    \
    if (*m_p##name != *other.m_p##name)                                                                                \
        return false;
    ZV_WRD_PAP_RECORDS(ZV_EQUAL_RECORD)
#undef ZV_EQUAL_RECORD
#define ZV_EQUAL(kind, type, name, initial)                                                                            \
    if (m_##name != other.m_##name)                                                                                    \
        return false;
    ZV_WRD_PAP_PROPERTIES(ZV_EQUAL)
#undef ZV_EQUAL
    // The deleted lists are compared only as far as the added count goes.
    const int16_t n = inRange(m_NumberOfTabStopsAdded);
    // tabDescriptorAt lets a set without descriptors compare as if each were the prototype, so
    // having made them early or late does not affect equality.
    for (int16_t i = 0; i < n; ++i) {
        if (m_TabPositionAdded[i] != other.m_TabPositionAdded[i] ||
            m_TabPositionDeleted[i] != other.m_TabPositionDeleted[i] ||
            m_TabDeletionTolerance[i] != other.m_TabDeletionTolerance[i] ||
            tabDescriptorAt(i) != other.tabDescriptorAt(i))
            return false;
    }
    return true;
}

// Stores the count unchecked; the loops that use it limit it through inRange. Positions and
// descriptors are not touched, so the caller fills them in separately.
void WrdParagraphProperties::setNumberOfTabStopsAdded(int16_t count)
{
    m_NumberOfTabStopsAdded = count;
    m_overridden.Tabs = 1;
}

int16_t WrdParagraphProperties::getTabPositionAdded(int16_t index) const
{
    return index >= 0 && index < kTabs ? m_TabPositionAdded[index] : 0;
}

// Writes one slot without changing the count, so a new stop does not take part until the count
// includes it. Order is not checked either, though the insertion search relies on ascending
// positions.
void WrdParagraphProperties::setTabPositionAdded(int16_t index, int16_t position)
{
    if (index >= 0 && index < kTabs)
        m_TabPositionAdded[index] = position;
    m_overridden.Tabs = 1;
}

int16_t WrdParagraphProperties::getTabPositionDeleted(int16_t index) const
{
    return index >= 0 && index < kTabs ? m_TabPositionDeleted[index] : 0;
}

int16_t WrdParagraphProperties::getTabDeletionTolerance(int16_t index) const
{
    return index >= 0 && index < kTabs ? m_TabDeletionTolerance[index] : 0;
}

// Reading must not cause descriptors to be made, so an initialised set without any answers with
// the prototype for a valid index. Otherwise the index goes to the list as unsigned: -1 arrives
// there as 65535.
const WrdTabDescriptor& WrdParagraphProperties::getTabDescriptorAdded(int16_t index) const
{
    if (m_initialised && m_tabDescriptors.m_count == 0 && index >= 0 && index < kTabs)
        return *m_pTabPrototype;
    return *m_tabDescriptors.at(static_cast<uint16_t>(index));
}

const WrdTabDescriptor& WrdParagraphProperties::tabDescriptorAt(int16_t index) const
{
    return m_tabDescriptors.m_count != 0 ? *m_tabDescriptors.at(static_cast<uint16_t>(index)) : *m_pTabPrototype;
}

// The caller may write through the result, so real descriptors must exist first; handing out the
// prototype would change the reading of every stop without one of its own. Tabs counts as
// overridden from this call on, even if nothing is written.
WrdTabDescriptor& WrdParagraphProperties::getTabDescriptorAddedReference(int16_t index)
{
    m_overridden.Tabs = 1;
    if (m_initialised)
        makeTabDescriptors();
    return *m_tabDescriptors.at(static_cast<uint16_t>(index));
}

namespace {

// Returns the index of the first position greater than the given one, or the end if there is none;
// the list must be ascending. An equal position goes after the one present: 1440 into 720, 1440,
// 2160 gives 2. A full list gives -1, and a negative count is treated as empty.
int16_t insertionIndex(const int16_t* positions, int16_t count, int16_t position)
{
    if (count > kTabs - 1)
        return -1;
    for (int16_t i = 0; i < count; ++i)
        if (positions[i] > position)
            return i;
    return count < 0 ? 0 : count;
}

} // namespace

int16_t WrdParagraphProperties::findInsertionIndexForTabsToBeAdded(int16_t position) const
{
    return insertionIndex(m_TabPositionAdded, m_NumberOfTabStopsAdded, position);
}

int16_t WrdParagraphProperties::findInsertionIndexForTabsToBeDeleted(int16_t position) const
{
    return insertionIndex(m_TabPositionDeleted, m_NumberOfTabStopsDeleted, position);
}

// Expects an index from findInsertionIndexForTabsToBeAdded; another index in range is accepted but
// can break the ascending order. A full list or an index outside 0 to count, including the -1 for
// no room, is ignored without a report.
void WrdParagraphProperties::insertTabStopInTabsToBeAdded(int16_t index, int16_t position,
                                                          const WrdTabDescriptor& descriptor)
{
    const int16_t count = inRange(m_NumberOfTabStopsAdded);
    if (count >= kTabs || index < 0 || index > count)
        return;
    makeTabDescriptors();
    // Shifts from the top down, so each entry is copied before it is overwritten. The count is
    // below kTabs here, so the slot at count exists.
    for (int16_t i = count; i > index; --i) {
        m_TabPositionAdded[i] = m_TabPositionAdded[i - 1];
        *m_tabDescriptors[i] = *m_tabDescriptors[i - 1];
    }
    m_TabPositionAdded[index] = position;
    *m_tabDescriptors[index] = descriptor;
    m_NumberOfTabStopsAdded = static_cast<int16_t>(count + 1);
    m_overridden.Tabs = 1;
}

void WrdParagraphProperties::insertTabStopInTabsToBeDeleted(int16_t index, int16_t position, int16_t tolerance)
{
    const int16_t count = inRange(m_NumberOfTabStopsDeleted);
    if (count >= kTabs || index < 0 || index > count)
        return;
    // Position and tolerance are parallel arrays and must move together, or a deletion would reach
    // with another entry's tolerance.
    for (int16_t i = count; i > index; --i) {
        m_TabPositionDeleted[i] = m_TabPositionDeleted[i - 1];
        m_TabDeletionTolerance[i] = m_TabDeletionTolerance[i - 1];
    }
    m_TabPositionDeleted[index] = position;
    m_TabDeletionTolerance[index] = tolerance;
    m_NumberOfTabStopsDeleted = static_cast<int16_t>(count + 1);
    m_overridden.Tabs = 1;
}

// Removes the first added stop within the tolerance, both ends included, and returns whether it
// found one. Position 1440 with tolerance 25 matches 1415 to 1465. At most one stop goes per call,
// so a caller that wants all of them repeats until false. A negative tolerance matches nothing.
bool WrdParagraphProperties::deleteTabStopFromTabsToBeAdded(int16_t position, int16_t tolerance)
{
    const int16_t count = inRange(m_NumberOfTabStopsAdded);
    // Kept in 32 bits because the sum can leave the 16-bit range: 32767 + 25 is 32792, which would
    // wrap to a negative bound.
    const int32_t low = int32_t(position) - tolerance, high = int32_t(position) + tolerance;
    for (int16_t i = 0; i < count; ++i) {
        if (m_TabPositionAdded[i] < low || m_TabPositionAdded[i] > high)
            continue;
        makeTabDescriptors();
        for (int16_t j = i; j + 1 < count; ++j) {
            m_TabPositionAdded[j] = m_TabPositionAdded[j + 1];
            *m_tabDescriptors[j] = *m_tabDescriptors[j + 1];
        }
        // The last slot was copied down and falls outside the new count; its position is zeroed,
        // while its descriptor stays as it is.
        m_TabPositionAdded[count - 1] = 0;
        m_NumberOfTabStopsAdded = static_cast<int16_t>(count - 1);
        m_overridden.Tabs = 1;
        return true;
    }
    return false;
}

void WrdParagraphProperties::clearJustification()
{
    m_Justification = static_cast<JustificationEnums>(0);
    m_overridden.Justification = 0;
}

void WrdParagraphProperties::clearBaseStyleIndex()
{
    m_ParagraphStyleIndex = 0;
    m_overridden.ParagraphStyleIndex = 0;
}

// Only the two spacing fields are zeroed; the record object itself stays in place.
void WrdParagraphProperties::clearLineSpacing()
{
    m_pLineSpace->spacing = 0;
    m_pLineSpace->multipleSpacing = 0;
    m_overridden.LineSpace = 0;
}

// The date and number records are reset as well as unflagged, so no revision data stays behind in
// the values.
void WrdParagraphProperties::clearAllRevisionAttributes()
{
    m_RevisionMark = 0;
    m_AuthorIDForRevision = 0;
    m_overridden.RevisionMark = 0;
    m_overridden.AuthorIDForRevision = 0;
    m_overridden.DttmRevisionMark = 0;
    m_pDttmRevisionMark->reset();
    m_overridden.NumberRevisionMarkData = 0;
    m_pNumberRevisionMarkData->reset();
}

// Leaves the set stating only what differs from the other. The values stay and just the flags go.
// The other's flags are not consulted, so a value it merely holds by default counts as equal too.
void WrdParagraphProperties::clearSettingsEqualTo(const WrdParagraphProperties& other)
{
#define ZV_CLEAR_EQUAL(kind, type, name, initial)                                                                      \
    if (m_overridden.name && m_##name == other.m_##name)                                                               \
        m_overridden.name = 0;
#define ZV_CLEAR_EQUAL_RECORD(type, name)                                                                              \
    if (m_overridden.name && *m_p##name == *other.m_p##name)                                                           \
        m_overridden.name = 0;
    ZV_WRD_PAP_PROPERTIES(ZV_CLEAR_EQUAL)
    ZV_WRD_PAP_RECORDS(ZV_CLEAR_EQUAL_RECORD)
#undef ZV_CLEAR_EQUAL_RECORD
#undef ZV_CLEAR_EQUAL
}

// Gives up each property the other set states, whatever the two values are. Only flags change
// here.
void WrdParagraphProperties::clearSettingsOf(const WrdParagraphProperties& other)
{
#define ZV_CLEAR_SET(name)                                                                                             \
    if (other.m_overridden.name)                                                                                       \
        m_overridden.name = 0;
    ZV_WRD_PAP_FLAGS(ZV_CLEAR_SET)
#undef ZV_CLEAR_SET
}

// Takes on the properties that the earlier set stated and this one does not, with their content
// read from values. If earlier states Justification and LeftIndent and this set states LeftIndent,
// only Justification is taken. Tab stops and revision marks are left out.
void WrdParagraphProperties::restateOver(const WrdParagraphProperties& earlier, const WrdParagraphProperties& values)
{
    // Works on a clone because the flags are replaced and the revision data cleared, which must
    // not touch the caller's set.
    std::unique_ptr<WrdParagraphProperties> taken(values.clone());
    taken->m_overridden = earlier.m_overridden;
    taken->m_overridden.Tabs = 0;
    taken->clearAllRevisionAttributes();
    // Has to follow the copying of the flags, which would otherwise bring back the ones cleared
    // here and let them overwrite this set's own values.
    taken->clearSettingsOf(*this);
    accumulateBaseProperties(*taken);
}

// Takes in the properties that base has flagged. Without accumulate, base only fills gaps; with
// it, base wins. If this set states a left indent of 720 and base one of 360, the first keeps 720
// and the second gives 360. What base does not flag is not taken in either mode.
void WrdParagraphProperties::applyOrAccumulateBaseProperties(const WrdParagraphProperties& base, bool accumulate)
{
    const WrdParagraphPropertiesOverridden& from = base.m_overridden;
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
    // The style indexes belong to the set itself.
    const uint16_t paragraphStyle = m_ParagraphStyleIndex, tableStyle = m_TableStyleIndex;
    // The flags are saved with the values, because the macros below may set both from base. The
    // restore must come after both lists have run.
    const bool paragraphStyleFlag = m_overridden.ParagraphStyleIndex, tableStyleFlag = m_overridden.TableStyleIndex;
    ZV_WRD_PAP_PROPERTIES(ZV_INHERIT)
    ZV_WRD_PAP_RECORDS(ZV_INHERIT_RECORD)
    m_ParagraphStyleIndex = paragraphStyle;
    m_TableStyleIndex = tableStyle;
    m_overridden.ParagraphStyleIndex = paragraphStyleFlag;
    m_overridden.TableStyleIndex = tableStyleFlag;
#undef ZV_INHERIT_RECORD
#undef ZV_INHERIT
#undef ZV_TAKE
    if (!from.Tabs)
        return;
    // With no tabs of its own, the set takes base's lists whole, deleted positions included, so
    // they can still act on stops inherited later. The merging path further down does not add
    // base's deletions to this set's deleted list.
    if (!m_overridden.Tabs && !accumulate) {
        m_NumberOfTabStopsAdded = base.m_NumberOfTabStopsAdded;
        m_NumberOfTabStopsDeleted = base.m_NumberOfTabStopsDeleted;
        for (int16_t i = 0; i < kTabs; ++i) {
            m_TabPositionAdded[i] = base.m_TabPositionAdded[i];
            m_TabPositionDeleted[i] = base.m_TabPositionDeleted[i];
            m_TabDeletionTolerance[i] = base.m_TabDeletionTolerance[i];
        }
        if (base.m_initialised)
            m_initialised = true;
        if (base.m_tabDescriptors.m_count != 0) {
            makeTabDescriptors();
            for (int16_t i = 0; i < kTabs; ++i)
                *m_tabDescriptors[i] = *base.m_tabDescriptors[i];
        } else if (base.m_initialised) {
            resetTabDescriptors();
        }
        m_overridden.Tabs = 1;
        return;
    }
    // A set deletes the stops it inherits: a base taken in on top of this
    // one clears the stops it deletes (every one in reach) before adding
    // its own, as a style clears its parent's stops and a paragraph its
    // style's.
    if (accumulate) {
        const int16_t cleared = inRange(base.m_NumberOfTabStopsDeleted);
        // Each call removes one stop, and the loop has no body because the condition does the
        // work. If base deletes 1440 with tolerance 25 and this set has 1420, 1440 and 2160, two
        // calls remove the first two and the third returns false. The bound of kTabs is enough, as
        // the list holds no more.
        for (int16_t i = 0; i < cleared; ++i)
            for (int16_t n = 0; n < kTabs && deleteTabStopFromTabsToBeAdded(base.m_TabPositionDeleted[i],
                                                                            base.m_TabDeletionTolerance[i]);
                 ++n) {
            }
    }
    const int16_t added = inRange(base.m_NumberOfTabStopsAdded);
    // Each stop is placed by position, so the merged list stays ascending. The index is searched
    // anew each time because the previous insertion may have shifted it. Once the list is full,
    // the remaining stops of base are dropped.
    for (int16_t i = 0; i < added; ++i) {
        const int16_t at = findInsertionIndexForTabsToBeAdded(base.m_TabPositionAdded[i]);
        if (at != -1)
            insertTabStopInTabsToBeAdded(at, base.m_TabPositionAdded[i], base.tabDescriptorAt(i));
    }
    // Runs after the merge so that this set's own deletions reach the stops just inherited: if it
    // deletes 720 and base adds 720 and 1440, only 1440 is left. The entries stay in the deleted
    // list, and each removes one stop at most.
    const int16_t deleted = inRange(m_NumberOfTabStopsDeleted);
    for (int16_t i = 0; i < deleted; ++i)
        deleteTabStopFromTabsToBeAdded(m_TabPositionDeleted[i], m_TabDeletionTolerance[i]);
}
