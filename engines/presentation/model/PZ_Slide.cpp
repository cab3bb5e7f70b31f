/*
 * Keeps a slide's tie to its notes page and its outline texts, which live in a flat record list
 * where a header record starts each text and its text, style, special-info, field and hyperlink
 * records follow until the next header. Readers turn that list into rich text; writers edit the
 * records in place, so each insertion or removal shifts the positions behind it and ranges are
 * looked up again after larger edits. Which child shows which outline text is cached and rebuilt
 * on demand after the children or the text count change. The slide owns the list, but not the
 * objects queued for postconstruction.
 */
#include "engines/presentation/model/PZ_Slide.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_RecordTypes.h"
#include "engines/presentation/model/Postconstructable.h"
#include "engines/presentation/objects/PptRecordCatcher.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/text/PZ_RichText.h"
#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace {

using namespace PZRecordType;

// Marks a record as not found. As the highest 32-bit value it also sorts before real positions in
// a descending sort, which setOutline relies on.
const uint32_t NoPosition = 0xFFFFFFFFu;

// Gives 0 for an empty slot, so callers can compare types without a null check. The index is not
// checked here: i must be below m_count.
uint16_t typeAt(const PptTextOnSlide& list, uint32_t i)
{
    const EshObject* record = list.m_vector[i];
    return record ? record->getType() : 0;
}

// Where outline text index lies in the list: its header and the records up
// to the next header (or the list's end). header is NoPosition when the
// list has fewer headers; begin and end are then the list's end.
struct OutlineRange
{
    uint32_t header = NoPosition;
    uint32_t begin = 0;
    uint32_t end = 0;
};

// Counts headers from 0 and stops at the one after the match. With headers at 1, 4 and 8 in a list
// of 10, index 1 gives header 4, begin 5, end 8; index 2 gives header 8, begin 9, end 10; index 3
// gives no header and begin = end = 10, so loops over the range do nothing. The positions hold
// only until the list is next changed.
OutlineRange rangeOf(const PptTextOnSlide& list, uint32_t index)
{
    OutlineRange range;
    range.begin = range.end = list.m_count;
    uint32_t number = 0;
    for (uint32_t i = 0; i < list.m_count; ++i)
    {
        if (typeAt(list, i) != PptTextHeaderAtom::RecordType)
            continue;
        if (range.header != NoPosition)
        {
            range.end = i;
            break;
        }
        if (number == index)
        {
            range.header = i;
            range.begin = i + 1;
        }
        ++number;
    }
    return range;
}

// Where the text, style and special-info records of an outline text stand
// (the first of each kind).
struct TextRecords
{
    uint32_t text = NoPosition;
    uint32_t style = NoPosition;
    uint32_t special = NoPosition;
};

// Text may be stored in either of two record types, characters or bytes, and whichever comes first
// counts. An empty range leaves all three positions at NoPosition.
TextRecords textRecordsOf(const PptTextOnSlide& list, const OutlineRange& range)
{
    TextRecords at;
    for (uint32_t i = range.begin; i < range.end; ++i)
    {
        const uint16_t type = typeAt(list, i);
        if (at.text == NoPosition && (type == PptTextCharsAtom::RecordType || type == PptTextBytesAtom::RecordType))
            at.text = i;
        else if (at.style == NoPosition && type == PptStyleTextPropertyAtom::RecordType)
            at.style = i;
        else if (at.special == NoPosition && type == PptTextSpecInfoAtom::RecordType)
            at.special = i;
    }
    return at;
}

// The hyperlink id and range of a hyperlink container at i that has its
// action record first and is directly followed by its range record.
bool hyperlinkAt(const PptTextOnSlide& list, uint32_t i, const PptInteractiveInfoAtom*& action,
                 PptTxInteracInfoAtom*& range)
{
    // The range record is a sibling in the list, not a child of the container, so a container in
    // the last position cannot be a hyperlink.
    if (typeAt(list, i) != InteractiveInfoType || i + 1 >= list.m_count)
        return false;
    const PptObjectContainer* container = dynamic_cast<const PptObjectContainer*>(list.m_vector[i]);
    if (!container || container->getNumChildren() == 0)
        return false;
    // Both outputs may have been overwritten, even with null, when the result is false; callers
    // use them only after true. The range is handed out writable so that SetUrlAtoms can move a
    // link without replacing its records.
    action = dynamic_cast<const PptInteractiveInfoAtom*>(container->getChild(0));
    range = dynamic_cast<PptTxInteracInfoAtom*>(list.m_vector[i + 1]);
    return action && range;
}

