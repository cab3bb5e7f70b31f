/*
 * Switches bullets on or off for the paragraphs of a range and moves list paragraphs one level
 * deeper or shallower. Each operation checks the range first and then makes its paragraph changes
 * inside one transaction. The toggle works out a single update and applies it to the whole range,
 * while the level changes resolve and update one paragraph at a time, falling back to the leading
 * indent when the list lacks the wanted level. Changes to list membership or level are enclosed by
 * commands that recompute the list numbers; indent changes are not.
 */
#include "engines/wordprocessing/operations/SC_ListOperations.h"

#include <vector>

#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/operations/SC_ListUtils.h"
#include "engines/wordprocessing/operations/SC_OperationSupport.h"
#include "engines/wordprocessing/operations/SC_ParagraphPropsUpdater.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"

namespace ORX {
namespace SC_Operations {

using namespace SCEngine;
using detail::checkRange;
using detail::transaction;

namespace {

// One indent step in twips, which is half an inch.
const int32_t kLevelIndent = 720;

// Returns the paragraphs as a vector of their own, so callers can walk them more than once and go
// on editing the document while they do.
std::vector<ORX::Smart_ptr<SC_Paragraph>> paragraphsOf(Scribent_DOM& document, Story_t story,
                                                       const SC_CursorRange& range)
{
    SC_ParagraphList& list = document.GetStory(story).ParagraphList();
    SC_ParagraphRange found;
    list.GetParagraphsFromTextOffset(range.Lower(), range.Upper(), found);
    std::vector<ORX::Smart_ptr<SC_Paragraph>> out;
    for (SC_BaseRunList::iterator it = found.first; it != found.second; ++it)
        out.push_back(list.RunAt(it));
    return out;
}

// The paragraph's properties resolved with its list indents.
ORX::Smart_ptr<SC_ParagraphProperties> resolved(Scribent_DOM& document, Story_t story, const SC_Paragraph& p)
{
    ORX::Smart_ptr<SC_ParagraphProperties> properties;
    // The offset of the last character, inclusive: a paragraph of 5 characters at 10 gives 14. The
    // test for zero keeps the unsigned subtraction from wrapping, and an empty paragraph resolves
    // at its anchor.
    const uint32_t last = p.Anchor() + (p.NumChars() > 0 ? p.NumChars() - 1 : 0);
    SC_RunResolver::ResolvePara(document, story, SC_CursorRange(p.Anchor(), last), properties);
    return properties;
}

// A lookup that throws, as for a list index that cannot be resolved, counts as a missing level, so
// the callers change the indent and the transaction is not abandoned.
bool listHasLevel(Scribent_DOM& document, uint32_t list, uint32_t level)
{
    try
    {
        return document.ListData().HasLevel(list, level);
    }
    catch (const CsException&)
    {
        return false;
    }
}

// Applies the update to the one paragraph, bracketed by the numbering
// recomputations when it moves the paragraph within its list.
void updateParagraph(Scribent_DOM& document, Story_t story, const SC_Paragraph& p, const SC_ParaUpdateProps& update,
                     bool renumber)
{
    // The two recomputations stand on either side of the update because undo runs backwards: the
    // command added first is undone last, when the old properties are back, and the one added last
    // runs on apply and redo after the new ones are set.
    SC_TransactionManager& tm = document.GetTransactionManager();
    if (renumber)
        tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_UpdateListItemDataOnUndo(story)));
    // A range from the anchor to the anchor limits the update to this one paragraph.
    SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_UpdateAll>()(document, story, update,
                                                              SC_CursorRange(p.Anchor(), p.Anchor()));
    if (renumber)
        tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_UpdateListItemDataOnApplyRedo(story)));
}

} // namespace

void SC_ToggleList::SetBullet(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                              SC_ParaUpdateProps& props)
{
    // Index 0 means no list. It stays in props when the function returns early, and that is what
    // takes the bullets off.
    props.SetListFormatOverrideIndex(0);
    const std::vector<ORX::Smart_ptr<SC_Paragraph>> paragraphs = paragraphsOf(document, story, range);
    // Bullets given to several paragraphs leave the empty ones out, so the
    // empty ones do not count here either: the same range toggled again
    // takes the bullets off. A range of empty paragraphs only counts them.
    bool anyWithText = false;
    // A paragraph's mark counts as a character, so a length of 1 or less means no text. Among
    // lengths 6, 1 and 4 the middle paragraph is ignored, while a single empty paragraph is still
    // examined.
    if (paragraphs.size() > 1)
        for (const ORX::Smart_ptr<SC_Paragraph>& p : paragraphs)
            anyWithText = anyWithText || p->NumChars() > 1;
    // Starts as true, so a range without paragraphs ends with index 0 and creates no list.
    bool allInList = true;
    for (const ORX::Smart_ptr<SC_Paragraph>& p : paragraphs)
    {
        if (anyWithText && p->NumChars() <= 1)
            continue;
        // This looks at the properties the retriever gives for the paragraph, not at those from
        // resolved(); a paragraph with none counts as outside a list.
        const SC_ParagraphProperties* own = SC_ParaPropsRetriever::GetProperties(document, story, *p);
        if (!own || !own->IsInList())
        {
            allInList = false;
            break;
        }
    }
    if (allInList)
        return;
    // The lookup is repeated after creation because CreateBulletedList does not return the index
    // of the list it adds.
    uint16_t index = SC_ListUtils::GetBulletedListIndex(document);
    if (index == 0xFFFF)
    {
        SC_ListUtils::CreateBulletedList(document);
        index = SC_ListUtils::GetBulletedListIndex(document);
    }
    props.SetListFormatOverrideIndex(index);
    const SC_ParagraphProperties* first =
        paragraphs.empty() ? nullptr : SC_ParaPropsRetriever::GetProperties(document, story, *paragraphs.front());
    if (!first || !first->IsInList() || first->GetListLevel() != 0)
        props.SetListLevel(0);
}

