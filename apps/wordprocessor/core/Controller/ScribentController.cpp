/*
 * Carries out editing, formatting, search, undo and statistics commands on the main text of the
 * bound document. SetDocument ties the document's engine model to the undo, change and find
 * helpers, and Reset unties the engine again. An edit typically checks that the work-thread lock
 * is held, takes the selection and the pending character format (the draw state) from the word
 * view, and hands both to an SC_Operations functor. Screen updates go through
 * ScribentPerformOnMainThread, which waits for them and lends the caller's record of held locks to
 * the main thread.
 */
#include "apps/wordprocessor/core/Controller/ScribentController.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/wordprocessor/core/Controller/FindObserver.h"
#include "apps/wordprocessor/core/Controller/ScribentWordView.h"
#include "apps/wordprocessor/core/Document/SC_PictureDataiPhoneFile.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/Find/DocFindReplaceObserver.h"
#include "apps/wordprocessor/core/Find/DocTextFindReplaceModel.h"
#include "apps/wordprocessor/core/Find/FindPerformer.h"
#include "apps/wordprocessor/core/Find/FindReplace.h"
#include "apps/wordprocessor/core/Model/ChangesObserver.h"
#include "apps/wordprocessor/core/Model/CommandStackObserver.h"
#include "apps/wordprocessor/core/Model/Memento.h"
#include "apps/wordprocessor/core/Model/ScribentModel.h"
#include "engines/richtext/SC_RichTextMainTextProvider.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "engines/wordprocessing/model/SC_ColorMap.h"
#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/GraphemeBreakIterator.h"
#include "engines/wordprocessing/model/SC_WordIterator.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_ListOperations.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/WordBreakProperty.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"

#include <algorithm>
#include <memory>