// Erasing from the list does not free the record, hence the separate delete. Positions above i
// drop by one, so a caller holding several must remove the highest first or adjust them.
void removeAt(PptTextOnSlide& list, uint32_t i)
{
    EshObject* record = list.m_vector[i];
    list.erase(i);
    delete record;
}

} // namespace

// The cache starts out stale, so the first request for the title or the bodies builds it.
PZ_Slide::PZ_Slide() : m_outlineTextCount(0), m_outlineTexts(nullptr), m_outlineTextsChanged(true) {}

// The persist record belongs to the presentation's slide list; the queued
// objects belong to whoever queued them.
PZ_Slide::~PZ_Slide()
{
    delete m_outlineTexts;
}

PZ_Slide* PZ_Slide::NewL()
{
    return new PZ_Slide;
}

// The slide record and the notes page can arrive in either order, so this and SetNoteSlide both
// try to pass the notes id on; it happens once both are there.
void PZ_Slide::SetSlideAtom(PptAtom* atom)
{
    PZ_SlideBase::SetSlideAtom(atom);
    giveNotesId();
}

// Null when there is no slide record or it is of another class.
const PptSlideAtom* PZ_Slide::GetPptSlideAtom() const
{
    return dynamic_cast<const PptSlideAtom*>(GetSlideAtom());
}

void PZ_Slide::SetNoteSlide(const Smart_ptr<PZ_Notes>& notes)
{
    m_notes = notes;
    giveNotesId();
}

// The slide's record is the source of the id: whatever id the notes page had is overwritten, even
// with 0. setNotesSlidePersistAtom later treats 0 as not yet numbered.
void PZ_Slide::giveNotesId()
{
    const PptSlideAtom* atom = GetPptSlideAtom();
    if (m_notes && atom)
        m_notes->SetSlideId(atom->m_notesId);
}

// Fills in the notes page's entry for the presentation's persist list. A notes page without an id
// or a reference gets a fresh one here, so the call can change the notes page and use up numbers
// of the presentation. Without a notes page the entry is left as it came.
void PZ_Slide::setNotesSlidePersistAtom(PZ_Presentation& presentation, PptSlidePersistAtom& persist)
{
    if (!m_notes)
        return;
    if (m_notes->GetSlideId() == 0)
        m_notes->SetSlideId(presentation.GetNextNotesSlideId());
    if (m_notes->GetPersistRef() == 0)
        m_notes->SetPersistRef(presentation.GetNextSlideRef());
    persist.m_slideId = static_cast<int32_t>(m_notes->GetSlideId());
    persist.m_textCount = 0;
    persist.m_persistId = m_notes->GetPersistRef();
    // A notes page read from a file keeps the flags of its record in the
    // list (such as the one telling it holds more than outline text) and the
    // bytes after its fields.
    if (const PptSlidePersistAtom* read = m_notes->GetPersistAtom())
    {
        persist.m_collapse = read->m_collapse;
        persist.m_otherFlags = read->m_otherFlags;
        persist.m_rest = read->m_rest;
    }
}

// The cache stores child positions, and an insertion can shift them or bring in a child that shows
// an outline text; the same goes for the two removals below.
void PZ_Slide::InsertChild(PZ_Object& object, uint32_t index)
{
    PZ_SlideBase::InsertChild(object, index);
    m_outlineTextsChanged = true;
}

void PZ_Slide::DeleteChild(uint32_t index)
{
    PZ_SlideBase::DeleteChild(index);
    m_outlineTextsChanged = true;
}

// The child is not deleted: the caller becomes responsible for it, as MoveComments shows for
// comments.
PZ_Object* PZ_Slide::GiveUpChildOwnership(uint32_t index)
{
    PZ_Object* child = PZ_SlideBase::GiveUpChildOwnership(index);
    m_outlineTextsChanged = true;
    return child;
}

// The count is the limit for the outline indexes children may refer to, so changing it can add or
// drop entries of the cache.
void PZ_Slide::SetOutlineTextCount(uint32_t count)
{
    m_outlineTextCount = count;
    m_outlineTextsChanged = true;
}

