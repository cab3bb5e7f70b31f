/*
 * Pairs the bookmark, comment-range and complex-field markers met while a story is read into runs
 * over its text, and later lists the story's markup in the order it stands. Start, End and
 * FieldRun take each node at the current end of the text; whatever gets paired waits in m_closed.
 * Finish then merges those runs, and the markers left unpaired, into the story's opaque list,
 * after which the three reading calls return at once. CollectStoryContent walks that list. The
 * read number and the count of kept elements stored with each marker during reading are what its
 * sort uses to order markup sharing one offset.
 */
#include "openxml/docx/MarkupRanges.h"

#include "engines/wordprocessing/model/SC_Story.h"
#include "openxml/docx/KeptXml.h"

#include <algorithm>

namespace ZavO { namespace WML {

// Gives null for a run of another type, for data of another class and for a range lacking either
// marker, so a caller that gets a pointer may dereference both start and end.
const ZavoMarkupRangeData* MarkupRangeOf(const ::ORX::SCEngine::SC_OpaqueRun& run)
{
    using namespace ::ORX::SCEngine;
    if (run.DataTypeId() != eOpaqueDocxBookmark && run.DataTypeId() != eOpaqueDocxCommentRange)
        return nullptr;
    const ZavoMarkupRangeData* data = dynamic_cast<const ZavoMarkupRangeData*>(run.Data());
    return data && data->start && data->end ? data : nullptr;
}

const ZavoComplexFieldData* ComplexFieldOf(const ::ORX::SCEngine::SC_OpaqueRun& run)
{
    return run.DataTypeId() == ::ORX::SCEngine::eOpaqueDocxComplexField
               ? dynamic_cast<const ZavoComplexFieldData*>(run.Data())
               : nullptr;
}

// A piece that followed an inner field stays at that field's end, so it moves along when the inner
// field's text grows or shrinks. Otherwise its offset from the field's start is used, held within
// the field: for a field over 10 to 30, delta 12 gives 22; if the field has shrunk to end at 18,
// the result is 18.
uint32_t ComplexFieldPiecePlace(const ::ORX::SCEngine::SC_OpaqueRun& field, const ZavoComplexFieldData::Piece& piece)
{
    const ::ORX::SCEngine::SC_OpaqueRun* inner = piece.after.get();
    if (inner && inner->Anchor() >= field.Anchor() && inner->EndPos() <= field.EndPos())
        return inner->EndPos();
    return std::min(field.Anchor() + piece.delta, field.EndPos());
}

} } // namespace ZavO::WML

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using namespace SCEngine;

namespace {

// Index into m_open. Bookmarks and comment ranges are paired apart, so a bookmark end with id 3
// cannot close a comment range that also has id 3.
int KindOf(ORX_DATATYPE type)
{
    return type == eOpaqueDocxBookmark ? 1 : 0;
}

// A marker without an id gets an empty key, and so pairs with another of its kind that has none
// either.
ORX::zvstring IdOf(const NamedNode& node)
{
    static const unsigned int id = LocalNameCode("id");
    const ORX::zvstring* v = WmlAttribute(node.second, id);
    return v ? *v : ORX::zvstring();
}

// Tags the kept element as read in the run.
KeptElement& KeepAsRead(SC_Story& story, uint32_t position, NamedNode&& node, bool betweenBlocks,
                        const Smart_ptr<SC_OpaqueRun>& inside, std::vector<Smart_ptr<SC_OpaqueRun>>& out)
{
    // The run has no length and goes to the caller's vector, not to the story's list: its position
    // may lie before the current end of the text, where appending would break the list's order by
    // anchor. The reference returned points at the data handed to the run.
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(eOpaqueDocxKept));
    KeptElement* kept = new KeptElement(node.first, std::move(node.second));
    kept->inParagraph = !betweenBlocks;
    kept->inside = inside;
    run->SetData(kept);
    run->SetTextOffsets2(position, 0);
    run->SetExpandable(false);
    (void)story;
    out.push_back(run);
    return *kept;
}

} // namespace

void CT_MarkupRange_BuilderHelperContainer::Start(ORX_DATATYPE type, NamedNode&& node, bool betweenBlocks)
{
    if (m_finished)
        return;
    const uint32_t at = m_story.GetDocText().GetNumChars();
    // The read number is raised before use, so the first marker gets 1 and 0 stays free to mean
    // "not read". Starts with the same id stack up in one vector, the latest last.
    m_open[KindOf(type)][IdOf(node)].push_back(Open{at, std::move(node), betweenBlocks, Inside(), keptAtEnd(), ++m_read});
}