namespace ORX {
namespace SC_App {

using SCEngine::SC_CharUpdateProps;
using SCEngine::SC_CursorRange;

namespace {

const SCEngine::Story_t kMainText = 0;

// The work-thread locks this thread holds through ScribentWorkLock.
thread_local std::vector<const pf::RecursiveLock*> t_heldWorkLocks;

// Both string types hold 16-bit units, so the buffer is reinterpreted rather than converted, and
// the explicit length keeps embedded zero units.
CsString toCsString(const std::u16string& text)
{
    CsString out;
    out.append(reinterpret_cast<const unsigned short*>(text.data()), static_cast<unsigned long>(text.size()));
    return out;
}

// Maps a colour component from 0.0-1.0 to 0-255, cutting the fraction off: 0.5 gives 127.5 and so
// 127. Values outside the range are held to its ends.
uint8_t componentByte(double component)
{
    const double v = component * 255.0;
    // Written as a negated comparison so that NaN also ends here as 0; converting NaN to an
    // integer would be undefined.
    if (!(v > 0))
        return 0;
    return v >= 255.0 ? 255 : static_cast<uint8_t>(v);
}

} // namespace

void ScribentPerformOnMainThread(const std::function<void()>& fn)
{
    // On the main thread fn runs directly, because waiting there for the main run loop would mean
    // the thread waiting for itself.
    if (pf::RunLoop::isMainThread())
    {
        fn();
        return;
    }
    // The caller waits for fn with its work locks held: fn works for it (the
    // change observer's view updates during an edit on a work thread), so
    // the main thread counts as holding them while fn runs.
    const std::vector<const pf::RecursiveLock*> held = t_heldWorkLocks;
    // The list is thread-local, so inside the lambda the name means the main thread's own list;
    // that is why the caller's entries were copied beforehand. Capturing by reference is sound
    // only because this call does not return until the lambda has run. The loan is just entries in
    // a list: the lock itself still belongs to the waiting thread, so fn must not try to take it
    // for real.
    pf::RunLoop::main().performAndWait([&fn, &held] {
        const size_t before = t_heldWorkLocks.size();
        t_heldWorkLocks.insert(t_heldWorkLocks.end(), held.begin(), held.end());
        // Cuts the borrowed entries off again when the lambda ends, also when fn throws. This
        // relies on fn leaving its own lock entries balanced, since the list is restored by size
        // alone.
        struct Restore
        {
            size_t size;
            ~Restore() { t_heldWorkLocks.resize(size); }
        } restore{before};
        fn();
    });
}

// Takes the lock first and records it afterwards, so the list never names a lock this thread is
// still waiting for. A recursive hold adds a second entry for the same lock, one for each level.
ScribentWorkLock::ScribentWorkLock(pf::RecursiveLock& lock) : m_lock(lock)
{
    m_lock.lock();
    t_heldWorkLocks.push_back(&m_lock);
}

ScribentWorkLock::~ScribentWorkLock()
{
    // Searches from the back to drop the newest entry of this lock and no more, so outer holds
    // stay recorded. A reverse iterator's base() lies one element past the one it shows, hence
    // std::next: with A, B, A in the list, the match is index 2, and std::next(it).base() points
    // at index 2 too.
    const auto it = std::find(t_heldWorkLocks.rbegin(), t_heldWorkLocks.rend(), &m_lock);
    if (it != t_heldWorkLocks.rend())
        t_heldWorkLocks.erase(std::next(it).base());
    m_lock.unlock();
}

// Takes the lock without waiting. There is no guard object here: after a true result the caller
// must call Release once on the same thread, while false leaves nothing to undo.
bool ScribentWorkLock::TryHold(pf::RecursiveLock& lock)
{
    if (!lock.tryLock())
        return false;
    t_heldWorkLocks.push_back(&lock);
    return true;
}

// The counterpart of TryHold. It removes one entry and unlocks one level, so a lock held twice
// still counts as held after one call.
void ScribentWorkLock::Release(pf::RecursiveLock& lock)
{
    const auto it = std::find(t_heldWorkLocks.rbegin(), t_heldWorkLocks.rend(), &lock);
    if (it != t_heldWorkLocks.rend())
        t_heldWorkLocks.erase(std::next(it).base());
    lock.unlock();
}

// Answers from the recorded list, not from the lock itself. It therefore misses a lock taken
// directly on the RecursiveLock, and it is true on the main thread for locks lent by a waiting
// caller.
bool ScribentWorkLock::HeldByThisThread(const pf::RecursiveLock& lock)
{
    return std::find(t_heldWorkLocks.begin(), t_heldWorkLocks.end(), &lock) != t_heldWorkLocks.end();
}

// The changes observer starts without an engine model; SetDocument supplies one through SetDom.
ScribentController::ScribentController() : m_model(new ScribentModel()), m_changesObserver(new ChangesObserver(this, nullptr))
{
    m_model->AddModelObserver(m_changesObserver);
}

ScribentController::~ScribentController()
{
    // The observer is taken off the model before it is deleted, while the model still exists, so
    // the model never holds a pointer to a deleted observer.
    m_model->RemoveModelObserver(m_changesObserver);
    delete m_changesObserver;
    delete m_model;
    delete m_mementoFactory;
    deleteFindObjects();
}

// Asserts in debug builds that a work lock has been set and that the current thread is recorded as
// holding it. With NDEBUG the body is empty, so callers must keep the rule themselves.
void ScribentController::checkCaller() const
{
#ifndef NDEBUG
    ZV_ASSERT(m_workLock && ScribentWorkLock::HeldByThisThread(*m_workLock),
              "The word-processor controller is called without the work-thread lock");
#endif
}

// Null while no container is set; callers test the result before they use it.
ScribentWordView* ScribentController::view() const
{
    return m_container ? m_container->wordView() : nullptr;
}

// Null when the model has no document. Callers use this as their test for whether there is
// anything to edit or read.
SCEngine::Scribent_DOM* ScribentController::dom() const
{
    ScribentDocument* document = m_model->GetDocument();
    return document ? document->GetDom() : nullptr;
}

// The pointers are cleared as well as deleted, so a second call does nothing and the search
// commands, which test m_find, become no-ops.
void ScribentController::deleteFindObjects()
{
    delete m_findModel;
    delete m_findObserver;
    delete m_findReplaceObserver;
    delete m_findPerformer;
    delete m_find;
    m_findModel = nullptr;
    m_findObserver = nullptr;
    m_findReplaceObserver = nullptr;
    m_findPerformer = nullptr;
    m_find = nullptr;
}

// Binds a document and builds the helpers that depend on its engine model. The document must not
// be null and must already have an engine model.
void ScribentController::SetDocument(ScribentDocument* document)
{
    m_model->SetDocument(document);
    SCEngine::Scribent_DOM* engine = document->GetDom();
    ZV_ASSERT(engine, "Document has no model to bind");
    delete m_mementoFactory;
    m_mementoFactory = new MementoFactory(*this);
    engine->SetMomentoFactory(m_mementoFactory);
    engine->SetCommandStackObserver(
        ORX::Smart_ptr<SCEngine::SC_CommandMonitorStackObserver>(new CommandStackObserver(m_container)));
    m_changesObserver->SetDom(engine);
    // Set directly instead of through SetDirty, which would also require the work lock and update
    // the undo and redo commands on the main thread.
    m_dirty = false;
    // The old find objects refer to the previous document's text and engine model, so the whole
    // set is rebuilt rather than pointed elsewhere.
    deleteFindObjects();
    m_find = new FindReplace();
    m_findModel = new DocTextFindReplaceModel(engine->MainTextStory().GetDocText());
    m_find->SetFindReplaceModel(m_findModel);
    m_findObserver = new FindObserver(*this);
    // Search results pass through two observers: the find object reports to this one, which is
    // given the engine model and the FindObserver that shows results to the user.
    m_findReplaceObserver = new DocFindReplaceObserver(*engine, m_findObserver);
    m_find->SetFindReplaceObserver(m_findReplaceObserver);
    m_findPerformer = new FindPerformer();
    m_find->SetFindPerformer(m_findPerformer);
}

void ScribentController::Reset()
{
    // The engine model may outlive this binding: it must not keep pointing
    // at this controller's factory or its screen.
    if (SCEngine::Scribent_DOM* engine = dom())
    {
        engine->SetMomentoFactory(nullptr);
        engine->SetCommandStackObserver(ORX::Smart_ptr<SCEngine::SC_CommandMonitorStackObserver>());
    }
    // Comes last because dom() above reaches the engine model through the document this model
    // holds.
    m_model->Reset();
}

// --- selection and text ----------------------------------------------------

SC_CursorRange ScribentController::GetSelectedRange() const
{
    checkCaller();
    ScribentWordView* v = view();
    return v ? v->SelectedRange() : SC_CursorRange();
}

void ScribentController::SetSelectedRange(const SC_CursorRange& range)
{
    checkCaller();
    if (ScribentWordView* v = view())
        v->setCurrentSelectionRange(SC_CursorRange(range));
}

bool ScribentController::IsSelectionEmpty() const
{
    const SC_CursorRange r = GetSelectedRange();
    return r.Upper() == r.Lower();
}

// Gives the text in the form used outside the engine. Form feeds and the Unicode line and
// paragraph separators become line feeds, and character 1 becomes a space; each replacement is one
// unit for one, so offsets in the result still match offsets in the range.
std::u16string ScribentController::GetTextForRange(const SC_CursorRange& range) const
{
    checkCaller();
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return std::u16string();
    std::u16string text(range.Length(), u'\0');
    const uint32_t n = d->MainTextStory().GetDocText().CopyText(
        range.Lower(), reinterpret_cast<unsigned short*>(&text[0]), range.Length());
    // CopyText reports how many units it copied, which can be fewer than asked for; without the
    // cut the string would end in zero units.
    text.resize(n);
    for (char16_t& c : text)
    {
        if (c == 0x000C || c == 0x2028 || c == 0x2029)
            c = 0x000A;
        else if (c == 0x0001)
            c = 0x0020;
    }
    return text;
}

// Chooses what a formatting command acts on. A real selection is used as it is; a bare caret grows
// to the word at it when expandToWord is set, and otherwise to the paragraph mark if it stands
// right before one. If neither applies the range stays empty, which UpdateAttrRunProps treats as a
// change to the draw state alone.
SC_CursorRange ScribentController::GetRangeForFormatting(bool expandToWord) const
{
    SC_CursorRange r = GetSelectedRange();
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return r;
    SCEngine::SC_Story& story = d->MainTextStory();
    if (r.IsEmpty() && expandToWord)
    {
        const SC_CursorRange word = story.GetDocText().WordFromCharPosForFormatting(r.Lower());
        if (!word.IsEmpty())
            r = word;
    }
    if (r.IsEmpty())
    {
        ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(r.Lower());
        // EndPos is one past the paragraph mark. For a paragraph covering 10 to 15 the mark is at
        // 14, so a caret at 14 gives the range 14 to 15 and the mark itself is formatted.
        if (paragraph && paragraph->NumChars() > 0 && r.Lower() == paragraph->EndPos() - 1)
            r = SC_CursorRange(r.Lower(), paragraph->EndPos());
    }
    return r;
}

// --- search ------------------------------------------------------------------

std::u16string ScribentController::ConvertSearchText(const std::u16string& text)
{
    std::u16string s = text;
    // A pilcrow typed by the user stands for a paragraph end, which is U+2029 in the search text.
    for (size_t p = s.find(u'\u00B6'); p != std::u16string::npos; p = s.find(u'\u00B6', p + 1))
        s[p] = u'\u2029';
    // Replaces two-unit caret codes by the single character they stand for. The search resumes at
    // p + 1, past the new character, so the caret made from "^^" is not read again as the start of
    // a code: "^^t" becomes "^t" and not a tab.
    for (size_t p = s.find(u'^'); p != std::u16string::npos; p = s.find(u'^', p + 1))
    {
        // A caret at the very end has no code letter and stays an ordinary character.
        if (p + 1 >= s.size())
            break;
        char16_t replacement = 0;
        switch (s[p + 1])
        {
        case u'^':
            replacement = u'^';
            break;
        case u'l':
            replacement = u'\u2028';
            break;
        case u'm':
            replacement = u'\u000C';
            break;
        case u's':
            replacement = u'\u00A0';
            break;
        case u't':
            replacement = u'\t';
            break;
        default:
            break;
        }
        // An unknown code leaves replacement at 0, and both the caret and its letter stay in the
        // text to be searched for literally.
        if (replacement)
            s.replace(p, 2, 1, replacement);
    }
    return s;
}

// Starts a new forward search at the lower end of the selection, so a match beginning exactly at
// the caret can be found. The result does not come back from this call; it arrives through the
// FindObserver.
void ScribentController::Find(const std::u16string& text)
{
    checkCaller();
    if (!m_find)
        return;
    m_find->SetSearchDirection(0);
    m_find->SetSearchString(toCsString(ConvertSearchText(text)));
    m_find->SetStartPos(GetSelectedRange().Lower());
    m_find->DoFindNext();
}

void ScribentController::SetSearchingString(const std::u16string& text)
{
    checkCaller();
    if (m_find)
        m_find->SetSearchString(toCsString(text));
}

// Sets only the direction; the search string and the position come from the state the find object
// already keeps.
void ScribentController::FindNext()
{
    checkCaller();
    if (!m_find)
        return;
    m_find->SetSearchDirection(0);
    m_find->DoFindNext();
}

// DoFindNext serves both ways: the direction set just before it, 1 here and 0 in FindNext, decides
// which way it goes.
void ScribentController::FindPrevious()
{
    checkCaller();
    if (!m_find)
        return;
    m_find->SetSearchDirection(1);
    m_find->DoFindNext();
}

// Repeats the search after wrapping and sets no direction, so it keeps the one the last search
// used.
void ScribentController::WrapSearch()
{
    checkCaller();
    if (!m_find)
        return;
    m_find->WrapSearch();
    m_find->DoFindNext();
}

// --- undo and dirty flag -------------------------------------------------------

bool ScribentController::CanUndo() const
{
    checkCaller();
    SCEngine::Scribent_DOM* d = dom();
    return d && d->CanUndo();
}

bool ScribentController::CanRedo() const
{
    checkCaller();
    SCEngine::Scribent_DOM* d = dom();
    return d && d->CanRedo();
}

void ScribentController::Undo()
{
    checkCaller();
    if (SCEngine::Scribent_DOM* d = dom())
        d->Undo();
}

void ScribentController::Redo()
{
    checkCaller();
    if (SCEngine::Scribent_DOM* d = dom())
        d->Redo();
}

// Stores the flag and brings the undo and redo commands into line with the engine, whichever value
// is passed.
void ScribentController::SetDirty(bool dirty)
{
    checkCaller();
    m_dirty = dirty;
    // Both answers are read here, under the caller's lock, and passed by value, so the main-thread
    // part handles only the command objects and never asks the engine.
    const bool canUndo = CanUndo();
    const bool canRedo = CanRedo();
    ScribentPerformOnMainThread([canUndo, canRedo] {
        pf::Ref<CommandList> list = CommandList::sharedCommandList();
        if (pf::Ref<CommandController> undo = list->getCommandByCommandId(kUndoCommand))
            undo->setState(canUndo ? CommandController::kStateNormal : CommandController::kStateDisabled);
        if (pf::Ref<CommandController> redo = list->getCommandByCommandId(kRedoCommand))
            redo->setState(canRedo ? CommandController::kStateNormal : CommandController::kStateDisabled);
    });
}

// --- editing ---------------------------------------------------------------------

void ScribentController::ReplaceOrInsertText(const std::u16string& text, const SC_CursorRange& range)
{
    checkCaller();
    ScribentWordView* v = view();
    SCEngine::Scribent_DOM* d = dom();
    if (!v || !d || !v->IsRangeReplacementAllowed())
        return;
    SC_Operations::SC_InsertText()(*d, kMainText, range, SC_CharUpdateProps(*v->DrawState()), toCsString(text));
}

void ScribentController::InsertParagraph()
{
    checkCaller();
    ScribentWordView* v = view();
    SCEngine::Scribent_DOM* d = dom();
    if (!v || !d || !v->IsRangeReplacementAllowed())
        return;
    SC_Operations::SC_AddParagraph()(*d, kMainText, v->GetSelectionForReplacement(), SC_CharUpdateProps(*v->DrawState()));
}

void ScribentController::Backspace()
{
    checkCaller();
    ScribentWordView* v = view();
    SCEngine::Scribent_DOM* d = dom();
    RTEngine::ZV_RichTextViewSCAdapter* facade = v ? v->ViewAdapter() : nullptr;
    // A missing view leaves facade null, so this test also covers v, which is used without a
    // further check below.
    if (!d || !facade || !facade->CanCharBeRemoved(RTEngine::ZV_EditHelper::kBefore))
        return;
    // Removal can involve several ranges, so the view fills a list and the whole list goes to one
    // operation. An empty list means there is nothing to remove.
    std::vector<SC_CursorRange> ranges;
    v->GetSelectionForRemoval(ranges);
    if (!ranges.empty())
        SC_Operations::SC_Backspace_MultiRange()(*d, kMainText, ranges);
}

void ScribentController::InsertImage(const pf::ImageRef& image)
{
    checkCaller();
    ScribentWordView* v = view();
    SCEngine::Scribent_DOM* d = dom();
    if (!v || !d || !image || !v->IsRangeReplacementAllowed())
        return;
    SC_CharUpdateProps props;
    props.SetDataOffset(0);
    const SC_CursorRange range = v->GetSelectionForReplacement();
    auto* picture = new SC_PictureDataiPhoneFile(image);
    // A picture wider than the text column is shown at the column's width,
    // its proportions kept (its pixels stay as they are): at 96 pixels an
    // inch a camera's photo would be several pages wide.
    RTEngine::SC_RichTextMainTextProvider provider(*d);
    RTEngine::ZV_SectionProperties section;
    // The section is looked up at the insertion point, held to 0 through length - 1 because the
    // range may start at the end of the text. The outer max keeps the offset at 0 when the
    // document is empty and length - 1 is -1.
    provider.GetSectionProperties(std::max(0, std::min(int(range.Lower()), provider.GetDocumentLength() - 1)), section);
    // Must come before the rectangle is read, so that the column width is measured with the
    // margins the main text uses.
    section.pageProperties.AdjustMarginsForMainText();
    const RTEngine::Rectangle<RTEngine::kPageSpace> text = section.pageProperties.GetMainTextDrawAreaRectangle();
    const PictureScale scale = pictureScaleForColumn(picture->getWidth(), picture->getHeight(), text.right - text.left);
    SC_Operations::SC_AddPicture()(*d, kMainText, range, props, picture, scale.x, scale.y);
}

ScribentController::PictureScale ScribentController::pictureScaleForColumn(uint32_t width, uint32_t height,
                                                                          int32_t column)
{
    // The natural size is 15 twips a pixel, each side at most 0xFFFF twips
    // (the picture header's limit); the scales make up for that limit too.
    if (width == 0 || height == 0)
        return PictureScale{1000, 1000};
    const int64_t naturalWidth = std::min<int64_t>(int64_t(width) * 15, 0xFFFF);
    const int64_t naturalHeight = std::min<int64_t>(int64_t(height) * 15, 0xFFFF);
    // The shown size starts from the uncapped width, unlike naturalWidth. A 6000 x 3000 picture
    // with no column limit is 90000 twips wide against a capped 65535, giving a width scale of
    // 1373, while its height of 45000 needs no cap and stays at 1000.
    int64_t shownWidth = int64_t(width) * 15;
    if (column > 0 && shownWidth > column)
        shownWidth = column;
    // Height follows the width to keep the proportions. For 3000 x 2000 pixels in a 9000-twip
    // column the natural size is 45000 x 30000, the shown size 9000 x 6000, and both scales come
    // out as 200.
    const int64_t shownHeight = shownWidth * int64_t(height) / int64_t(width);
    const auto thousandths = [](int64_t shown, int64_t natural) {
        // Integer division could give 0 for a tiny shown side, so the scale is held to at least 1;
        // the upper bound is 0xFFFF.
        return int32_t(std::max<int64_t>(1, std::min<int64_t>(0xFFFF, shown * 1000 / natural)));
    };
    return PictureScale{thousandths(shownWidth, naturalWidth), thousandths(shownHeight, naturalHeight)};
}

// --- lists -----------------------------------------------------------------------

void ScribentController::CreateList()
{
    checkCaller();
    ScribentWordView* v = view();
    SCEngine::Scribent_DOM* d = dom();
    if (!v || !d || !v->IsRangeReplacementAllowed())
        return;
    SC_Operations::SC_ToggleList()(*d, kMainText, v->GetSelectionForReplacement());
}

// Judged by the paragraph holding the lower end of the selection, so a selection that runs on into
// other paragraphs is described by its first one.
bool ScribentController::IsSelectionInList() const
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return false;
    ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph =
        d->MainTextStory().ParagraphList().GetParagraphFromTextOffset(GetSelectedRange().Lower());
    if (!paragraph)
        return false;
    const SCEngine::SC_ParagraphProperties* props = SCEngine::SC_ParaPropsRetriever::GetProperties(*d, kMainText, *paragraph);
    return props && props->IsInList();
}

bool ScribentController::IsSelectionInStartOfList() const
{
    if (!IsSelectionInList())
        return false;
    const uint32_t lower = GetSelectedRange().Lower();
    // dom() needs no null check here: IsSelectionInList has already returned false when there is
    // no document.
    ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph =
        dom()->MainTextStory().ParagraphList().GetParagraphFromTextOffset(lower);
    return paragraph && paragraph->Anchor() == lower;
}

bool ScribentController::IsListItemEmpty() const
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return false;
    ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph =
        d->MainTextStory().ParagraphList().GetParagraphFromTextOffset(GetSelectedRange().Lower());
    // The count includes the paragraph mark, so an item with no text of its own has one character.
    // List membership is not tested here; callers ask IsSelectionInList for that.
    return paragraph && paragraph->NumChars() <= 1;
}

