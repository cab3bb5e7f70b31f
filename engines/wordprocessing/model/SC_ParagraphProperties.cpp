/*
 * Wraps a Word paragraph property set and turns its stored forms into the values the engine works
 * with. Most methods pass straight through to m_properties, which every constructor must leave
 * non-null; the rest interpret override flags, the sign of the line spacing, the "no list" index
 * values and the range of list levels. Reading a value often gives 0 both for "not set" and for a
 * real zero, so the matching override query tells them apart. Copies and comparisons work on the
 * contents of the set, not on the pointer.
 */
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"

#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {
// The factory returns the base type, so the cast relies on the requested kind being
// eWrdParagraphProperties. A failed creation throws, which spares the other methods a null test.
WrdParagraphProperties* newParagraphWordSet()
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(eWrdParagraphProperties);
    if (!made)
        throw CsException(1004);
    return static_cast<WrdParagraphProperties*>(made);
}

// Used on both reading and writing, so a code outside 1 to 8 that is already in the set also reads
// as 0: 8 stays 8, 9 becomes 0.
Justification_t mapJustification(uint32_t value)
{
    return value >= 1 && value <= 8 ? value : 0;
}

// List index values that mean "not in a list".
const uint32_t kNoList = 0;
const uint32_t kNoListToo = 2047;
} // namespace

SC_ParagraphProperties::SC_ParagraphProperties() : m_properties(newParagraphWordSet()), m_owns(true)
{
}

// With owns false the set is borrowed: it must outlive this object, and changes made here go
// directly into it. With owns true the destructor deletes it.
SC_ParagraphProperties::SC_ParagraphProperties(WrdParagraphProperties* properties, bool owns)
    : m_properties(properties), m_owns(owns)
{
}

// The copy owns its clone even when the source merely borrows its set, so it can outlive the
// source's set. The base is built afresh, because references to the source are not references to
// the copy.
SC_ParagraphProperties::SC_ParagraphProperties(const SC_ParagraphProperties& other)
    : ORX::RefCount(), m_properties(other.m_properties->clone()), m_owns(true), m_cnfStyle(other.m_cnfStyle),
      m_keptXml(other.m_keptXml)
{
}

SC_ParagraphProperties::~SC_ParagraphProperties()
{
    if (m_owns)
        delete m_properties;
}

SC_ParagraphProperties* SC_ParagraphProperties::Clone() const
{
    return new SC_ParagraphProperties(*this);
}

// The kept .docx element takes part as well, so two paragraphs with equal Word sets still differ
// when their kept elements do.
bool SC_ParagraphProperties::operator==(const SC_ParagraphProperties& other) const
{
    return *m_properties == *other.m_properties && m_cnfStyle == other.m_cnfStyle && m_keptXml == other.m_keptXml;
}

size_t SC_ParagraphProperties::KeyHash() const
{
    // Each step xors in a whole value and multiplies, in the manner of FNV-1a, so the order of the
    // values matters.
    uint64_t h = 0xcbf29ce484222325u;
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3u; };
// The property list macro expands this once per property and only the name is used, so a property
// added to the list is hashed without a change here.
#define ZV_HASH_VALUE(kind, type, name, initial) mix(static_cast<uint64_t>(m_properties->get##name()));
    ZV_WRD_PAP_PROPERTIES(ZV_HASH_VALUE)
#undef ZV_HASH_VALUE
    mix(static_cast<uint64_t>(m_properties->getNumberOfTabStopsAdded()));
    // For the tab stops and the cnfStyle just the count and the length are mixed in. Sets that
    // differ only in tab positions therefore share a hash, and operator== has to separate them.
    mix(m_cnfStyle.size());
    // The upper half is folded into the lower so that it still counts where size_t has 32 bits.
    return static_cast<size_t>(h ^ (h >> 32));
}

bool SC_ParagraphProperties::doRevisionsExist() const
{
    return m_properties->doRevisionsExist();
}

// The reset comes first so that settings the other set does not make are dropped rather than left
// behind. The style index is then carried over by hand when the other set overrides it. The other
// object must not share this one's Word set, as the reset would empty the source before it is
// read.
void SC_ParagraphProperties::ReplaceStylableSettings(const SC_ParagraphProperties& other)
{
    m_properties->resetStylableProperties();
    m_properties->applyBaseProperties(*other.m_properties);
    if (other.m_properties->isParagraphStyleIndexOverridden())
        m_properties->setParagraphStyleIndex(other.m_properties->getParagraphStyleIndex());
}

