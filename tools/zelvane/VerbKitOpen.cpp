// zelvane kit-open FILE [--password P]... [--cancel] [--modify P]
// [--background --save-state OUT] [--restore IN] [--snapshots DIR
// [--landscape]]: opens a .doc, .xls, .ppt, .docx, .xlsx or .pptx as an
// editor's viewer does, headless on the virtual clock: the kit's base
// viewer over KitHostDocument runs the password step and every alert is
// answered from the arguments. Each --password is typed into the prompt and
// confirmed with the Done key; Retry while passwords remain; Cancel when
// they run out or with --cancel; OK on the notice. Prints each alert
// (context, title, message, buttons), each answer (with the number of
// characters typed, never the text), "open allowed=0|1 readonly=0|1" and
// then "loaded" or "closed". --modify tries a password to modify on a
// document whose file reserves writing, once it may be opened, as the user
// does to edit in place: "modify allowed=0|1" (with the number of
// characters) before the outcome; without it such a document stays
// read-only. --snapshots writes the screen's picture while each alert shows
// (DIR/N-CONTEXT.png, N counting from 1), with the device in landscape
// under --landscape. --background sends the application to the
// background after loading and writes the viewer's restore archive to OUT
// (the document stays open, as in an application the system stops there:
// its password stays in the secret store for the next launch); --restore
// starts from such an archive.
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/document/ZVDocumentPasswordPrompt.h"
#include "apps/kit/document/ZVViewController.h"
#include "apps/kit/feedback/ZVFeedbackViews.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/controls/PfButton.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/KitHostDocument.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace {

std::string kitOpenQuoted(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : zvplatform::utf::Utf16ToUtf8(text))
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    return out + "\"";
}

class KitOpenViewer : public ZVViewController
{
public:
    std::optional<std::u16string> modifyPassword;

    ~KitOpenViewer() override { ZVWipeText(modifyPassword); }
    void documentPasswordValidationDidComplete(ZVDocumentPasswordValidator& validator) override
    {
        ZVDocument* document = validator.document();
        if (modifyPassword && validator.openAllowed() && document && document->modifyPasswordProtected())
        {
            const bool allowed = document->ModifyAllowed(*modifyPassword);
            std::printf("modify allowed=%d (%zu characters)\n", allowed ? 1 : 0, modifyPassword->size());
        }
        ZVWipeText(modifyPassword);
        const bool readOnly = document && document->readOnly();
        std::printf("open allowed=%d readonly=%d\n", validator.openAllowed() ? 1 : 0, readOnly ? 1 : 0);
        ZVViewController::documentPasswordValidationDidComplete(validator);
    }
    void loadDocument(ZVDocument*) override { std::printf("loaded\n"); }
};

class KitOpenShell : public ZVApplicationInterfaceProtocol
{
public:
    pf::Ref<pf::Object> progressDialog() override { return nullptr; }
    bool documentViewerWantsPrevFileOnlyCheck(ZVViewController&, bool) override { return false; }
    bool documentViewerWantsNextFileOnlyCheck(ZVViewController&, bool) override { return false; }
    void documentViewerWantsCancelSaving(ZVViewController&) override {}
    void documentViewerSaveDidFinish(ZVViewController&) override {}
    void setDocumentViewerRestoreData(const std::optional<std::vector<uint8_t>>& data) override { restoreData = data; }
    std::optional<std::vector<uint8_t>> restoreData;
    void documentViewerWantsClose(ZVViewController&) override { std::printf("closed\n"); }
    pf::Ref<pf::Object> documentViewerWantsImagePicker(ZVViewController&) override { return nullptr; }
};

ZVAlertView* kitOpenShownAlert()
{
    // A panel lies in the turned view of its window.
    for (pf::Window* w : pf::Window::windows())
        if (!w->isHidden())
            for (const auto& turned : w->subviews())
                for (const auto& v : turned->subviews())
                    if (auto* a = dynamic_cast<ZVAlertView*>(v.get()); a && a->isVisible())
                        return a;
    return nullptr;
}

void kitOpenSettle(pf::VirtualClock& clock)
{
    for (int i = 0; i < 8; ++i)
    {
        pf::RunLoop::main().runUntilIdle();
        clock.advance(0.25);
    }
    pf::RunLoop::main().runUntilIdle();
}

