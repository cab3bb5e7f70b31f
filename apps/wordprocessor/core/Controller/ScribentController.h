#pragma once
// The word processor's command layer: every request of the screen and of
// the rich-text view that reads or changes the document becomes one
// operation of the engine on the main text of the bound document. It keeps
// no selection of its own: the word view holds the selection and the draw
// state. It owns the model with its change observer, the memento factory
// and the find objects.
//
// Its calls are serialised by the screen's work-thread lock: the thread
// that calls holds it through a ScribentWorkLock (the operation queue, the
// save thread, the main thread after tryLock), and each call checks that in
// debug builds. Binding a freshly loaded document (Reset, SetDocument) is
// the one exception: the load thread does it before anyone else sees the
// document.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_Color.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "foundation/engine/sigslot.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfImage.h"

namespace pf {
class RecursiveLock;
}

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
namespace SC_App {

class ChangesObserver;
class DocFindReplaceObserver;
class FindObserver;
class FindPerformer;
class FindReplace;
class DocTextFindReplaceModel;
class MementoFactory;
class ScribentControllerContainer;
class ScribentDocument;
class ScribentModel;
class ScribentWordView;

// Words; characters, whitespace included; whitespace characters.
struct DocumentStatistics
{
    int32_t words = 0;
    int32_t characters = 0;
    int32_t whitespace = 0;
};

// Held by the thread that works on the document for as long as it does:
// takes the lock and records, for this thread, that it holds it.
class ScribentWorkLock
{
public:
    explicit ScribentWorkLock(pf::RecursiveLock& lock);
    ~ScribentWorkLock();
    ScribentWorkLock(const ScribentWorkLock&) = delete;
    ScribentWorkLock& operator=(const ScribentWorkLock&) = delete;
    // Whether the calling thread holds lock through a ScribentWorkLock (or
    // TryHold).
    static bool HeldByThisThread(const pf::RecursiveLock& lock);
    // For code that only ever tries the lock (the views on the main thread):
    // tryLock recorded as a hold of this thread; Release undoes one.
    static bool TryHold(pf::RecursiveLock& lock);
    static void Release(pf::RecursiveLock& lock);

private:
    pf::RecursiveLock& m_lock;
};

class ScribentController
{
public:
    // The screen's commands whose states follow the undo history.
    enum CommandId : uint32_t
    {
        kUndoCommand = 61,
        kRedoCommand = 62
    };
    // Indent commands move by this many twips.
    static constexpr int32_t kIndentStep = 500;

    ScribentController();
    ~ScribentController();
    ScribentController(const ScribentController&) = delete;
    ScribentController& operator=(const ScribentController&) = delete;

    // The screen (not owned).
    void SetContainer(ScribentControllerContainer* container) { m_container = container; }
    ScribentControllerContainer* GetContainer() const { return m_container; }
    // The screen's work-thread lock (not owned); every call but the binding
    // asserts that the caller holds it.
    void SetWorkThreadLock(pf::RecursiveLock* lock) { m_workLock = lock; }
    ScribentModel* Model() const { return m_model; }
    bool IsDirty() const { return m_dirty; }

    // Binds a loaded document: the model, a new memento factory and
    // command-stack observer, the change observer, a clean dirty flag and
    // new find objects. The model must have been Reset first.
    void SetDocument(ScribentDocument* document);
    void Reset();

    // Selection and text.
    SCEngine::SC_CursorRange GetSelectedRange() const;
    void SetSelectedRange(const SCEngine::SC_CursorRange& range);
    bool IsSelectionEmpty() const;
    // Line breaks, page breaks and paragraph marks as LF, object anchors as
    // spaces.
    std::u16string GetTextForRange(const SCEngine::SC_CursorRange& range) const;
    SCEngine::SC_CursorRange GetRangeForFormatting(bool expandToWord) const;

    // Search. Find converts the typed text (the pilcrow and the caret
    // escapes) and searches down from the selection's lower end.
    void Find(const std::u16string& text);
    void SetSearchingString(const std::u16string& text);
    void FindNext();
    void FindPrevious();
    void WrapSearch();
    // What Find searches for.
    static std::u16string ConvertSearchText(const std::u16string& text);