// Takes ownership of the list and deletes the former one. Passing the current list again must do
// nothing, or it would be deleted while still in use. The cache is not marked stale because it is
// built from the children and the count, not from the list.
void PZ_Slide::SetOutlineText(PptTextOnSlide* list)
{
    if (list == m_outlineTexts)
        return;
    delete m_outlineTexts;
    m_outlineTexts = list;
}

// Adds one header per record, in list order, carrying just the record's type; the other header
// values are 0. Empty slots add nothing.
void PZ_Slide::SetOutlineTextHeaders(PptContainer& slideList) const
{
    if (!m_outlineTexts)
        return;
    for (uint32_t i = 0; i < m_outlineTexts->m_count; ++i)
    {
        if (const EshObject* record = m_outlineTexts->m_vector[i])
            slideList.addChild(EshHeader(0, 0, record->getType(), 0, 0));
    }
}

PptTextType PZ_Slide::getOutlineTextType(uint32_t index) const
{
    if (m_outlineTexts)
    {
        const OutlineRange range = rangeOf(*m_outlineTexts, index);
        if (range.header != NoPosition)
        {
            if (const PptTextHeaderAtom* header =
                    dynamic_cast<const PptTextHeaderAtom*>(m_outlineTexts->m_vector[range.header]))
                return static_cast<PptTextType>(header->m_textType);
        }
    }
    // No list, no such outline text, or a header record of another class: the result is -1 cast to
    // the enumeration, which callers have to test for.
    return static_cast<PptTextType>(-1);
}

// Const because it only refreshes cached members. Example with a count of 3: children 0, 2, 3 and
// 4 refer to texts 1, 0, 1 and 5. Child 2 becomes the title, child 0 the single body for text 1,
// child 3 is ignored as a second reference and child 4 because 5 is out of range.
void PZ_Slide::ensureOutlineTextsUpToDate() const
{
    if (!m_outlineTextsChanged)
        return;
    m_outlineTitle = ObjectOrNothing<OutlineText>();
    m_outlineBodies.clear();
    if (m_outlineTextCount != 0)
    {
        // The first child (in child order) that refers to each outline text.
        std::map<uint32_t, uint32_t> first;
        const uint32_t children = NumChildren();
        for (uint32_t i = 0; i < children; ++i)
        {
            const StyledTextable* text = StyledTextable::queryForCapability(*GetChild(i));
            if (!text)
                continue;
            const ObjectOrNothing<uint32_t> index = text->GetOutlineTextIndex();
            // insert leaves an existing key alone, which is what makes the first child win.
            if (index.hasValue() && *index.get() < m_outlineTextCount)
                first.insert(std::make_pair(*index.get(), i));
        }
        // The map runs in order of outline index, so the bodies do too. Unreferenced texts leave
        // gaps: if only text 2 has a child, it is body 0, so a body number must not be used as an
        // outline index.
        for (const std::pair<const uint32_t, uint32_t>& link : first)
        {
            if (link.first == 0)
                m_outlineTitle = OutlineText{0, link.second};
            else
                m_outlineBodies.push_back(OutlineText{link.first, link.second});
        }
    }
    m_outlineTextsChanged = false;
}

// The reference is to the cache itself: a later change of children or count followed by another
// request rewrites what it refers to.
const ObjectOrNothing<PZ_Slide::OutlineText>& PZ_Slide::GetOutlineTitle() const
{
    ensureOutlineTextsUpToDate();
    return m_outlineTitle;
}

const std::vector<PZ_Slide::OutlineText>& PZ_Slide::GetOutlineBodies() const
{
    ensureOutlineTextsUpToDate();
    return m_outlineBodies;
}

