/*
 * Removes text and brings the runs of the story into line with what remains. SC_TextDeleter takes
 * one range: SC_DeleteUpdater first adjusts run lists by commands, joining paragraphs and sections
 * whose end was removed, and then a command removes the characters. SC_TextBatchDeleter takes many
 * ranges: SC_DeleteBatchUpdater adds up the changes to each run and writes them directly in one
 * pass per list, after which the characters go range by range. In both, the run offsets are worked
 * out against the text before the removal, so runs are handled ahead of the text.
 */
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"

#include <algorithm>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RunOffsetFunctions.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
#include "engines/wordprocessing/undo/SC_TextCommands.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

typedef ORX::Smart_ptr<SC_BaseRun> RunPtr;

void addCommand(Scribent_DOM& document, SC_Command* command)
{
    document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SC_Command>(command));
}

} // namespace

void SC_TextDeleter::operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range) const
{
    const uint32_t length = document.GetStory(story).GetDocText().GetNumChars();
    if (range.Upper() > length)
        throw CsException(1005);
    // The story's last paragraph mark stays.
    const uint32_t upper = std::min(range.Upper(), length - 1);
    // In a story of 10 characters, 7-10 is cut to 7-9, and 9-10 removes nothing. In an empty story
    // length - 1 wraps to the largest value, upper stays 0 and the function returns here.
    if (range.Lower() >= upper)
        return;
    const SC_CursorRange kept(range.Lower(), upper);
    SC_DeleteUpdater()(document, story, kept.Lower(), kept.Length());
    addCommand(document, new SC_RemoveCharactersCommand(story, kept));
}

void SC_DeleteUpdater::operator()(Scribent_DOM& document, Story_t story, uint32_t offset, uint32_t count) const
{
    SC_Story& s = document.GetStory(story);
    // Sections belong to the document, not to a story, and are laid over story 0 alone.
    if (story == 0)
        updateAndMergeSections(document, document.SectionList(), offset, count);
    // Decided before the paragraphs change, since a listed paragraph may be gone afterwards. The
    // two list commands must enclose the paragraph changes so that the numbers are recomputed
    // last, in undo as well as in redo.
    const bool numbered = shouldUpdateListItemData(document, story, offset, count);
    if (numbered)
        addCommand(document, new SC_UpdateListItemDataOnUndo(story));
    updateAndMergeRuns(document, s.ParagraphList(), offset, count);
    if (numbered)
        addCommand(document, new SC_UpdateListItemDataOnApplyRedo(story));
    // Only paragraphs and sections are joined; the runs of these lists are just moved, shortened
    // or deleted.
    updateRuns(document, s.RunList(), offset, count, false);
    updateRuns(document, s.OpaqueList(), offset, count, false);
    updateRuns(document, s.BookmarkList(), offset, count, false);
    updateRuns(document, s.TableRowList(), offset, count, false);
    updateRuns(document, s.TableCellList(), offset, count, false);
    updateRuns(document, s.PictureList(), offset, count, true);
    if (story == 1)
        addCommand(document, new SC_MoveHeaderPositionsCommand(false, offset, count));
}

bool SC_DeleteUpdater::shouldUpdateListItemData(Scribent_DOM& document, Story_t story, uint32_t offset,
                                                uint32_t count)
{
    SC_ParagraphList& list = document.GetStory(story).ParagraphList();
    // The comparison includes a paragraph that starts right at the end of the range, because it
    // may be joined to the one before it.
    for (SC_BaseRunList::iterator it = list.GetRunIterAtTextOffset(offset);
         it != list.end() && (*it)->Anchor() <= offset + count; ++it)
        if (static_cast<const SC_Paragraph&>(**it).GetListItemData())
            return true;
    return false;
}

