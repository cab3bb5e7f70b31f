// The word-processor screen's commands: the command table of the shared
// list, the two shapes of action (a screen method by name, or an operation
// with its main-thread callback) run by the operation runner, undo and redo
// mirrored into the screen's undo manager and offered by the shake, the
// word count, the bulleted list, the selection commands, the clipboard, the
// font and colour pickers and the print preview.
#include "apps/wordprocessor/screen/ScribentViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "apps/kit/dialogs/ColorPicker.h"
#include "apps/kit/dialogs/FinderView.h"
#include "apps/kit/dialogs/FontPickerView.h"
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/kit/operations/OperationsStack.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/imagepicker/ImagePicker.h"
#include "apps/wordprocessor/core/Clipboard/ScribentClipboard.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/Model/ScribentModel.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ParagraphAlignmentComponent.h"
#include "apps/wordprocessor/screen/ScribentScreenInternal.h"
#include "apps/wordprocessor/view/PageViewController.h"
#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "platform/photos/PfPhotoLibrary.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/graphics/PgImage.h"
#include "platform/store/PfBundle.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfResponder.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

using ORX::SC_App::ScribentController;
using ORX::SC_App::ScribentWorkLock;
using ORX::SCEngine::SC_CursorRange;
using namespace scribent_screen;

namespace {

// The argument of a command run by name: the name of the screen method.
class OperationName : public pf::Object
{
public:
    explicit OperationName(std::string n) : name(std::move(n)) {}
    // Must match a key of operationsByName() letter for letter. startOperationByName() looks it up
    // at the moment the command fires, so a misspelt name is not caught when the table is built;
    // the command just does nothing but report a refusal nowhere.
    std::string name;
};

using ScreenMember = void (ScribentViewController::*)();

// The screen methods a command may run by name as an operation.
const std::map<std::string, ScreenMember>& operationsByName()
{
    // Built once, on the first call, and shared by later calls. A method that is to be run by name
    // needs an entry here as well as a command whose argument carries the same name, otherwise
    // startOperationByName() returns false before any operation is started.
    static const std::map<std::string, ScreenMember> table{
        {"formatBold", &ScribentViewController::formatBold},
        {"formatItalic", &ScribentViewController::formatItalic},
        {"formatUnderline", &ScribentViewController::formatUnderline},
        {"alignTextLeft", &ScribentViewController::alignTextLeft},
        {"alignTextCenter", &ScribentViewController::alignTextCenter},
        {"alignTextRight", &ScribentViewController::alignTextRight},
        {"alignTextJustify", &ScribentViewController::alignTextJustify},
        {"increaseLeadingIndent", &ScribentViewController::increaseLeadingIndent},
        {"decreaseLeadingIndent", &ScribentViewController::decreaseLeadingIndent},
        {"increaseFirstLineLeadingIndent", &ScribentViewController::increaseFirstLineLeadingIndent},
        {"decreaseFirstLineLeadingIndent", &ScribentViewController::decreaseFirstLineLeadingIndent},
        {"addBulletedList", &ScribentViewController::addBulletedList},
        {"clipboardCut", &ScribentViewController::clipboardCut},
        {"clipboardPaste", &ScribentViewController::clipboardPaste},
        {"clipboardDelete", &ScribentViewController::clipboardDelete},
        {"documentWordCount", &ScribentViewController::documentWordCount},
    };
    return table;
}

// Builds a command that belongs to no list yet; registerCommand() gives it its delegate and its
// id. The column and row become the command's icon index. Both are cast to unsigned, so they must
// not be negative.
pf::Ref<CommandController> wpCommand(int type, const char16_t* caption, int col, int row,
                                     CommandController::Selector action,
                                     int state = CommandController::kStateNormal)
{
    pf::Ref<CommandController> c = pf::make<CommandController>(type);
    c->setCaption(ScribentLocalizedString(caption));
    c->setIconIndex(_Position2D{uint32_t(col), uint32_t(row)});
    c->setSelector(std::move(action));
    c->setState(state);
    return c;
}

// A plain main-thread action.
CommandController::Selector wpAct(ScreenMember member)
{
    // The method runs directly inside the firing, without the operation runner. The static_cast
    // relies on the command's delegate being this screen, which registerCommand() sets; a command
    // with another kind of delegate must not use this selector.
    return [member](pf::Object& d, pf::Object*, pf::Object*) { (static_cast<ScribentViewController&>(d).*member)(); };
}

// An action by name: the argument names the method.
CommandController::Selector wpByName()
{
    return [](pf::Object& d, pf::Object* sender, pf::Object* argument) {
        static_cast<ScribentViewController&>(d).withSenderStartOperationByName(sender, argument);
    };
}

// The second way into the operation runner: the argument is a ready Operation that carries both
// its work and its callback, where wpByName() passes a method name and gets the common completion
// in startOperationByName().
CommandController::Selector wpByOperation()
{
    return [](pf::Object& d, pf::Object* sender, pf::Object* argument) {
        static_cast<ScribentViewController&>(d).withSenderStartOperation(sender, argument);
    };
}

// For group commands, which gather other commands by id and do nothing themselves when fired. The
// selector is an empty callable rather than a null one.
CommandController::Selector wpNoAction()
{
    return [](pf::Object&, pf::Object*, pf::Object*) {};
}

// Returns null both when the viewer bundle has not been set and when the bundle has no such
// resource, so the caller has to test the result.
pf::ImageRef wpBundleImage(const char* name)
{
    if (!gScribentViewerBundle)
        return nullptr;
    const std::string path = gScribentViewerBundle->pathForResource(name, "");
    return path.empty() ? nullptr : pf::Image::fromFile(path);
}

// Fills the first "%d" that is left and returns the text unchanged when there is none. Repeated
// calls therefore fill the places from left to right: "%d of %d" with 3 becomes "3 of %d", and a
// second call with 8 gives "3 of 8". The digits and the minus sign are ASCII, so widening them one
// by one is exact.
std::u16string replaceCount(std::u16string text, int32_t value)
{
    const size_t at = text.find(u"%d");
    if (at == std::u16string::npos)
        return text;
    const std::string digits = std::to_string(value);
    return text.replace(at, 2, std::u16string(digits.begin(), digits.end()));
}

} // namespace

// -- The command table ----------------------------------------------------------------------

void ScribentViewController::registerCommand(CommandList& list, uint32_t id, const pf::Ref<CommandController>& c)
{
    // The delegate is the object the selectors receive and cast to ScribentViewController. The
    // command is given a weak reference, so the shared list does not hold the screen through it.
    c->setDelegate(weak_from_this());
    const uint32_t received = list.addCommandWithCommandId(c, id);
    // The other methods here reach commands by fixed numbers, such as fireCommand(26), so a
    // command filed under a different id than the one asked for would break them.
    ZV_ASSERT(received == id, "passed and received id's must be equal");
}

