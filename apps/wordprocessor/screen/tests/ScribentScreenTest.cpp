// The word-processor screen as the window's root under a recording shell,
// on the virtual clock: a new plain-text document, the save path preferred,
// a failed shell save answered Yes, a cancel once the file is written, a
// failing command; the keyboard on both input paths (the hidden text
// view's differences as single edits, the placeholder keyboard, the tab at
// a list item), the Done button and the rotation refusals.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbox/StickySegmentedControl.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "apps/shell/imagepicker/ImagePicker.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/screen/ParagraphAlignmentComponent.h"
#include "apps/wordprocessor/screen/rOza_ScribentViewController.h"
#include "apps/wordprocessor/view/CustomTextView.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfMenuController.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfTimer.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace scribent_screen_test {

using ORX::SC_App::ScribentWorkLock;
using ORX::SCEngine::SC_CursorRange;

const std::string kWpEdit = ZV_SOURCE_DIR "/apps/wordprocessor/core/tests/data/wpedit.docx";

// A picker standing in for the shell's: the test hands its delegate the
// picture a finger would pick.
struct FakePicker : pf::Object, ZVImagePickerProtocol
{
    pf::Ref<pf::ViewController> list = pf::make<pf::ViewController>();
    pf::Weak<ZVImagePickerDelegate> delegate;
    pf::Ref<pf::ViewController> controller() override { return list; }
    void setDelegate(const pf::Weak<ZVImagePickerDelegate>& d) override { delegate = d; }
};

struct Shell : ZVApplicationInterfaceProtocol
{
    std::vector<std::string> log;
    // What each start of file processing handed over.
    std::vector<pf::Value> processing;
    pf::Ref<FakePicker> picker;
    void documentViewerFileProcessingWillStart(ZVViewController&, const pf::Value& info) override
    {
        processing.push_back(info);
    }
    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool) override { return false; }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool) override { return false; }
    void documentViewerWantsCancelSaving(ZVViewController&) override { log.push_back("cancel saving"); }
    void documentViewerSaveDidFinish(ZVViewController&) override { log.push_back("saved"); }
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>&) override {}
    void documentViewerWantsClose(ZVViewController&) override { log.push_back("close"); }
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override
    {
        log.push_back("picker");
        return picker;
    }
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void findAlerts(pf::View& view, std::vector<ZVAlertView*>& out)
{
    if (auto* a = dynamic_cast<ZVAlertView*>(&view))
        out.push_back(a);
    for (const auto& sub : view.subviews())
        findAlerts(*sub, out);
}

// Presses the shown alert's button of the title, as a finger does.
bool pressAlertButton(pf::View& view, const std::u16string& title)
{
    if (auto* b = dynamic_cast<pf::Button*>(&view))
        if (b->currentTitle() == title && !b->isHidden())
        {
            b->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
            return true;
        }
    for (const auto& sub : view.subviews())
        if (pressAlertButton(*sub, title))
            return true;
    return false;
}

class ScribentScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        pf::Keyboard::shared().reset();
        ASSERT_TRUE(ZVLoadScribentViewerBundle(std::string(ZV_SOURCE_DIR) +
                                               "/apps/wordprocessor/resources/ScribentViewerRes"));
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        std::string tmpl = zvtest::tempPattern("zvwpscreen");
        ASSERT_TRUE(mkdtemp(&tmpl[0]));
        dir = tmpl;
        ScribentViewController::setEditListener([this](const std::string& line) { told.push_back(line); });
    }
    void TearDown() override
    {
        close();
        ScribentViewController::setEditListener(nullptr);
        pf::Keyboard::shared().reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The phone screen over the parameters as the window's root, settled.
    void open(const std::string& local, const std::string& save, const std::u16string& name = u"wpedit.docx")
    {
        close();
        pf::Value::Dictionary p;
        p[u"DocumentViewerSaveDocumentPathKey"] = pf::Value(std::u16string(save.begin(), save.end()));
        p[u"DocumentViewerOriginalFilenameKey"] = pf::Value(name);
        if (!local.empty())
            p[u"DocumentViewerLocalFilePathKey"] = pf::Value(std::u16string(local.begin(), local.end()));
        screen = pf::make<rOza_ScribentViewController>();
        screen->initScreen();
        screen->setApplicationInterfaceObject(&shell);
        screen->setViewerParametersDict(pf::Value(std::move(p)));
        pf::ViewController::setRootViewController(*window, screen);
        settle();
    }
    void close()
    {
        if (!screen)
            return;
        screen->teardownViewer();
        settle();
        pf::ViewController::setRootViewController(*window, nullptr);
        screen.reset();
        pf::RunLoop::main().runUntilIdle();
    }
    void settle(double seconds = 0.5)
    {
        ScribentViewController::settle();
        clock.advance(seconds);
        ScribentViewController::settle();
        pf::Driver::runUntilIdle();
    }
    std::u16string text()
    {
        ScribentWorkLock held(screen->workThreadLock());
        ORX::SCEngine::SC_DocumentText& t = screen->document()->GetDom()->MainTextStory().GetDocText();
        const uint32_t n = t.GetNumChars();
        return screen->controller()->GetTextForRange(SC_CursorRange(0, n ? n - 1 : 0));
    }
    void select(uint32_t a, uint32_t b)
    {
        {
            ScribentWorkLock held(screen->workThreadLock());
            screen->controller()->SetSelectedRange(SC_CursorRange(a, b));
            screen->textView()->updateUIState();
        }
        screen->updateHiddenView();
    }
    // A new document holding the text, typed on the hidden text view's
    // path with the keyboard up.
    void openHiddenPath(const std::u16string& content)
    {
        open(std::string(), dir + "/new.docx");
        ASSERT_TRUE(screen->documentLoaded());
        screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, content);
        screen->setUsesHiddenTextView(true);
        screen->showKeyboard();
        settle();
        ASSERT_TRUE(screen->isKeyboardShown());
        ASSERT_TRUE(screen->txtViewHidden()->isFirstResponder());
    }
    std::string lastTold(const std::string& prefix)
    {
        for (auto it = told.rbegin(); it != told.rend(); ++it)
            if (it->compare(0, prefix.size(), prefix) == 0)
                return *it;
        return std::string();
    }
    pf::InterfaceOrientation turn(pf::DeviceOrientation o)
    {
        pf::Driver::rotate(o);
        settle(1);
        return pf::Application::shared().statusBarOrientation();
    }

    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    std::string dir;
    Shell shell;
    std::vector<std::string> told;
    pf::Ref<rOza_ScribentViewController> screen;
};

