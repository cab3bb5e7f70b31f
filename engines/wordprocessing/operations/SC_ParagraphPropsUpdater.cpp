/*
 * Turns one paragraph update into a command for each paragraph the range touches and adds them to
 * the transaction the caller has open. The policy stands between the two and decides what each
 * paragraph really receives.
 */
#include "engines/wordprocessing/operations/SC_ParagraphPropsUpdater.h"

#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/undo/SC_PropertyCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"

namespace ORX {
namespace SCEngine {

template <class Policy>
void SC_ParagraphProps_Updater<Policy>::operator()(Scribent_DOM& document, Story_t story, SC_ParaUpdateProps props,
                                                   const SC_CursorRange& range) const
{
    SC_ParagraphList& list = document.GetStory(story).ParagraphList();
    SC_ParagraphRange paragraphs;
    list.GetParagraphsFromTextOffset(range.Lower(), range.Upper(), paragraphs);
    // Built from the whole set of paragraphs before the first command, so a policy can judge one
    // paragraph in the light of the others.
    const Policy policy(paragraphs);
    // Taken first: the commands leave the list as it is, but its look-up
    // position may move.
    std::vector<ORX::Smart_ptr<SC_Paragraph>> touched;
    for (SC_BaseRunList::iterator it = paragraphs.first; it != paragraphs.second; ++it)
        touched.push_back(list.RunAt(it));
    for (const ORX::Smart_ptr<SC_Paragraph>& p : touched)
        document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SC_Command>(
            new SC_UpdateParagraphPropsCommand(story, policy.ModifyUpdateProps(*p, props), p)));
}

// The template's body is visible only in this source file, so a new policy needs an instantiation
// here and a matching extern declaration in the header, or its users will not link.
template class SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_UpdateAll>;
template class SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_SmartListUpdate>;

} // namespace SCEngine
} // namespace ORX