void SC_DeleteUpdater::updateRuns(Scribent_DOM& document, SC_BaseRunList& list, uint32_t o, uint32_t n,
                                  bool isPicture)
{
    const uint32_t upper = o + n;
    // The runs touching the range, taken before any command changes the list.
    std::vector<RunPtr> touched;
    SC_BaseRunList::iterator after = list.GetRunIterAfterTextOffset(upper);
    for (SC_BaseRunList::iterator it = list.GetRunIterNearTextOffset(o); it != after && it != list.end(); ++it)
        touched.push_back(*it);
    // One command moves the whole tail of the list, from the first run past the range. The touched
    // runs are not part of it and are handled one by one below.
    if (after != list.end())
        addCommand(document, new SC_MoveOffsetsAfterCommand(list, *after, -static_cast<int32_t>(n)));
    for (const RunPtr& run : touched)
    {
        const uint32_t r = run->Anchor(), e = run->EndPos();
        if (e < o)
            continue;
        // With o = 10 and n = 5, a run starting at 15 or later moves down by 5, and a run within
        // 10-15 is deleted. A run 12-20 loses 3 characters and moves down by 2, giving 10-15. A
        // run 5-12 loses 2, and a run 5-30 loses 5.
        if (r >= upper)
            moveRunOffsets(document, run, list, -static_cast<int32_t>(n));
        else if (r >= o && e <= upper)
            deleteRun(document, list, run, isPicture);
        else if (o < r)
        {
            contractRunOffsets(document, run, list, upper - r);
            moveRunOffsets(document, run, list, static_cast<int32_t>(o) - static_cast<int32_t>(r));
        }
        else
            contractRunOffsets(document, run, list, std::min(n, e - o));
    }
}

// A join is needed when the range takes a section's break but not its beginning. With sections
// 0-10 and 10-30 and 8-12 removed, the ordinary update leaves 0-8 and 8-26; then the second
// section moves down by 8 and grows by 8 to 0-26, and the first is deleted.
void SC_DeleteUpdater::updateAndMergeSections(Scribent_DOM& document, SC_BaseRunList& list, uint32_t o, uint32_t n)
{
    const uint32_t upper = o + n;
    RunPtr cut, kept;
    for (SC_BaseRunList::iterator it = list.GetRunIterNearTextOffset(o); it != list.end(); ++it)
    {
        const uint32_t r = (*it)->Anchor(), e = (*it)->EndPos();
        if (e <= o)
            continue;
        if (!cut)
        {
            // The first section reaching past o settles it: if it starts inside the range it has
            // no remainder to pass on, and if it ends past the range it keeps its break.
            if (r >= o || e > upper)
                break;
            cut = *it;
        }
        else if (e > upper)
        {
            // The first section to outlast the range takes the remainder; sections between the two
            // lie wholly inside the range and are deleted.
            kept = *it;
            break;
        }
    }
    updateRuns(document, list, o, n, false);
    // Without a section after the cut one there is nothing to join it to.
    if (!cut || !kept)
        return;
    // What is left of the section that lost its break goes to the section
    // after it; without this it would end inside a paragraph with no break.
    const uint32_t q = cut->NumChars();
    moveRunOffsets(document, kept, list, -static_cast<int32_t>(q));
    growRunOffsets(document, kept, list, q);
    deleteRun(document, list, cut, false);
}