// Appends outline text index to whatever the rich text already holds. Text and styles go in while
// the records are walked; links, slide numbers and other fields are collected and inserted
// afterwards. An unknown index adds no text.
void PZ_Slide::appendOutline(uint32_t index, PZ_RichTextBase& text, const PZ_Presentation& presentation,
                             TTextMode mode) const
{
    if (!m_outlineTexts)
        return;
    const PptTextOnSlide& list = *m_outlineTexts;
    const PptColorSchemeAtom& scheme = presentation.GetColorSchemeOrEmpty(*this);
    // start is where this outline text begins and serves as the base for the field positions,
    // which count from there. position is where the latest text record was inserted and is the
    // base for formatting.
    const uint32_t start = text.DocumentLength();
    uint32_t position = start;
    std::vector<int> slideNumbers;
    std::vector<UrlInfoT> links;
    std::vector<MetaFieldT> others;
    const OutlineRange range = rangeOf(list, index);
    for (uint32_t i = range.begin; i < range.end; ++i)
    {
        const EshObject* record = list.m_vector[i];
        if (!record)
            continue;
        if (const PptTextCharsAtom* chars = dynamic_cast<const PptTextCharsAtom*>(record))
        {
            position = text.DocumentLength();
            text.Insert(chars->m_text);
        }
        else if (const PptTextBytesAtom* bytes = dynamic_cast<const PptTextBytesAtom*>(record))
        {
            position = text.DocumentLength();
            text.Insert(bytes->getText() ? bytes->getText() : "");
        }
        else if (const PptStyleTextPropertyAtom* style = dynamic_cast<const PptStyleTextPropertyAtom*>(record))
        {
            // Records of this class can carry another type number; those are not the text's own
            // style and are left out.
            if (record->getType() != PptStyleTextPropertyAtom::RecordType)
                continue;
            text.ApplyParaFormat(static_cast<int>(position), *style, scheme, mode);
            text.ApplyCharFormat(static_cast<int>(position), *style, presentation.FontTable(), scheme, mode);
        }
        else if (const PptSlideNumberMCAtom* number = dynamic_cast<const PptSlideNumberMCAtom*>(record))
        {
            slideNumbers.push_back(number->m_position);
        }
        else if (PptIsOtherMetaCharacter(*record))
        {
            MetaFieldT field;
            if (MetaFieldOf(*record, field))
                others.push_back(field);
        }
        else
        {
            const PptInteractiveInfoAtom* action = nullptr;
            PptTxInteracInfoAtom* where = nullptr;
            if (!hyperlinkAt(list, i, action, where))
                continue;
            const int32_t id = static_cast<int32_t>(action->m_hyperlinkIdRef);
            const PZ_Presentation::UrlMap::const_iterator url = presentation.UrlTable().find(id);
            // A link whose id has no entry in the hyperlink table is dropped, and its text stays
            // as plain text.
            if (url == presentation.UrlTable().end())
                continue;
            UrlInfoT link;
            link.m_id = id;
            link.m_begin = where->m_begin;
            link.m_end = where->m_end;
            link.m_text = url->second.m_second;
            link.m_slide = presentation.SlideOfHyperlink(url->second);
            links.push_back(link);
        }
    }
    text.InsertUrlFields(links, start);
    text.InsertSlideNumberFields(slideNumbers, static_cast<int>(presentation.FindSlideNumberByRefId(GetPersistRef())),
                                 start);
    text.InsertMetaFields(others, start);
    // The final adjustment is made for text 0 in mode 2 and for the other texts in mode 1; other
    // combinations keep the formatting as applied.
    if ((mode == 2 && index == 0) || (mode == 1 && index != 0))
        text.AdjustFormat(static_cast<int>(position), index == 0);
}

