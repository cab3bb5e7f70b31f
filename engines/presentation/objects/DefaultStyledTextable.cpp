// The text bodies of DefaultStyledTextable: reading a shape's text records
// into a rich text, writing a rich text back into them, and the
// slide-number and hyperlink records that go with the text.
#include <algorithm>
#include <memory>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_RecordTypes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/PptRecordCatcher.h"
#include "engines/presentation/objects/RichTextSizeCalculator.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/text/AnsiText.h"
#include "engines/presentation/text/PZ_RichText.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace PZEngine {
namespace {

const uint32_t InteractiveInfoType = 0x0FF2;
// Marks a position that has not been found; 0 cannot do so, because it is a valid child index.
const uint32_t NoIndex = 0xFFFFFFFFu;
const int32_t OtherTextType = 4;

// The shape's text box: its first child of type 0xF00D, or null.
const PZ_Object* textBoxOf(const PZ_Object& shape)
{
    // Only the direct children are searched, and the first match ends the search. The overload for
    // a changeable shape below relies on this one, so both agree on the box.
    const uint32_t count = shape.NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        const PZ_Object* child = shape.GetChild(i);
        if (child->GetShapeType() == PptEshClientTextBox::RecordType)
            return child;
    }
    return nullptr;
}

PZ_Object* textBoxOf(PZ_Object& shape)
{
    return const_cast<PZ_Object*>(textBoxOf(static_cast<const PZ_Object&>(shape)));
}

// A style record of the text (0xFA1); the master form (0xFA2), which only
// carries indent levels, is not one.
PptStyleTextPropertyAtom* styleOf(const PZ_Object& child)
{
    PptStyleTextPropertyAtom* style = recordOf<PptStyleTextPropertyAtom>(child);
    return style && style->getType() == PptStyleTextPropertyAtom::RecordType ? style : nullptr;
}

// A record of the box with the index of the child that holds it.
template <class T>
struct Found
{
    uint32_t index = NoIndex;
    T* record = nullptr;

    // A null record leaves an earlier find untouched, so offering every child in turn ends with
    // the last match and its index.
    void take(uint32_t i, T* r)
    {
        if (r)
        {
            index = i;
            record = r;
        }
    }
};

// The last child of each class that writing a text cares about.
struct BoxRecords
{
    Found<PptTextCharsAtom> chars;
    Found<PptTextBytesAtom> bytes;
    Found<PptStyleTextPropertyAtom> style;
    Found<PptOutlineTextRefAtom> reference;
    Found<PptTextSpecInfoAtom> special;
    Found<PptTextRulerAtom> ruler;
};

// The indices are a snapshot of the box at this moment. Each later insertion or deletion in front
// of a record makes its index stale, so SetText corrects them by hand after every such step.
BoxRecords collect(const PZ_Object& box)
{
    BoxRecords found;
    const uint32_t count = box.NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        const PZ_Object& child = *box.GetChild(i);
        found.chars.take(i, recordOf<PptTextCharsAtom>(child));
        found.bytes.take(i, recordOf<PptTextBytesAtom>(child));
        found.style.take(i, styleOf(child));
        found.reference.take(i, recordOf<PptOutlineTextRefAtom>(child));
        found.special.take(i, recordOf<PptTextSpecInfoAtom>(child));
        found.ruler.take(i, recordOf<PptTextRulerAtom>(child));
    }
    return found;
}

// Wraps a new record and inserts it; the record is deleted when that fails.
void insertRecord(PZ_Object& box, EshObject* record, uint32_t index)
{
    // Ownership moves in steps so that one owner exists at any time: held keeps the record until
    // the wrapper is made, the wrapper then owns it, and the box takes the wrapper once
    // InsertChild has returned. An exception at any step frees what is not yet in the box.
    std::unique_ptr<EshObject> held(record);
    std::unique_ptr<PZ_Object> object(new GenericObject(*held));
    held.release();
    box.InsertChild(*object, index);
    object.release();
}

void appendTextRecord(PZ_Object& box, EshObject* record)
{
    insertRecord(box, record, box.NumChildren());
}

} // namespace