void CT_MarkupRange_BuilderHelperContainer::End(ORX_DATATYPE type, NamedNode&& node, bool betweenBlocks)
{
    if (m_finished)
        return;
    const uint32_t at = m_story.GetDocText().GetNumChars();
    auto& open = m_open[KindOf(type)];
    const auto found = open.find(IdOf(node));
    if (found == open.end() || found->second.empty())
    {
        // No start to close: kept as read where it stands.
        KeptElement& kept = betweenBlocks ? AddKeptBlock(m_story, at, node.first, std::move(node.second))
                                          : AddKeptInline(m_story, node.first, std::move(node.second));
        kept.inside = Inside();
        return;
    }
    // The latest open start of the id is taken, so ranges that reuse an id nest: starts at 5 and 9
    // with ends at 12 and 20 give 9 to 12 and 5 to 20.
    Open start = std::move(found->second.back());
    found->second.pop_back();
    if (found->second.empty())
        open.erase(found);
    ZavO::WML::ZavoMarkupRangeData* data = new ZavO::WML::ZavoMarkupRangeData;
    // The id has to be taken before the next line moves the start node away.
    data->id = IdOf(start.node);
    data->start.reset(new NamedNode(std::move(start.node)));
    data->end.reset(new NamedNode(std::move(node)));
    data->startBetweenBlocks = start.betweenBlocks;
    data->endBetweenBlocks = betweenBlocks;
    data->startInside = start.inside;
    data->endInside = Inside();
    data->startKeptBefore = start.keptBefore;
    data->endKeptBefore = keptAtEnd();
    data->startRead = start.read;
    data->endRead = ++m_read;
    Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(type));
    run->SetData(data);
    // A start at 12 closed at 30 gives anchor 12 and length 18. A start and end at the same offset
    // give length 0, which is a valid empty range.
    run->SetTextOffsets2(start.position, at - start.position);
    run->SetExpandable(false);
    // Ranges close in the order of their ends while the story's list is ordered by anchor, so a
    // closed run waits here until Finish can place it.
    m_closed.push_back(run);
}

// Turns a field's run back into a kept element. With out given, it goes to that vector at the
// stated position; without it, the element is appended at the story's end and position is not
// used. A piece whose run is already gone is skipped, and the run is cleared so that it cannot be
// kept twice.
void CT_MarkupRange_BuilderHelperContainer::keepPiece(ZavO::WML::ZavoComplexFieldData::Piece& piece,
                                                      uint32_t position,
                                                      std::vector<Smart_ptr<SC_OpaqueRun>>* out)
{
    if (!piece.run)
        return;
    if (out)
        KeepAsRead(m_story, position, std::move(*piece.run), false, piece.inside, *out);
    else
        AddKeptInline(m_story, piece.run->first, std::move(piece.run->second)).inside = piece.inside;
    piece.run.reset();
}