// Rewrites one outline text in the list. The order matters: the storage form is settled first,
// then a missing header and text record are made, then the field and link records are replaced,
// and only then are text and style merged, at positions looked up again. An index with no header
// appends a new outline text at the end. CsException 1005 for a negative index or when there is no
// list.
void PZ_Slide::setOutline(int index, const PZ_RichText& text, const PZ_Presentation& presentation)
{
    if (index < 0 || !m_outlineTexts)
        throw CsException(1005);
    PptTextOnSlide& list = *m_outlineTexts;
    const bool bytesAllowed = text.CanUsePptTextBytesAtom();

    // The records of the outline text, where they stand.
    OutlineRange range = rangeOf(list, static_cast<uint32_t>(index));
    TextRecords at = textRecordsOf(list, range);
    // A bytes record cannot hold every character, so it gives way to a characters record in the
    // same slot, which keeps the positions in at valid. The reverse switch is not made.
    if (at.text != NoPosition && typeAt(list, at.text) == PptTextBytesAtom::RecordType && !bytesAllowed)
    {
        delete list.m_vector[at.text];
        list.m_vector[at.text] = new PptTextCharsAtom;
    }

    // An emptied text loses its records but keeps its header, so the texts after it keep their
    // numbers. Where there is no header, none is made.
    if (text.IsRichTextEmpty())
    {
        // Highest position first, so the others stay where they are.
        uint32_t gone[3] = {at.special, at.style, at.text};
        // With text at 2, style at 3 and no special-info record the order is NoPosition, 3, 2: the
        // first is skipped, and removing 3 does not move 2.
        std::sort(gone, gone + 3, std::greater<uint32_t>());
        for (uint32_t position : gone)
            if (position != NoPosition)
                removeAt(list, position);
        // An empty vector rather than null, so that the date and similar field records are removed
        // too and not just the slide numbers.
        const std::vector<MetaFieldT> none;
        SetSlideNumberAtoms(std::vector<int>(), index, &none);
        SetUrlAtoms(std::vector<UrlInfoT>(), index);
        return;
    }

    if (range.header == NoPosition)
    {
        bool anyHeader = false;
        for (uint32_t i = 0; i < list.m_count && !anyHeader; ++i)
            anyHeader = typeAt(list, i) == PptTextHeaderAtom::RecordType;
        std::unique_ptr<PptTextHeaderAtom> header(new PptTextHeaderAtom);
        header->m_textType = anyHeader ? PptTextType_body : PptTextType_title;
        // The list takes the record once it is in; until then the smart pointer frees it if the
        // insertion throws. The other insertions follow the same pattern.
        list.push_back(header.get());
        header.release();
        // The persist record at the front counts the outline texts, so it has to grow with the new
        // header. In a list that was empty, slot 0 is the header itself.
        if (list.m_count > 1)
        {
            if (PptSlidePersistAtom* persist = dynamic_cast<PptSlidePersistAtom*>(list.m_vector[0]))
                ++persist->m_textCount;
        }
        // The new header is the outline text now written, whatever its number.
        range.header = list.m_count - 1;
        // Counting the headers before the new one gives its number: asked for text 5 in a list
        // with two headers, the new text is number 2, and the calls below must use 2 to find it.
        index = 0;
        for (uint32_t i = 0; i < range.header; ++i)
            index += typeAt(list, i) == PptTextHeaderAtom::RecordType;
    }
    if (at.text == NoPosition)
    {
        std::unique_ptr<PptTextCharsAtom> chars(new PptTextCharsAtom);
        list.insert(range.header + 1, chars.get());
        chars.release();
    }

    // Fields are read from, and the merge is done on, a copy, so the caller's text stays as it is.
    std::unique_ptr<PZ_RichText> copy(text.Clone());
    std::vector<int> slideNumbers;
    std::vector<UrlInfoT> links;
    std::vector<MetaFieldT> others;
    copy->GetFields(slideNumbers, links);
    copy->GetMetaFields(others);
    SetSlideNumberAtoms(slideNumbers, index, &others);
    SetUrlAtoms(DefaultStyledTextable::ResolveLinks(links, presentation), index);

    // The field records moved the others: find them again.
    range = rangeOf(list, static_cast<uint32_t>(index));
    at = textRecordsOf(list, range);
    if (at.text == NoPosition)
        throw CsException(1005);

    const PptColorSchemeAtom& scheme = presentation.GetColorSchemeOrEmpty(*this);
    PptTextCharsAtom* chars = dynamic_cast<PptTextCharsAtom*>(list.m_vector[at.text]);
    PptTextBytesAtom* bytes = dynamic_cast<PptTextBytesAtom*>(list.m_vector[at.text]);
    if (!chars && !bytes)
        throw CsException(1005);
    // The merge yields the style record for the new text, owned here until the list takes it; a
    // null result means that the text has none and an old one must go.
    std::unique_ptr<PptStyleTextPropertyAtom> style(
        chars ? copy->MergeTextChanges(*chars, presentation.FontTable(), scheme, false)
              : copy->MergeTextChanges(*bytes, presentation.FontTable(), scheme, false));
    if (style)
    {
        if (at.style != NoPosition)
        {
            delete list.m_vector[at.style];
            list.m_vector[at.style] = style.release();
        }
        else
        {
            // The style goes directly behind the text, which pushes a later special-info record
            // up: with text at 5 and special info at 6, the style takes 6 and special info moves
            // to 7.
            list.insert(at.text + 1, style.get());
            style.release();
            if (at.special != NoPosition && at.special > at.text)
                ++at.special;
        }
    }
    else if (at.style != NoPosition)
    {
        removeAt(list, at.style);
        if (at.special != NoPosition && at.special > at.style)
            --at.special;
    }

    // One special-info run covering the text and its terminator.
    if (at.special != NoPosition)
    {
        if (PptTextSpecInfoAtom* special = dynamic_cast<PptTextSpecInfoAtom*>(list.m_vector[at.special]))
        {
            // Counted after the merge, so it is the new length. A text of 12 characters gives a
            // run of 13, the extra one for the terminator. The first run keeps its other
            // properties, and the runs after it are dropped because their lengths belonged to the
            // old text.
            const uint32_t length = chars ? chars->m_text.m_ulCount : bytes->getTextSize();
            if (special->m_runs.m_count > 0)
            {
                special->m_runs[0].m_length = length + 1;
                while (special->m_runs.m_count > 1)
                    special->m_runs.pop_back();
            }
        }
    }
}