// An id that the shared list does not know is ignored, so the state can be set before
// initCommandList() has run, though it is then not remembered.
void ScribentViewController::setCommandState(uint32_t id, int state)
{
    if (pf::Ref<CommandController> c = CommandList::sharedCommandList()->getCommandByCommandId(id))
        c->setState(state);
}

// Returns false when the list has no command with this id. True means that the command was found
// and fired, not that its operation was started: a refusal is seen in withSenderStartOperation()
// and startOperationByName() and is not passed back here.
bool ScribentViewController::fireCommand(uint32_t id, pf::Object* sender)
{
    pf::Ref<CommandController> c = CommandList::sharedCommandList()->getCommandByCommandId(id);
    if (!c)
        return false;
    c->fireWithSender(sender);
    return true;
}

void ScribentViewController::initCommandList()
{
    // Guards against registering the same ids twice. The flag is set before the work begins, so a
    // repeated call returns at once.
    if (m_commandListBuilt)
        return;
    m_commandListBuilt = true;
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    if (gScribentViewerBundle)
    {
        pf::ImageRef image = wpBundleImage("toolbar.png");
        ZV_ASSERT(image, "Can't create image table");
        list->setNormalImageTable(pf::make<ImageTable>(image, pf::Size{32, 28}));
    }
    // The format commands go into the same list and use the icon indexes of the image table set
    // just above.
    createFormatGroupController(*list);
    const int plain = CommandController::kTypePlain, group = CommandController::kTypeGroup;
    const int off = CommandController::kStateDisabled;
    // Makes a command whose argument names a screen method. Firing it goes through
    // withSenderStartOperationByName() to startOperationByName(), which runs the method as an
    // operation and then refreshes the text view and the alignment panel.
    auto byName = [&](uint32_t id, const char16_t* caption, int col, int row, const char* method) {
        pf::Ref<CommandController> c = wpCommand(plain, caption, col, row, wpByName());
        c->setArgument(pf::make<OperationName>(method));
        registerCommand(*list, id, c);
    };
    pf::Ref<pf::Object> self = shared_from_this();
    // Makes a command whose argument is one Operation, created here and started again on each
    // firing. The work method is run by start() and the callback by performCallback(), so the pair
    // to be given is a body such as undo and its matching undoComplete.
    auto byOperation = [&](uint32_t id, const char16_t* caption, int col, int row, ScreenMember work,
                           ScreenMember callback, int state) {
        pf::Ref<CommandController> c = wpCommand(plain, caption, col, row, wpByOperation(), state);
        c->setArgument(Operation::createWithTarget(
            self, [work](pf::Object& t, const pf::Ref<pf::Object>&) { (static_cast<ScribentViewController&>(t).*work)(); },
            nullptr, [callback](pf::Object& t) { (static_cast<ScribentViewController&>(t).*callback)(); }));
        registerCommand(*list, id, c);
    };
    byName(20, u"Align left", 0, 0, "alignTextLeft");
    byName(21, u"Center", 0, 0, "alignTextCenter");
    byName(22, u"Align right", 0, 0, "alignTextRight");
    byName(24, u"Increase first line indent", 0, 0, "increaseFirstLineLeadingIndent");
    byName(25, u"Decrease first line indent", 0, 0, "decreaseFirstLineLeadingIndent");
    byName(26, u"Increase indent", 0, 0, "increaseLeadingIndent");
    byName(27, u"Decrease indent", 0, 0, "decreaseLeadingIndent");
    byName(28, u"Bulleted list", 0, 0, "addBulletedList");
    pf::Ref<CommandController> paragraph = wpCommand(group, u"Paragraph", 0, 0, wpNoAction());
    paragraph->addCommand(28);
    registerCommand(*list, 2, paragraph);
    registerCommand(*list, 7, wpCommand(plain, u"Alignment", 2, 0, wpAct(&ScribentViewController::showAlignmentComponent)));
    registerCommand(*list, 3, wpCommand(plain, u"Show keyboard", 4, 0, wpAct(&ScribentViewController::showKeyboard)));
    byName(41, u"Cut", 0, 0, "clipboardCut");
    byOperation(42, u"Copy", 0, 0, &ScribentViewController::clipboardCopy, &ScribentViewController::copyComplete,
                CommandController::kStateNormal);
    byName(43, u"Paste", 0, 0, "clipboardPaste");
    byName(44, u"Delete", 0, 0, "clipboardDelete");
    registerCommand(*list, 45, wpCommand(plain, u"Insert image", 0, 0, wpAct(&ScribentViewController::pickImage)));
    registerCommand(*list, 4, wpCommand(group, u"Clipboard", 0, 0, wpNoAction()));
    byOperation(46, u"Select", 0, 0, &ScribentViewController::select, &ScribentViewController::selectComplete,
                CommandController::kStateNormal);
    byOperation(47, u"SelectAll", 0, 0, &ScribentViewController::selectAll,
                &ScribentViewController::selectAllComplete, CommandController::kStateNormal);
    registerCommand(*list, 51, wpCommand(plain, u"Find", 5, 0, wpAct(&ScribentViewController::showFinderView)));
    // Find next, find previous, undo and redo start out disabled and are switched on through their
    // state. For undo and redo this matters for correctness: their bodies assert that the
    // controller can undo or redo.
    byOperation(52, u"Find next", 9, 0, &ScribentViewController::performFindNext,
                &ScribentViewController::performFindNextComplete, off);
    byOperation(53, u"Find prev", 8, 0, &ScribentViewController::performFindPrevious,
                &ScribentViewController::performFindPreviousComplete, off);
    byName(54, u"WordCountMenu", 10, 0, "documentWordCount");
    // Group and members are tied together by id alone. The order in this list is the group's own
    // and differs from the order of registration above: 54 comes first here although it was
    // registered last.
    pf::Ref<CommandController> find = wpCommand(group, u"Find", 5, 0, wpNoAction());
    for (uint32_t id : {54u, 0u, 51u, 52u, 53u})
        find->addCommand(id);
    registerCommand(*list, 5, find);
    byOperation(61, u"Undo", 3, 0, &ScribentViewController::undo, &ScribentViewController::undoComplete, off);
    byOperation(62, u"Redo", 0, 0, &ScribentViewController::redo, &ScribentViewController::redoComplete, off);
    pf::Ref<CommandController> actions = wpCommand(group, u"Actions operations", 3, 0, wpNoAction());
    for (uint32_t id : {61u, 62u})
        actions->addCommand(id);
    registerCommand(*list, 6, actions);
}