uint32_t SC_ParagraphProperties::GetBaseStyleIndex() const
{
    return m_properties->getParagraphStyleIndex();
}

bool SC_ParagraphProperties::BaseStyleIndexOverridden() const
{
    return m_properties->isParagraphStyleIndexOverridden();
}

// The set stores 16 bits, so the index must be at most 65535.
void SC_ParagraphProperties::SetBaseStyleIndex(uint32_t index)
{
    m_properties->setParagraphStyleIndex(static_cast<uint16_t>(index));
}

void SC_ParagraphProperties::ClearBaseStyleIndex()
{
    m_properties->clearBaseStyleIndex();
}

Justification_t SC_ParagraphProperties::GetJustification() const
{
    // The older .doc form of the justification counts only when neither the
    // justification nor the paragraph direction is set here.
    if (!m_properties->isJustificationOverridden() && !m_properties->isBiDiOverridden() &&
        m_properties->isJustificationV8Overridden())
        return mapJustification(static_cast<uint32_t>(m_properties->getJustificationV8()));
    return mapJustification(static_cast<uint32_t>(m_properties->getJustification()));
}

bool SC_ParagraphProperties::JustificationOverridden() const
{
    return m_properties->isJustificationOverridden();
}

void SC_ParagraphProperties::SetJustification(Justification_t justification)
{
    m_properties->setJustification(static_cast<JustificationEnums>(mapJustification(justification)));
}

void SC_ParagraphProperties::ClearJustification()
{
    m_properties->clearJustification();
}

// Defines a getter and an override query for one indent. Keep // comments out of the body: the
// continued lines are joined first, so such a comment would swallow the rest of the macro.
#define ZV_SC_INDENT(name, word)                                                                                       \
    int32_t SC_ParagraphProperties::Get##name() const                                                                  \
    {                                                                                                                  \
        return m_properties->is##word##Overridden() ? m_properties->get##word() : 0;                                   \
    }                                                                                                                  \
    bool SC_ParagraphProperties::Is##name##Overridden() const { return m_properties->is##word##Overridden(); }
ZV_SC_INDENT(LeadingIndent, LeadingIndent)
ZV_SC_INDENT(FirstLineLeadingIndent, FirstLineLeadingIndent)
ZV_SC_INDENT(TrailingIndent, TrailingIndent)
#undef ZV_SC_INDENT

void SC_ParagraphProperties::SetLeadingIndent(int32_t twips)
{
    m_properties->setLeadingIndent(twips);
}

void SC_ParagraphProperties::SetFirstLineLeadingIndent(int32_t twips)
{
    m_properties->setFirstLineLeadingIndent(twips);
}

int32_t SC_ParagraphProperties::GetLeftIndent() const
{
    return m_properties->getLeftIndent();
}

bool SC_ParagraphProperties::IsLeftIndentOverridden() const
{
    return m_properties->isLeftIndentOverridden();
}

int32_t SC_ParagraphProperties::GetRightIndent() const
{
    return m_properties->getRightIndent();
}

bool SC_ParagraphProperties::IsRightIndentOverridden() const
{
    return m_properties->isRightIndentOverridden();
}

// A result of 0 can mean "not set" or an explicit zero; IsSpaceBeforeOverridden tells which.
uint32_t SC_ParagraphProperties::GetSpaceBefore() const
{
    return m_properties->isSpaceBeforeOverridden() ? m_properties->getSpaceBefore() : 0;
}

bool SC_ParagraphProperties::IsSpaceBeforeOverridden() const
{
    return m_properties->isSpaceBeforeOverridden();
}

void SC_ParagraphProperties::SetSpaceBefore(uint32_t twips)
{
    m_properties->setSpaceBefore(twips);
}

void SC_ParagraphProperties::ClearSpaceBefore()
{
    m_properties->setSpaceBefore(0);
}

uint32_t SC_ParagraphProperties::GetSpaceAfter() const
{
    return m_properties->isSpaceAfterOverridden() ? m_properties->getSpaceAfter() : 0;
}

