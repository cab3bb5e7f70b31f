/*
 * Makes room in a run list for a new run laid over existing text, then puts that run in. Each run
 * starting at or before the new run's end is compared with it and removed, split, shortened or
 * left as it is; the insertion comes last, when the span is free. The changes go to the document's
 * transaction manager as commands.
 */
#include "engines/wordprocessing/operations/SC_BaseRunInserter.h"

#include <cstddef>
#include <vector>

#include "engines/wordprocessing/model/SC_PictureData.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"

namespace ORX {
namespace SCEngine {

bool PosInRun(const SC_BaseRun& run, uint32_t p)
{
    return run.Anchor() < p && p <= run.EndPos();
}

bool RunContains(const SC_BaseRun& a, const SC_BaseRun& b)
{
    return a.Anchor() <= b.Anchor() && b.EndPos() <= a.EndPos();
}

void SC_BaseRunInserter::operator()(Scribent_DOM& document, SC_BaseRunList& list,
                                    const ORX::Smart_ptr<SC_BaseRun>& run) const
{
    SC_TransactionManager& tm = document.GetTransactionManager();
    const uint32_t a = run->Anchor(), e = run->EndPos();
    // The runs up to the new run's end, visited last first.
    std::vector<ORX::Smart_ptr<SC_BaseRun>> before;
    // The loop below works from this copy because its commands change the list itself.
    for (SC_BaseRunList::iterator it = list.begin(); it != list.end() && (*it)->Anchor() <= e; ++it)
        before.push_back(*it);
    for (size_t i = before.size(); i > 0; --i)
    {
        const ORX::Smart_ptr<SC_BaseRun>& x = before[i - 1];
        // Tested first, so a run with exactly the new run's bounds is removed rather than split.
        if (RunContains(*run, *x))
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_RemoveRunCommand(list, x, ORX::Smart_ptr<SC_PictureData>())));
        else if (RunContains(*x, *run))
        {
            // With x covering 0 to 10 and the new run 3 to 6, the split at 6 sets 6 to 10 apart,
            // and x is then cut to length 3.
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_SplitRunCommand(list, x, e)));
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(
                new SC_ChangeRunOffsetsCommand(x, list, x->Anchor(), static_cast<int32_t>(a - x->Anchor()))));
        }
        else if (PosInRun(*x, a))
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(
                new SC_ChangeRunOffsetsCommand(x, list, x->Anchor(), static_cast<int32_t>(a - x->Anchor()))));
        else if (PosInRun(*x, e))
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(
                new SC_ChangeRunOffsetsCommand(x, list, e, static_cast<int32_t>(x->EndPos() - e))));
    }
    tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_InsertRunCommand(list, run)));
}

} // namespace SCEngine
} // namespace ORX