void ScribentViewController::createFormatGroupController(CommandList& list)
{
    const int plain = CommandController::kTypePlain;
    auto byName = [&](uint32_t id, const char16_t* caption, int col, const char* method) {
        pf::Ref<CommandController> c = wpCommand(plain, caption, col, 0, wpByName());
        c->setArgument(pf::make<OperationName>(method));
        registerCommand(list, id, c);
    };
    byName(10, u"Bold", 1, "formatBold");
    byName(11, u"Italic", 2, "formatItalic");
    byName(12, u"Underline", 3, "formatUnderline");
    registerCommand(list, 15, wpCommand(plain, u"Text color", 5, 0, wpAct(&ScribentViewController::fontColorPick)));
    registerCommand(list, 16,
                    wpCommand(plain, u"Highlight", 6, 0, wpAct(&ScribentViewController::textHighlightColorPick)));
    registerCommand(list, 14, wpCommand(plain, u"Text format", 4, 0, wpAct(&ScribentViewController::fontFormat)));
    pf::Ref<CommandController> format = wpCommand(CommandController::kTypeGroup, u"Format", 0, 0, wpNoAction());
    // The order of these ids is independent of the registrations above: the text format command,
    // 14, is registered after 15 and 16 but is added to the group before them.
    for (uint32_t id : {10u, 11u, 12u, 0u, 14u, 15u, 16u})
        format->addCommand(id);
    registerCommand(list, 1, format);
}

// -- Running commands -------------------------------------------------------------------------

void ScribentViewController::withSenderStartOperationByName(pf::Object*, pf::Object* argument)
{
    // A null argument or one of another type makes the cast give null, and the command is then
    // dropped without a message.
    auto* name = dynamic_cast<OperationName*>(argument);
    if (name)
        startOperationByName(name->name);
}

// Runs a method from the table as an operation. The result says whether the operation was started:
// false for an unknown name, and false when startOperation() refuses, which is also reported
// through tellEdit(). The work itself may still be going on when this returns true.
bool ScribentViewController::startOperationByName(const std::string& name)
{
    auto it = operationsByName().find(name);
    if (it == operationsByName().end())
        return false;
    const ScreenMember member = it->second;
    ScribentViewController* self = this;
    // The work and its completion hold plain pointers to the screen, its text view and its lock,
    // so these must stay alive until both have run.
    ORX::SC_App::RichTextView* view = m_textView.get();
    pf::RecursiveLock* lock = &m_workThreadLock;
    const bool started = startOperation([self, member] { (self->*member)(); }, [self, view, lock] {
        {
            // The lock covers the refresh of the view and is released at the end of this scope.
            // updateAlignmentComponent() then takes it for itself, by trying, to read the
            // paragraph's alignment.
            ScribentWorkLock held(*lock);
            view->updateUIState();
            view->setNeedsDisplay();
        }
        // The panel shows what the paragraph now has.
        self->updateAlignmentComponent();
    }, [self, &name] { self->tellEdit("command: " + name); });
    if (!started)
        tellEdit("command: " + name + " refused");
    return started;
}

void ScribentViewController::withSenderStartOperation(pf::Object*, pf::Object* argument)
{
    // Turns the plain pointer into a shared one, so that the two callables below own the operation
    // while it runs. A null argument, or one that is not an Operation, leads to a quiet return.
    pf::Ref<Operation> operation =
        argument ? std::dynamic_pointer_cast<Operation>(argument->shared_from_this()) : nullptr;
    if (!operation)
        return;
    // The first callable is the work and the second the completion, the same order that
    // startOperationByName() uses. Here the completion is whatever callback the operation was
    // created with.
    const bool started = startOperation([operation] { operation->start(); }, [operation] { operation->performCallback(); });
    tellEdit(std::string("command: operation") + (started ? "" : " refused"));
}

// -- Operation bodies (operation thread, lock held) ---------------------------------------------

void ScribentViewController::formatBold() { m_controller->ToggleBold(); }
void ScribentViewController::formatItalic() { m_controller->ToggleItalic(); }
void ScribentViewController::formatUnderline() { m_controller->ToggleUnderline(); }
// The numbers of these four methods are the ones the alignment panel's code relies on: 0 left, 1
// centre, 2 right, 3 justified. updateAlignmentComponent() and applyAlignment() use the same
// values as plain integers, so a change here has to be made there too.
void ScribentViewController::alignTextLeft() { m_controller->SetTextAlign(ORX::SCEngine::Justification_t(0)); }
void ScribentViewController::alignTextCenter() { m_controller->SetTextAlign(ORX::SCEngine::Justification_t(1)); }
void ScribentViewController::alignTextRight() { m_controller->SetTextAlign(ORX::SCEngine::Justification_t(2)); }
void ScribentViewController::alignTextJustify() { m_controller->SetTextAlign(ORX::SCEngine::Justification_t(3)); }
void ScribentViewController::increaseLeadingIndent() { m_controller->IncreaseLeadingIndent(); }
void ScribentViewController::decreaseLeadingIndent() { m_controller->DecreaseLeadingIndent(); }
void ScribentViewController::increaseFirstLineLeadingIndent() { m_controller->IncreaseFirstLineLeadingIndent(); }
void ScribentViewController::decreaseFirstLineLeadingIndent() { m_controller->DecreaseFirstLineLeadingIndent(); }

void ScribentViewController::addBulletedList()
{
    m_controller->CreateList();
    // Checked after CreateList(), so it is the new state that counts. With text selected, with the
    // caret outside a list, or with text already in the item, the keyboard is left as it is.
    if (m_controller->IsSelectionEmpty() && m_controller->IsSelectionInList() && m_controller->IsListItemEmpty())
    {
        // A new, empty item: the keyboard comes up for typing.
        if (pf::RunLoop::isMainThread())
            showKeyboard();
        else
            ORX::SC_App::ScribentPerformOnMainThread([this] { showKeyboard(); });
    }
}

void ScribentViewController::clipboardCut()
{
    ORX::SC_App::ClipboardHandler::CutToClipboard(*m_document->GetDom(), *m_textView);
}

void ScribentViewController::clipboardCopy()
{
    ORX::SC_App::ClipboardHandler::CopyToClipboard(*m_document->GetDom(), *m_textView);
}

void ScribentViewController::clipboardPaste()
{
    ORX::SC_App::ClipboardHandler::PasteFromClipboard(*m_document->GetDom(), *m_textView);
}

void ScribentViewController::clipboardDelete()
{
    // With equal ends nothing is selected, and the command acts as a backspace at the caret. A
    // selection from 4 to 9 goes to the clipboard handler's delete instead.
    const SC_CursorRange s = m_textView->SelectedRange();
    if (s.First() != s.Second())
        ORX::SC_App::ClipboardHandler::DeleteSelected(*m_document->GetDom(), *m_textView);
    else
        m_controller->Backspace();
}

// The operation body does no more than pass the job to the main thread, where the text view's
// selection is set. selectComplete() afterwards refreshes the view and offers the clipboard
// commands.
void ScribentViewController::select()
{
    ORX::SC_App::ScribentPerformOnMainThread([this] { selectImpl(); });
}