TEST_F(ScribentScreen, NewTextDocumentAndTheSavePathPreferred)
{
    // A new plain-text document is typed in Courier at 10 points and stays
    // unchanged.
    open(std::string(), dir + "/Notes.txt", u"Notes.txt");
    ASSERT_TRUE(screen->documentLoaded());
    {
        ScribentWorkLock held(screen->workThreadLock());
        EXPECT_EQ(screen->controller()->GetFontName(), u"Courier");
        EXPECT_EQ(screen->controller()->GetFontHeight(), ScribentViewController::kPlainTextFontTwips);
    }
    EXPECT_FALSE(screen->isDirty());

    // A file at the save path is what the user saw last: it is opened
    // rather than the local file.
    const std::string save = dir + "/saved.txt";
    std::ofstream(save) << "Saved words";
    open(kWpEdit, save);
    ASSERT_TRUE(screen->documentLoaded());
    EXPECT_EQ(text(), u"Saved words");
}

TEST_F(ScribentScreen, FailedShellSaveAnsweredYesAndCancelAfterTheWrite)
{
    // The shell's save fails (its folder is not there yet): "Confirmation"
    // offers the file as it was opened; Yes, once the folder exists, copies
    // the local file to the save path and the shell hears the save ended.
    const std::string save = dir + "/later/save.docx";
    open(kWpEdit, save);
    ASSERT_TRUE(screen->documentLoaded());
    select(0, 0);
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"Edited ");
    ASSERT_TRUE(screen->isDirty());
    shell.log.clear();
    screen->autoSaveIfNeeded(true);
    settle();
    EXPECT_NE(lastTold("save "), "");
    EXPECT_NE(lastTold("save ").find("status=1"), std::string::npos);
    EXPECT_EQ(lastTold("alert "), "alert \"Confirmation\" \"" +
                                      std::string("The document cannot be saved. Its folder does not exist. Keep the "
                                                  "file as it was opened?") +
                                      "\"");
    EXPECT_TRUE(screen->isDirty());
    std::vector<ZVAlertView*> alerts;
    for (pf::Window* w : pf::Window::windows())
        findAlerts(*w, alerts);
    ASSERT_EQ(alerts.size(), 1u);
    std::filesystem::create_directory(dir + "/later");
    ASSERT_TRUE(pressAlertButton(*alerts[0], u"Yes"));
    settle();
    // (Compared by size and content, not printed.)
    EXPECT_TRUE(readFile(save) == readFile(kWpEdit)) << readFile(save).size() << " bytes at the save path";
    EXPECT_EQ(shell.log, (std::vector<std::string>{"saved"}));

    // A cancel that comes once the file is written changes nothing: status
    // 0, the document clean, the shell told the save ended.
    select(0, 0);
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"Again ");
    ScribentViewController::setHold(false, true);
    shell.log.clear();
    screen->autoSaveIfNeeded(true);
    ScribentViewController::settle();
    ASSERT_EQ(ScribentViewController::heldWork(), 1);
    screen->cancelFileProcessingOperation();
    ScribentViewController::setHold(false, false);
    settle();
    EXPECT_NE(lastTold("save ").find("status=0"), std::string::npos);
    EXPECT_FALSE(screen->isDirty() && screen->controller()->IsDirty());
    EXPECT_EQ(shell.log, (std::vector<std::string>{"saved"}));
    ORX::SC_App::ScribentDocument reread(save);
    EXPECT_TRUE(reread.fileOpened());
}

TEST_F(ScribentScreen, FailingCommandRollsBackAndShowsCommandFailed)
{
    open(std::string(), dir + "/new.docx");
    ASSERT_TRUE(screen->documentLoaded());
    ORX::SC_App::ScribentController* wp = screen->controller();
    ASSERT_TRUE(screen->startOperation([wp] {
        wp->ReplaceOrInsertText(u"half", SC_CursorRange(0, 0));
        throw std::runtime_error("stops midway");
    }));
    settle(1);
    EXPECT_EQ(lastTold("alert "), "alert \"\" \"The command could not be carried out.\"");
    std::vector<ZVAlertView*> alerts;
    for (pf::Window* w : pf::Window::windows())
        findAlerts(*w, alerts);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(pressAlertButton(*alerts[0], u"OK"));
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
    EXPECT_FALSE(screen->bgOperationIsRunning());
    // The lock is free again.
    ASSERT_TRUE(ScribentWorkLock::TryHold(screen->workThreadLock()));
    ScribentWorkLock::Release(screen->workThreadLock());
}