void CT_MarkupRange_BuilderHelperContainer::FieldRun(NamedNode&& run)
{
    static const unsigned int fldChar = LocalNameCode("fldChar"), instrText = LocalNameCode("instrText"),
                              fldCharType = LocalNameCode("fldCharType");
    if (m_finished)
        return;
    const uint32_t at = m_story.GetDocText().GetNumChars();
    // The run goes with the first field character or instruction it holds.
    ZavO::WML::ZavoComplexFieldData::Piece piece;
    piece.run.reset(new NamedNode(std::move(run)));
    piece.keptBefore = keptAtEnd();
    piece.inside = Inside();
    piece.read = ++m_read;
    // This reference stays good while the loop moves the piece into a field, because the move
    // hands over the pointer and leaves the node where it is. Once moved, piece.run is null, so
    // later field characters in the same run still act on the fields but do not store the run
    // again.
    const NamedNode& node = *piece.run;
    for (const NamedNode& c : node.second.Children())
    {
        if (!IsWml(c.first))
            continue;
        const unsigned int local = c.first.GetLocalName();
        if (local == instrText)
        {
            if (m_fields.empty())
                continue;
            ZavO::WML::ZavoComplexFieldData& top = *m_fields.back().data;
            // Text goes to the innermost open field, and only until its separator. An instruction
            // run met after the separator adds no text but is still stored among the code pieces.
            if (!top.separated)
                top.instruction += c.second.Text();
            if (piece.run)
            {
                // The offset is kept relative to the field's anchor so that it still holds when
                // the whole field moves. The inner field ending here, if there is one, gives a
                // firmer place than the offset once text inside it is edited.
                piece.delta = at - m_fields.back().anchor;
                piece.after = innerFieldEndingAt(at, m_fields.back().anchor);
                top.code.push_back(std::move(piece));
                piece = ZavO::WML::ZavoComplexFieldData::Piece();
            }
            continue;
        }
        if (local != fldChar)
            continue;
        const ORX::zvstring* type = WmlAttribute(c.second, fldCharType);
        if (type && TextIs(*type, "begin"))
        {
            // The begin run stands at the field's own anchor, so neither an offset nor an inner
            // field is worked out for it.
            m_fields.push_back(OpenField{at, std::unique_ptr<ZavO::WML::ZavoComplexFieldData>(
                                                 new ZavO::WML::ZavoComplexFieldData)});
            if (piece.run)
            {
                m_fields.back().data->code.push_back(std::move(piece));
                piece = ZavO::WML::ZavoComplexFieldData::Piece();
            }
        }
        else if (type && TextIs(*type, "separate"))
        {
            if (m_fields.empty())
                continue;
            ZavO::WML::ZavoComplexFieldData& top = *m_fields.back().data;
            top.separated = true;
            if (piece.run)
            {
                piece.delta = at - m_fields.back().anchor;
                piece.after = innerFieldEndingAt(at, m_fields.back().anchor);
                top.code.push_back(std::move(piece));
                piece = ZavO::WML::ZavoComplexFieldData::Piece();
            }
        }
        else if (type && TextIs(*type, "end"))
        {
            if (m_fields.empty())
                continue;
            // The field leaves the stack before it is finished, so an instruction or field
            // character later in the same run applies to the field around it.
            OpenField field = std::move(m_fields.back());
            m_fields.pop_back();
            if (piece.run)
            {
                // The end piece needs no offset: it is placed at the end of the field's run,
                // wherever edits have moved that.
                field.data->end = std::move(piece);
                piece = ZavO::WML::ZavoComplexFieldData::Piece();
            }
            Smart_ptr<SC_OpaqueRun> r(new SC_OpaqueRun(eOpaqueDocxComplexField));
            r->SetData(field.data.release());
            r->SetTextOffsets2(field.anchor, at - field.anchor);
            r->SetExpandable(false);
            m_closed.push_back(r);
        }
    }
    // A run that fed no open field (an instruction or an end with none
    // open) is kept as read.
    keepPiece(piece, at, nullptr);
}

// Finds the outermost complex field that ends at this offset and starts no earlier than the
// enclosing field's anchor. With the enclosing field at 10 and an inner one over 12 to 20, a piece
// read at 20 gets the inner field. The search runs backwards and can stop at a field ending
// earlier, because the text only grows while reading and ends in m_closed therefore never
// decrease.
Smart_ptr<SC_OpaqueRun> CT_MarkupRange_BuilderHelperContainer::innerFieldEndingAt(uint32_t at,
                                                                                   uint32_t anchor) const
{
    if (at == anchor)
        return Smart_ptr<SC_OpaqueRun>();
    // The last field closed ending there: of fields ending together, the
    // outermost closes last.
    for (auto it = m_closed.rbegin(); it != m_closed.rend(); ++it)
        if ((*it)->DataTypeId() == eOpaqueDocxComplexField)
        {
            if ((*it)->EndPos() == at && (*it)->Anchor() >= anchor)
                return *it;
            if ((*it)->EndPos() < at)
                break;
        }
    return Smart_ptr<SC_OpaqueRun>();
}