// --- character formatting ------------------------------------------------------------

ORX::Smart_ptr<SCEngine::SC_CharacterProperties> ScribentController::shownProperties() const
{
    checkCaller();
    ScribentWordView* v = view();
    SC_CharUpdateProps* state = v ? v->DrawState() : nullptr;
    return state ? state->ToCharacterProperties() : SC_CharUpdateProps().ToCharacterProperties();
}

// Applies a character change to both the document and the draw state. With an empty range the
// document is not touched and only the caret area is redrawn; merging into the draw state then
// carries the change to the next typed text.
void ScribentController::UpdateAttrRunProps(const SC_CursorRange& range, const SC_CharUpdateProps& props)
{
    checkCaller();
    ScribentWordView* v = view();
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return;
    if (range.Length() != 0)
        SC_Operations::SC_UpdateAttrRunProps()(*d, kMainText, range, props);
    else if (v)
        ScribentPerformOnMainThread([v] { v->setNeedsDisplayToCursor(); });
    // Done after the edit and for a non-empty range too, so the Is... queries and the next toggle
    // see the new value.
    if (v)
        v->MergeDrawState(props);
}

void ScribentController::ToggleBold()
{
    const SC_CursorRange range = GetRangeForFormatting(true);
    SC_CharUpdateProps record;
    // The new value is the opposite of what is shown, not of each run. A selection of mixed runs
    // therefore ends up uniform, all bold or all plain.
    record.SetBold(shownProperties()->GetBold() != 0 ? SCEngine::kPropsOff : SCEngine::kPropsOn);
    UpdateAttrRunProps(range, record);
}