// Which properties survive a join depends on where the range ends. With paragraphs 0-10 and 10-30,
// removing 8-10 stops at the second one's start: the first grows to 0-28 and keeps its properties.
// Removing 8-12 reaches into the second: it becomes 0-26 with its own properties, and the first is
// deleted.
void SC_DeleteUpdater::updateAndMergeRuns(Scribent_DOM& document, SC_BaseRunList& list, uint32_t o, uint32_t n)
{
    const uint32_t upper = o + n;
    SC_BaseRunList::iterator first = list.GetRunIterNearTextOffset(o);
    // The surviving paragraph just before the one being looked at.
    RunPtr previous;
    if (first != list.begin())
    {
        SC_BaseRunList::iterator before = first;
        --before;
        previous = *before;
    }
    std::vector<RunPtr> touched;
    RunPtr following;
    // The paragraphs are collected before any command changes the list. The first one starting
    // past the range is only remembered, as it and those after it need nothing but a move.
    for (SC_BaseRunList::iterator it = first; it != list.end(); ++it)
    {
        if ((*it)->Anchor() > upper)
        {
            following = *it;
            break;
        }
        touched.push_back(*it);
    }
    // Set once a paragraph has lost its mark and still has text in front of the range; it stays
    // set across paragraphs that are deleted whole, until one that survives is reached.
    bool merge = false;
    for (const RunPtr& p : touched)
    {
        const uint32_t r = p->Anchor(), e = p->EndPos();
        if (e < o)
        {
            previous = p;
            continue;
        }
        if (r == upper)
        {
            if (merge && previous)
            {
                // The paragraph that lost its mark takes this one's text and
                // keeps its own properties.
                expandRunOffsets(document, previous, list, p->NumChars());
                deleteRun(document, list, p, false);
            }
            else
            {
                moveRunOffsets(document, p, list, -static_cast<int32_t>(n));
                previous = p;
            }
            merge = false;
        }
        else if (r >= o && e <= upper)
            deleteRun(document, list, p, false);
        else if (o < r)
        {
            // First the plain result of the removal, with the paragraph starting at o; the join
            // below works from that position.
            contractRunOffsets(document, p, list, upper - r);
            moveRunOffsets(document, p, list, static_cast<int32_t>(o) - static_cast<int32_t>(r));
            if (merge && previous)
            {
                // This paragraph takes what is left of the one before it and
                // keeps its own properties.
                const uint32_t q = previous->NumChars();
                moveRunOffsets(document, p, list, -static_cast<int32_t>(q));
                expandRunOffsets(document, p, list, q);
                deleteRun(document, list, previous, false);
            }
            merge = false;
            previous = p;
        }
        else
        {
            // k is what the paragraph holds from o to its end, mark included. Removing 3
            // characters at 8 from a paragraph 0-10 gives k = 2, so it loses 2 and its mark is
            // gone.
            const uint32_t k = e - o;
            contractRunOffsets(document, p, list, std::min(n, k));
            if (n >= k)
                merge = true;
            previous = p;
        }
    }
    if (following)
        addCommand(document, new SC_MoveOffsetsAfterCommand(list, following, -static_cast<int32_t>(n)));
}

// The sums are made in 64 bits so that a result below zero is seen as such: an anchor of 3 changed
// by -5 gives -2 and throws instead of wrapping to a huge offset.
void RunUpdater::apply() const
{
    const int64_t anchor = static_cast<int64_t>(run->Anchor()) + anchorChange;
    // Every run loses the characters removed from it, expandable or not:
    // runs must keep covering exactly their text.
    const int64_t length = static_cast<int64_t>(run->NumChars()) + lengthChange;
    if (anchor < 0 || length < 0 || anchor > INT32_MAX || length > INT32_MAX)
        throw CsException(21508);
    run->SetTextOffsets2(static_cast<uint32_t>(anchor), remove ? 0 : static_cast<uint32_t>(length));
}

// One updater for each run, in list order. flush walks both sequences side by side, so the list
// must not gain, lose or reorder runs in between.
RunListUpdater::RunListUpdater(SC_BaseRunList& l) : list(l)
{
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it)
        updaters.push_back(RunUpdater(*it));
}

// Offsets are written first and removed runs erased afterwards. u advances on every turn, while
// the list's iterator is either stepped or replaced by what erase returns, which keeps the two
// paired.
void RunListUpdater::flush()
{
    for (const RunUpdater& u : updaters)
        u.apply();
    std::list<RunUpdater>::const_iterator u = updaters.begin();
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end() && u != updaters.end(); ++u)
    {
        if (u->remove)
            it = list.erase(it);
        else
            ++it;
    }
}

namespace {

// Sorted, disjoint and inside the text.
void checkBatch(const std::vector<SC_CursorRange>& ranges, uint32_t length)
{
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        if (ranges[i].Upper() > length)
            throw CsException(21508);
        if (i > 0 && ranges[i - 1].Upper() > ranges[i].Lower())
            throw CsException(21508);
    }
}

} // namespace

// The ranges are offsets before the removal and are checked before the first run changes. Run
// offsets are written in place here; only the header positions go through commands.
void SC_DeleteBatchUpdater::operator()(Scribent_DOM& document, Story_t story, const std::vector<SC_CursorRange>& ranges)
{
    SC_Story& s = document.GetStory(story);
    checkBatch(ranges, s.GetDocText().GetNumChars());
    if (story == 0)
        updateRuns(document.SectionList(), ranges);
    updateRuns(s.ParagraphList(), ranges);
    updateRuns(s.RunList(), ranges);
    updateRuns(s.OpaqueList(), ranges);
    updateRuns(s.BookmarkList(), ranges);
    updateRuns(s.TableRowList(), ranges);
    updateRuns(s.TableCellList(), ranges);
    updateRuns(s.PictureList(), ranges);
    if (story == 1)
    {
        uint32_t removed = 0;
        for (const SC_CursorRange& range : ranges)
        {
            // These commands act one after another, so each later range is lowered by what the
            // earlier ones took: for 2-4 and 6-9 the second is given offset 4.
            addCommand(document, new SC_MoveHeaderPositionsCommand(false, range.Lower() - removed, range.Length()));
            removed += range.Length();
        }
    }
}