// Counts the in-paragraph kept elements anchored at the very end of the text. A marker stores this
// to remember which of them it follows. The last count is cached: if 2 were found with 5 runs in
// the list, and 2 more kept elements were appended with no new text, just those two are looked at
// and the result is 4.
uint32_t CT_MarkupRange_BuilderHelperContainer::keptAtEnd() const
{
    const uint32_t at = m_story.GetDocText().GetNumChars();
    const SC_OpaqueRunList& list = m_story.OpaqueList();
    const size_t size = list.size();
    // Only the runs appended since the last count when the story has not
    // grown; a run among them before the end means the list changed another
    // way, and everything at the end is counted again.
    const bool since = m_keptEndKnown && at == m_keptEndAt && size >= m_keptEndListSize;
    size_t fresh = since ? size - m_keptEndListSize : size;
    uint32_t count = since ? m_keptEndCount : 0;
    bool whole = !since;
    for (SC_BaseRunList::const_iterator it = list.end(); it != list.begin() && (whole || fresh > 0);)
    {
        --it;
        if (!whole)
            --fresh;
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.Anchor() < at)
        {
            if (!whole)
            {
                // Dropping the cache makes the second call take the full count, which never
                // reaches this branch, so the recursion goes one level deep.
                m_keptEndKnown = false;
                return keptAtEnd();
            }
            break;
        }
        const KeptElement* e = run.DataTypeId() == eOpaqueDocxKept ? KeptElementOf(run) : nullptr;
        if (e && e->inParagraph)
            ++count;
    }
    m_keptEndAt = at;
    m_keptEndListSize = size;
    m_keptEndCount = count;
    m_keptEndKnown = true;
    return count;
}

