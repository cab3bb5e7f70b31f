/*
 * Applies a character property update to a text range by issuing undo commands on the story's run
 * list. Runs are first cut at the range's ends and default runs are added where text at its start
 * or end has none; then the properties are merged into each run found inside. Later steps search
 * the list again, so they rely on each added command having already changed it.
 */
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"

#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"

namespace ORX {
namespace SCEngine {

namespace {

// Wraps the raw pointer at once, so callers pass a new command and never delete it.
void add(Scribent_DOM& document, SC_Command* command)
{
    document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SC_Command>(command));
}

void insertDefaultRun(Scribent_DOM& document, SC_RunList& runs, uint32_t anchor, uint32_t length)
{
    add(document, new SC_InsertRunCommand(runs, ORX::Smart_ptr<SC_BaseRun>(new SC_AttributeRun(anchor, length))));
}

} // namespace

// Both ends are excluded: for a run from 5 to 10 only 6 to 9 qualify, since a cut at an edge would
// leave an empty piece.
bool SC_AttrRunInserter::posInRun(const SC_BaseRun& run, uint32_t p)
{
    return run.Anchor() < p && p < run.EndPos();
}

// Ranges are half open, so a run from 5 to 10 does not overlap a range from 10 to 12.
bool SC_AttrRunInserter::overlaps(const SC_BaseRun& run, uint32_t lower, uint32_t upper)
{
    const uint32_t a = run.Anchor(), e = run.EndPos();
    return (a <= lower && lower < e) || (a < upper && upper < e) || (lower <= a && a < upper);
}

void SC_AttrRunInserter::operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                                    SC_CharUpdateProps props) const
{
    if (range.IsEmpty())
        return;
    const uint32_t lower = range.Lower(), upper = range.Upper();
    SC_RunList& runs = document.GetStory(story).RunList();

    // Split at both ends.
    SC_BaseRunList::iterator first = runs.GetRunIterNearTextOffset(lower);
    // Kept as a run pointer, not an iterator, so the loop's stopping point still holds after runs
    // are inserted. Null means walking to the end of the list.
    const SC_BaseRun* last = runs.end() == runs.GetRunIterAfterTextOffset(upper)
                                 ? nullptr
                                 : runs.GetRunIterAfterTextOffset(upper)->get();
    uint32_t covered = lower;
    const bool hasFirst = first != runs.end() && first->get() != last;
    // With a range from 5 to 20 and a first run at 8, a default run fills 5 to 8.
    if (hasFirst && (*first)->Anchor() > lower)
    {
        covered = (*first)->Anchor();
        const ORX::Smart_ptr<SC_BaseRun> firstRun = *first;
        insertDefaultRun(document, runs, lower, covered - lower);
        // The insertion changed the list, so the iterator is looked up again from the run held
        // above.
        first = runs.GetRunIterForRun(firstRun.get());
    }
    for (SC_BaseRunList::iterator it = first; it != runs.end() && it->get() != last; ++it)
    {
        const ORX::Smart_ptr<SC_BaseRun> run = *it;
        if (!overlaps(*run, lower, upper))
            continue;
        // One cut per pass is enough: when a run spans the whole range, the cut at lower leaves a
        // tail that the next pass cuts at upper.
        if (posInRun(*run, lower))
            add(document, new SC_SplitRunCommand(runs, run, lower));
        else if (posInRun(*run, upper))
            add(document, new SC_SplitRunCommand(runs, run, upper));
        // Read after the cut, because the run may have become shorter.
        covered = run->EndPos();
    }
    // Also handles a range without runs, where covered is still lower and one default run spans it
    // all.
    if (covered < upper)
        insertDefaultRun(document, runs, covered, upper - covered);

    // Merge the properties into every run of the range.
    std::vector<ORX::Smart_ptr<SC_AttributeRun>> targets;
    SC_BaseRunList::iterator it = runs.GetRunIterAtTextOffset(lower);
    if (it == runs.end())
        it = runs.GetRunIterAfterTextOffset(lower);
    // Targets are gathered before any merge is issued, so the walk is over when the commands run.
    // The cast is unchecked and requires every run here to be an SC_AttributeRun.
    for (; it != runs.end() && (*it)->Anchor() < upper; ++it)
        if (overlaps(**it, lower, upper))
            targets.push_back(ORX::Smart_ptr<SC_AttributeRun>(static_cast<SC_AttributeRun*>(it->get())));
    for (const ORX::Smart_ptr<SC_AttributeRun>& run : targets)
        add(document, new SC_MergeCharPropsCommand(story, props, run));
}

} // namespace SCEngine
} // namespace ORX