TEST_F(ScribentScreen, HiddenViewDifferencesBecomeSingleEdits)
{
    struct Case
    {
        const char* what;
        std::u16string content;
        uint32_t caret;
        std::u16string hidden;       // what the hidden view holds first
        std::u16string typed;        // typed; empty: a backspace
        std::u16string from, to;     // else an autocorrection
        std::u16string after;        // the document's text after
        std::string edit;            // the edit told
        uint32_t caretAfter;         // the document's caret after
    };
    const std::vector<Case> cases = {
        {"a letter after a four-letter word", u"Alpha beta gamma", 10, u"beta", u"s", u"", u"",
         u"Alpha betas gamma", "edit 10 0 \"s\"", 11},
        {"a letter at a word's start", u"Alpha beta gamma", 11, u"a gamma", u"X", u"", u"", u"Alpha beta Xgamma",
         "edit 11 0 \"X\"", 12},
        {"a backspace", u"Alpha beta gamma", 11, u"a gamma", u"", u"", u"", u"Alpha betagamma", "edit 10 1 \"\"",
         10},
        {"punctuation before the word", u"One, two", 5, u"e, two", u"x", u"", u"", u"One, xtwo", "edit 5 0 \"x\"",
         6},
        {"an autocorrection", u"Alpha teh gamma", 9, u"teh", u"", u"teh", u"the", u"Alpha the gamma",
         "edit 7 2 \"he\"", 9},
        // The correction deletes a letter inside the word: the caret stays
        // after the word, where the next keystroke goes.
        {"an autocorrection that shortens the word", u"Alpha boook gamma", 11, u"boook", u"", u"boook", u"book",
         u"Alpha book gamma", "edit 9 1 \"\"", 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        openHiddenPath(c.content);
        select(c.caret, c.caret);
        EXPECT_EQ(screen->txtViewHidden()->text(), c.hidden);
        if (!c.from.empty())
        {
            ORX::SC_App::CustomTextView& v = *screen->txtViewHidden();
            const size_t at = c.hidden.find(c.from);
            pf::Ref<pf::TextPosition> a = v.positionFromPosition(*v.beginningOfDocument(), long(at));
            pf::Ref<pf::TextPosition> b = v.positionFromPosition(*a, long(c.from.size()));
            v.replaceRange(*v.textRangeFromPosition(*a, *b), c.to);
        }
        else if (c.typed.empty())
            pf::Driver::key("Backspace", 0);
        else
            pf::Driver::text(c.typed);
        settle();
        EXPECT_EQ(text(), c.after);
        const std::string line = lastTold("hidden: ");
        EXPECT_EQ(line.substr(line.rfind("edit ")), c.edit);
        {
            ScribentWorkLock held(screen->workThreadLock());
            const SC_CursorRange caret = screen->controller()->GetSelectedRange();
            EXPECT_EQ(caret.Lower(), c.caretAfter);
            EXPECT_EQ(caret.Upper(), c.caretAfter);
        }
    }
}

TEST_F(ScribentScreen, TabAtTheStartOfAListItemIndentsIt)
{
    open(std::string(), dir + "/new.docx");
    ASSERT_TRUE(screen->documentLoaded());
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"item");
    select(0, 0);
    {
        ScribentWorkLock held(screen->workThreadLock());
        screen->controller()->CreateList();
        screen->textView()->updateUIState();
    }
    // Not at the item's start: a tab is text.
    select(2, 2);
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"\t");
    settle();
    EXPECT_EQ(text(), u"it\tem");
    select(0, 0);
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"\t");
    settle(1);
    EXPECT_EQ(text(), u"it\tem");
    ScribentWorkLock held(screen->workThreadLock());
    ORX::SCEngine::Scribent_DOM& dom = *screen->document()->GetDom();
    ORX::Smart_ptr<ORX::SCEngine::SC_Paragraph> para = dom.MainTextStory().ParagraphList().GetParagraphFromTextOffset(0);
    EXPECT_EQ(1u, ORX::SCEngine::SC_ParaPropsRetriever::GetProperties(dom, 0, *para)->GetListLevel());
}

TEST_F(ScribentScreen, KeyboardLayoutAndThePlaceholderKeyboard)
{
    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->documentLoaded());
    // The view's own text input took the keyboard as the screen appeared:
    // the text view ends where the 216-point keyboard begins; Done on the
    // navigation bar; the state entry that brings it back.
    ASSERT_TRUE(screen->isKeyboardShown());
    EXPECT_EQ(screen->textView()->frame().y, 44);
    EXPECT_EQ(screen->textView()->frame().h, 460 - 44 - 216);
    EXPECT_TRUE(screen->isDoneButtonShown());
    EXPECT_EQ(std::count(screen->stateStackMethods().begin(), screen->stateStackMethods().end(), "showKeyboard"), 1);

    // Done: the placeholder keyboard (1 point) keeps the view first
    // responder; it never counts as shown.
    screen->onActionDone();
    settle();
    EXPECT_TRUE(screen->textView()->isFirstResponder());
    EXPECT_TRUE(pf::Keyboard::shared().isVisible());
    EXPECT_FALSE(screen->isKeyboardShown());
    EXPECT_EQ(screen->currentKeyboardHeight(), 0);
    // Without the keyboard the text ends above the phone's toolbar.
    EXPECT_EQ(screen->textView()->frame().h, 460 - 44 - 44);
    EXPECT_FALSE(screen->isDoneButtonShown());
    EXPECT_EQ(std::count(screen->stateStackMethods().begin(), screen->stateStackMethods().end(), "showKeyboard"), 0);

    // On the hidden view's path a keyboard of 10 points or less (no
    // placeholder there) does not count either.
    screen->setUsesHiddenTextView(true);
    pf::Notification small;
    small.name = pf::KeyboardDidShowNotification;
    small.userInfo = pf::Value(pf::Value::Dictionary{
        {pf::KeyboardFrameEndUserInfoKey, pf::valueWithRect(pg::Rect{0, 470, 320, 10})}});
    screen->keyboardWasShown(small);
    EXPECT_FALSE(screen->isKeyboardShown());
    EXPECT_EQ(screen->currentKeyboardHeight(), 10);

    // Asked again, the keyboard comes through the hidden view, and touches
    // wait only until it has arrived.
    screen->showKeyboard();
    EXPECT_TRUE(pf::Application::shared().isIgnoringInteractionEvents());
    settle();
    EXPECT_TRUE(screen->isKeyboardShown());
    EXPECT_TRUE(screen->txtViewHidden()->isFirstResponder());
    EXPECT_FALSE(pf::Application::shared().isIgnoringInteractionEvents());
}