void SC_ToggleList::operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range) const
{
    checkRange(document, story, range);
    // SetBullet may add a list to the document, so it runs after the range check, which can throw,
    // and before the transaction opens.
    SC_ParaUpdateProps props;
    SetBullet(document, story, range, props);
    // Membership changes renumber the lists on apply, undo and redo; a range
    // touching no paragraph makes no step.
    const bool renumber = !paragraphsOf(document, story, range).empty();
    transaction(document, new SC_UpdateParaPropsContext(range), [&] {
        SC_TransactionManager& tm = document.GetTransactionManager();
        if (renumber)
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_UpdateListItemDataOnUndo(story)));
        // Taking bullets off must reach the empty paragraphs too, so it updates all of them;
        // putting bullets on uses the policy that leaves empty paragraphs out when there are
        // several.
        if (props.ListFormatOverrideIndex() == 0)
            SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_UpdateAll>()(document, story, props, range);
        else
            SC_ParagraphProps_Updater<SC_ParaUpdatePolicy_SmartListUpdate>()(document, story, props, range);
        if (renumber)
            tm.AddCommand(ORX::Smart_ptr<SC_Command>(new SC_UpdateListItemDataOnApplyRedo(story)));
    });
}

void SC_IncrementListLevel::operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range) const
{
    checkRange(document, story, range);
    const std::vector<ORX::Smart_ptr<SC_Paragraph>> paragraphs = paragraphsOf(document, story, range);
    transaction(document, new SC_UpdateParaPropsContext(range), [&] {
        for (const ORX::Smart_ptr<SC_Paragraph>& p : paragraphs)
        {
            const ORX::Smart_ptr<SC_ParagraphProperties> props = resolved(document, story, *p);
            if (!props || !props->CanIncrementListLevel())
                continue;
            const uint8_t level = SC_ParagraphProperties::IncrementListLevel(props->GetListLevel());
            SC_ParaUpdateProps update;
            // A new level changes the numbering, so it is renumbered; an indent leaves the
            // paragraph at its level and needs none. In a list with level 0 only, a paragraph
            // indented by 720 goes to 1440 and stays at level 0.
            if (listHasLevel(document, props->GetListFormatOverrideIndex(), level))
            {
                update.SetListLevel(level);
                updateParagraph(document, story, *p, update, true);
            }
            else
            {
                update.SetLeadingIndent(props->GetLeadingIndent() + kLevelIndent);
                updateParagraph(document, story, *p, update, false);
            }
        }
    });
}

void SC_DecrementListLevel::operator()(Scribent_DOM& document, Story_t story, const SC_CursorRange& range) const
{
    checkRange(document, story, range);
    const std::vector<ORX::Smart_ptr<SC_Paragraph>> paragraphs = paragraphsOf(document, story, range);
    transaction(document, new SC_UpdateParaPropsContext(range), [&] {
        for (const ORX::Smart_ptr<SC_Paragraph>& p : paragraphs)
        {
            const ORX::Smart_ptr<SC_ParagraphProperties> props = resolved(document, story, *p);
            if (!props)
                continue;
            const uint32_t list = props->GetListFormatOverrideIndex();
            const uint32_t current = props->GetListLevel();
            // A paragraph indented because its list had no deeper level.
            const bool indented = props->CanIncrementListLevel() && props->GetLeadingIndent() > 0 &&
                                  !listHasLevel(document, list, SC_ParagraphProperties::IncrementListLevel(current));
            // A paragraph whose level cannot go down is still handled when it counts as indented;
            // others are left unchanged.
            if (!props->CanDecrementListLevel() && !indented)
                continue;
            const uint8_t level = SC_ParagraphProperties::DecrementListLevel(current);
            SC_ParaUpdateProps update;
            if (listHasLevel(document, list, level))
            {
                update.SetListLevel(level);
                updateParagraph(document, story, *p, update, true);
            }
            else
            {
                const int32_t indent = props->GetLeadingIndent();
                // An indent of 1000 becomes 280 and one of 500 becomes 0, so the step does not
                // push the paragraph past the margin.
                update.SetLeadingIndent(indent <= kLevelIndent ? 0 : indent - kLevelIndent);
                updateParagraph(document, story, *p, update, false);
            }
        }
    });
}

} // namespace SC_Operations
} // namespace ORX