void ScribentController::ToggleItalic()
{
    const SC_CursorRange range = GetRangeForFormatting(true);
    SC_CharUpdateProps record;
    record.SetItalic(shownProperties()->GetItalic() != 0 ? SCEngine::kPropsOff : SCEngine::kPropsOn);
    UpdateAttrRunProps(range, record);
}

void ScribentController::ToggleUnderline()
{
    const SC_CursorRange range = GetRangeForFormatting(true);
    SC_CharUpdateProps record;
    record.SetUnderline(shownProperties()->GetUnderlined() ? SCEngine::kPropsOff : SCEngine::kPropsOn);
    UpdateAttrRunProps(range, record);
}

// An empty family or a size of 0 means that part is left alone. Only parts that differ from the
// shown properties are recorded, and when nothing differs no edit is made.
void ScribentController::SetFont(const std::u16string& family, uint32_t size)
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return;
    const SC_CursorRange range = GetRangeForFormatting(true);
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> shown = shownProperties();
    SC_CharUpdateProps record;
    bool any = false;
    SCEngine::SC_FontTable* fonts = d->GetFontTable();
    if (!family.empty() && fonts)
    {
        const uint32_t index = fonts->AddFont(toCsString(family));
        // The index is recorded even when it equals the shown one if that font was not set
        // explicitly, because an index without the override flag is only a default.
        if (index != shown->GetFontTableIndex() || !shown->FontTableIndexOverridden())
        {
            record.SetFontTableIndex(index);
            any = true;
        }
    }
    if (size != 0 && size != shown->GetFontHeight())
    {
        record.SetFontHeight(size);
        any = true;
    }
    if (any)
        UpdateAttrRunProps(range, record);
}