TEST_F(ScribentScreen, RotationRefusalsAndTheLandscapeDoneButton)
{
    // The open-failure alert.
    const std::string broken = dir + "/broken.docx";
    std::ofstream(broken) << "PK\x03\x04 cut short";
    open(broken, dir + "/save.docx");
    ASSERT_TRUE(screen->openFileAlertView());
    EXPECT_EQ(turn(pf::DeviceOrientation::LandscapeLeft), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(lastTold("rotation"), "rotation to landscape right refused (open failure alert)");
    turn(pf::DeviceOrientation::Portrait);

    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->isKeyboardShown());
    EXPECT_EQ(turn(pf::DeviceOrientation::PortraitUpsideDown), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(lastTold("rotation"), "rotation to upside-down portrait refused (upside down)");

    // A command under way (held before it starts).
    ScribentViewController::setHold(true, false);
    ASSERT_TRUE(screen->startOperation([] {}));
    EXPECT_EQ(turn(pf::DeviceOrientation::LandscapeLeft), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(lastTold("rotation"), "rotation to landscape right refused (command running)");
    ScribentViewController::setHold(false, false);
    settle(1);
    turn(pf::DeviceOrientation::Portrait);

    // Allowed: the bars go, the text fills the screen above the landscape
    // keyboard, and Done sits 9 points from the view's right edge and 4
    // below its top.
    ASSERT_EQ(turn(pf::DeviceOrientation::LandscapeLeft), pf::InterfaceOrientation::LandscapeRight);
    EXPECT_FALSE(screen->isRotation());
    const pg::Rect t = screen->textView()->frame();
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.w, 480);
    EXPECT_EQ(t.h, 320 - 20 - 162);
    pf::Button* done = screen->keyboardDoneButton();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->frame().x + done->frame().w, t.x + t.w - 9);
    EXPECT_EQ(done->frame().y, t.y + 4);
    // Pressed, it puts the keyboard away; the text takes the height.
    done->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    settle();
    EXPECT_FALSE(screen->isKeyboardShown());
    EXPECT_FALSE(screen->keyboardDoneButton());
    EXPECT_EQ(screen->textView()->frame().h, 320 - 20);
    ASSERT_EQ(turn(pf::DeviceOrientation::Portrait), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(screen->textView()->frame().y, 44);
}

TEST_F(ScribentScreen, SearchFieldEscapesAndItsLimit)
{
    struct Case
    {
        std::u16string selected, field;
    } cases[] = {
        {u"a^b", u"a^^b"},          {u"a\tb", u"a^tb"},      {u"a\u2028b", u"a^lb"}, {u"a\u2029b", u"a\u00B6b"},
        {u"a\fb", u"a^mb"},         {u"a\u00A0b", u"a^sb"}, {u"^t", u"^^t"},         {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScribentViewController::escapedSearchText(c.selected), c.field);
    // The first 512 units are taken, then escaped.
    const std::u16string field = ScribentViewController::escapedSearchText(std::u16string(511, u'x') + u"\t" + u"yyyy");
    EXPECT_EQ(field, std::u16string(511, u'x') + u"^t");
}

TEST_F(ScribentScreen, WordCountShowsCharactersWithoutAndWithSpaces)
{
    EXPECT_EQ(ScribentViewController::wordCountMessage(3, 17, 2),
              u"Words: 3\nCharacters (no spaces): 15\nCharacters (with spaces): 17\n");
}

TEST_F(ScribentScreen, CommandsStatesBoldTwiceAndDeleteAtTheCaret)
{
    open(std::string(), dir + "/new.docx");
    ASSERT_TRUE(screen->documentLoaded());
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"word here");
    pf::Ref<CommandList> list = CommandList::sharedCommandList();
    for (uint32_t id : {52u, 53u})
        EXPECT_EQ(CommandController::kStateDisabled, list->getCommandByCommandId(id)->state()) << id;
    // A disabled command does nothing when fired.
    told.clear();
    list->getCommandByCommandId(53)->fireWithSender(nullptr);
    settle();
    EXPECT_EQ(lastTold("command:"), "");
    // Bold twice: two operations in turn, the text as it was.
    select(0, 4);
    list->getCommandByCommandId(10)->fireWithSender(nullptr);
    settle(1);
    {
        ScribentWorkLock held(screen->workThreadLock());
        EXPECT_TRUE(screen->controller()->IsBold());
    }
    list->getCommandByCommandId(10)->fireWithSender(nullptr);
    settle(1);
    {
        ScribentWorkLock held(screen->workThreadLock());
        EXPECT_FALSE(screen->controller()->IsBold());
    }
    EXPECT_EQ(CommandController::kStateNormal, list->getCommandByCommandId(61)->state());
    // Delete with a caret: the character before it.
    select(4, 4);
    list->getCommandByCommandId(44)->fireWithSender(nullptr);
    settle(1);
    EXPECT_EQ(text(), u"wor here");
}

TEST_F(ScribentScreen, AlignmentPanelWithoutDelegateAndItsState)
{
    pf::Ref<SCAlignmentComponent> panel = SCAlignmentComponent::create(pg::Rect{0, 0, 320, 160});
    // No delegate: the buttons and the drop do nothing.
    panel->incrFirstLineIndentAction();
    panel->decrParagraphIndentAction();
    panel->changeAlignment();
    // Both captions at one size.
    EXPECT_EQ(panel->firstLineIndentLabel().font().pointSize(), panel->paragraphIndentLabel().font().pointSize());
    EXPECT_GE(panel->firstLineIndentLabel().font().pointSize(), 9);
    panel->setHorizontalAlignment(2);
    EXPECT_EQ(2, panel->horizontalAlignment());
}

TEST_F(ScribentScreen, PhoneToolboxRefusesRotationWhileSlidingAndDoneClosesIt)
{
    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->documentLoaded());
    screen->onActionDone();
    settle();
    ASSERT_TRUE(screen->toolbar());
    const double before = screen->textView()->frame().h;
    ScribentViewController::fireCommand(1);
    EXPECT_TRUE(screen->toolbar()->toolboxIsShowing());
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation::LandscapeRight));
    settle(1);
    ASSERT_TRUE(screen->toolbar()->isToolboxMode());
    // The text ends where the toolbox begins; Done is offered.
    const pg::Rect t = screen->textView()->frame();
    EXPECT_EQ(t.y + t.h, screen->toolbar()->frame().y);
    EXPECT_LT(t.h, before);
    EXPECT_TRUE(screen->isDoneButtonShown());
    screen->onActionDone();
    settle(1);
    EXPECT_FALSE(screen->toolbar()->isToolboxMode());
    EXPECT_EQ(screen->textView()->frame().h, before);
    EXPECT_FALSE(screen->isDoneButtonShown());
}

} // namespace scribent_screen_test