void ScribentViewController::selectAll()
{
    ORX::SC_App::ScribentPerformOnMainThread([this] { selectAllImpl(); });
}

void ScribentViewController::selectImpl()
{
    // The main thread waits here for the operation thread that holds the
    // lock, so the document is read under that hold.
    const SC_CursorRange s = m_textView->SelectedRange();
    const ORX::SCEngine::SC_DocumentText& text = m_document->GetDom()->MainTextStory().GetDocText();
    // The word is looked up at the second end of the selection. With an existing selection from 4
    // to 9 it is the word at position 9 that becomes selected, whatever lies at 4.
    m_textView->setCurrentSelectionRange(text.WordFromCharPosForFormatting(s.Second()));
}

void ScribentViewController::selectAllImpl()
{
    // The count comes from story 0, and the range runs from 0 to that count: 120 characters give 0
    // to 120. An empty story gives the empty range 0 to 0.
    const uint32_t n = m_document->GetDom()->GetStory(ORX::SCEngine::Story_t(0)).GetDocText().GetNumChars();
    m_textView->setCurrentSelectionRange(SC_CursorRange(0, n));
}

void ScribentViewController::selectComplete()
{
    {
        // The lock is needed for the refresh, which reads the document's state, and its scope ends
        // before the clipboard commands are shown, so they do not come up while this method still
        // holds it.
        ScribentWorkLock held(m_workThreadLock);
        m_textView->updateUIState();
    }
    m_textView->showClipboardUIIfNeeded();
}

void ScribentViewController::selectAllComplete()
{
    selectComplete();
}

// Completion of the undo and redo operations. The body ran elsewhere under the work lock; here the
// lock is taken again for as long as the view is brought up to date with the changed document.
void ScribentViewController::undoComplete()
{
    ScribentWorkLock held(m_workThreadLock);
    m_textView->updateUIState();
    m_textView->setNeedsDisplay();
}

void ScribentViewController::redoComplete()
{
    undoComplete();
}

std::u16string ScribentViewController::wordCountMessage(int32_t words, int32_t characters, int32_t whitespace)
{
    std::u16string format = ScribentLocalizedString(u"WordCountFormat");
    // Getting the key itself back is taken to mean that there is no localized text, and the
    // English format is used. A localized format has to keep its "%d" places in the order words,
    // characters without whitespace, characters with whitespace, since they are filled by
    // position.
    if (format == u"WordCountFormat")
        format = u"Words: %d\nCharacters (no spaces): %d\nCharacters (with spaces): %d\n";
    format = replaceCount(format, words);
    // The character count includes the whitespace, so the middle figure is the difference. With 3
    // words, 17 characters and 2 of them whitespace, the message shows 3, 15 and 17.
    format = replaceCount(format, characters - whitespace);
    return replaceCount(format, characters);
}

void ScribentViewController::documentWordCount()
{
    ORX::SC_App::DocumentStatistics counts;
    m_controller->GetDocumentStatistics(counts);
    const std::u16string message = wordCountMessage(counts.words, counts.characters, counts.whitespace);
    // In this trace "chars" is the count without whitespace and "spaces" the full count with
    // whitespace, not the number of spaces.
    tellEdit("count words=" + std::to_string(counts.words) + " chars=" +
             std::to_string(counts.characters - counts.whitespace) + " spaces=" + std::to_string(counts.characters));
    // The counting is done in the operation, but an alert belongs to the main thread. The finished
    // message is captured by value, so the statistics need not outlive this method.
    ORX::SC_App::ScribentPerformOnMainThread([this, message] {
        pf::Ref<pf::AlertView> alert =
            screenAlert(ScribentLocalizedString(u"WordCountTitle"), message, ScribentLocalizedString(u"OK"), false);
        static_cast<ZVAlertView&>(*alert).show();
    });
}

// -- Undo and redo ----------------------------------------------------------------------------

pf::UndoManager& ScribentViewController::screenUndoManager()
{
    if (!m_undoManager)
    {
        m_undoManager = pf::make<pf::UndoManager>();
        m_undoManager->setLevelsOfUndo(15);
        // Without grouping by event the groups have to be opened and closed by hand, which
        // registerUndoStep() does so that one step of the screen is one undo. At most 15 levels
        // are kept.
        m_undoManager->setGroupsByEvent(false);
    }
    return *m_undoManager;
}

// Adds one step to the undo manager. The step holds no document data, just a direction: when it is
// run it fires the redo or the undo command, and the controller's own history does the real work.
// The two histories therefore have to move together, one manager step for one controller step.
void ScribentViewController::registerUndoStep(bool redo)
{
    pf::UndoManager& manager = screenUndoManager();
    manager.beginUndoGrouping();
    manager.registerUndoWithTarget(shared_from_this(), [redo](pf::Object& t) {
        auto& screen = static_cast<ScribentViewController&>(t);
        if (redo)
            screen.redoOperation();
        else
            screen.undoOperation();
    });
    manager.setActionName(utf8(ScribentLocalizedString(u"Action")));
    manager.endUndoGrouping();
}

void ScribentViewController::registerUndoOperation()
{
    registerUndoStep(false);
}

void ScribentViewController::resetUndoOperationStack()
{
    if (m_undoManager)
        m_undoManager->removeAllActions();
}

// Run by the undo manager when its step is undone. It fires the real undo command and then
// registers the opposite step, so that the manager has a redo to offer. redoOperation() does the
// same in the other direction, and the two keep handing the step to each other.
void ScribentViewController::undoOperation()
{
    fireCommand(ScribentController::kUndoCommand);
    registerUndoStep(true);
}

void ScribentViewController::redoOperation()
{
    fireCommand(ScribentController::kRedoCommand);
    registerUndoStep(false);
}

void ScribentViewController::undo()
{
    // Relies on the undo command being disabled while the controller has nothing to undo. The
    // check sits in the body, so it also catches a firing that got past the command's state.
    ZV_ASSERT(m_controller->CanUndo(), "It should be impossible come here if 'can undo' false");
    m_controller->Undo();
}

void ScribentViewController::redo()
{
    ZV_ASSERT(m_controller->CanRedo(), "It should be impossible come here if 'can redo' false");
    m_controller->Redo();
}

void ScribentViewController::simulateShakeGesture()
{
    motionEnded(pf::MotionType::Shake, nullptr);
}