// The first reference record in the box gives the index. A shape without a box, or a box without a
// reference, gives the empty value.
ObjectOrNothing<uint32_t> DefaultStyledTextable::GetOutlineTextIndex() const
{
    if (const PZ_Object* box = textBoxOf(*this))
    {
        const uint32_t records = box->NumChildren();
        for (uint32_t j = 0; j < records; ++j)
        {
            if (const PptOutlineTextRefAtom* reference = recordOf<PptOutlineTextRefAtom>(*box->GetChild(j)))
                return ObjectOrNothing<uint32_t>(static_cast<uint32_t>(reference->m_index));
        }
    }
    return ObjectOrNothing<uint32_t>();
}

PptTextType DefaultStyledTextable::GetTextType(const PZ_Slide& slide, const PZ_Presentation&) const
{
    const PZ_Object* box = textBoxOf(*this);
    if (!box)
        return static_cast<PptTextType>(-1);
    // The type stays -1 when the box has neither a header nor a reference. The loop ends at the
    // first header, so a reference counts here when it stands before that header; it then wins
    // over the header's own type, and the slide's outline is asked instead.
    int32_t type = -1;
    const PptOutlineTextRefAtom* reference = nullptr;
    const uint32_t count = box->NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        const PZ_Object& child = *box->GetChild(i);
        if (const PptOutlineTextRefAtom* r = recordOf<PptOutlineTextRefAtom>(child))
            reference = r;
        if (const PptTextHeaderAtom* header = recordOf<PptTextHeaderAtom>(child))
        {
            type = header->m_textType;
            break;
        }
    }
    if (reference)
        return slide.getOutlineTextType(static_cast<uint32_t>(reference->m_index));
    return static_cast<PptTextType>(type);
}

// Plain text is put together from the box's own character and byte records in child order. Outline
// references are not followed here, unlike in the rich-text form below, so a box with a reference
// and no text records gives an empty string.
void DefaultStyledTextable::GetText(CsString& out, const PZ_Slide&, const PZ_Presentation&, TTextMode) const
{
    out.clear();
    // The cast serves only to call getShape; the shape is read and not changed. For WordArt the
    // text path is the whole source, and a text box beside it is not read.
    const EshShape* shape = const_cast<DefaultStyledTextable*>(this)->getShape();
    if (shape && shape->isWordArt())
    {
        if (const CsString* path = shape->getTextPath().getString())
            out.append(*path);
        return;
    }
    const PZ_Object* box = textBoxOf(*this);
    if (!box)
        return;
    const uint32_t count = box->NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        const PZ_Object& child = *box->GetChild(i);
        if (const PptTextCharsAtom* chars = recordOf<PptTextCharsAtom>(child))
            out.append(chars->m_text);
        else if (const PptTextBytesAtom* bytes = recordOf<PptTextBytesAtom>(child))
            AppendAnsiText(out, bytes->getText(), bytes->getTextSize());
    }
}

void DefaultStyledTextable::SetText(const CsString&, PZ_Slide&, const PZ_Presentation&) {}