namespace scribent_screen_test {

// A picked picture goes in at the caret; one that cannot be inserted (none,
// or over 8192 pixels on a side) leaves the text as it was and shows the
// CantInsertPicture alert.
TEST_F(ScribentScreen, PickedPicturesAreInsertedAtTheCaretOrRefused)
{
    const std::string photos = ZV_SOURCE_DIR "/apps/wordprocessor/screen/tests/apprun/";
    auto picture = [&](const char* name) {
        const std::string bytes = readFile(photos + name);
        pg::ImageRef bitmap = pg::Image::fromData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        return bitmap ? pf::Image::withBitmap(bitmap) : pf::ImageRef();
    };
    std::filesystem::copy_file(kWpEdit, dir + "/wpedit.docx");
    open(dir + "/wpedit.docx", dir + "/wpedit.docx");
    ASSERT_TRUE(screen->documentLoaded());
    const std::u16string before = text();
    struct Case
    {
        pf::ImageRef image;
        bool inserted;
    };
    const pf::ImageRef wide = picture("pick-wide.png");
    ASSERT_TRUE(wide) << "the 8193-pixel fixture decodes";
    const Case cases[] = {{pf::ImageRef(), false}, {wide, false}, {picture("pick-photo.png"), true}};
    for (const Case& c : cases)
    {
        told.clear();
        select(6, 6);
        screen->insertPickedImage(c.image);
        settle();
        std::vector<ZVAlertView*> alerts;
        for (pf::Window* w : pf::Window::windows())
            findAlerts(*w, alerts);
        if (c.inserted)
        {
            EXPECT_EQ(lastTold("insert picture"), "insert picture 48x32");
            EXPECT_TRUE(alerts.empty());
            const std::u16string after = text();
            ASSERT_EQ(after.size(), before.size() + 1);
            EXPECT_EQ(after.substr(0, 6), before.substr(0, 6));
            EXPECT_EQ(after.substr(7), before.substr(6));
        }
        else
        {
            EXPECT_EQ(lastTold("alert "), "alert \"\" \"The picture cannot be inserted.\"");
            EXPECT_EQ(text(), before);
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_TRUE(pressAlertButton(*alerts[0], u"OK"));
            settle();
        }
    }
}

} // namespace scribent_screen_test

