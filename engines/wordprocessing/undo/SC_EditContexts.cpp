/*
 * Translates the positions and lengths recorded for an edit into the events that announce it.
 * Apply describes the change forwards, Undo describes its inverse, usually by swapping replaced
 * and inserted lengths, and Redo repeats the Apply event. Each call builds a new event from the
 * current fields and leaves the document alone. Merging therefore only has to extend the top
 * context's counts: the next undo or redo event then covers the whole run of edits.
 */
#include "engines/wordprocessing/undo/SC_EditContexts.h"

#include "engines/wordprocessing/undo/SC_DocEvents.h"

namespace ORX {
namespace SCEngine {

namespace {

typedef ORX::Smart_ptr<SC_DocEvent> Event;

// What replace-all announces: lay the whole document out again.
const SC_DocEventReformatDoc::cursorPos_t kReformatCursor = 2;

// Undo of a paragraph or picture insertion: the single character goes when
// it replaced nothing (observers find it at their restored caret), else the
// replaced characters come back over it.
Event undoOfOneMark(uint32_t position, uint32_t replaced)
{
    if (replaced == 0)
        return Event(new SC_DocEventRemoveChar(position, eDirBackward));
    // The inserted mark counts as the one replaced character: undoing a paragraph put over 4
    // characters at 10 gives position 10, replaced 1, inserted 4.
    return Event(new SC_DocEventAddCharRange(position, 1, replaced));
}

} // namespace

SC_AddCharContext::SC_AddCharContext(uint32_t position, uint32_t replaced, uint32_t inserted)
    : m_position(position), m_replaced(replaced), m_inserted(inserted), m_chainBroken(false)
{
}

Event SC_AddCharContext::ApplyContext()
{
    if (m_inserted < 2)
        return Event(new SC_DocEventAddChar(m_position, m_replaced));
    return Event(new SC_DocEventAddCharRange(m_position, m_replaced, m_inserted));
}

Event SC_AddCharContext::UndoContext()
{
    // Replaced text has to come back, so the lengths trade places: 3 characters typed over 5 at 10
    // were announced as (10, 5, 3) and are undone as (10, 3, 5).
    if (m_replaced != 0)
        return Event(new SC_DocEventAddCharRange(m_position, m_inserted, m_replaced));
    if (m_inserted < 2)
        return Event(new SC_DocEventRemoveChar(m_position, eDirBackward));
    return Event(new SC_DocEventRemoveCharRange(m_position, m_inserted));
}

Event SC_AddCharContext::RedoContext()
{
    return ApplyContext();
}

bool SC_AddCharContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

// The chain flag is tested before merging and taken from the added edit
// after it, so a space still joins the word it ends and the next key starts
// a new step.
bool SC_AddCharContext::Merge(const SC_AddCharContext& added)
{
    // The added edit must start exactly where the run ends: 2 characters typed at 10 accept a key
    // at 12, and the count becomes 3. An edit that replaced text is refused because m_replaced
    // describes only what stood at the start of the run. A refusal leaves this context untouched.
    if (m_chainBroken || added.m_replaced != 0 || added.m_position != m_position + m_inserted)
        return false;
    m_inserted += added.m_inserted;
    m_chainBroken = added.m_chainBroken;
    return true;
}

bool SC_AddCharContext::Merge(const SC_ReplaceCharContext&)
{
    return false;
}

// The position is the caret before the first removal and stays fixed while merges raise the count.
SC_RemoveCharContext::SC_RemoveCharContext(uint32_t position, dir_t direction)
    : m_direction(direction), m_position(position), m_count(1)
{
}

Event SC_RemoveCharContext::ApplyContext()
{
    if (m_count < 2)
        return Event(new SC_DocEventRemoveChar(m_position, m_direction));
    // Backward removals eat the text before the caret: 3 from caret 10 took offsets 7 to 9, so the
    // range starts at 7. Forward ones keep the caret in place while the following text moves up to
    // it, so the range starts at the caret itself.
    if (m_direction == eDirBackward)
        return Event(new SC_DocEventRemoveCharRange(m_position - m_count, m_count));
    return Event(new SC_DocEventRemoveCharRange(m_position, m_count));
}

Event SC_RemoveCharContext::UndoContext()
{
    // The restored text begins where the removed text did: one character removed backward from
    // caret 10 returns at 9, three return at 7.
    const uint32_t start = m_direction == eDirBackward ? m_position - (m_count < 2 ? 1 : m_count) : m_position;
    if (m_count < 2)
        return Event(new SC_DocEventAddChar(start, 0));
    return Event(new SC_DocEventAddCharRange(start, 0, m_count));
}

Event SC_RemoveCharContext::RedoContext()
{
    return ApplyContext();
}

bool SC_RemoveCharContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

bool SC_RemoveCharContext::Merge(SC_RemoveCharContext added)
{
    if (added.m_direction != m_direction)
        return false;
    // Each backward removal moves the caret down by one, so after 2 from caret 10 the next must
    // come from 8; forward removals must repeat the same caret. Anything else means the caret
    // moved in between, and a new step starts.
    const uint32_t expected = m_direction == eDirBackward ? m_position - m_count : m_position;
    if (added.m_position != expected)
        return false;
    m_count += added.m_count;
    return true;
}

Event SC_RemoveCharRangeContext::ApplyContext()
{
    return Event(new SC_DocEventRemoveCharRange(m_range.Lower(), m_range.Length()));
}

Event SC_RemoveCharRangeContext::UndoContext()
{
    // Nothing is replaced on undo; the full length of the range is inserted again at its lower
    // end.
    return Event(new SC_DocEventAddCharRange(m_range.Lower(), 0, m_range.Length()));
}

Event SC_RemoveCharRangeContext::RedoContext()
{
    return ApplyContext();
}

bool SC_RemoveCharRangeContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

Event SC_RemoveCharRangeContext_MultiRange::ApplyContext()
{
    return Event(new SC_DocEventRemoveCharRange_MultiRange(m_ranges));
}

Event SC_RemoveCharRangeContext_MultiRange::UndoContext()
{
    return Event(new SC_DocEventAddCharRange_MultiRange(m_ranges, std::vector<SC_CursorRange>()));
}

Event SC_RemoveCharRangeContext_MultiRange::RedoContext()
{
    return ApplyContext();
}

bool SC_RemoveCharRangeContext_MultiRange::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

Event SC_RangeReplacedContext::ApplyContext()
{
    return Event(new SC_DocEventAddCharRange(m_start, m_replaced, m_inserted));
}

Event SC_RangeReplacedContext::UndoContext()
{
    // The same start with the two lengths exchanged, since the replacement is now what disappears.
    return Event(new SC_DocEventAddCharRange(m_start, m_inserted, m_replaced));
}

Event SC_RangeReplacedContext::RedoContext()
{
    return ApplyContext();
}

bool SC_RangeReplacedContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

Event SC_ReplaceAllContext::ApplyContext()
{
    return Event(new SC_DocEventReformatDoc(kReformatCursor));
}

// The event carries no ranges or lengths, so there is nothing to invert.
Event SC_ReplaceAllContext::UndoContext()
{
    return ApplyContext();
}

Event SC_ReplaceAllContext::RedoContext()
{
    return ApplyContext();
}

bool SC_ReplaceAllContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

Event SC_AddParagraphContext::ApplyContext()
{
    return Event(new SC_DocEventAddParagraph(m_position, m_replaced));
}

Event SC_AddParagraphContext::UndoContext()
{
    return undoOfOneMark(m_position, m_replaced);
}

Event SC_AddParagraphContext::RedoContext()
{
    return ApplyContext();
}

bool SC_AddParagraphContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

Event SC_AddPictureContext::ApplyContext()
{
    // A picture occupies one character in the text, hence the inserted length of 1.
    return Event(new SC_DocEventAddCharRange(m_position, m_replaced, 1));
}

Event SC_AddPictureContext::UndoContext()
{
    return undoOfOneMark(m_position, m_replaced);
}

Event SC_AddPictureContext::RedoContext()
{
    return ApplyContext();
}

bool SC_AddPictureContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

Event SC_UpdateCharPropsContext::ApplyContext()
{
    // Formatting leaves the text length alone, so the same two offsets hold for apply, undo and
    // redo.
    return Event(new SC_DocEventParagraphPropsChanged(m_range.Lower(), m_range.Upper()));
}

Event SC_UpdateCharPropsContext::UndoContext()
{
    return ApplyContext();
}

Event SC_UpdateCharPropsContext::RedoContext()
{
    return ApplyContext();
}

bool SC_UpdateCharPropsContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

Event SC_UpdateParaPropsContext::ApplyContext()
{
    return Event(new SC_DocEventParagraphPropsChanged(m_range.Lower(), m_range.Upper()));
}

Event SC_UpdateParaPropsContext::UndoContext()
{
    return ApplyContext();
}

Event SC_UpdateParaPropsContext::RedoContext()
{
    return ApplyContext();
}

bool SC_UpdateParaPropsContext::Accept(SC_EditContextVisitor& visitor)
{
    return visitor.Visit(*this);
}

// Announces a full layout in all three directions, with the same cursor value as replace-all.
Event SC_DeclaredOnlyContext::ApplyContext()
{
    return Event(new SC_DocEventReformatDoc(kReformatCursor));
}

Event SC_DeclaredOnlyContext::UndoContext()
{
    return ApplyContext();
}

Event SC_DeclaredOnlyContext::RedoContext()
{
    return ApplyContext();
}

} // namespace SCEngine
} // namespace ORX
