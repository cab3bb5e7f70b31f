/*
 * Maps document events onto calls of the layout facade, mostly as a position with a replaced and
 * an inserted length. An edit over several ranges is usually folded into one replacement reaching
 * from the first range to the last, with the untouched characters between them counted as inserted
 * again. Where an event names no place, the facade's current main-text selection supplies it, so
 * that selection must still be the edited one when the event arrives.
 */
#include "engines/richtext/SC_RichTextDocumentObserver.h"

#include <vector>

#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/undo/SC_DocEvents.h"

namespace ORX {
namespace RTEngine {

using namespace ORX::SCEngine;

namespace {

// Takes the front range as the lowest and upperOf the back one as the highest, so the ranges must
// come in ascending order. With no ranges both give 0, an empty span at 0.
uint32_t lowerOf(const std::vector<SC_CursorRange>& ranges)
{
    return ranges.empty() ? 0 : ranges.front().Lower();
}

uint32_t upperOf(const std::vector<SC_CursorRange>& ranges)
{
    return ranges.empty() ? 0 : ranges.back().Upper();
}

std::vector<ZV_CursorSelection> selectionsOf(const std::vector<SC_CursorRange>& ranges)
{
    std::vector<ZV_CursorSelection> out;
    out.reserve(ranges.size());
    for (const SC_CursorRange& r : ranges)
        out.push_back(ZV_CursorSelection(r.First(), r.Second(), 0));
    return out;
}

} // namespace

void SC_RichTextDocumentObserver::Visit(SC_DocEventAddChar& event)
{
    m_facade.Update_CharInsertedInMainText(event.Position(), event.ReplacedLength());
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventAddChar_MultiRange& event)
{
    const uint32_t lower = lowerOf(event.Ranges());
    // The typed character adds the 1. Ranges 10 to 12 and 15 to 18 with 3 characters excluded
    // replace 8 characters at 10 by 4.
    m_facade.Update_RangeInsertedInMainText(lower, upperOf(event.Ranges()) - lower, event.GetNumCharsExcluded() + 1);
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventAddCharRange& event)
{
    m_facade.Update_RangeInsertedInMainText(event.Position(), event.ReplacedLength(), event.InsertedLength());
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventAddCharRange_MultiRange& event)
{
    const std::vector<SC_CursorRange>& added = event.AddedRanges();
    if (event.RemovedRanges().empty())
    {
        // Nothing was removed, so the old text of the span is just the excluded characters. Added
        // ranges 5 to 8 and 10 to 12 with 2 excluded replace 2 characters at 5 by 7.
        const uint32_t lower = lowerOf(added);
        m_facade.Update_RangeInsertedInMainText(lower, event.GetNumCharsExcludedInAddRangeColln(),
                                                upperOf(added) - lower);
        return;
    }
    m_facade.Update_RangeCollnInsertedInMainText(selectionsOf(added), selectionsOf(event.RemovedRanges()));
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventAddParagraph& event)
{
    m_facade.Update_ParagraphInsertedInMainText(event.Position(), event.ReplacedLength());
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventRemoveChar& event)
{
    m_facade.Update_CharRemovedInMainText(event.Direction() == eDirForward);
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventRemoveCharRange& event)
{
    m_facade.Update_RangeRemovedInMainText(event.Start(), event.Length());
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventRemoveCharRange_MultiRange& event)
{
    const uint32_t lower = lowerOf(event.Ranges());
    // A removal told as an insertion: what is put back is the text kept between the ranges. Ranges
    // 10 to 12 and 15 to 18 with 3 excluded replace 8 characters by 3.
    m_facade.Update_RangeInsertedInMainText(lower, upperOf(event.Ranges()) - lower, event.GetNumCharsExcluded());
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventParagraphPropsChanged& event)
{
    m_facade.Update_FormatChangedInMainText(event.Lower(), event.Upper());
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventReformatDoc&)
{
    m_facade.Update_ReformatAll();
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventReplaceChar&)
{
    // The event carries no position: the character replaced is the one at
    // the start of the selection typed over.
    m_facade.Update_CharInsertedInMainText(m_facade.MainTextCursorSelection().Lower(), 1);
}

void SC_RichTextDocumentObserver::Visit(SC_DocEventAdvancedPropsChanged&)
{
    // The event carries no range: the selection it was applied to.
    const ZV_CursorSelection s = m_facade.MainTextCursorSelection();
    m_facade.Update_FormatChangedInMainText(s.Lower(), s.Upper());
}

} // namespace RTEngine
} // namespace ORX