namespace scribent_screen_test {

// A document opened without its password to modify (the notice answered
// OK) is read-only: the shell's close sheet offers no Save for it.
TEST_F(ScribentScreen, ModifyProtectedDocumentIsReadOnly)
{
    struct Case
    {
        const char* file;
        bool notice, readOnly;
    } cases[] = {{"/openxml/docx/tests/data/lo-modify.docx", true, true},
                 {"/apps/wordprocessor/core/tests/data/wpedit.docx", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string copy = dir + "/opened.docx";
        std::filesystem::copy_file(std::string(ZV_SOURCE_DIR) + c.file, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        open(copy, copy);
        std::vector<ZVAlertView*> alerts;
        for (pf::Window* w : pf::Window::windows())
            findAlerts(*w, alerts);
        ASSERT_EQ(alerts.size(), c.notice ? 1u : 0u);
        if (c.notice)
        {
            EXPECT_EQ(alerts[0]->title(), u"Restricted");
            ASSERT_TRUE(pressAlertButton(*alerts[0], u"OK"));
            settle();
        }
        ASSERT_TRUE(screen->documentLoaded());
        EXPECT_EQ(screen->isReadOnly(), c.readOnly);
    }
}

// The restore archive holds the zoom, the first visible character, the
// selection's ends and the formatting pending at the caret; a relaunch
// gives the caret its bold back. An archive of the earlier keys is read.
TEST_F(ScribentScreen, RestoreArchiveKeysAndThePendingFormat)
{
    const std::string copy = dir + "/wpedit.docx";
    std::filesystem::copy_file(kWpEdit, copy);
    open(copy, copy);
    ASSERT_TRUE(screen->documentLoaded());
    select(4, 4);
    {
        ScribentWorkLock held(screen->workThreadLock());
        ASSERT_FALSE(screen->controller()->IsBold());
        screen->controller()->ToggleBold();
        ASSERT_TRUE(screen->controller()->IsBold());
    }
    pf::KeyedArchiver archiver;
    screen->saveStateWithCoder(archiver);
    const std::vector<uint8_t> data = archiver.finishEncoding();
    {
        pf::KeyedUnarchiver keys(data);
        for (const char* key : {"ZoomFactor", "FirstVisibleCharPos", "CursorPosAnchor", "CursorPosCursor", "ClipDrawState"})
            EXPECT_TRUE(keys.containsValueForKey(key)) << key;
        for (const char* key : {"IsDirtyKey", "SelectionStartKey", "ZoomKey"})
            EXPECT_FALSE(keys.containsValueForKey(key)) << key;
    }
    // The relaunch: the same file opened anew, its state restored.
    open(copy, copy);
    ASSERT_TRUE(screen->documentLoaded());
    {
        ScribentWorkLock held(screen->workThreadLock());
        EXPECT_FALSE(screen->controller()->IsBold());
    }
    {
        pf::KeyedUnarchiver unarchiver(data);
        screen->loadStateWithCoder(unarchiver);
    }
    {
        ScribentWorkLock held(screen->workThreadLock());
        EXPECT_EQ(screen->controller()->GetSelectedRange().First(), 4u);
        EXPECT_EQ(screen->controller()->GetSelectedRange().Second(), 4u);
        EXPECT_TRUE(screen->controller()->IsBold());
    }
    // An archive written before: its selection and zoom.
    pf::KeyedArchiver earlier;
    earlier.encodeInt32("SelectionStartKey", 6);
    earlier.encodeInt32("SelectionEndKey", 10);
    earlier.encodeDouble("ZoomKey", 1.5);
    earlier.encodeDouble("ScrollOffsetYKey", 0);
    open(copy, copy);
    {
        pf::KeyedUnarchiver unarchiver(earlier.finishEncoding());
        screen->loadStateWithCoder(unarchiver);
    }
    EXPECT_NEAR(screen->textView()->zoom(), 1.5, 1e-6);
    ScribentWorkLock held(screen->workThreadLock());
    EXPECT_EQ(screen->controller()->GetSelectedRange().First(), 6u);
    EXPECT_EQ(screen->controller()->GetSelectedRange().Second(), 10u);
}

// The back button: refused on its side; otherwise the find bar and the
// toolbox go before the shell is asked to close the screen; a load still
// running is cancelled.
TEST_F(ScribentScreen, BackButtonStepsAndRefusals)
{
    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->documentLoaded());
    ASSERT_EQ(turn(pf::DeviceOrientation::LandscapeLeft), pf::InterfaceOrientation::LandscapeRight);
    shell.log.clear();
    EXPECT_FALSE(screen->navigationBarShouldPopItem());
    EXPECT_TRUE(shell.log.empty());
    EXPECT_EQ(lastTold("back"), "back refused (landscape)");
    ASSERT_EQ(turn(pf::DeviceOrientation::Portrait), pf::InterfaceOrientation::Portrait);

    screen->showFinderView();
    settle(1);
    ASSERT_TRUE(screen->finderView());
    EXPECT_FALSE(screen->navigationBarShouldPopItem());
    settle(1);
    EXPECT_FALSE(screen->finderView());
    EXPECT_FALSE(screen->isKeyboardShown());
    EXPECT_EQ(shell.log, (std::vector<std::string>{"close"}));

    // A load held at its start: back cancels it, and the screen asks to
    // close once more when the load has given up.
    ScribentViewController::setHold(true, false);
    open(kWpEdit, dir + "/save.docx");
    ASSERT_EQ(ScribentViewController::heldWork(), 1);
    shell.log.clear();
    EXPECT_FALSE(screen->navigationBarShouldPopItem());
    ScribentViewController::setHold(false, false);
    settle();
    EXPECT_FALSE(screen->documentLoaded());
    EXPECT_EQ(shell.log, (std::vector<std::string>{"close", "cancel saving", "close"}));
}

// Commands given while one runs are queued and run after it, in order; the
// overlay comes once and goes after the last.
TEST_F(ScribentScreen, CommandsRunInTurnOnTheSerialQueue)
{
    open(std::string(), dir + "/new.docx");
    ASSERT_TRUE(screen->documentLoaded());
    std::vector<int> order;
    told.clear();
    ScribentViewController::setHold(true, false);
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(screen->startOperation([&order, i] { order.push_back(i); },
                                           [&order, i] { order.push_back(10 * i); }))
            << i;
    EXPECT_EQ(screen->operationsQueued(), 3);
    pf::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(order.empty());
    ScribentViewController::setHold(false, false);
    settle(1);
    EXPECT_EQ(order, (std::vector<int>{1, 10, 2, 20, 3, 30}));
    EXPECT_EQ(std::count(told.begin(), told.end(), "overlay on"), 1);
    EXPECT_EQ(std::count(told.begin(), told.end(), "overlay off"), 1);
    EXPECT_FALSE(screen->bgOperationIsRunning());
}

// The toolbox follows what a command made of the selection: B lights as
// soon as the bold it asked for is done.
TEST_F(ScribentScreen, ToolboxFollowsTheSelectionsFormatAtOnce)
{
    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->documentLoaded());
    screen->onActionDone();
    settle();
    ScribentViewController::fireCommand(1);
    settle(1);
    ASSERT_TRUE(screen->toolbar()->toolboxView());
    auto* page = dynamic_cast<ToolboxFontPage*>(screen->toolbar()->toolboxView()->currentContentView());
    ASSERT_TRUE(page);
    select(0, 5);
    page->documentSelectionChanged();
    ASSERT_FALSE(page->fontAttrSegmentedControl()->isItemSelected(0));
    // As a tap on B: the change is an operation, the page asked at once.
    page->modelDelegate()->toggleBold();
    page->documentSelectionChanged();
    settle(1);
    EXPECT_TRUE(page->fontAttrSegmentedControl()->isItemSelected(0));
}

// The highlight grid marks the highlight the text has, the dark cyan,
// magenta and yellow too (their swatches are the 139 forms, while the
// document reads the Word 97 index as the 128 form).
TEST_F(ScribentScreen, HighlightGridMarksTheTextsHighlight)
{
    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->documentLoaded());
    screen->onActionDone();
    settle();
    ScribentViewController::fireCommand(1);
    settle(1);
    ASSERT_TRUE(screen->toolbar()->toolboxView());
    ToolboxMainView& toolbox = *screen->toolbar()->toolboxView();
    auto* page = dynamic_cast<ToolboxFontPage*>(toolbox.currentContentView());
    ASSERT_TRUE(page);
    select(0, 5);
    const std::vector<pf::Color> swatches = ToolboxColorPicker::swatches(1);
    for (_Point2D cell : {_Point2D{0, 0}, _Point2D{2, 1}, _Point2D{3, 1}, _Point2D{1, 2}})
    {
        SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
        page->modelDelegate()->setHighlightColor(swatches[cell.y * 5 + cell.x]);
        settle(1);
        page->colorSegmentedControl()->setSelectedSegmentIndex(1);
        page->fontColorButtonPressed();
        settle(1);
        auto* grid = dynamic_cast<ToolboxColorPicker*>(toolbox.fullSizeItem().get());
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->pickerMode(), 1);
        EXPECT_EQ(grid->selectedItem(), cell);
        toolbox.exitFullSizeMode(true);
        settle(1);
    }
}