void DefaultStyledTextable::GetText(PZ_RichTextBase& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                                    TTextMode mode) const
{
    out.Reset();
    const EshShape* shape = const_cast<DefaultStyledTextable*>(this)->getShape();
    if (shape && shape->isWordArt())
    {
        if (const CsString* path = shape->getTextPath().getString())
            out.Insert(static_cast<int>(out.DocumentLength()), *path);
        return;
    }
    const PZ_Object* box = textBoxOf(*this);
    if (!box)
        return;

    // The loop puts the text in at once but only collects the style, the reference and the fields.
    // They are applied after it, when the whole text is in place, so the order of the records in
    // the box does not matter for them. The last style and the last reference win.
    const PptStyleTextPropertyAtom* style = nullptr;
    const PptOutlineTextRefAtom* reference = nullptr;
    std::vector<int> slideNumbers;
    std::vector<MetaFieldT> others;
    const uint32_t count = box->NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        const PZ_Object& child = *box->GetChild(i);
        if (const PptTextCharsAtom* chars = recordOf<PptTextCharsAtom>(child))
            out.Insert(static_cast<int>(out.DocumentLength()), chars->m_text);
        else if (const PptTextBytesAtom* bytes = recordOf<PptTextBytesAtom>(child))
            out.Insert(static_cast<int>(out.DocumentLength()), bytes->getText() ? bytes->getText() : "");
        else if (const PptStyleTextPropertyAtom* s = styleOf(child))
            style = s;
        else if (const PptOutlineTextRefAtom* r = recordOf<PptOutlineTextRefAtom>(child))
            reference = r;
        else if (const PptSlideNumberMCAtom* number = recordOf<PptSlideNumberMCAtom>(child))
            slideNumbers.push_back(number->m_position);
        else if (const EshObject* record = child.getEshObject())
        {
            // What remains may be a field of another kind; MetaFieldOf fills the field and returns
            // true for those, and other records are passed over.
            MetaFieldT field;
            if (MetaFieldOf(*record, field))
                others.push_back(field);
        }
    }

    // The outline holds the real text of such a box. Whatever the loop put in is thrown away
    // first, or it would stand in front of the outline's text, and the fields collected from the
    // box are dropped with it.
    if (reference)
    {
        out.Reset();
        slide.appendOutline(static_cast<uint32_t>(reference->m_index), out, presentation, mode);
        return;
    }
    // The formatting where the box has a style record; the fields and links
    // whatever the runs, so that a text written back without one keeps
    // their records and a link or slide number typed around stays.
    if (style)
    {
        const PptColorSchemeAtom& scheme = presentation.GetColorSchemeOrEmpty(slide);
        out.ApplyParaFormat(0, *style, scheme, mode);
        out.ApplyCharFormat(0, *style, presentation.FontTable(), scheme, mode);
    }
    std::vector<UrlInfoT> links;
    GatherUrlInfo(*box, presentation, links);
    out.InsertUrlFields(links, 0);
    out.InsertSlideNumberFields(slideNumbers,
                                static_cast<int>(presentation.FindSlideNumberByRefId(slide.GetPersistRef())), 0);
    out.InsertMetaFields(others, 0);
}

bool DefaultStyledTextable::IsTextEmpty(const PZ_Slide& slide, const PZ_Presentation& presentation,
                                        TTextMode mode) const
{
    // The probe goes through the rich-text GetText, so WordArt and outline text count as well, not
    // just the records in the box.
    RichTextSizeCalculator probe;
    GetText(probe, slide, presentation, mode);
    return probe.IsRichTextEmpty();
}