int runKitOpen(const std::vector<std::string>& args)
{
    const char* usage =
        "usage: zelvane kit-open FILE [--password P]... [--cancel] [--modify P] [--background --save-state OUT] "
        "[--restore IN] [--snapshots DIR [--landscape]]";
    if (args.empty() || args[0].empty() || args[0][0] == '-')
        return zelvane::fail(usage);
    const std::string path = args[0];
    std::deque<std::u16string> passwords;
    bool cancel = false, background = false, landscape = false;
    std::string saveState, restore, snapshots;
    std::optional<std::u16string> modify;
    for (size_t i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--password" && i + 1 < args.size())
        {
            std::u16string p;
            const std::string& text = args[++i];
            if (!zvplatform::utf::Utf8ToUtf16(text.data(), text.size(), p))
                return zelvane::fail("--password: not UTF-8 text");
            passwords.push_back(std::move(p));
        }
        else if (args[i] == "--modify" && i + 1 < args.size() && !modify)
        {
            std::u16string p;
            const std::string& text = args[++i];
            if (!zvplatform::utf::Utf8ToUtf16(text.data(), text.size(), p))
                return zelvane::fail("--modify: not UTF-8 text");
            modify = std::move(p);
        }
        else if (args[i] == "--cancel")
            cancel = true;
        else if (args[i] == "--snapshots" && i + 1 < args.size())
            snapshots = args[++i];
        else if (args[i] == "--landscape")
            landscape = true;
        else if (args[i] == "--background")
            background = true;
        else if (args[i] == "--save-state" && i + 1 < args.size())
            saveState = args[++i];
        else if (args[i] == "--restore" && i + 1 < args.size())
            restore = args[++i];
        else
            return zelvane::fail(usage);
    }
    if (background != !saveState.empty() || (landscape && snapshots.empty()))
        return zelvane::fail(usage);
    if (!snapshots.empty() && !zelvane::ensureFolder(snapshots))
        return zelvane::kExitFailure;
    std::string restoreBytes;
    if (!restore.empty() && !zelvane::readSmallFile(restore, restoreBytes, 16))
        return zelvane::kExitFailure;
    FILE* probe = zelvane::openInput(path);
    if (!probe)
        return zelvane::kExitFailure;
    std::fclose(probe);

    pf::VirtualClock clock;
    clock.install();
    // A phone's screen; held sideways for --landscape, its picture upright
    // as the user sees it (the keyboard then has its landscape height).
    const pf::Size screen = landscape ? pf::Size{480, 320} : pf::Size{320, 480};
    pf::Screen::main().configure(screen, 1);
    pf::Ref<pf::Window> window = pf::Window::create(pg::Rect{0, 0, screen.w, screen.h});
    window->makeKeyAndVisible();
    KitOpenShell shell;
    auto viewer = pf::make<KitOpenViewer>();
    viewer->modifyPassword = std::move(modify);
    ZVWipeText(modify);
    viewer->setApplicationInterfaceObject(&shell);
    viewer->view();
    if (!restore.empty())
        viewer->setViewerParametersDict(pf::Value(pf::Value::Dictionary{
            {kDocumentViewerRestoreDataKey,
             pf::Value::data(std::vector<uint8_t>(restoreBytes.begin(), restoreBytes.end()))}}));

    auto document = std::make_unique<zelvane::KitHostDocument>();
    int status = 0;
    try
    {
        if (!document->OpenFile(path))
            status = zelvane::fail(path + ": cannot open");
    }
    catch (const CsException& e)
    {
        status = zelvane::fail(path + ": restriction check failed (" + std::to_string(e.m_code) + ")");
    }
    if (status == 0)
    {
        viewer->startDocumentPasswordValidation(std::move(document));
        kitOpenSettle(clock);
        int pictures = 0;
        for (int guard = 0; guard < 1000; ++guard)
        {
            ZVAlertView* alert = kitOpenShownAlert();
            if (!alert)
                break;
            std::string line = "alert " + zvplatform::utf::Utf16ToUtf8(alert->context()) + " " +
                               kitOpenQuoted(alert->title()) + " " + kitOpenQuoted(alert->message());
            for (int b = 0; b < alert->numberOfButtons(); ++b)
                line += " " + kitOpenQuoted(alert->buttonTitleAtIndex(b));
            std::printf("%s\n", line.c_str());
            if (!snapshots.empty())
            {
                const std::string picture = snapshots + "/" + std::to_string(++pictures) + "-" +
                                            zvplatform::utf::Utf16ToUtf8(alert->context()) + ".png";
                ORX::SaveFailure failure;
                if (!pf::Driver::savePng(picture, 0, &failure))
                {
                    status = zelvane::failWrite(picture, failure);
                    cancel = true;
                }
            }
            auto* prompt = dynamic_cast<ZVDocumentPasswordPrompt*>(alert);
            const std::u16string context = alert->context();
            if (prompt && !cancel && !passwords.empty())
            {
                std::u16string typed = std::move(passwords.front());
                passwords.pop_front();
                std::printf("answer 1 (%zu characters)\n", typed.size());
                prompt->setSecureText(typed);
                ZVWipeText(typed);
                prompt->textFieldShouldReturn(*prompt->secureTextField());
            }
            else if (context == kIncorrectDocumentOpenPasswordAlertViewContext && !cancel && !passwords.empty())
            {
                std::printf("answer 1\n");
                alert->buttons()[1]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
            }
            else
            {
                std::printf("answer 0\n");
                alert->buttons()[0]->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
            }
            kitOpenSettle(clock);
        }
        if (viewer->currentDocument())
            viewer->openFileFinished(viewer->currentDocument());
        if (background && viewer->currentDocument())
        {
            pf::Application::shared().enterBackground();
            kitOpenSettle(clock);
            viewer->saveState();
            viewer->currentDocument()->keepStateItemOnClose();
            if (!shell.restoreData || !pf::KeyedArchiver::writeFile(saveState, *shell.restoreData))
                status = zelvane::fail(saveState + ": cannot write");
        }
    }
    for (auto& p : passwords)
        ZVWipeText(p);
    viewer->teardownViewer();
    viewer.reset();
    window.reset();
    pf::RunLoop::main().runUntilIdle();
    pf::Clock::install(nullptr);
    std::fflush(stdout);
    return status;
}

zelvane::VerbRegistrar registerKitOpen({"kit-open",
                                        "FILE [--password P]... [--cancel] [--modify P] [--background --save-state OUT] "
                                        "[--restore IN] [--snapshots DIR [--landscape]]",
                                        "open a document through the kit's viewer, answering its password alerts",
                                        runKitOpen});

} // namespace