// On the phone a turn under way counts as the view's active state: the
// timer's autosave waits for it (3 s) instead of saving mid-turn.
TEST_F(ScribentScreen, TimerAutosaveWaitsForAPhoneTurn)
{
    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->documentLoaded());
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"Turned ");
    settle();
    ASSERT_TRUE(screen->isDirty());
    ASSERT_FALSE(screen->textView()->isInActiveState());
    ASSERT_TRUE(screen->shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation::LandscapeRight));
    EXPECT_TRUE(screen->textView()->isInActiveState());
    told.clear();
    screen->autoSaveTimerFired(true);
    settle();
    EXPECT_EQ(lastTold("save "), "");
    ASSERT_TRUE(screen->autoSaveTimer());
    EXPECT_NEAR(screen->autoSaveTimer()->fireDate() - clock.now(), 3, 0.5);
    screen->rotationFinished();
}

// The bundle is counted by the screens: the last one to go releases it,
// and the next screen loads it again.
TEST_F(ScribentScreen, ScreensCountTheirUseOfTheBundle)
{
    ASSERT_FALSE(screen);
    const int before = gScribentViewerBundleRefCounter;
    {
        pf::Ref<ScribentViewController> a = pf::make<ScribentViewController>();
        pf::Ref<ScribentViewController> b = pf::make<rOza_ScribentViewController>();
        EXPECT_EQ(gScribentViewerBundleRefCounter, before + 2);
        b.reset();
        EXPECT_EQ(gScribentViewerBundleRefCounter, before + 1);
        EXPECT_TRUE(gScribentViewerBundle);
    }
    EXPECT_EQ(gScribentViewerBundleRefCounter, before);
    EXPECT_EQ(bool(gScribentViewerBundle), before > 0);
    pf::Ref<ScribentViewController> again = pf::make<ScribentViewController>();
    ASSERT_TRUE(gScribentViewerBundle);
    EXPECT_EQ(ScribentLocalizedString(u"Loading a File"), u"Loading a File");
}

