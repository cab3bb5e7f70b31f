#include "engines/wordprocessing/operations/SC_UpdateRunsPolicies.h"

#include <vector>

#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RunOffsetFunctions.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"

namespace ORX {
namespace SCEngine {

namespace {

typedef ORX::Smart_ptr<SC_BaseRun> RunPtr;

// The runs of [from, to), collected before any command changes them.
std::vector<RunPtr> runsBetween(SC_BaseRunList::iterator from, SC_BaseRunList::iterator to,
                                SC_BaseRunList::iterator end)
{
    std::vector<RunPtr> runs;
    for (SC_BaseRunList::iterator it = from; it != to && it != end; ++it)
        runs.push_back(*it);
    return runs;
}

RunPtr runAt(SC_BaseRunList& list, SC_BaseRunList::iterator it)
{
    return it == list.end() ? RunPtr() : *it;
}

// The run and every later one move by count, in one command.
void moveFrom(Scribent_DOM& document, SC_BaseRunList& list, const RunPtr& first, uint32_t count)
{
    if (first)
        document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SC_Command>(
            new SC_MoveOffsetsAfterCommand(list, first, static_cast<int32_t>(count))));
}

} // namespace

bool UpdateRuns_ExpandNone::operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset,
                                       uint32_t count) const
{
    const RunPtr after = runAt(list, list.GetRunIterAfterTextOffset(offset));
    for (const RunPtr& run : runsBetween(list.GetRunIterNearTextOffset(offset), list.GetRunIterAfterTextOffset(offset),
                                         list.end()))
    {
        if (run->EndPos() <= offset)
            continue;
        if (run->Anchor() < offset)
            expandRunOffsets(document, run, list, count);
        else
            moveRunOffsets(document, run, list, static_cast<int32_t>(count));
    }
    moveFrom(document, list, after, count);
    return false;
}

bool UpdateRuns_ExpandFront::operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset,
                                        uint32_t count) const
{
    const RunPtr after = runAt(list, list.GetRunIterAfterTextOffset(offset));
    bool grown = false;
    for (const RunPtr& run : runsBetween(list.GetRunIterNearTextOffset(offset), list.GetRunIterAfterTextOffset(offset),
                                         list.end()))
    {
        if (run->EndPos() <= offset)
            continue;
        if (run->Anchor() <= offset && run->IsExpandable())
        {
            expandRunOffsets(document, run, list, count);
            grown = true;
        }
        else
            moveRunOffsets(document, run, list, static_cast<int32_t>(count));
    }
    moveFrom(document, list, after, count);
    return !grown;
}

namespace {

// ExpandBack's walk; a run ending at the offset grows when endGrows (and
// it is expandable); a run holding the offset strictly inside always grows:
// its end stays behind the text it held (a bookmark over a word that is
// typed into, which is not expandable at its edges).
void expandBack(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset, uint32_t count, bool endGrows)
{
    const RunPtr after = runAt(list, list.GetRunIterAfterTextOffset(offset));
    SC_BaseRunList::iterator start = list.GetRunIterBeforeTextOffset(offset);
    if (start == list.end())
        start = list.GetRunIterNearTextOffset(offset);
    for (const RunPtr& run : runsBetween(start, list.GetRunIterAfterTextOffset(offset), list.end()))
    {
        if (run->EndPos() < offset || (!endGrows && run->Anchor() < offset && run->EndPos() == offset))
            continue;
        if (run->Anchor() < offset && run->EndPos() > offset)
            growRunOffsets(document, run, list, count);
        else if (run->Anchor() < offset)
            expandRunOffsets(document, run, list, count);
        else
            moveRunOffsets(document, run, list, static_cast<int32_t>(count));
    }
    moveFrom(document, list, after, count);
}

} // namespace

bool UpdateRuns_ExpandBack::operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset,
                                       uint32_t count) const
{
    expandBack(document, list, offset, count, true);
    return false;
}

bool UpdateRuns_ExpandInside::operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset,
                                         uint32_t count) const
{
    expandBack(document, list, offset, count, false);
    return false;
}

bool UpdateRuns_ExpandBackOrFront::operator()(Scribent_DOM& document, SC_BaseRunList& list, uint32_t offset,
                                              uint32_t count) const
{
    // A: the last run ending at or before the offset; K: the last run
    // containing it; F: the first run starting after it.
    SC_BaseRunList::iterator a = list.end(), k = list.end(), f = list.begin();
    if (list.Disjoint())
    {
        // F by the anchors, then back from it: every run before F ends at
        // or before the offset or contains it (one run at most), so the
        // last of each kind is the first met going back. A run that is not
        // empty and ends at or before the offset has no run before it
        // containing the offset.
        f = list.GetRunIterAfterTextOffset(offset);
        for (SC_BaseRunList::iterator it = f; it != list.begin();)
        {
            --it;
            if ((*it)->Contains(offset))
            {
                if (k == list.end())
                    k = it;
            }
            else if (a == list.end() && (*it)->EndPos() <= offset)
                a = it;
            if (a != list.end() && (k != list.end() || (*a)->NumChars() != 0))
                break;
        }
    }
    else
        for (; f != list.end() && (*f)->Anchor() <= offset; ++f)
        {
            if ((*f)->EndPos() <= offset)
                a = f;
            if ((*f)->Contains(offset))
                k = f;
        }
    SC_BaseRunList::iterator candidate = list.end();
    if (a != list.end() && (*a)->EndPos() == offset && (*a)->IsExpandable())
        candidate = a;
    else
        candidate = k;

    RunPtr firstToMove;
    bool grown = false;
    if (candidate != list.end() && ((*candidate)->Anchor() < offset || (*candidate)->IsExpandable()))
    {
        SC_BaseRunList::iterator next = candidate;
        ++next;
        firstToMove = runAt(list, next);
        // A run holding the offset strictly inside takes the text even when
        // it is not expandable at its edges (a tracked insertion typed
        // into): the runs after it move, so it must grow or the text after
        // the offset would fall out of every run.
        if ((*candidate)->Anchor() < offset && (*candidate)->EndPos() > offset)
            growRunOffsets(document, *candidate, list, count);
        else
            expandRunOffsets(document, *candidate, list, count);
        grown = true;
    }
    else
        firstToMove = runAt(list, k != list.end() && (*k)->Anchor() == offset ? k : f);
    moveFrom(document, list, firstToMove, count);
    return !grown;
}

} // namespace SCEngine
} // namespace ORX