// With opaque set the colour's own alpha is ignored and 255 is used. Font colours and palette
// swatches are compared in this form, so that alpha does not make equal colours differ.
SCEngine::SC_Color ScribentController::ColorBytes(const pf::Color& color, bool opaque)
{
    return SCEngine::SC_Color(componentByte(color.r), componentByte(color.g), componentByte(color.b),
                              opaque ? 255 : componentByte(color.a));
}

void ScribentController::SetFontColor(const pf::Color& color)
{
    SC_CharUpdateProps record;
    // A fully transparent colour means no particular colour, and the text is set to opaque black.
    record.SetFontColor(color.a == 0 ? SCEngine::SC_Color(0, 0, 0, 255) : ColorBytes(color, true));
    UpdateAttrRunProps(GetRangeForFormatting(true), record);
}

void ScribentController::SetTextHightlightColor(const pf::Color& color)
{
    SC_CharUpdateProps record;
    if (color.a == 0)
    {
        // Clearing takes both the flag and index 0, the value GetActiveHighlightColor reads as no
        // highlight.
        record.SetHighlighted(false);
        record.SetHighlight(0);
    }
    else
    {
        record.SetHighlighted(true);
        // A highlight is stored as a Word 97 colour index, not as free RGB, so what is read back
        // later may differ from the colour passed in.
        record.SetHighlight(SCEngine::SC_ColorMap::ConvertColorToWord97(ColorBytes(color, false)));
    }
    UpdateAttrRunProps(GetRangeForFormatting(true), record);
}

