#pragma once
// What the editing operations share: the argument check made before any
// change and the one transaction each edit is.
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SC_Operations {
namespace detail {

// A range reaching past the story: CsException(1005), nothing changed.
inline void checkRange(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                       const SCEngine::SC_CursorRange& range)
{
    if (range.Upper() > document.GetStory(story).GetDocText().GetNumChars())
        throw CsException(1005);
}

// One edit: its transaction is committed, or rolled back when the work
// fails, so that no half-made edit stays in the document.
template <class Work>
void transaction(SCEngine::Scribent_DOM& document, SCEngine::SC_EditContext* context, Work work)
{
    SCEngine::SC_TransactionManager& tm = document.GetTransactionManager();
    tm.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>(context));
    try
    {
        work();
    }
    catch (...)
    {
        tm.RollbackTransaction();
        throw;
    }
    tm.CloseTransaction(true);
}

} // namespace detail
} // namespace SC_Operations
} // namespace ORX
