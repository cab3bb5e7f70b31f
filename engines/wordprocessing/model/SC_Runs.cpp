/*
 * Implements the runs that lay formatting, structure and kept content over spans of a story's
 * text. Attribute, paragraph and section runs carry an original and a tracked property index, with
 * a flag choosing the one in use. Section and bookmark runs also own a Word object holding the
 * same offsets: construction reads the position from it, and SetTextOffsets2 writes later
 * positions back. Clone duplicates what a run owns, while an opaque run's clone shares its data.
 */
#include "engines/wordprocessing/model/SC_Runs.h"

#include "engines/wordprocessing/model/SC_ListItemData.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdTextRun.h"

namespace ORX {
namespace SCEngine {

SC_AttributeRun::SC_AttributeRun(uint32_t anchor, uint32_t numChars)
    : SC_BaseRun(anchor, numChars), m_originalIndex(0), m_trackedIndex(0), m_useTracked(false), m_expandable(true)
{
}

SC_AttributeRun::SC_AttributeRun(uint32_t anchor, uint32_t numChars, uint32_t originalIndex, uint32_t trackedIndex,
                                 bool useTracked)
    : SC_BaseRun(anchor, numChars), m_originalIndex(originalIndex), m_trackedIndex(trackedIndex),
      m_useTracked(useTracked), m_expandable(true)
{
}

void SC_AttributeRun::SetPropertiesIndex(uint32_t index)
{
    // Writes the slot that PropertiesIndex() reads and leaves the other alone. With original 3,
    // tracked 7 and the flag on, setting 9 gives 3 and 9; switching the flag off brings 3 back.
    if (m_useTracked)
        m_trackedIndex = index;
    else
        m_originalIndex = index;
}

SC_Paragraph::SC_Paragraph(uint32_t anchor, uint32_t numChars)
    : SC_Paragraph(anchor, numChars, 0, 0, 0, 0, false, false)
{
}

SC_Paragraph::SC_Paragraph(uint32_t anchor, uint32_t numChars, uint32_t originalIndex, uint32_t trackedIndex,
                           uint32_t originalTableIndex, uint32_t trackedTableIndex, bool useTracked,
                           bool useTrackedTable)
    : SC_BaseRun(anchor, numChars), m_originalIndex(originalIndex), m_trackedIndex(trackedIndex),
      m_originalTableIndex(originalTableIndex), m_trackedTableIndex(trackedTableIndex), m_useTracked(useTracked),
      m_useTrackedTable(useTrackedTable)
{
}

// The base copy takes the resolved anchor and drops the list's shift, so the copy can stand
// outside that list.
SC_Paragraph::SC_Paragraph(const SC_Paragraph& other)
    : SC_BaseRun(other), m_originalIndex(other.m_originalIndex), m_trackedIndex(other.m_trackedIndex),
      m_originalTableIndex(other.m_originalTableIndex), m_trackedTableIndex(other.m_trackedTableIndex),
      m_useTracked(other.m_useTracked), m_useTrackedTable(other.m_useTrackedTable),
      m_listItemData(other.m_listItemData ? new SC_ListItemData(*other.m_listItemData) : nullptr)
{
}

// Defined here because unique_ptr needs the complete SC_ListItemData to delete it, and the header
// only declares that type.
SC_Paragraph::~SC_Paragraph()
{
}

SC_BaseRun* SC_Paragraph::Clone() const
{
    return new SC_Paragraph(*this);
}

void SC_Paragraph::SetPropertiesIndex(uint32_t index)
{
    if (m_useTracked)
        m_trackedIndex = index;
    else
        m_originalIndex = index;
}

void SC_Paragraph::SetTablePropertiesIndex(uint32_t index)
{
    // Table indexes have a flag of their own, so a paragraph can show tracked table properties
    // beside original paragraph properties.
    if (m_useTrackedTable)
        m_trackedTableIndex = index;
    else
        m_originalTableIndex = index;
}

void SC_Paragraph::SetListItemData(SC_ListItemData* data)
{
    // Passing the pointer already held must do nothing: reset() would delete the object and keep
    // its dangling address.
    if (data != m_listItemData.get())
        m_listItemData.reset(data);
}

SC_TableCell::SC_TableCell(const ORX::Smart_ptr<SC_TableCellDescriptor>& descriptor) : m_descriptor(descriptor)
{
}

SC_TableCell::~SC_TableCell()
{
}

SC_TableCell* SC_TableCell::Clone() const
{
    // The setter and constructor share descriptors, so without this deep copy a change made
    // through the clone's descriptor would show in this cell too.
    ORX::Smart_ptr<SC_TableCellDescriptor> copy(m_descriptor ? m_descriptor->Clone() : nullptr);
    return new SC_TableCell(copy);
}

ORX::Smart_ptr<SC_TableCellDescriptor> SC_TableCell::GetTableCellDesc() const
{
    return m_descriptor;
}

void SC_TableCell::SetTableCellDesc(const ORX::Smart_ptr<SC_TableCellDescriptor>& descriptor)
{
    m_descriptor = descriptor;
}

namespace {
WrdSectionTextRun* newWordSectionRun()
{
    WrdObjectFactory factory;
    WrdObject* made = factory.createObject(eWrdSectionTextRun);
    if (!made)
        throw CsException(1004);
    // The cast is unchecked and relies on the factory returning the type asked for.
    return static_cast<WrdSectionTextRun*>(made);
}
} // namespace

SC_Section::SC_Section()
    : m_run(newWordSectionRun()), m_originalIndex(0), m_trackedIndex(0), m_useTracked(false)
{
    m_run->cp = 0;
    m_run->length = 0;
}

// The base is built before the body can reject a null run, hence the null tests in its arguments.
SC_Section::SC_Section(WrdSectionTextRun* run, uint32_t originalIndex, uint32_t trackedIndex, bool useTracked)
    : SC_BaseRun(run ? run->cp : 0, run ? run->length : 0), m_run(run), m_originalIndex(originalIndex),
      m_trackedIndex(trackedIndex), m_useTracked(useTracked)
{
    if (!m_run)
        throw CsException(1004);
}

SC_Section::~SC_Section()
{
    delete m_run;
}

SC_Section* SC_Section::Clone() const
{
    // The clone's offsets come from the copied Word run, not from this run's base, so cp and
    // length must agree with the base.
    return new SC_Section(m_run->clone(), m_originalIndex, m_trackedIndex, m_useTracked);
}

void SC_Section::SetTextOffsets2(uint32_t anchor, uint32_t numChars)
{
    SC_BaseRun::SetTextOffsets2(anchor, numChars);
    // Takes the absolute anchor, whereas the base may store it less a shift: with delta 10, anchor
    // 50 is stored as 40 but cp becomes 50.
    m_run->cp = anchor;
    m_run->length = numChars;
}

namespace {
uint32_t bookmarkStart(const WrdBookmark* bookmark)
{
    return bookmark && bookmark->cpFirst > 0 ? static_cast<uint32_t>(bookmark->cpFirst) : 0;
}

uint32_t bookmarkLength(const WrdBookmark* bookmark)
{
    if (!bookmark || bookmark->cpLim <= bookmark->cpFirst)
        return 0;
    // Widened to 64 bits because a negative cpFirst could overflow a 32-bit signed subtraction.
    return static_cast<uint32_t>(static_cast<int64_t>(bookmark->cpLim) - bookmark->cpFirst);
}
} // namespace

SC_BookmarkRun::SC_BookmarkRun(WrdBookmark* bookmark)
    : SC_BaseRun(bookmarkStart(bookmark), bookmarkLength(bookmark)), m_bookmark(bookmark)
{
    if (!m_bookmark)
        throw CsException(1004);
}

SC_BookmarkRun::~SC_BookmarkRun()
{
    delete m_bookmark;
}

SC_BookmarkRun* SC_BookmarkRun::Clone() const
{
    return new SC_BookmarkRun(m_bookmark->clone());
}

void SC_BookmarkRun::SetTextOffsets2(uint32_t anchor, uint32_t numChars)
{
    SC_BaseRun::SetTextOffsets2(anchor, numChars);
    m_bookmark->cpFirst = static_cast<int32_t>(anchor);
    // cpLim is exclusive: anchor 12 with 5 characters gives 12 and 17, which the constructor reads
    // back as the same span.
    m_bookmark->cpLim = static_cast<int32_t>(anchor + numChars);
}

WordShapeAddress::~WordShapeAddress()
{
    delete m_address;
}

SC_OpaqueRun* SC_OpaqueRun::Clone() const
{
    SC_OpaqueRun* copy = new SC_OpaqueRun(m_type);
    // Anchor() resolves any list shift; the new run has none, so it stores the absolute position.
    copy->SetTextOffsets2(Anchor(), NumChars());
    copy->m_data = m_data;
    return copy;
}

} // namespace SCEngine
} // namespace ORX