// The search goes from the innermost entry outwards and removes one match wherever it stands, so
// runs need not be left in strict reverse order. A run that is not there changes nothing.
void CT_MarkupRange_BuilderHelperContainer::Leave(const SC_OpaqueRun* run)
{
    for (size_t i = m_inside.size(); i-- > 0;)
        if (m_inside[i].get() == run)
        {
            m_inside.erase(m_inside.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void CT_MarkupRange_BuilderHelperContainer::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    std::vector<Smart_ptr<SC_OpaqueRun>> added;
    // Taking the runs out of m_closed leaves the unpaired markers to be appended behind them, and
    // the stable sort below keeps that order among runs with equal anchor and length.
    added.swap(m_closed);
    for (auto& kind : m_open)
        for (auto& id : kind)
            for (Open& o : id.second)
            {
                KeptElement& kept =
                    KeepAsRead(m_story, o.position, std::move(o.node), o.betweenBlocks, o.inside, added);
                // CollectStoryContent passes over kept elements that stand between blocks, so the
                // reading order is recorded just for starts inside a paragraph.
                if (!o.betweenBlocks)
                {
                    kept.markerRead = o.read;
                    kept.markerKeptBefore = o.keptBefore;
                }
            }
    // A field never ended: its runs kept as read where they stood.
    for (OpenField& f : m_fields)
    {
        for (ZavO::WML::ZavoComplexFieldData::Piece& p : f.data->code)
            keepPiece(p, f.anchor + p.delta, &added);
    }
    m_fields.clear();
    if (added.empty())
        return;
    // One pass over the list: each run before the first that does not
    // precede it (the list's order: by anchor, longer first).
    std::stable_sort(added.begin(), added.end(), [](const Smart_ptr<SC_OpaqueRun>& a, const Smart_ptr<SC_OpaqueRun>& b) {
        // At one anchor the longer run comes first, so a run over 5 to 20 precedes the run over 5
        // to 9 that it encloses.
        return a->Anchor() < b->Anchor() || (a->Anchor() == b->Anchor() && a->NumChars() > b->NumChars());
    });
    SC_OpaqueRunList& list = m_story.OpaqueList();
    SC_BaseRunList::iterator at = list.begin();
    for (const Smart_ptr<SC_OpaqueRun>& run : added)
    {
        // An existing run of the same anchor and length stays ahead of the new one. Since the
        // added runs are sorted, the iterator never has to go back.
        while (at != list.end() &&
               ((*at)->Anchor() < run->Anchor() ||
                ((*at)->Anchor() == run->Anchor() && (*at)->NumChars() >= run->NumChars())))
            ++at;
        // The insertion returns the new run's place; using it keeps the iterator valid, and
        // stepping past it puts the next equal run after this one.
        at = list.insert(at, run);
        ++at;
    }
}

// Orders two markers at the same offset so that ranges nest. Ranges with text that end here close
// before others open, and an empty range goes around all of those markers.
bool MarkerBefore(const MarkerAt& a, const MarkerAt& b)
{
    // An empty range's own start and end.
    const bool aEmpty = a.length == 0, bEmpty = b.length == 0;
    if (aEmpty && bEmpty)
    {
        // Among empty ranges, the starts come first and then the ends, each in list order.
        if (a.end != b.end)
            return !a.end;
        return a.order < b.order;
    }
    if (aEmpty != bEmpty)
    {
        // The empty range's start before the other's marker, its end after.
        const MarkerAt& empty = aEmpty ? a : b;
        const bool emptyFirst = !empty.end;
        return aEmpty ? emptyFirst : !emptyFirst;
    }
    if (a.end != b.end)
        return a.end;
    // Of two ranges ending at 20 with lengths 5 and 9, the one of 5 closes first, being the inner
    // one. Of two starting together, the one of 9 opens first.
    if (a.length != b.length)
        return a.end ? a.length < b.length : a.length > b.length;
    // Ranges with equal text open in list order and close in the reverse, so the one opened first
    // closes last.
    return a.end ? a.order > b.order : a.order < b.order;
}

// The entries hold pointers into the data of the story's runs, so the result is usable only while
// those runs and their data stay in place.
StoryContent CollectStoryContent(SC_Story& story)
{
    StoryContent content;
    uint32_t order = 0;
    const uint32_t length = story.GetDocText().GetNumChars();
    // The kept elements at each offset, counted in list order.
    uint32_t keptOffset = 0, keptCount = 0;
    // The order number rises for each run in the list, including those that write nothing, so it
    // tells any two runs apart when their offsets and lengths are equal.
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it, ++order)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        switch (run.DataTypeId())
        {
        case eOpaqueDocxKept:
        {
            const KeptElement* e = KeptElementOf(run);
            if (!e || !e->inParagraph)
                break;
            if (e->markerRead)
            {
                // A start never closed: among the markers, where it was read
                // (it was no kept element then, so it is not counted as one).
                content.inlines.push_back(InlineEntry{run.Anchor(), &e->element, e->inside.get(),
                                                      2 * e->markerKeptBefore, 3, MarkerAt{0, order, false}, 0,
                                                      false, e->changeKind, e->change});
                content.inlines.back().read = e->markerRead;
                break;
            }
            // One that covers text read from it stands for that text while
            // the text is as read; edited, it goes around the text as it now
            // is, and with its text gone it goes too (in a tracked change the
            // text is written alone).
            const bool edited = e->covered && !CoverHolds(story, *e, run.Anchor());
            if (e->covered && (e->changeKind || (edited && run.NumChars() == 0)))
                break;
            // The count starts again at each new offset. This relies on the list being sorted by
            // anchor, which puts the elements of one offset next to each other.
            if (run.Anchor() != keptOffset)
            {
                keptOffset = run.Anchor();
                keptCount = 0;
            }
            // Kept elements take odd slots and markers even ones. Two kept elements at one offset
            // get slots 1 and 3; a marker read with one kept element before it gets slot 2 and
            // falls between them.
            content.inlines.push_back(InlineEntry{run.Anchor(), &e->element, e->inside.get(), 2 * keptCount++ + 1, 2,
                                                  MarkerAt{0, order, false}, 0, false, e->changeKind, e->change});
            // An element read over 8 characters covers 8 while they are unchanged; if edited and
            // now 5 long, it covers 5. One that covers no text gives 0.
            content.inlines.back().covers = edited ? run.NumChars() : e->covered;
            content.inlines.back().edited = edited;
            break;
        }
        case eOpaqueDocxBookmark:
        case eOpaqueDocxCommentRange:
        {
            // A range made by editing, without both markers, writes nothing.
            const ZavO::WML::ZavoMarkupRangeData* data = ZavO::WML::MarkupRangeOf(run);
            // A range reaching past the end of the text is left out whole, so neither of its
            // markers appears without the other.
            if (!data || run.EndPos() > length)
                break;
            content.markers.push_back(data->start.get());
            content.markers.push_back(data->end.get());
            // The group numbers put an empty range's start (0) and end (4) around the ends (1) and
            // starts (3) of other ranges at that offset.
            const bool empty = run.NumChars() == 0;
            const MarkerAt start{run.NumChars(), order, false}, end{run.NumChars(), order, true};
            // Between blocks, starts have rank 2 and ends rank 0, so at a shared offset a range
            // that finishes there is closed before the next is opened.
            if (data->startBetweenBlocks)
                content.blocks.push_back(BlockMarker{run.Anchor(), data->start.get(), 2});
            else
            {
                content.inlines.push_back(InlineEntry{run.Anchor(), data->start.get(), data->startInside.get(),
                                                      2 * data->startKeptBefore, empty ? 0 : 3, start, 0, false});
                content.inlines.back().read = data->startRead;
            }
            if (data->endBetweenBlocks)
                content.blocks.push_back(BlockMarker{run.EndPos(), data->end.get(), 0});
            else
            {
                content.inlines.push_back(InlineEntry{run.EndPos(), data->end.get(), data->endInside.get(),
                                                      2 * data->endKeptBefore, empty ? 4 : 1, end, 0, false});
                content.inlines.back().read = data->endRead;
            }
            break;
        }
        case eOpaqueDocxComplexField:
        {
            const ZavO::WML::ZavoComplexFieldData* data = ZavO::WML::ComplexFieldOf(run);
            if (!data || run.EndPos() > length)
                break;
            const bool empty = run.NumChars() == 0;
            uint32_t sub = 0;
            for (const ZavO::WML::ZavoComplexFieldData::Piece& p : data->code)
            {
                // All code pieces of a field share one order number, so this counter keeps them in
                // sequence when they fall at the same offset and have no read numbers to go by.
                ++sub;
                if (!p.run)
                    continue;
                content.markers.push_back(p.run.get());
                const uint32_t at = ZavO::WML::ComplexFieldPiecePlace(run, p);
                content.inlines.push_back(InlineEntry{at, p.run.get(), p.inside.get(), 2 * p.keptBefore,
                                                      empty ? 0 : 3, MarkerAt{run.NumChars(), order, false}, sub,
                                                      false});
                content.inlines.back().read = p.read;
            }
            // There is no end run when the run holding the end character was already stored as a
            // code piece, as when a single run holds both the begin and the end.
            if (data->end.run)
            {
                content.markers.push_back(data->end.run.get());
                content.inlines.push_back(InlineEntry{run.EndPos(), data->end.run.get(), data->end.inside.get(),
                                                      2 * data->end.keptBefore, empty ? 4 : 1,
                                                      MarkerAt{run.NumChars(), order, true}, 0, false});
                content.inlines.back().read = data->end.read;
            }
            break;
        }
        case eOpaqueDocxHyperlink:
        case eOpaqueDocxSimpleField:
        case eOpaqueDocxSmartTag:
            if (run.EndPos() <= length)
                content.nested.push_back(NestedContent{run.Anchor(), run.EndPos(), &run, false});
            break;
        default:
            break;
        }
    }
    std::stable_sort(content.inlines.begin(), content.inlines.end(), [](const InlineEntry& a, const InlineEntry& b) {
        if (a.offset != b.offset)
            return a.offset < b.offset;
        // The slot is compared before the read number because kept elements carry no read number;
        // otherwise each would sort behind the markers at its offset, even those it was read
        // before.
        if (a.slot != b.slot)
            return a.slot < b.slot;
        // Markers and field runs that were read come back in the order they
        // were read: the reading followed the text, so the order holds
        // whatever an edit did around them. The others follow them, in the
        // order below.
        const uint32_t none = UINT32_MAX;
        // An unread entry has 0, which is replaced by the largest value so that it sorts last
        // instead of first.
        if ((a.read ? a.read : none) != (b.read ? b.read : none))
            return (a.read ? a.read : none) < (b.read ? b.read : none);
        if (a.group != b.group)
            return a.group < b.group;
        if (a.group == 2)
            return a.marker.order < b.marker.order;
        if (a.marker.order == b.marker.order && a.marker.end == b.marker.end)
            return a.sub < b.sub;
        return MarkerBefore(a.marker, b.marker);
    });
    std::stable_sort(content.blocks.begin(), content.blocks.end(), [](const BlockMarker& a, const BlockMarker& b) {
        return a.offset < b.offset || (a.offset == b.offset && a.rank < b.rank);
    });
    std::stable_sort(content.nested.begin(), content.nested.end(), [](const NestedContent& a, const NestedContent& b) {
        // At a shared anchor the longer content comes first, so a container is listed ahead of
        // what it holds.
        return a.anchor < b.anchor || (a.anchor == b.anchor && a.end > b.end);
    });
    return content;
}

} } // namespace ORX::ZavOFilter