// The text goes to one of three places: the text path of WordArt, the slide's outline when the box
// refers to it, or the box's own records. In the last case the text record is settled first, then
// the style, then fields and links, because the style steps depend on tracked indices while the
// later helpers look records up afresh.
void DefaultStyledTextable::SetText(const PZ_RichText& text, PZ_Slide& slide, const PZ_Presentation& presentation)
{
    EshShape* shape = getShape();
    if (shape && shape->isWordArt())
    {
        // Every unit of the rich text, as a text box's record takes them: the
        // text path came in whole (GetText puts no terminator after it), and
        // the plain-text form would leave its last character out.
        PptTextCharsAtom units;
        // The merge is called only to fill units. The style record it returns belongs to the
        // caller, so it is held here to be freed.
        std::unique_ptr<PptStyleTextPropertyAtom> unused(
            text.MergeTextChanges(units, presentation.FontTable(), presentation.GetColorSchemeOrEmpty(slide), false));
        shape->getTextPath().takeString(new CsString(units.m_text));
        return;
    }

    PZ_Object* box = textBoxOf(*this);
    if (!box)
    {
        // A missing box is built with its header before it joins the shape. The header becomes
        // child 0, and the text record made further down lands behind it at index 1. The made
        // pointer is released only after AppendChild has returned, and box then points to the
        // object now held by the shape.
        std::unique_ptr<PptEshClientTextBox> record(new PptEshClientTextBox);
        std::unique_ptr<PZ_Object> made(new GenericObject(*record));
        record.release();
        PptTextHeaderAtom* header = new PptTextHeaderAtom;
        header->m_textType = OtherTextType;
        appendTextRecord(*made, header);
        AppendChild(*made);
        box = made.release();
    }

    BoxRecords at = collect(*box);
    // With a reference the slide's outline takes the text, and the box's own records stay as they
    // are.
    if (at.reference.record)
    {
        slide.setOutline(at.reference.record->m_index, text, presentation);
        return;
    }

    if (text.IsRichTextEmpty())
    {
        // Each deletion moves the later children down by one, so the indices still to be used are
        // lowered. With a header at 0, characters at 1 and a style at 2, deleting the characters
        // puts the style at 1; index 2 would then name another child or none.
        if (at.chars.record)
        {
            box->DeleteChild(at.chars.index);
            if (at.bytes.record && at.bytes.index > at.chars.index)
                --at.bytes.index;
            if (at.style.record && at.style.index > at.chars.index)
                --at.style.index;
        }
        if (at.bytes.record)
        {
            box->DeleteChild(at.bytes.index);
            if (at.style.record && at.style.index > at.bytes.index)
                --at.style.index;
        }
        if (at.style.record)
            box->DeleteChild(at.style.index);
        // An empty list rather than null is passed, so that the field records other than slide
        // numbers are removed too. The empty list of links likewise removes the hyperlink pairs.
        const std::vector<MetaFieldT> none;
        SetSlideNumberAtoms(*box, std::vector<int>(), &none);
        SetUrlAtoms(*box, std::vector<UrlInfoT>());
        return;
    }

    if (at.special.record && at.special.record->m_runs.m_count == 1)
        at.special.record->m_runs[0].m_length = text.LdDocumentLength() + 1;

    // The text is written as a character record, which takes the place of a byte record if there
    // is one. For header 0, bytes 1, style 2, the deletion puts the style at 1; the new record
    // goes in at 1 and pushes the style back to 2. An existing character record keeps its place
    // instead, and without either the new one goes to the end.
    uint32_t charsAt = at.bytes.record ? at.bytes.index : box->NumChildren();
    if (at.bytes.record)
    {
        box->DeleteChild(at.bytes.index);
        if (at.chars.record && at.chars.index > at.bytes.index)
            --at.chars.index;
        if (at.style.record && at.style.index > at.bytes.index)
            --at.style.index;
    }
    PptTextCharsAtom* chars = at.chars.record;
    if (chars)
        charsAt = at.chars.index;
    else
    {
        chars = new PptTextCharsAtom;
        insertRecord(*box, chars, charsAt);
        // The comparison includes equality: a style standing exactly at charsAt is pushed back by
        // the insertion as well.
        if (at.style.record && at.style.index >= charsAt)
            ++at.style.index;
    }

    // Working on a clone keeps the caller's text as it was, whatever the calls below do to it.
    std::unique_ptr<PZ_RichText> copy(text.Clone());
    std::vector<int> slideNumbers;
    std::vector<UrlInfoT> links;
    std::vector<MetaFieldT> others;
    copy->GetFields(slideNumbers, links);
    copy->GetMetaFields(others);
    // This can add hyperlink entries to the presentation and drops links that get no id, so only
    // links with an entry reach SetUrlAtoms.
    links = ResolveLinks(links, presentation);
    // The merge fills the character record and returns a new style record, or null when the text
    // needs none. It is also told whether the box has a ruler record.
    std::unique_ptr<PptStyleTextPropertyAtom> style(copy->MergeTextChanges(
        *chars, presentation.FontTable(), presentation.GetColorSchemeOrEmpty(slide), at.ruler.record != nullptr));

    if (!style)
    {
        if (at.style.record)
            box->DeleteChild(at.style.index);
    }
    else if (!at.style.record)
    {
        // The new style goes to the end, and the text record is moved to the place just before it.
        // With header 0, characters 1, ruler 2, the style comes in at 3 and the characters move to
        // 4 - 2 = 2, giving header, ruler, characters, style.
        appendTextRecord(*box, style.release());
        box->ReorderChild(charsAt, box->NumChildren() - 2);
    }
    else
    {
        // Deleting and inserting at the same index leaves the other positions, charsAt among them,
        // unchanged. If the style stood before the text, the text record is moved to the style's
        // index, which pushes the style behind it: style 1 and characters 2 change places.
        box->DeleteChild(at.style.index);
        insertRecord(*box, style.release(), at.style.index);
        if (at.style.index < charsAt)
            box->ReorderChild(charsAt, at.style.index);
    }

    // This form of DeleteChild takes a record type and an ordinal counted from 1, not a child
    // index, so the shifts above do not affect it.
    box->DeleteChild(PptTextSpecInfoAtom::RecordType, 1);
    if (text.RawDocumentLength() == 0)
        box->DeleteChild(PptTextCharsAtom::RecordType, 1);
    // Both helpers replace what the box holds, so fields and links that are no longer in the text
    // lose their records here.
    SetSlideNumberAtoms(*box, slideNumbers, &others);
    SetUrlAtoms(*box, links);
}