// What the system's shake-to-edit does: an alert that offers the undo
// manager's undo and redo.
void ScribentViewController::motionEnded(pf::MotionType motion, pf::Event* event)
{
    // The alert is offered for a shake, with something to undo or redo, and while no background
    // operation is running, since the chosen undo would itself need the operation runner. In the
    // other cases the event goes to the base class.
    if (motion != pf::MotionType::Shake || !m_undoManager ||
        !(m_undoManager->canUndo() || m_undoManager->canRedo()) || m_bgOperationIsRunning)
    {
        ZVViewController::motionEnded(motion, event);
        return;
    }
    class ShakeDelegate : public pf::AlertViewDelegate
    {
    public:
        ShakeDelegate(pf::Weak<ScribentViewController> s, bool u, bool r) : screen(std::move(s)), canUndo(u), canRedo(r) {}
        void alertViewClickedButtonAtIndex(pf::AlertView&, int index) override
        {
            pf::Ref<ScribentViewController> s = screen.lock();
            if (!s || index == 0)
                return;
            // Index 0 is Cancel and the other buttons are numbered in the order they were added.
            // With undo and redo both offered, 1 is undo and 2 is redo. With redo alone, 1 is
            // redo, which is why canUndo is tested together with the index.
            if (index == 1 && canUndo)
                s->screenUndoManager().undo();
            else if (canRedo)
                s->screenUndoManager().redo();
        }
        pf::Weak<ScribentViewController> screen;
        // The values from the moment the alert was built. They tell which button has which index,
        // so they must not be read afresh from the undo manager when the button is tapped.
        bool canUndo, canRedo;
    };
    const bool canUndo = m_undoManager->canUndo(), canRedo = m_undoManager->canRedo();
    std::vector<std::u16string> others;
    if (canUndo)
        others.push_back(ScribentLocalizedString(u"Undo"));
    if (canRedo)
        others.push_back(ScribentLocalizedString(u"Redo"));
    auto delegate = std::make_shared<ShakeDelegate>(
        std::static_pointer_cast<ScribentViewController>(shared_from_this()), canUndo, canRedo);
    const std::string name = canUndo ? m_undoManager->undoMenuItemTitle() : m_undoManager->redoMenuItemTitle();
    const std::u16string title(name.begin(), name.end());
    auto alert = pf::make<ZVAlertView>(title, std::u16string(), pf::Weak<pf::AlertViewDelegate>(delegate),
                                       ScribentLocalizedString(u"Cancel"), others);
    tellEdit("alert \"" + name + "\" \"\"");
    // The alert is given a weak reference to its delegate, so the screen has to own it. Without
    // this member the delegate would be gone when this method returns, and a tap on a button would
    // reach nobody.
    m_shakeDelegate = delegate;
    alert->show();
}

// -- The state stack and the panels' room -------------------------------------------------------

void ScribentViewController::removeStateEntry(const char* method)
{
    std::vector<std::string>& methods = stateStackMethods();
    std::vector<std::string>& objects = stateStackObjects();
    for (size_t i = methods.size(); i-- > 0;)
        if (methods[i] == method)
        {
            methods.erase(methods.begin() + long(i));
            if (i < objects.size())
                objects.erase(objects.begin() + long(i));
            return;
        }
}

// Turns the object names pushed by fontFormat() and showAlignmentComponent() back into the live
// panels. The result is null for a closed panel and for an unknown name, including the empty one
// that the colour pickers push. The pointer carries no ownership.
StateStorageProtocol* ScribentViewController::stateObjectForName(const std::string& name)
{
    if (name == "fontView")
        return m_fontView.get();
    if (name == "alignmentComponent")
        return m_alignmentComponent.lock().get();
    return nullptr;
}

void ScribentViewController::shortenTextViewBy(double panelHeight, bool shorten)
{
    if (!m_textView)
        return;
    pf::View* toolbar = bottomToolbar();
    // The panel covers the bottom toolbar, so the text view gives up just the part that rises
    // above it. A panel of 160 over a toolbar of 44 takes 116: a text view 416 high becomes 300,
    // and the closing call adds the 116 back. Both calls need the same panel height for this to
    // come out even. A panel lower than the toolbar changes nothing.
    const double over = std::max(0.0, panelHeight - (toolbar ? toolbar->frame().h : 0.0));
    pg::Rect f = m_textView->frame();
    f.h = std::max(0.0, f.h + (shorten ? -over : over));
    m_textView->setNewFrame(f, false);
}

// -- The font picker ----------------------------------------------------------------------------

pf::View* ScribentViewController::fontPicker() const
{
    return m_fontView.get();
}

void ScribentViewController::fontFormat()
{
    if (!m_loaded || m_fontView || !m_textView)
        return;
    std::u16string name;
    uint32_t size = 0;
    {
        // Name and size are read under one hold, so they belong to the same state of the document.
        // The lock is let go before the picker is built and animated.
        ScribentWorkLock held(m_workThreadLock);
        name = m_controller->GetFontName();
        size = m_controller->GetFontHeight();
    }
    pf::Ref<FontPickerView> picker = FontPickerView::create(pg::Rect{0, 0, 0, 0}, name, size);
    m_fontView = picker;
    picker->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    const pg::Rect b = view().bounds();
    const pf::Size fit = picker->sizeThatFits(pf::Size{0, 0});
    const pf::Size sz{b.w, fit.h};
    // The picker starts just below the visible area and slides up. In a view 480 high with a
    // picker of 200 it is placed at y 480 and animated to y 280. The width is the view's; the
    // height is what the picker asks for.
    picker->setFrame(pg::Rect{0, b.h, sz.w, sz.h});
    view().addSubview(picker);
    pf::Weak<ScribentViewController> weak = std::static_pointer_cast<ScribentViewController>(shared_from_this());
    // While the picker is open it follows the caret. The callback holds the screen weakly and is
    // taken off again in closeFontFormatter() and removePanels().
    m_textView->setCursorChanged([weak] {
        if (pf::Ref<ScribentViewController> self = weak.lock())
            self->fontFormatCursorChanged();
    });
    showDoneButton();
    pf::Weak<FontPickerView> weakPicker = picker;
    pf::View::animate(
        0.3,
        [weakPicker, b, sz] {
            if (pf::Ref<FontPickerView> p = weakPicker.lock())
                p->setFrame(pg::Rect{0, b.h - sz.h, sz.w, sz.h});
        },
        [weak](bool) {
            if (pf::Ref<ScribentViewController> self = weak.lock())
                self->fontFormatAnimationDidStop();
        });
    // The method name and the object name are pushed as a pair to keep the two stacks parallel.
    // closeFontFormatter() removes the pair by the name "fontFormat".
    stateStackMethods().push_back("fontFormat");
    stateStackObjects().push_back("fontView");
    tellEdit("panel: font " + utf8(name) + " " + std::to_string(size));
}

void ScribentViewController::fontFormatCursorChanged()
{
    if (!m_fontView)
        return;
    // A caret move must not wait for a running operation, so the lock is only tried. If it is
    // taken, this update is skipped and the picker keeps the font it shows.
    if (!ScribentWorkLock::TryHold(m_workThreadLock))
        return;
    const std::u16string name = m_controller->GetFontName();
    const uint32_t size = m_controller->GetFontHeight();
    // Released by hand because TryHold() leaves no guard object behind. A return put between the
    // two calls would leave the lock held.
    ScribentWorkLock::Release(m_workThreadLock);
    m_fontView->updateWithFontNameAndFontSize(name, size);
}