// Needs a child that shows outline text 0; without one there is no title to write to and
// CsException 1005 is thrown, even if the list has such a text.
void PZ_Slide::SetOutlineTitle(const PZ_RichText& text, const PZ_Presentation& presentation)
{
    const ObjectOrNothing<OutlineText>& title = GetOutlineTitle();
    if (!title.hasValue())
        throw CsException(1005);
    setOutline(static_cast<int>(title.get()->m_outlineIndex), text, presentation);
}

// body counts the entries of GetOutlineBodies, which is translated to the outline index here. Out
// of range gives CsException 1005.
void PZ_Slide::SetOutlineBody(int body, const PZ_RichText& text, const PZ_Presentation& presentation)
{
    const std::vector<OutlineText>& bodies = GetOutlineBodies();
    if (body < 0 || static_cast<uint32_t>(body) >= bodies.size())
        throw CsException(1005);
    setOutline(static_cast<int>(bodies[static_cast<uint32_t>(body)].m_outlineIndex), text, presentation);
}

// Replaces the field records of one outline text. With others null only slide number records are
// replaced and the remaining field records stay; with a vector, even an empty one, those are
// replaced as well. The new records go where the first removed one stood, else at the end of the
// text. Without such a text nothing happens.
void PZ_Slide::SetSlideNumberAtoms(const std::vector<int>& positions, int index,
                                   const std::vector<MetaFieldT>* others)
{
    if (index < 0 || !m_outlineTexts)
        return;
    PptTextOnSlide& list = *m_outlineTexts;
    const OutlineRange range = rangeOf(list, static_cast<uint32_t>(index));
    if (range.header == NoPosition)
        return;
    uint32_t end = range.end;
    uint32_t insertAt = NoPosition;
    for (uint32_t i = range.begin; i < end;)
    {
        const bool other = others && list.m_vector[i] && PptIsOtherMetaCharacter(*list.m_vector[i]);
        if (typeAt(list, i) != PptSlideNumberMCAtom::RecordType && !other)
        {
            ++i;
            continue;
        }
        if (insertAt == NoPosition)
            insertAt = i;
        // The next record moves into slot i, so i must not advance, and the end of the range comes
        // one closer.
        removeAt(list, i);
        --end;
    }
    if (insertAt == NoPosition)
        insertAt = end;
    std::vector<std::unique_ptr<PptAtom>> records =
        FieldRecordsInOrder(positions, others ? *others : std::vector<MetaFieldT>());
    list.reserve(list.m_count + static_cast<uint32_t>(records.size()));
    for (std::unique_ptr<PptAtom>& record : records)
    {
        list.insert(insertAt++, record.get());
        record.release();
    }
}