bool SC_ParagraphProperties::IsSpaceAfterOverridden() const
{
    return m_properties->isSpaceAfterOverridden();
}

void SC_ParagraphProperties::SetSpaceAfter(uint32_t twips)
{
    m_properties->setSpaceAfter(twips);
}

// Works like ClearSpaceBefore: it writes an explicit zero rather than going back to the style's
// value.
void SC_ParagraphProperties::ClearSpaceAfter()
{
    m_properties->setSpaceAfter(0);
}

// The method is not stored as such but follows from the descriptor. The multiple flag is tested
// first, then the sign: 360 with the flag gives 3, -240 without it gives 1, and 240 without it
// gives 2.
LineSpacingMethod_t SC_ParagraphProperties::LineSpacingMethod() const
{
    if (!m_properties->isLineSpaceOverridden())
        return 0;
    const WrdLineSpaceDescriptor& space = m_properties->getLineSpace();
    if (space.multipleSpacing != 0)
        return 3;
    return space.spacing < 0 ? 1 : 2;
}

uint32_t SC_ParagraphProperties::GetLineSpacing() const
{
    if (!m_properties->isLineSpaceOverridden())
        return 0;
    // The sign only encodes the method, so it is dropped: a stored -240 reads as 240.
    const int32_t amount = m_properties->getLineSpace().spacing;
    return static_cast<uint32_t>(amount < 0 ? -amount : amount);
}

bool SC_ParagraphProperties::IsLineSpacingOverridden() const
{
    return m_properties->isLineSpaceOverridden();
}

void SC_ParagraphProperties::SetLineSpacing(LineSpacingMethod_t method, int16_t amount)
{
    // Any method outside 1 to 3, including 0 for "not set", removes the line spacing and ignores
    // the amount.
    if (method < 1 || method > 3)
    {
        m_properties->clearLineSpacing();
        return;
    }
    WrdLineSpaceDescriptor& space = m_properties->getLineSpaceReference();
    // "Exactly" is stored as a negative amount: method 1 with 240 stores -240. Pass a positive
    // amount with methods 1 and 2, since LineSpacingMethod reads the sign back.
    space.spacing = method == 1 ? static_cast<int16_t>(-amount) : amount;
    // Written for every method, because a flag left from an earlier multiple would make
    // LineSpacingMethod answer 3.
    space.multipleSpacing = method == 3 ? 1 : 0;
}

void SC_ParagraphProperties::SetLineSpacing(int16_t amount)
{
    LineSpacingMethod_t method = LineSpacingMethod();
    // With no method set, 300 becomes "at least 300", while 0 keeps method 0 and so ends in the
    // clearing branch.
    if (method == 0)
        method = amount != 0 ? 2 : 0;
    SetLineSpacing(method, amount);
}

// Goes through the absolute amount, so the sign is rebuilt for the new method: exactly 240, stored
// as -240, becomes 240 when changed to "at least".
void SC_ParagraphProperties::SetLineSpacingMethod(LineSpacingMethod_t method)
{
    SetLineSpacing(method, static_cast<int16_t>(GetLineSpacing()));
}

void SC_ParagraphProperties::ClearLineSpacing()
{
    SetLineSpacing(0, 0);
}

void SC_ParagraphProperties::ClearLineSpacingAmount()
{
    SetLineSpacing(LineSpacingMethod(), 0);
}

bool SC_ParagraphProperties::IsInList() const
{
    if (!m_properties->isIndexToListOverridden())
        return false;
    const uint32_t index = m_properties->getIndexToList();
    return index != kNoList && index != kNoListToo;
}

// Can return 2047, which also means no list, so ask IsInList instead of comparing the result with
// 0.
uint32_t SC_ParagraphProperties::GetListFormatOverrideIndex() const
{
    return m_properties->isIndexToListOverridden() ? m_properties->getIndexToList() : 0;
}

void SC_ParagraphProperties::SetListFormatOverrideIndex(uint32_t index)
{
    m_properties->setIndexToList(static_cast<uint16_t>(index));
    if (m_properties->getListLevel() >= 9)
        m_properties->setListLevel(0);
}

// Unlike SetListFormatOverrideIndex, this leaves the level as it is.
void SC_ParagraphProperties::ClearListFormatOverrideIndex()
{
    m_properties->setIndexToList(0);
}