void ScribentViewController::fontFormatAnimationDidStop()
{
    // The animation ends later than fontFormat() returns, and the picker or the text view may be
    // gone by then. Shrinking the text view waits until now, so the text is not cut short while
    // the picker is still sliding in.
    if (!m_fontView || !m_textView)
        return;
    shortenTextViewBy(m_fontView->frame().h, true);
    m_textView->setNeedsDisplayToCursor();
}

void ScribentViewController::onFontFormatDone()
{
    if (!m_fontView)
        return;
    ScribentViewController* self = this;
    const bool started = startOperation([self] { self->applyFont(); });
    tellEdit(std::string("command: applyFont") + (started ? "" : " refused"));
    // When the operation starts, applyFont() closes the picker after the font is set. When it is
    // refused nothing else would close it, so it is closed here and the choice is not applied.
    if (!started)
        closeFontFormatter();
}

void ScribentViewController::applyFont()
{
    // A reference of its own keeps the picker alive through SetFont(), even if the screen lets go
    // of its member in the meantime.
    pf::Ref<FontPickerView> picker = m_fontView;
    if (picker)
        m_controller->SetFont(picker->FontName(), picker->FontSize());
    pf::Weak<ScribentViewController> weak = std::static_pointer_cast<ScribentViewController>(shared_from_this());
    // This body runs as an operation while closing the picker is view work, so that is queued on
    // the main run loop, after the font has been read from the picker and set.
    pf::RunLoop::main().perform([weak] {
        if (pf::Ref<ScribentViewController> self = weak.lock())
            self->closeFontFormatter();
    });
}

void ScribentViewController::closeFontFormatter()
{
    // Moving the member out makes the screen count the picker as closed at once: a second call
    // returns below, a late animation callback finds nothing, and fontFormat() can open a new
    // picker while this one slides away.
    pf::Ref<FontPickerView> picker = std::move(m_fontView);
    if (!picker)
        return;
    if (m_textView)
    {
        m_textView->setCursorChanged(nullptr);
        shortenTextViewBy(picker->frame().h, false);
        m_textView->setNeedsDisplay();
    }
    const pg::Rect b = view().bounds();
    const pg::Rect f = picker->frame();
    // Both callables own the picker, which is no longer held by the screen. It leaves its
    // superview when the slide is over.
    pf::View::animate(
        0.3, [picker, b, f] { picker->setFrame(pg::Rect{0, b.h, f.w, f.h}); },
        [picker](bool) { picker->removeFromSuperview(); });
    removeStateEntry("fontFormat");
    // The Done button is shared with the finder, so it stays as long as the finder is shown.
    if (!isFinderShown())
        hideDoneButton();
    tellEdit("panel: font closed");
}

// -- The colour pickers -------------------------------------------------------------------------

pf::View* ScribentViewController::colorPicker() const
{
    return shownColorPicker();
}

ColorPicker* ScribentViewController::shownColorPicker() const
{
    pf::Ref<ColorPicker> picker = m_colorPicker.lock();
    // The weak reference may still yield a picker that has already been taken off the screen, so
    // having a superview is what counts as shown. This lets a new picker be opened before the old
    // object is gone.
    return picker && picker->superview() ? picker.get() : nullptr;
}

namespace {

// Opens either picker; the flag chooses the active colour's lookup, the screen methods called on a
// pick or a cancel, and the name put on the state stack. The caller must have checked that the
// screen's view has a superview, because the picker is added there.
void openWpColorPicker(ScribentViewController& screen, bool highlight, pf::Weak<ColorPicker>& slot,
                       ORX::SC_App::ScribentController& wp, pf::RecursiveLock& lock)
{
    std::vector<pf::Color> palette;
    int active = ColorPicker::kAutomatic;
    {
        ScribentWorkLock held(lock);
        // The palette and the active index are fetched under one hold. The index refers to a place
        // in exactly this palette, so the two must not come from different states of the document.
        wp.Model()->BuildSmallColorArray(palette);
        active = highlight ? wp.GetActiveHighlightColorIndexInTable(palette) : wp.GetActiveFontColorIndexInTable(palette);
    }
    pf::Ref<ColorPicker> picker = ColorPicker::create(pf::Screen::main().bounds(), pf::Size{270, 310}, palette, active,
                                                      ScribentLocalizedString(u"CPNoColor"));
    pf::Ref<pf::Object> self = screen.shared_from_this();
    picker->setPickAction(self, [highlight](pf::Object& t, const pf::Color& color) {
        auto& s = static_cast<ScribentViewController&>(t);
        if (highlight)
            s.setTextHighlightColor(color);
        else
            s.setFontColor(color);
    });
    picker->setCancelAction(pf::Action(self, [highlight](pf::Object& t, pf::Object*) {
        auto& s = static_cast<ScribentViewController&>(t);
        if (highlight)
            s.textHighlightColorPickCancel();
        else
            s.fontColorPickCancel();
    }));
    screen.view().superview()->addSubview(picker);
    slot = picker;
    screen.stateStackMethods().push_back(highlight ? "textHighlightColorPick" : "fontColorPick");
    // The colour pickers have no object to look up by name. The empty string keeps the object
    // stack as long as the method stack, on which removeStateEntry() depends when it erases by
    // index.
    screen.stateStackObjects().push_back(std::string());
    ScribentViewController::tellEdit(std::string("panel: ") + (highlight ? "highlight" : "colour") + " active " +
                                     std::to_string(active) + " of " + std::to_string(palette.size()));
}

std::string colourText(const pf::Color& c)
{
    // An alpha of zero stands for no colour of its own. Any other colour is written from its
    // bytes: 255, 128 and 0 give "#FF8000", seven characters and the terminator, which fit the
    // buffer.
    if (c.a == 0)
        return "automatic";
    const ORX::SCEngine::SC_Color b = ScribentController::ColorBytes(c, true);
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(b.Red()), unsigned(b.Green()), unsigned(b.Blue()));
    return text;
}

} // namespace

void ScribentViewController::fontColorPick()
{
    if (!m_loaded || shownColorPicker() || !view().superview())
        return;
    openWpColorPicker(*this, false, m_colorPicker, *m_controller, m_workThreadLock);
}

void ScribentViewController::textHighlightColorPick()
{
    if (!m_loaded || shownColorPicker() || !view().superview())
        return;
    openWpColorPicker(*this, true, m_colorPicker, *m_controller, m_workThreadLock);
}

void ScribentViewController::setFontColor(const pf::Color& color)
{
    ORX::SC_App::ScribentController* wp = m_controller.get();
    const bool started = startOperation([wp, color] { wp->SetFontColor(color); });
    tellEdit("command: text colour " + colourText(color) + (started ? "" : " refused"));
    // The entry goes whether or not the operation was started, since the pick ends this panel's
    // turn in either case. Cancelling removes the same entry without starting anything.
    removeStateEntry("fontColorPick");
}