void SC_DeleteBatchUpdater::updateRuns(SC_BaseRunList& list, const std::vector<SC_CursorRange>& ranges)
{
    RunListUpdater updater(list);
    for (RunUpdater& u : updater.updaters)
    {
        // m_stop belongs to the run in hand; left set, it would keep the next run from being
        // adjusted at all.
        m_stop = false;
        for (size_t i = 0; i < ranges.size() && !m_stop; ++i)
            modifyRunOffsets(u, ranges[i]);
    }
    updater.flush();
    // The list remembers where it last looked something up, and that position may no longer hold
    // after offsets were rewritten and runs erased.
    list.resetLastAccessed();
}

// Compares the run's old offsets with one range and adds to its pending changes; the run itself
// stays untouched until flush. A run 10-20 with ranges 2-5 and 12-14 collects -3 for the anchor
// and -2 for the length, which gives 7-15.
void SC_DeleteBatchUpdater::modifyRunOffsets(RunUpdater& u, const SC_CursorRange& range)
{
    const int64_t a = range.Lower(), b = range.Length();
    const int64_t r = u.run->Anchor(), e = u.run->EndPos();
    // The ranges ascend, so once one starts past the run's end, the later ones cannot reach it
    // either.
    if (e < a)
        m_stop = true;
    else if (r >= a && e <= a + b)
    {
        u.remove = true;
        // Shifts collected from earlier ranges are dropped, as the run is about to be erased.
        u.anchorChange = 0;
        u.lengthChange = 0;
        m_stop = true;
    }
    else if (u.remove)
        return;
    else if (r >= a + b)
        u.anchorChange -= static_cast<int32_t>(b);
    else if (a >= r)
        u.lengthChange -= static_cast<int32_t>(std::min(b, e - a));
    else
    {
        // The range covers the run's beginning only: with 8-12 removed, a run 10-30 loses 2
        // characters and moves down by 2, giving 8-26.
        u.lengthChange -= static_cast<int32_t>(a + b - r);
        u.anchorChange -= static_cast<int32_t>(r - a);
    }
}

void SC_TextBatchDeleter::operator()(Scribent_DOM& document, Story_t story,
                                     const std::vector<SC_CursorRange>& ranges) const
{
    // Runs come first, and a bad range throws from here before any character is removed.
    SC_DeleteBatchUpdater()(document, story, ranges);
    uint32_t removed = 0;
    for (const SC_CursorRange& range : ranges)
    {
        addCommand(document, new SC_RemoveCharactersCommand(story, range.Offset(-static_cast<int32_t>(removed))));
        removed += range.Length();
    }
}

// The run must lie wholly inside the range; an overlap is not enough.
bool isInRange(const ORX::Smart_ptr<SC_OpaqueRun>& run, const SC_CursorRange& range)
{
    const SC_OpaqueRun& r = *run;
    return r.Anchor() >= range.Lower() && r.EndPos() <= range.Upper();
}

// Looks at the last two ranges only, so a run inside an earlier one yields false.
bool isInRanges2delete(const ORX::Smart_ptr<SC_OpaqueRun>& run, const std::vector<SC_CursorRange>& ranges)
{
    if (ranges.empty())
        return false;
    if (isInRange(run, ranges.back()))
        return true;
    return ranges.size() > 1 && isInRange(run, ranges[ranges.size() - 2]);
}

// A strict order fit for sorting: by lower end, then by upper end, and false for equal ranges. 3-5
// comes before 3-8, and both come before 4-6.
bool cmp(const SC_CursorRange& a, const SC_CursorRange& b)
{
    if (a.Lower() != b.Lower())
        return a.Lower() < b.Lower();
    return a.Upper() < b.Upper();
}

} // namespace SCEngine
} // namespace ORX