void DefaultStyledTextable::GatherUrlInfo(const PZ_Object& box, const PZ_Presentation& presentation,
                                          std::vector<UrlInfoT>& out)
{
    // The nth interactive container belongs with the nth range record, wherever the two stand in
    // the box. The first missing container ends the loop. A pair lacking its action or range is
    // skipped, but n still advances, so the pairs behind it stay matched.
    for (uint32_t n = 1;; ++n)
    {
        const PZ_Object* container = box.GetChild(InteractiveInfoType, n);
        if (!container)
            break;
        const PZ_Object* actionObject = container->GetChild(PptInteractiveInfoAtom::RecordType, 1);
        const PZ_Object* rangeObject = box.GetChild(PptTxInteracInfoAtom::RecordType, n);
        const PptInteractiveInfoAtom* action =
            actionObject ? recordOf<PptInteractiveInfoAtom>(*actionObject) : nullptr;
        const PptTxInteracInfoAtom* range = rangeObject ? recordOf<PptTxInteracInfoAtom>(*rangeObject) : nullptr;
        if (!action || !range)
            continue;
        UrlInfoT link;
        link.m_id = static_cast<int32_t>(action->m_hyperlinkIdRef);
        link.m_begin = range->m_begin;
        link.m_end = range->m_end;
        // A link whose id is not in the table is still reported, with its id and range but no
        // address looked up.
        const PZ_Presentation::UrlMap::const_iterator url = presentation.UrlTable().find(link.m_id);
        if (url != presentation.UrlTable().end())
        {
            link.m_text = url->second.m_second;
            link.m_slide = presentation.SlideOfHyperlink(url->second);
        }
        out.push_back(link);
    }
}

void DefaultStyledTextable::SetSlideNumberAtoms(PZ_Object& box, const std::vector<int>& positions,
                                                const std::vector<MetaFieldT>* others)
{
    // Given the other fields, the records go where the first field record
    // stood (so that a text whose fields did not move keeps its records'
    // order); slide numbers alone are appended.
    uint32_t insertAt = NoIndex;
    // The index advances only when a child stays, because a deletion brings the next child to the
    // same index.
    for (uint32_t i = 0; i < box.NumChildren();)
    {
        const EshObject* record = box.GetChild(i)->getEshObject();
        if (box.GetChild(i)->GetShapeType() == PptSlideNumberMCAtom::RecordType ||
            (others && record && PptIsOtherMetaCharacter(*record)))
        {
            // The first deleted position stays right, since later deletions happen at or behind
            // it. With header 0, slide number 1, characters 2 and another field at 3, insertAt is
            // 1; after both deletions header and characters remain, and two new records go to 1
            // and 2, before the characters.
            if (insertAt == NoIndex && others)
                insertAt = i;
            box.DeleteChild(i);
        }
        else
            ++i;
    }
    if (insertAt == NoIndex)
        insertAt = box.NumChildren();
    std::vector<std::unique_ptr<PptAtom>> records =
        FieldRecordsInOrder(positions, others ? *others : std::vector<MetaFieldT>());
    // Advancing insertAt with each record keeps the order of the list; a fixed index would reverse
    // it.
    for (std::unique_ptr<PptAtom>& record : records)
        insertRecord(box, record.release(), insertAt++);
}