bool ScribentController::IsBold() const
{
    return shownProperties()->GetBold() == SCEngine::kPropsOn;
}

bool ScribentController::IsItalic() const
{
    return shownProperties()->GetItalic() == SCEngine::kPropsOn;
}

bool ScribentController::IsUnderline() const
{
    return shownProperties()->GetUnderlined();
}

// Empty when no font was set explicitly, or when the document, its font table or the font entry is
// missing.
std::u16string ScribentController::GetFontName() const
{
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> shown = shownProperties();
    SCEngine::Scribent_DOM* d = dom();
    if (!shown->FontTableIndexOverridden() || !d || !d->GetFontTable())
        return std::u16string();
    ORX::Smart_ptr<SCEngine::SC_Font> font = d->GetFontTable()->GetFontAt(shown->GetFontTableIndex());
    if (!font)
        return std::u16string();
    const CsString& name = font->GetFontFamilyName();
    return std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount);
}

// The font height of the selection: the shown height at a bare caret, otherwise the smallest
// height among the runs, with the top bit set when they differ. Runs of 24 and 20 give 0x80000014.
// 0xFFFFFFFF means that no height could be found, so callers must test for it before they look at
// the top bit.
uint32_t ScribentController::GetFontHeight() const
{
    checkCaller();
    ScribentWordView* v = view();
    SCEngine::Scribent_DOM* d = dom();
    if (!v || !d)
        return 0xFFFFFFFFu;
    const RTEngine::ZV_CursorSelection selection = v->MainTextCursorSelection();
    const uint32_t a = selection.anchor, b = selection.cursor;
    if (a == b)
        return shownProperties()->GetFontHeight();
    const uint32_t lower = std::min(a, b), upper = std::max(a, b);
    SCEngine::SC_RunList& runs = d->MainTextStory().RunList();
    SCEngine::SC_RunList::iterator it = runs.GetRunIterNearTextOffset(lower);
    const SCEngine::SC_RunList::iterator stop = runs.GetRunIterAfterTextOffset(upper);
    if (it == stop)
        return 0xFFFFFFFFu;
    uint32_t result = 0xFFFFFFFFu;
    uint32_t counted = 0;
    bool mixed = false;
    for (; it != stop && it != runs.end(); ++it)
    {
        if (lower + counted == upper)
            break;
        const SCEngine::SC_BaseRun& run = **it;
        // Clips the run to the part of the selection not yet counted. With a selection of 5 to 12
        // and runs 0-8 and 8-20, the passes cover 5-8 and 8-12, and counted goes from 3 to 7.
        const uint32_t pos = std::max(run.Anchor(), lower + counted);
        const uint32_t end = std::min(upper, run.EndPos());
        // A run that adds nothing ends the walk; otherwise counted would stop growing or shrink
        // through the unsigned subtraction.
        if (end <= pos)
            break;
        ORX::Smart_ptr<SCEngine::SC_CharacterProperties> props;
        uint32_t length = 0;
        bool inserted = false, deleted = false;
        SCEngine::SC_RunResolver::ResolveChars(*d, kMainText, pos, props, length, inserted, deleted);
        const uint32_t h = props ? props->GetFontHeight() : 0;
        if (h != 0)
        {
            // While nothing is mixed, result is the one height seen so far. It can still be
            // 0xFFFFFFFF after earlier runs that resolved to no height, and the first real height
            // after those is not a difference.
            if (!mixed && counted != 0 && h != result)
                mixed = result != 0xFFFFFFFFu;
            result = std::min(result, h);
        }
        counted += end - pos;
    }
    return mixed ? (result | 0x80000000u) : result;
}