// A load hands the shell the texts of its prompt; a save hands none.
TEST_F(ScribentScreen, LoadNamesItselfToTheShell)
{
    const std::string copy = dir + "/wpedit.docx";
    std::filesystem::copy_file(kWpEdit, copy);
    shell.processing.clear();
    open(copy, copy);
    ASSERT_TRUE(screen->documentLoaded());
    ASSERT_EQ(shell.processing.size(), 1u);
    const pf::Value& load = shell.processing[0];
    ASSERT_EQ(load.kind(), pf::Value::Kind::Dictionary);
    EXPECT_EQ(load[u"CancelFileProcessingMessageTitleKey"].string(), u"Loading a File");
    EXPECT_EQ(load[u"CancelFileProcessingMessageTextKey"].string(),
              u"You are currently loading a file. Opening a new file will cancel this process. Would you like to "
              u"Resume loading a file or Open the new file?");
    select(0, 0);
    screen->changeTextInRangeWithText(ORX::SC_App::EditRequest::kNotFound, 0, u"Saved ");
    screen->autoSaveIfNeeded(true);
    settle();
    ASSERT_EQ(shell.processing.size(), 2u);
    EXPECT_EQ(shell.processing[1][u"CancelFileProcessingMessageTitleKey"].kind(), pf::Value::Kind::Null);
}

// Without a photo library the edit menu's Insert Picture at the caret
// still opens the shell's picker (its local documents), and the picture
// picked there goes in at the caret; the picker goes with its dismissal.
TEST_F(ScribentScreen, PictureInsertedFromTheEditMenuWithoutAlbums)
{
    setenv("ZELVANE_PHOTOS", (dir + "/no-photos").c_str(), 1);
    shell.picker = pf::make<FakePicker>();
    open(kWpEdit, dir + "/save.docx");
    ASSERT_TRUE(screen->documentLoaded());
    const std::u16string before = text();
    select(6, 6);
    screen->textView()->showClipboardUI();
    settle();
    pf::MenuController& menu = pf::MenuController::shared();
    const std::vector<std::u16string> titles = menu.visibleTitles();
    const auto item = std::find(titles.begin(), titles.end(), u"Insert Picture");
    ASSERT_NE(item, titles.end());
    shell.log.clear();
    menu.performItem(size_t(item - titles.begin()));
    settle(1);
    EXPECT_EQ(shell.log, (std::vector<std::string>{"picker"}));
    EXPECT_EQ(lastTold("pick image"), "pick image: the local documents");
    pf::Ref<ZVImagePickerDelegate> delegate = shell.picker->delegate.lock();
    ASSERT_TRUE(delegate);
    const std::string bytes = readFile(ZV_SOURCE_DIR "/apps/wordprocessor/screen/tests/apprun/pick-photo.png");
    pg::ImageRef bitmap = pg::Image::fromData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_TRUE(bitmap);
    delegate->imagePickerDidFinishPickingImage(*shell.picker, pf::Image::withBitmap(bitmap));
    settle(1);
    EXPECT_EQ(lastTold("insert picture"), "insert picture 48x32");
    EXPECT_EQ(text().size(), before.size() + 1);
    // The screen lets its picker go once it is dismissed (with it the
    // picker's levels, entries and thumbnails).
    pf::Weak<FakePicker> picker = shell.picker;
    pf::Weak<pf::ViewController> page = shell.picker->list;
    shell.picker.reset();
    settle(1);
    EXPECT_TRUE(picker.expired());
    EXPECT_TRUE(page.expired());
    unsetenv("ZELVANE_PHOTOS");
}

// A file named .doc or .docx that is neither a compound file nor a package
// is refused, never opened as text, and stays as it was; an earlier Word's
// file is named in the alert.
TEST_F(ScribentScreen, EarlierWordAndOtherFilesNamedDocAreRefused)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* alert;
    };
    const std::string word2("\xDB\xA5\x2D\x00\x00\x00\x09\x04 Word 2.0 text", 20);
    const std::string cantOpen = "The file cannot be opened: it is damaged or not a document.";
    // The kit's texts name what the user can act on.
    gSharedResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/kit/resources/SharedRes.bundle");
    ASSERT_TRUE(gSharedResBundle);
    const Case cases[] = {
        {"old.doc", word2, "The file cannot be opened: it was written by Word 2.0, which the word processor does not read."},
        {"notes.doc", "plain words, not a document", cantOpen.c_str()},
        {"notes.docx", "plain words, not a package", cantOpen.c_str()},
        // A workbook named .doc: named for both kinds, not called damaged.
        {"Budget.doc", readFile(ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.xls"),
         "The file cannot be opened: its name says a Word document (.doc), but it holds an Excel workbook (.xls). "
         "Renamed with the ending of what it holds, it opens."},
        // Agile encryption: said once, without a password prompt that no
        // password would get past.
        {"Agile.docx", readFile(ZV_SOURCE_DIR "/apps/kit/document/tests/data/agile.docx"),
         "The file cannot be opened: it is protected with agile encryption, the kind current versions of Office "
         "use, which Zelvane does not decrypt."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        open(path, path);
        EXPECT_FALSE(screen->documentLoaded());
        ASSERT_TRUE(screen->openFileAlertView());
        EXPECT_EQ(lastTold("alert "), std::string("alert \"Error\" \"") + c.alert + "\"");
        close();
        EXPECT_EQ(readFile(path), c.bytes);
    }
    // A named pipe with a document's name: refused without being opened
    // (nothing writes into it, so an open would wait for ever), not shown
    // as a new document.
    const std::string pipe = dir + "/Pipe.doc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    open(pipe, dir + "/autosave-of-pipe.doc");
    EXPECT_FALSE(screen->documentLoaded());
    ASSERT_TRUE(screen->openFileAlertView());
    EXPECT_EQ(lastTold("alert "), "alert \"Error\" \"The file cannot be opened: it is not a regular file (a pipe, a "
                                  "device or a folder), and only regular files are read.\"");
    close();
    gSharedResBundle.reset();
}

} // namespace scribent_screen_test