uint32_t SC_ParagraphProperties::GetListLevel() const
{
    return m_properties->getListLevel();
}

// The level is stored without a range check; IsValidListLevel is the test for callers that need 0
// to 8.
void SC_ParagraphProperties::SetListLevel(uint32_t level)
{
    m_properties->setListLevel(static_cast<uint8_t>(level));
}

void SC_ParagraphProperties::ClearListLevel()
{
    m_properties->setListLevel(0);
}

// Stops at the deepest level: 7 gives 8, and 8 gives 8 again.
uint8_t SC_ParagraphProperties::IncrementListLevel(uint32_t level)
{
    const uint8_t next = static_cast<uint8_t>(level + 1);
    return next > 8 ? 8 : next;
}

uint8_t SC_ParagraphProperties::DecrementListLevel(uint32_t level)
{
    const uint8_t previous = static_cast<uint8_t>(level - 1);
    return previous > 8 ? 8 : previous;
}

bool SC_ParagraphProperties::CanIncrementListLevel() const
{
    return IsInList() && GetListLevel() + 1 <= 8;
}

bool SC_ParagraphProperties::CanDecrementListLevel() const
{
    // At level 0 the subtraction wraps and the cast makes it 255, which fails the test; level 1
    // gives 0 and passes.
    return IsInList() && static_cast<uint8_t>(GetListLevel() - 1) < 9;
}

bool SC_ParagraphProperties::IsInTable() const
{
    return m_properties->getParagraphInTable() != 0;
}

void SC_ParagraphProperties::SetParagraphInTable(bool inTable)
{
    m_properties->setParagraphInTable(inTable ? 1 : 0);
}

uint32_t SC_ParagraphProperties::GetTableNestingLevel() const
{
    return m_properties->isTableNestingLevelOverridden() ? static_cast<uint32_t>(m_properties->getTableNestingLevel())
                                                         : 0;
}

void SC_ParagraphProperties::SetNestingLevel(uint32_t level)
{
    m_properties->setTableNestingLevel(static_cast<int32_t>(level));
}

bool SC_ParagraphProperties::GetTableTrailerParagraph() const
{
    return m_properties->getTableTrailerParagraph() != 0;
}

void SC_ParagraphProperties::SetTableTrailerParagraph(bool value)
{
    m_properties->setTableTrailerParagraph(value ? 1 : 0);
}

bool SC_ParagraphProperties::GetInnerTableCell() const
{
    return m_properties->getInnerTableCell() != 0;
}

void SC_ParagraphProperties::SetInnerTableCell(bool value)
{
    m_properties->setInnerTableCell(value ? 1 : 0);
}

void SC_ParagraphProperties::SetInnerTableTrailerParagraph(bool value)
{
    m_properties->setInnerTableTrailerParagraph(value ? 1 : 0);
}

bool SC_ParagraphProperties::GetPageBreakBefore() const
{
    return m_properties->getPageBreakBefore() != 0;
}

bool SC_ParagraphProperties::IsPageBreakBeforeOverridden() const
{
    return m_properties->isPageBreakBeforeOverridden();
}

bool SC_ParagraphProperties::GetBiDi() const
{
    return m_properties->getBiDi() != 0;
}

bool SC_ParagraphProperties::IsBiDiOverridden() const
{
    return m_properties->isBiDiOverridden();
}

// The value is stored as given, and GetBiDi treats any non-zero value as true. The direction's
// override flag also matters to GetJustification, which ignores the older .doc justification once
// it is set.
void SC_ParagraphProperties::SetBiDi(uint16_t value)
{
    m_properties->setBiDi(value);
}

int16_t SC_ParagraphProperties::GetNumberOfTabStopsAdded() const
{
    return m_properties->getNumberOfTabStopsAdded();
}

// The index is passed on unchecked; keep it from 0 to GetNumberOfTabStopsAdded() - 1.
int16_t SC_ParagraphProperties::GetTabPositionAdded(int16_t index) const
{
    return m_properties->getTabPositionAdded(index);
}

bool SC_ParagraphProperties::IsTabStopsOverridden() const
{
    return m_properties->isTabsOverridden();
}

} // namespace SCEngine
} // namespace ORX