    // Undo, redo and the dirty flag (which also sets the states of the undo
    // and redo commands that exist).
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void SetDirty(bool dirty);

    // Editing: each one undoable step.
    void ReplaceOrInsertText(const std::u16string& text, const SCEngine::SC_CursorRange& range);
    void InsertParagraph();
    void Backspace();
    // The picture at the caret, shown no wider than the text column there.
    void InsertImage(const pf::ImageRef& image);
    // The scale (thousandths of the natural size across and down) a picture
    // of these pixels is shown at in a text column this wide (twips): its
    // natural size (15 twips a pixel) or the column's width, proportions
    // kept.
    struct PictureScale
    {
        int32_t x = 1000, y = 1000;
    };
    static PictureScale pictureScaleForColumn(uint32_t width, uint32_t height, int32_t column);

    // Lists.
    void CreateList();
    bool IsSelectionInList() const;
    bool IsSelectionInStartOfList() const;
    bool IsListItemEmpty() const;

    // Character formatting. UpdateAttrRunProps passes an engine CsException
    // on with its code.
    void UpdateAttrRunProps(const SCEngine::SC_CursorRange& range, const SCEngine::SC_CharUpdateProps& props);
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void SetFont(const std::u16string& family, uint32_t size);
    void SetFontColor(const pf::Color& color);
    void SetTextHightlightColor(const pf::Color& color);
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    std::u16string GetFontName() const;
    // Twips; over a selection of several sizes the smallest with the top
    // bit set; all bits set when no attribute run covers the selection.
    uint32_t GetFontHeight() const;
    bool GetActiveFontColor(SCEngine::SC_Color& color) const;
    bool GetActiveHighlightColor(SCEngine::SC_Color& color) const;
    // The palette position of the active colour: -1 none active, -2 not in
    // the palette.
    int GetActiveFontColorIndexInTable(std::vector<pf::Color> palette) const;
    int GetActiveHighlightColorIndexInTable(std::vector<pf::Color> palette) const;
    bool GetFontBold() const;
    bool GetFontItalic() const;

    // Paragraphs.
    void UpdateParagraph(const SCEngine::SC_ParaUpdateProps& props);
    void SetTextAlign(SCEngine::Justification_t justification);
    SCEngine::Justification_t GetTextAlign() const;
    void IncreaseLeadingIndent();
    void DecreaseLeadingIndent();
    void IncreaseFirstLineLeadingIndent();
    void DecreaseFirstLineLeadingIndent();

    void GetDocumentStatistics(DocumentStatistics& statistics) const;

    // A colour as the engine keeps it: each component times 255, truncated.
    static SCEngine::SC_Color ColorBytes(const pf::Color& color, bool opaque);

private:
    // Debug builds: the caller holds the work-thread lock.
    void checkCaller() const;
    ScribentWordView* view() const;
    SCEngine::Scribent_DOM* dom() const;
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> shownProperties() const;
    ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> formattingParagraph(SCEngine::SC_CursorRange& range) const;
    void deleteFindObjects();
    int colorIndex(bool found, const SCEngine::SC_Color& active, const std::vector<pf::Color>& palette) const;

    // Connected to no signal: the work-thread lock is the only guard.
    sigslot::has_slots<sigslot::multi_threaded_local> m_slots;
    ScribentModel* m_model;
    ScribentControllerContainer* m_container = nullptr;
    bool m_dirty = false;
    ChangesObserver* m_changesObserver;
    MementoFactory* m_mementoFactory = nullptr;
    FindReplace* m_find = nullptr;
    DocTextFindReplaceModel* m_findModel = nullptr;
    DocFindReplaceObserver* m_findReplaceObserver = nullptr;
    FindObserver* m_findObserver = nullptr;
    FindPerformer* m_findPerformer = nullptr;
    pf::RecursiveLock* m_workLock = nullptr;
};

// Runs fn on the main thread and waits for it (at once on the main thread);
// while fn runs, the main thread counts as holding the work locks the
// waiting caller holds (checkCaller), which it never takes or gives back.
void ScribentPerformOnMainThread(const std::function<void()>& fn);

} // namespace SC_App
} // namespace ORX