std::vector<UrlInfoT> DefaultStyledTextable::ResolveLinks(const std::vector<UrlInfoT>& links,
                                                          const PZ_Presentation& presentation)
{
    // Writing a text is an edit of the presentation: a link to an address it
    // has no entry for gets one.
    PZ_Presentation& owner = const_cast<PZ_Presentation&>(presentation);
    std::vector<UrlInfoT> resolved;
    // Each link is copied, so the id and address can be changed here without touching the caller's
    // list.
    for (UrlInfoT link : links)
    {
        if (link.m_slide != 0)
        {
            // A link to a slide goes to an entry to that slide: none when
            // the presentation has no slide of its number.
            link.m_id = owner.SlideHyperlinkFor(link.m_id, link.m_slide);
            const PZ_Presentation::UrlMap::const_iterator url = owner.UrlTable().find(link.m_id);
            if (link.m_id != 0 && url != owner.UrlTable().end())
                link.m_text = url->second.m_second;
        }
        else
            link.m_id = owner.HyperlinkFor(link.m_id, link.m_text);
        // An id of 0 means that no entry was found or made, and the link is left out of the
        // result.
        if (link.m_id != 0)
            resolved.push_back(link);
    }
    return resolved;
}

void DefaultStyledTextable::SetUrlAtoms(PZ_Object& box, const std::vector<UrlInfoT>& links)
{
    // Each pair takes the range of the first link to its hyperlink not
    // taken yet, so that links to one address keep their order.
    std::vector<bool> taken(links.size(), false);
    uint32_t after = NoIndex;
    for (uint32_t n = 1;;)
    {
        PZ_Object* container = box.GetChild(InteractiveInfoType, n);
        if (!container)
            break;
        const PZ_Object* actionObject = container->GetChild(PptInteractiveInfoAtom::RecordType, 1);
        PZ_Object* rangeObject = box.GetChild(PptTxInteracInfoAtom::RecordType, n);
        const PptInteractiveInfoAtom* action =
            actionObject ? recordOf<PptInteractiveInfoAtom>(*actionObject) : nullptr;
        PptTxInteracInfoAtom* range = rangeObject ? recordOf<PptTxInteracInfoAtom>(*rangeObject) : nullptr;
        bool kept = false;
        if (action && range)
        {
            const int32_t id = static_cast<int32_t>(action->m_hyperlinkIdRef);
            for (size_t k = 0; k < links.size(); ++k)
            {
                if (!taken[k] && links[k].m_id == id)
                {
                    range->m_begin = links[k].m_begin;
                    range->m_end = links[k].m_end;
                    taken[k] = true;
                    kept = true;
                    break;
                }
            }
        }
        if (kept)
        {
            // The container and the range of a pair can stand in either order, so the larger of
            // the two indices is used.
            after = std::max(box.GetIndexOfChild(InteractiveInfoType, n),
                             box.GetIndexOfChild(PptTxInteracInfoAtom::RecordType, n));
            ++n;
            continue;
        }
        // The next pair moves up into place n.
        box.DeleteChild(InteractiveInfoType, n);
        box.DeleteChild(PptTxInteracInfoAtom::RecordType, n);
    }

    // A link with no pair yet (pasted, or typed into a link's place) gets
    // one behind the pairs kept, or at the end of the box.
    uint32_t at = after == NoIndex ? box.NumChildren() : after + 1;
    for (size_t k = 0; k < links.size(); ++k)
    {
        if (taken[k] || links[k].m_id <= 0)
            continue;
        std::unique_ptr<PptInteractiveInfoAtom> action(new PptInteractiveInfoAtom);
        action->m_action = PZRecordType::HyperlinkAction;
        action->m_hyperlinkType = links[k].m_slide ? PZRecordType::SlideHyperlink : PZRecordType::UrlHyperlink;
        action->m_hyperlinkIdRef = static_cast<uint32_t>(links[k].m_id);
        // The container is filled with its action before it enters the box. Each release follows
        // the step that passes ownership on, so a failure in between neither leaks a record nor
        // deletes it twice.
        std::unique_ptr<EshObject> record(new PptContainer(InteractiveInfoType));
        std::unique_ptr<PZ_Object> container(new GenericObject(*record));
        record.release();
        insertRecord(*container, action.release(), 0);
        box.InsertChild(*container, at++);
        container.release();
        PptTxInteracInfoAtom* range = new PptTxInteracInfoAtom;
        range->m_begin = links[k].m_begin;
        range->m_end = links[k].m_end;
        insertRecord(box, range, at++);
    }
}

} // namespace PZEngine
} // namespace ORX
