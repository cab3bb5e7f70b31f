#pragma once
// What the word-processor controller, its observers and the clipboard ask of
// the rich-text view that holds the selection and the draw state (the
// character attributes shown at the caret and given to what is typed next).
// The screen's rich-text view implements it; LayoutWordView implements it
// over a laid-out document with no drawing.
#include <vector>

#include "engines/richtext/ZV_CursorSelection.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"

namespace ORX {
namespace SCEngine {
class SC_CharUpdateProps;
}
namespace RTEngine {
class ZV_RichTextViewSCAdapter;
}
namespace SC_App {

// The search messages of the screen (its find bar shows them).
class ScribentSearchMessages
{
public:
    virtual ~ScribentSearchMessages() {}
    virtual void showSearchWrapDownMessage() = 0;
    virtual void showSearchWrapUpMessage() = 0;
    virtual void showSearchNotFoundMessage() = 0;
};

class ScribentWordView
{
public:
    virtual ~ScribentWordView() {}

    // The layout's main-text selection (anchor, cursor).
    virtual SCEngine::SC_CursorRange SelectedRange() = 0;
    // Stores a selection; the view applies it when the screen next brings
    // its state up to date.
    virtual void setCurrentSelectionRange(const SCEngine::SC_CursorRange& range) = 0;
    // The layout's selection record, unchanged.
    virtual RTEngine::ZV_CursorSelection MainTextCursorSelection() = 0;
    virtual SCEngine::SC_CharUpdateProps* DrawState() = 0;
    // Takes the attributes the record carries, then drops its data offset
    // and special character.
    virtual void MergeDrawState(const SCEngine::SC_CharUpdateProps& props) = 0;
    // Recomputes the draw state from the document at the selection.
    virtual void UpdateDrawState() = 0;
    virtual bool IsRangeReplacementAllowed() = 0;
    // The range an insertion replaces.
    virtual SCEngine::SC_CursorRange GetSelectionForReplacement() = 0;
    // The ranges a deletion removes, each lower end first (a caret: the
    // caret, which Backspace takes as the character before it).
    virtual void GetSelectionForRemoval(std::vector<SCEngine::SC_CursorRange>& ranges) = 0;
    virtual RTEngine::ZV_RichTextViewSCAdapter* ViewAdapter() = 0;
    // Leaves selection mode.
    virtual void resetSelectionState() = 0;
    // Redraws around the caret, or the whole view.
    virtual void setNeedsDisplayToCursor() = 0;
    virtual void setNeedsDisplay() = 0;
    // The screen's search messages; null when there is no screen.
    virtual ScribentSearchMessages* viewController() = 0;
};

// The screen as the controller sees it.
class ScribentControllerContainer
{
public:
    virtual ~ScribentControllerContainer() {}
    // Null while the screen has no rich-text view.
    virtual ScribentWordView* wordView() = 0;
    // A new undo step was stored; the undo history was emptied.
    virtual void registerUndoOperation() = 0;
    virtual void resetUndoOperationStack() = 0;
};

} // namespace SC_App
} // namespace ORX