void ScribentViewController::setTextHighlightColor(const pf::Color& color)
{
    ORX::SC_App::ScribentController* wp = m_controller.get();
    const bool started = startOperation([wp, color] { wp->SetTextHightlightColor(color); });
    tellEdit("command: highlight " + colourText(color) + (started ? "" : " refused"));
    removeStateEntry("textHighlightColorPick");
}

void ScribentViewController::fontColorPickCancel()
{
    removeStateEntry("fontColorPick");
}

void ScribentViewController::textHighlightColorPickCancel()
{
    removeStateEntry("textHighlightColorPick");
}

// -- The print preview --------------------------------------------------------------------------

void ScribentViewController::showPrintPreview()
{
    // The preview is built on the text view's document adapter and font factory by reference, so
    // both must exist. It also receives the address of the work lock, so that it can share it with
    // the operations.
    if (!m_textView || !m_textView->domAdapter() || !m_textView->fontFactory())
        return;
    auto preview = pf::make<ORX::SC_App::PageViewController>(*m_textView->domAdapter(), *m_textView->fontFactory(),
                                                             &m_workThreadLock);
    presentModalViewController(preview, true);
    tellEdit("preview shown");
}

// -- Pictures -----------------------------------------------------------------------------------

// The picker's delegate: hands the picked picture to the screen.
class ScribentViewController::PictureHost : public ZVImagePickerDelegate
{
public:
    explicit PictureHost(ScribentViewController& screen) : m_screen(screen) {}
    void imagePickerDidFinishPickingImage(ZVImagePickerProtocol&, const pf::ImageRef& image) override
    {
        // The picker is dismissed before the insertion, so a failure alert from
        // insertPickedImage() does not come up while the picker still counts as open. The picker
        // object itself survives this call, because its release is put off to a later turn.
        m_screen.dismissImagePicker();
        m_screen.insertPickedImage(image);
    }
    void imagePickerDidCancelPicking(ZVImagePickerProtocol&) override { m_screen.dismissImagePicker(); }

private:
    ScribentViewController& m_screen;
};

void ScribentViewController::pickImage()
{
    // One picker at a time. The flag is set at the end of this method, when a picker really is
    // about to be shown, so the early returns below leave it clear for another try.
    if (m_imagePickerUp)
        return;
    ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject();
    if (!shell)
    {
        tellEdit("pick image: no picture source");
        return;
    }
    // The shell's picker lists the photo albums where the library's folder
    // exists, and the local documents always.
    std::error_code error;
    // The overload with an error code does not throw, and a folder that is missing or cannot be
    // read counts as no albums. The value affects nothing but the trace below.
    const bool albums = std::filesystem::is_directory(pf::PhotoLibrary::rootFolder(), error);
    pf::Ref<pf::Object> picker = shell->documentViewerWantsImagePicker(*this);
    // The shell hands over a plain object. A null one, or one that is not an image picker, gives
    // null here and ends in the same message as a picker without a controller.
    auto* protocol = dynamic_cast<ZVImagePickerProtocol*>(picker.get());
    pf::Ref<pf::ViewController> list = protocol ? protocol->controller() : nullptr;
    if (!list)
    {
        tellEdit("pick image: no picture source");
        return;
    }
    if (!m_pictureHost)
        m_pictureHost = std::make_shared<PictureHost>(*this);
    // The picker gets a weak reference, so the screen keeps the host in m_pictureHost. The host is
    // made once and reused for later pickers.
    protocol->setDelegate(pf::Weak<ZVImagePickerDelegate>(m_pictureHost));
    // The list on a navigation bar of its own, with Cancel.
    list->setTitle(ScribentLocalizedString(u"Photos"));
    list->navigationItem().setLeftBarButtonItem(pf::make<pf::BarButtonItem>(
        ScribentLocalizedString(u"Cancel"), pf::BarButtonItem::Style::Plain, shared_from_this(),
        [](pf::Object& target, pf::BarButtonItem&) {
            static_cast<ScribentViewController&>(target).dismissImagePicker();
        }));
    auto page = pf::make<pf::NavigationController>(list);
    m_imagePicker = picker;
    m_imagePickerPage = page;
    m_imagePickerUp = true;
    tellEdit(albums ? "pick image: the photo library" : "pick image: the local documents");
    presentModalViewController(page, true);
}

void ScribentViewController::dismissImagePicker()
{
    if (!m_imagePickerUp)
        return;
    // Cleared first, so a second call returns at once, and so the deferred block below can tell
    // whether a new picker has been opened since.
    m_imagePickerUp = false;
    // Dismisses the modal page only if it is still the picker's own; another page presented in its
    // place is left standing.
    if (m_imagePickerPage && modalViewController() == m_imagePickerPage.get())
        dismissModalViewController(true);
    // The picker's own tap handler may be the caller: the picker and its
    // page go on the next turn (the dismissal holds the page while it
    // slides out), with the thumbnails and entries of its levels.
    pf::Weak<pf::Object> weak = weak_from_this();
    pf::RunLoop::main().perform([weak]() {
        pf::Ref<pf::Object> self = weak.lock();
        auto* screen = static_cast<ScribentViewController*>(self.get());
        // If pickImage() has run again before this turn, the members already hold the new picker
        // and its page, and resetting them would destroy what is on screen.
        if (!screen || screen->m_imagePickerUp)
            return;
        screen->m_imagePicker.reset();
        screen->m_imagePickerPage.reset();
    });
}

void ScribentViewController::insertPickedImage(const pf::ImageRef& image)
{
    const pg::Image* bitmap = image ? image->bitmap().get() : nullptr;
    pf::ImageRef picture;
    // Both sides must be above zero and at most kMaxPictureSide, the limit included. A picture
    // that fails the test leaves the result null and takes the same way out as a failed scaling.
    if (bitmap && bitmap->width() > 0 && bitmap->height() > 0 && bitmap->width() <= kMaxPictureSide &&
        bitmap->height() <= kMaxPictureSide)
    {
        // The picker offers no cropping: the edited picture is the original,
        // its crop the whole picture.
        UIImageExtensions::EditingInfo info;
        info.originalImage = image;
        // In pixels of the bitmap: a picture of 800 by 600 gets the crop 0, 0, 800, 600.
        info.cropRect = pg::Rect{0, 0, double(bitmap->width()), double(bitmap->height())};
        picture = UIImageExtensions::scaleImageWithEditingInfo(image, info);
    }
    if (!picture || !picture->bitmap() || !m_controller)
    {
        tellEdit("pick image: cannot insert the picture");
        showAlert(std::u16string(), ScribentLocalizedString(u"CantInsertPicture"));
        return;
    }
    // These are the measures of the scaled picture that is inserted, which may differ from those
    // of the picked one.
    tellEdit("insert picture " + std::to_string(picture->bitmap()->width()) + "x" +
             std::to_string(picture->bitmap()->height()));
    {
        // The document is changed under the work-thread lock: a command
        // running on the operation thread finishes first.
        ScribentWorkLock held(m_workThreadLock);
        m_controller->InsertImage(picture);
        if (m_textView)
        {
            m_textView->updateUIState();
            m_textView->setNeedsDisplay();
        }
    }
    // Called after the scope above has released the lock.
    updateHiddenView();
}