// The colour is written in either case; the return value tells whether it was set explicitly or is
// only a default.
bool ScribentController::GetActiveFontColor(SCEngine::SC_Color& color) const
{
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> shown = shownProperties();
    color = shown->GetFontColor();
    return shown->FontColorOverridden();
}

bool ScribentController::GetActiveHighlightColor(SCEngine::SC_Color& color) const
{
    const SCEngine::wrd97Colors_t h = shownProperties()->GetHighlight();
    // Index 0 means no highlight, and color is then left as the caller passed it.
    if (h == 0)
        return false;
    color = SCEngine::SC_ColorMap::ConvertWord97ToColor(h);
    return true;
}

// Finds the swatch for the active colour: its index, -1 when no colour is active, or -2 when there
// is one but the palette lacks it. An exact match anywhere in the palette wins over an earlier
// swatch that matches only by Word 97 index.
int ScribentController::colorIndex(bool found, const SCEngine::SC_Color& active,
                                   const std::vector<pf::Color>& palette) const
{
    if (!found)
        return -1;
    for (size_t i = 0; i < palette.size(); ++i)
        if (ColorBytes(palette[i], true) == active)
            return static_cast<int>(i);
    // A swatch of the dark cyan, magenta or yellow in its 139 form stands
    // for the same Word 97 colour as the 128 form an index reads as.
    const SCEngine::wrd97Colors_t index = SCEngine::SC_ColorMap::ConvertColorToWord97(active);
    // 255 is treated as no matching index; without this test, swatches that also have none would
    // all seem equal to the active colour.
    if (index != 255)
        for (size_t i = 0; i < palette.size(); ++i)
            if (SCEngine::SC_ColorMap::ConvertColorToWord97(ColorBytes(palette[i], true)) == index)
                return static_cast<int>(i);
    return -2;
}

int ScribentController::GetActiveFontColorIndexInTable(std::vector<pf::Color> palette) const
{
    SCEngine::SC_Color active;
    const bool found = GetActiveFontColor(active);
    return colorIndex(found, active, palette);
}

int ScribentController::GetActiveHighlightColorIndexInTable(std::vector<pf::Color> palette) const
{
    SCEngine::SC_Color active;
    const bool found = GetActiveHighlightColor(active);
    return colorIndex(found, active, palette);
}

// Unlike IsBold, this resolves the properties from the document for the formatting range and does
// not consult the view's draw state, so a format pending at the caret is not part of the answer.
bool ScribentController::GetFontBold() const
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return false;
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> props =
        SC_Operations::SC_ResolveDocDrawState()(*d, kMainText, GetRangeForFormatting(true));
    return props && props->GetBold() != 0;
}

bool ScribentController::GetFontItalic() const
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return false;
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> props =
        SC_Operations::SC_ResolveDocDrawState()(*d, kMainText, GetRangeForFormatting(true));
    return props && props->GetItalic() != 0;
}

// --- paragraphs ------------------------------------------------------------------------

void ScribentController::UpdateParagraph(const SCEngine::SC_ParaUpdateProps& props)
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return;
    SC_Operations::SC_UpdateParagraphProps()(*d, kMainText, GetRangeForFormatting(true), props);
}

void ScribentController::SetTextAlign(SCEngine::Justification_t justification)
{
    SCEngine::SC_ParaUpdateProps props;
    props.SetJustification(justification);
    UpdateParagraph(props);
}

// Resolves the properties of the paragraph to be formatted and hands back the range they were
// taken from. The callers that read a value here and write it back through UpdateParagraph get the
// same range there, as both use GetRangeForFormatting(true).
ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> ScribentController::formattingParagraph(SC_CursorRange& range) const
{
    range = GetRangeForFormatting(true);
    ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> props;
    if (SCEngine::Scribent_DOM* d = dom())
        SCEngine::SC_RunResolver::ResolvePara(*d, kMainText, range, props);
    ZV_ASSERT(props, "Can not receive paragraph properties");
    return props;
}

SCEngine::Justification_t ScribentController::GetTextAlign() const
{
    SC_CursorRange range;
    return formattingParagraph(range)->GetJustification();
}

void ScribentController::IncreaseLeadingIndent()
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return;
    if (IsSelectionInList())
    {
        // In a list the level changes instead of the indent.
        SC_Operations::SC_IncrementListLevel()(*d, kMainText, GetRangeForFormatting(true));
        return;
    }
    SC_CursorRange range;
    SCEngine::SC_ParaUpdateProps props;
    // The new indent is computed from the one resolved paragraph and then written to the whole
    // range, so paragraphs with different indents end up with the same one.
    props.SetLeadingIndent(formattingParagraph(range)->GetLeadingIndent() + kIndentStep);
    UpdateParagraph(props);
}

void ScribentController::DecreaseLeadingIndent()
{
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return;
    if (IsSelectionInList())
    {
        SC_Operations::SC_DecrementListLevel()(*d, kMainText, GetRangeForFormatting(true));
        return;
    }
    SC_CursorRange range;
    SCEngine::SC_ParaUpdateProps props;
    // The leading indent stops at 0, so a step larger than what is left takes it exactly to the
    // margin.
    props.SetLeadingIndent(std::max<int32_t>(0, formattingParagraph(range)->GetLeadingIndent() - kIndentStep));
    UpdateParagraph(props);
}