// Matches existing hyperlink pairs (container and range record) with the links wanted, by
// hyperlink id, so that a kept pair needs just a new range. Pairs left over are removed and links
// left over are appended. Two links to one hyperlink use two pairs, since a link can be taken
// once.
void PZ_Slide::SetUrlAtoms(const std::vector<UrlInfoT>& links, int index)
{
    if (index < 0 || !m_outlineTexts)
        return;
    PptTextOnSlide& list = *m_outlineTexts;
    const OutlineRange range = rangeOf(list, static_cast<uint32_t>(index));
    if (range.header == NoPosition)
        return;
    // Each pair takes the range of the first link to its hyperlink not taken
    // yet; a pair whose link is gone goes with its range record.
    std::vector<bool> taken(links.size(), false);
    uint32_t end = range.end;
    for (uint32_t i = range.begin; i < end;)
    {
        const PptInteractiveInfoAtom* action = nullptr;
        PptTxInteracInfoAtom* where = nullptr;
        if (!hyperlinkAt(list, i, action, where) || i + 1 >= end)
        {
            ++i;
            continue;
        }
        bool kept = false;
        for (size_t k = 0; k < links.size() && !kept; ++k)
        {
            if (!taken[k] && links[k].m_id == static_cast<int32_t>(action->m_hyperlinkIdRef))
            {
                where->m_begin = links[k].m_begin;
                where->m_end = links[k].m_end;
                taken[k] = kept = true;
            }
        }
        if (kept)
        {
            i += 2;
            continue;
        }
        // The range record goes first: removing the container first would shift it down to i.
        removeAt(list, i + 1);
        removeAt(list, i);
        end -= 2;
    }
    // A link without a pair gets one at the end of its outline text.
    for (size_t k = 0; k < links.size(); ++k)
    {
        // An id of 0 or less means that the link has no hyperlink entry, so there is nothing a
        // record could refer to.
        if (taken[k] || links[k].m_id <= 0)
            continue;
        std::unique_ptr<PptObjectContainer> container(new PptObjectContainer(InteractiveInfoType));
        PptInteractiveInfoAtom* action = new PptInteractiveInfoAtom;
        action->m_action = HyperlinkAction;
        // A slide number of 0 means that the link goes to an address and not to a slide.
        action->m_hyperlinkType = links[k].m_slide ? SlideHyperlink : UrlHyperlink;
        action->m_hyperlinkIdRef = static_cast<uint32_t>(links[k].m_id);
        container->addChild(action);
        std::unique_ptr<PptTxInteracInfoAtom> where(new PptTxInteracInfoAtom);
        where->m_begin = links[k].m_begin;
        where->m_end = links[k].m_end;
        // end is the next text's header or the end of the list, so inserting there keeps the pair
        // inside this text. The range record must follow at once, or hyperlinkAt would not
        // recognise the pair.
        list.insert(end, container.get());
        container.release();
        list.insert(end + 1, where.get());
        where.release();
        end += 2;
    }
}

void PZ_Slide::PushToPostconstructionQueue(Postconstructable* object)
{
    m_postconstruction.push_back(object);
}

// Last in, first out: the object queued latest comes back first. Null tells the caller that none
// are left.
Postconstructable* PZ_Slide::PopFromPostconstructionQueue()
{
    if (m_postconstruction.empty())
        return nullptr;
    Postconstructable* object = m_postconstruction.back();
    m_postconstruction.pop_back();
    return object;
}

// Moves the comments out of the slide's binary tag data and makes them children of the slide
// itself. Nothing happens when a level of the tag records is absent.
void PZ_Slide::MoveComments()
{
    PZ_Object* tags = GetProgTags();
    PZ_Object* tag = tags ? tags->GetChildByType(ProgBinaryTagType) : nullptr;
    PZ_Object* data = tag ? tag->GetChildByType(BinaryTagDataType) : nullptr;
    if (!data)
        return;
    for (;;)
    {
        // Looks for the first comment afresh in each round, because taking one out shifts the
        // rest. A position at or past the child count means that none is left.
        const uint32_t at = data->GetIndexOfChild(CommentContainerType, 1);
        if (at >= data->NumChildren())
            break;
        PZ_Object* comment = data->GiveUpChildOwnership(at);
        try
        {
            AppendChild(*comment);
        }
        catch (...)
        {
            // Between the two parents nobody owns the comment. If appending fails, it is freed
            // here unless something already holds a reference to it.
            if (comment->refCount() == 0)
                delete comment;
            throw;
        }
    }
}

// The first slide show info record found decides, and later ones are not looked at. A slide
// without one counts as shown.
bool PZ_Slide::IsHidden() const
{
    const uint16_t hiddenFlag = 0x0004;
    for (uint32_t i = 0; i < NumSlideObjects(); ++i)
    {
        const PZ_Object* object = GetSlideObject(i);
        if (const PptSSSlideInfoAtom* info = object ? recordOf<PptSSSlideInfoAtom>(*object) : nullptr)
            return (info->m_flags & hiddenFlag) != 0;
    }
    return false;
}

} // namespace PZEngine
} // namespace ORX