// -- The paragraph alignment panel --------------------------------------------------------------

// The panel's delegate: hands its requests to the screen.
class ScribentViewController::AlignmentHost : public SCAlignmentComponentDelegate
{
public:
    explicit AlignmentHost(ScribentViewController& screen) : m_screen(screen) {}
    // The class overrides the panel's requests, so the name asked about need not be looked at.
    bool responds(const char*) const override { return true; }
    void applyAlignment() override { m_screen.applyAlignment(); }
    void alignmentComponentWasShown() override { m_screen.alignmentComponentWasShown(); }
    void alignmentComponentWasHidden() override { m_screen.alignmentComponentWasHidden(); }
    void increaseParagraphIndent() override { m_screen.increaseParagraphIndent(); }
    void decreaseParagraphIndent() override { m_screen.decreaseParagraphIndent(); }
    void increaseFirstLineIndent() override { m_screen.increaseFirstLineIndent(); }
    void decreaseFirstLineIndent() override { m_screen.decreaseFirstLineIndent(); }

private:
    ScribentViewController& m_screen;
};

// The panel's four indent requests fire the same commands that the command table holds, so they
// run as operations and end in the same refresh, including the update of the panel itself.
void ScribentViewController::increaseParagraphIndent() { fireCommand(26); }
void ScribentViewController::decreaseParagraphIndent() { fireCommand(27); }
void ScribentViewController::increaseFirstLineIndent() { fireCommand(24); }
void ScribentViewController::decreaseFirstLineIndent() { fireCommand(25); }

pf::View* ScribentViewController::alignmentPanel() const
{
    return m_alignmentComponent.lock().get();
}

void ScribentViewController::showAlignmentComponent()
{
    if (!m_loaded || m_alignmentComponent.lock() || !m_textView)
        return;
    const pg::Rect b = view().bounds();
    // The panel is 160 high, as wide as the view and placed at its bottom: in a view 480 high it
    // starts at y 320.
    pf::Ref<SCAlignmentComponent> panel = SCAlignmentComponent::create(pg::Rect{0, b.h - 160, b.w, 160});
    if (!m_alignmentHost)
        m_alignmentHost = std::make_shared<AlignmentHost>(*this);
    // The panel is given a plain pointer, so the screen owns the host and keeps it for later
    // panels. removePanels() clears the pointer before it takes the panel away.
    panel->setDelegate(m_alignmentHost.get());
    // Must be set before the update below, which finds the panel through this weak reference. The
    // local reference keeps the panel alive until the view has taken it in.
    m_alignmentComponent = panel;
    updateAlignmentComponent();
    view().addSubview(panel);
    panel->show();
    showDoneButton();
    stateStackMethods().push_back("showAlignmentComponent");
    stateStackObjects().push_back("alignmentComponent");
    tellEdit("panel: alignment " + std::to_string(panel->horizontalAlignment()));
}

void ScribentViewController::updateAlignmentComponent()
{
    pf::Ref<SCAlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel)
        return;
    // Called on the main thread, from the caret's moves too: only tried.
    if (!ScribentWorkLock::TryHold(m_workThreadLock))
        return;
    const int align = int(m_controller->GetTextAlign());
    ScribentWorkLock::Release(m_workThreadLock);
    // The panel is given 0, 1 or 2. Centre and right pass through as they are, and other values
    // are shown as left: a justified paragraph, 3, appears as 0.
    panel->setHorizontalAlignment(align == 1 || align == 2 ? align : 0);
}

// The panel calls this through its host once it is up. Only then does the text view give up the
// room; onAlignmentDone() gives it back with the same panel height.
void ScribentViewController::alignmentComponentWasShown()
{
    pf::Ref<SCAlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel || !m_textView)
        return;
    shortenTextViewBy(panel->frame().h, true);
    m_textView->setNeedsDisplay();
}

void ScribentViewController::applyAlignment()
{
    pf::Ref<SCAlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel)
        return;
    const int h = panel->horizontalAlignment();
    // The panel's 0, 1 and 2 fire the commands 20, 21 and 22. Another value is treated as left and
    // goes straight to the operation by name, without a command.
    if (h == 0 || h == 1 || h == 2)
        fireCommand(h == 0 ? 20 : h == 1 ? 21 : 22);
    else
        startOperationByName("alignTextLeft");
}

void ScribentViewController::onAlignmentDone()
{
    // The local reference keeps the panel alive to the end of this method, although hide() may
    // lead to alignmentComponentWasHidden(), which drops the screen's own reference. Its height is
    // still needed below.
    pf::Ref<SCAlignmentComponent> panel = m_alignmentComponent.lock();
    if (!panel)
        return;
    panel->hide();
    if (m_textView)
    {
        shortenTextViewBy(panel->frame().h, false);
        m_textView->setNeedsDisplay();
    }
    if (!isFinderShown())
        hideDoneButton();
    tellEdit("panel: alignment closed");
}

void ScribentViewController::alignmentComponentWasHidden()
{
    m_alignmentComponent.reset();
    removeStateEntry("showAlignmentComponent");
}

// -- Leaving the document -----------------------------------------------------------------------

void ScribentViewController::removePanels()
{
    if (pf::Ref<SCAlignmentComponent> panel = m_alignmentComponent.lock())
    {
        // Cleared before the removal, so the panel cannot call back into a screen that is being
        // taken down.
        panel->setDelegate(nullptr);
        panel->removeFromSuperview();
        m_alignmentComponent.reset();
    }
    // Taken away at once, without the slide or the resizing of the text view that
    // closeFontFormatter() does.
    if (pf::Ref<FontPickerView> picker = std::move(m_fontView))
        picker->removeFromSuperview();
    if (m_textView)
        m_textView->setCursorChanged(nullptr);
    if (pf::Ref<ColorPicker> picker = m_colorPicker.lock())
        picker->removeFromSuperview();
    m_colorPicker.reset();
    if (pf::Ref<pf::AlertView> alert = m_finderAlert.lock())
        if (alert->isVisible())
            alert->dismissWithoutDelegateCall(false);
    m_finderAlert.reset();
    if (pf::Ref<FinderView> bar = std::move(m_finderView))
    {
        // An empty weak reference detaches the bar from its delegate before the removal, in the
        // same order as with the alignment panel.
        bar->setDelegate(pf::Weak<FinderViewDelegate>());
        bar->removeFromSuperview();
    }
}