void ScribentController::IncreaseFirstLineLeadingIndent()
{
    if (!dom())
        return;
    SC_CursorRange range;
    SCEngine::SC_ParaUpdateProps props;
    props.SetFirstLineLeadingIndent(formattingParagraph(range)->GetFirstLineLeadingIndent() + kIndentStep);
    UpdateParagraph(props);
}

void ScribentController::DecreaseFirstLineLeadingIndent()
{
    if (!dom())
        return;
    SC_CursorRange range;
    SCEngine::SC_ParaUpdateProps props;
    // Not held to 0 as the leading indent is: a negative first-line indent is valid and makes a
    // hanging first line.
    props.SetFirstLineLeadingIndent(formattingParagraph(range)->GetFirstLineLeadingIndent() - kIndentStep);
    UpdateParagraph(props);
}

// --- statistics ------------------------------------------------------------------------

void ScribentController::GetDocumentStatistics(DocumentStatistics& statistics) const
{
    // Cleared before anything else, so without a document the caller gets fresh counts rather than
    // old ones.
    statistics = DocumentStatistics();
    SCEngine::Scribent_DOM* d = dom();
    if (!d)
        return;
    const SC_CursorRange r = GetSelectedRange();
    // Paragraph marks are not characters of the text: they count for
    // nothing, as in the word counts of other office suites. As there too,
    // each East Asian character is a word of its own (their runs have no
    // spaces between words), and a character is what the reader sees as one:
    // a grapheme cluster (a letter with its combining marks, a Hangul
    // syllable of jamo), a character outside the Basic Multilingual Plane
    // (a surrogate pair).
    auto count = [&statistics](SCEngine::SC_WordIterator it) {
        // Declared outside the word loop because a segment may end between the halves of a
        // surrogate pair, and the next segment must still know that its first unit is a second
        // half.
        bool high = false; // the last unit counted opens a surrogate pair
        for (; it != it.end(); it.next())
        {
            const SCEngine::SC_Word word = it.getWord();
            // n counts the visible characters of this segment and asian those among them that are
            // words by themselves. single keeps the last unit counted, which is the only one when
            // n is 1.
            uint32_t n = 0, asian = 0;
            unsigned short single = 0;
            for (uint32_t i = 0; i < word.text.m_ulCount; ++i)
            {
                const unsigned short u = word.text.m_pBuffer[i];
                if (u == SCEngine::kParagraphSeparator)
                {
                    high = false;
                    continue;
                }
                // A unit that continues the cluster before it (segments end
                // only between clusters).
                if (i > 0 && word.text.m_pBuffer[i - 1] != SCEngine::kParagraphSeparator &&
                    !TextUtils::GraphemeBreakIterator<const unsigned short*>::breakAtCurrent(word.text.m_pBuffer[i - 1],
                                                                                             u))
                    continue;
                // The second half of a pair: counted with the first (segments
                // may part them).
                const bool low = u >= 0xDC00 && u <= 0xDFFF;
                // Only a second half that follows an open first half is skipped; a stray one falls
                // through and counts as a character.
                if (low && high)
                {
                    high = false;
                    continue;
                }
                high = u >= 0xD800 && u <= 0xDBFF;
                // Planes 2 and 3 hold the further Han ideographs.
                if ((u >= 0xD840 && u <= 0xD8BF) ||
                    (TextUtils::WordBreakProperty::IsEastAsian(u) && !TextUtils::WordBreakProperty::IsWhitespace(u)))
                    ++asian;
                single = u;
                ++n;
            }
            if (asian > 0)
                // The characters of the other scripts among them (a word of
                // letters joined to kana) make one word more.
                statistics.words += static_cast<int32_t>(asian + (n > asian ? 1 : 0));
            else if (n == 1)
            {
                // A character of the other planes (a letter, an emoji) counts
                // as LibreOffice counts it, as a word.
                if (TextUtils::WordBreakProperty::IsALetter(single) || TextUtils::WordBreakProperty::IsNumeric(single) ||
                    (single >= 0xD800 && single <= 0xDBFF))
                    ++statistics.words;
                else if (TextUtils::WordBreakProperty::IsWhitespace(single))
                    ++statistics.whitespace;
            }
            else if (n > 1)
                ++statistics.words;
            // Whitespace is part of the character total as well as having its own count, so a
            // caller wanting characters without spaces must subtract.
            statistics.characters += static_cast<int32_t>(n);
        }
    };
    // Copying the selection into its own store lets the iterator see nothing outside it, so a word
    // cut by the selection's edge is counted by its selected part. With a bare caret the whole
    // main text is counted from offset 0.
    if (!r.IsEmpty())
    {
        // A store of its own (large: made on the heap) for the selected text.
        std::unique_ptr<SCEngine::SC_DocumentText> text(new SCEngine::SC_DocumentText());
        std::vector<unsigned short> units(r.Length());
        const uint32_t n = d->MainTextStory().GetDocText().CopyText(r.Lower(), units.data(), r.Length());
        // Appends the n units really copied, not the length asked for, so unfilled zeros are not
        // counted as characters.
        text->AppendText(units.data(), n);
        count(SCEngine::SC_WordIterator(*text));
    }
    else
        count(SCEngine::SC_WordIterator(kMainText, *d, 0));
}

} // namespace SC_App
} // namespace ORX
