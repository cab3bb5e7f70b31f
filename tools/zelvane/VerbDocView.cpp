// zelvane doc-view FILE OUT.png [--password P] [--size WxH] [--zoom Z]
// [--caret POS] [--select A B] [--scroll DY] [--pages] [--text]
// [--script S [--out DIR] [--save DOC]]: binds FILE, opened as the word processor
// opens it, to a rich-text view of W x H points (320 x 416 by default),
// places the caret or the selection with its markers as the controller
// would, scrolls the text up by DY points (down for a negative DY) as a
// drag of the view's transparent scroll view does, draws the view with its layers (the caret steady) and writes the
// PNG; prints "caret X Y W H" (the caret's rectangle, or "caret hidden") and
// "selection A B"; with --text first one line per drawn line of text,
// 'line Y "TEXT"' (Y its baseline, the pieces in order left to right,
// raised and lowered ones with their line).
// With --pages the page preview is drawn instead, over the
// view's document adapter, and "pages N" is printed with one line per
// page, 'page I FIRST "TEXT"' (its first character and its first line of
// text). With --script the view is first responder in a window of its
// size on the virtual clock and runs the script's input commands (tap X Y
// or tap at POS, drag, touch, key, type, mark, unmark, replace A B "TEXT"
// (the keyboard's autocorrection), keyboard dismiss, tick, menu item N, snapshot NAME into
// --out DIR), printing each edit request ('edit POS LEN "TEXT"'), and after
// each line what changed: "selection A B", "menu" with the items shown,
// "magnifier on|off"; --save then writes the edited document (by its
// extension, as wp-doc --save does). A file it cannot
// read, a bad size, zoom or position: one line, exit 2.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/Controller/ScribentController.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "apps/wordprocessor/view/PageView.h"
#include "apps/wordprocessor/view/RichTextView.h"
#include "engines/richtext/DocumentView.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextLine.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "foundation/engine/Utf8.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgFont.h"
#include "platform/controls/PfMenuController.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WpDocOpen.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the verbs are compiled in batches.
namespace doc_view_verb {

using namespace ORX::SC_App;

const char kUsage[] = "FILE OUT.png [--password P] [--size WxH] [--zoom Z] [--caret POS] [--select A B] "
                      "[--scroll DY] [--pages] [--text] [--script S [--out DIR] [--save DOC]]";

// The screen around the view: its lock and controller.
class ViewScreen : public RichTextViewController, public ScribentControllerContainer
{
public:
    pf::RecursiveLock& workThreadLock() override { return lock; }
    ScribentController* controller() override { return &wp; }
    ScribentWordView* wordView() override { return view.get(); }
    void registerUndoOperation() override {}
    void resetUndoOperationStack() override {}
    // The screen's edit, as the word-processor screen performs it: the
    // range (the selection for kNotFound) replaced by the text, an empty
    // text deleting backwards, a line feed starting a paragraph.
    void changeTextInRangeWithText(uint32_t location, uint32_t length, const std::u16string& text) override;
    bool isKeyboardShown() override { return pf::Keyboard::shared().isVisible(); }

    pf::RecursiveLock lock;
    ScribentController wp;
    pf::Ref<RichTextView> view;
    // Where the script's lines go (null: nowhere).
    std::string* log = nullptr;
};

void ViewScreen::changeTextInRangeWithText(uint32_t location, uint32_t length, const std::u16string& text)
{
    ScribentWorkLock held(lock);
    if (location != EditRequest::kNotFound)
    {
        wp.SetSelectedRange(ORX::SCEngine::SC_CursorRange(location, location + length));
        view->updateUIState();
    }
    if (log)
    {
        const ORX::SCEngine::SC_CursorRange s = view->SelectedRange();
        *log += "edit " + std::to_string(s.Lower()) + " " + std::to_string(s.Length()) + " " +
                zelvane::scriptQuoted(text) + "\n";
    }
    if (text.empty())
        wp.Backspace();
    else if (text == u"\n")
        wp.InsertParagraph();
    else
        wp.ReplaceOrInsertText(text, view->GetSelectionForReplacement());
    view->updateCursor();
    view->setNeedsDisplayToCursor();
}

// The menu's commands of the screen, standing in for its clipboard and
// selection commands: each says it fired; select and select all also
// select (the word at the caret, the whole text).
void registerMenuCommands(ViewScreen& screen, const pf::Ref<pf::Object>& owner)
{
    const pf::Ref<CommandList> list = CommandList::sharedCommandList();
    const std::pair<uint32_t, const char*> names[] = {{41, "cut"}, {42, "copy"}, {43, "paste"}, {46, "select"},
                                                       {47, "selectAll"}};
    for (const auto& n : names)
    {
        const pf::Ref<CommandController> command = pf::make<CommandController>(CommandController::kTypePlain);
        command->setDelegate(owner);
        const uint32_t id = n.first;
        const std::string name = n.second;
        ViewScreen* at = &screen;
        command->setSelector([at, id, name](pf::Object&, pf::Object*, pf::Object*) {
            if (at->log)
                *at->log += "command " + name + "\n";
            ScribentWorkLock held(at->lock);
            ORX::SCEngine::Scribent_DOM* dom = at->view->document() ? at->view->document()->GetDom() : nullptr;
            if (!dom)
                return;
            ORX::SCEngine::SC_DocumentText& text = dom->MainTextStory().GetDocText();
            if (id == 46)
                at->view->setSelectedRange(text.WordFromCharPosForFormatting(at->view->SelectedRange().Second()));
            else if (id == 47 && text.GetNumChars() > 1)
                at->view->setSelectedRange(ORX::SCEngine::SC_CursorRange(0, text.GetNumChars() - 1));
            else
                return;
            at->view->updateCursor();
            at->view->showClipboardUIIfNeeded();
        });
        list->addCommandWithCommandId(command, id);
    }
}

// Runs the input commands of a script on the bound view, appending what
// they print to out; false after printing why a line cannot run.
bool runViewScript(ViewScreen& screen, const std::string& script, const std::string& outFolder, std::string& out,
                   pf::VirtualClock& clock)
{
    zelvane::UiScriptOptions options;
    screen.log = &out;
    RichTextView& view = *screen.view;
    std::string selection, menu, magnifier;
    auto report = [&] {
        std::string now;
        {
            ScribentWorkLock held(screen.lock);
            const ORX::SCEngine::SC_CursorRange s = view.SelectedRange();
            now = "selection " + std::to_string(s.First()) + " " + std::to_string(s.Second());
        }
        if (now != selection)
            out += now + "\n";
        selection = now;
        pf::MenuController& m = pf::MenuController::shared();
        std::string items = "menu";
        if (m.isMenuVisible())
            for (const std::u16string& t : m.visibleTitles())
                items += " " + zelvane::scriptQuoted(t);
        if (items != menu)
            out += items + "\n";
        menu = items;
        const std::string mag = std::string("magnifier ") + (view.magnificationIsOn() ? "on" : "off");
        if (mag != magnifier)
            out += mag + "\n";
        magnifier = mag;
    };
    report();
    std::istringstream lines(script);
    int number = 0;
    size_t events = 0;
    for (std::string text; std::getline(lines, text);)
    {
        ++number;
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#')
            continue;
        try
        {
            zelvane::ScriptLine line;
            line.words = zelvane::splitScriptWords(text, number);
            line.line = number;
            line.options = &options;
            const std::string cmd = line.next("command");
            if (++events > options.maxEvents)
                line.error("too many commands");
            if (cmd == "tap")
            {
                pg::Point p;
                if (line.accept("at"))
                {
                    // Inside the character at the position: between its
                    // caret place and the next one's on the same line,
                    // half a line down.
                    const int pos = line.integer("position", 0, 2000000000);
                    ScribentWorkLock held(screen.lock);
                    ORX::RTEngine::ZV_RichTextViewSCAdapter* facade = view.ViewAdapter();
                    ORX::RTEngine::Point<ORX::RTEngine::kViewSpace> a, b;
                    if (!facade || !facade->DocPosToXyPos_MainText(pos, a))
                        line.error("position " + std::to_string(pos) + " is not on the screen");
                    unsigned height = 0, ascent = 0;
                    facade->GetTextMetricsAtChar_MainText(pos, height, ascent);
                    double x = a.x + 2;
                    if (facade->DocPosToXyPos_MainText(pos + 1, b) && b.y == a.y)
                        x = (a.x + b.x) / 2.0;
                    p = pg::Point{x, a.y + height / 2.0};
                }
                else
                    p = line.point();
                int count = 1;
                if (line.accept("count"))
                    count = line.integer("count", 1, 10);
                pf::Driver::tap(p, count);
            }
            else if (cmd == "drag")
            {
                const pg::Point a = line.point(), b = line.point();
                int steps = 10;
                double time = 0;
                while (line.more())
                {
                    if (line.accept("steps"))
                        steps = line.integer("steps", 1, 1000);
                    else if (line.accept("time"))
                        time = line.seconds("time");
                    else
                        line.error("unknown drag option '" + line.next("option") + "'");
                }
                pf::Driver::drag(a, b, steps, time);
            }
            else if (cmd == "touch")
            {
                const int phase = line.choice("touch phase", {"down", "move", "up", "cancel"});
                const int f = line.integer("finger", 0, 9);
                const pg::Point p = line.point();
                const bool down = pf::Application::shared().isFingerDown(f);
                if (phase == 0 ? down : !down)
                    line.error(phase == 0 ? "finger " + std::to_string(f) + " is already down"
                                          : "finger " + std::to_string(f) + " is not down");
                if (phase == 0)
                    pf::Driver::touchDown(f, p);
                else if (phase == 1)
                    pf::Driver::touchMove(f, p);
                else if (phase == 2)
                    pf::Driver::touchUp(f, p);
                else
                    pf::Driver::touchCancel(f, p);
            }
            else if (cmd == "key")
            {
                const std::string name = line.next("key name");
                unsigned modifiers = 0;
                while (line.more())
                {
                    if (line.accept("ctrl"))
                        modifiers |= pf::KeyModifierControl;
                    else if (line.accept("shift"))
                        modifiers |= pf::KeyModifierShift;
                    else
                        line.error("unknown modifier '" + line.next("modifier") + "'");
                }
                pf::Driver::key(name, modifiers);
            }
            else if (cmd == "type")
            {
                const std::u16string t = line.text();
                for (size_t i = 0; i < t.size();)
                {
                    const size_t n = t[i] >= 0xD800 && t[i] < 0xDC00 && i + 1 < t.size() ? 2 : 1;
                    pf::Driver::text(t.substr(i, n));
                    i += n;
                }
            }
            else if (cmd == "mark")
            {
                const std::u16string t = line.text();
                const int start = line.integer("start", 0, int(t.size()));
                const int length = line.integer("length", 0, int(t.size()) - start);
                pf::Driver::markedText(t, size_t(start), size_t(length));
            }
            else if (cmd == "unmark")
                pf::Driver::unmarkText();
            else if (cmd == "keyboard")
            {
                // The keyboard's own key that puts it away.
                line.next("dismiss");
                view.resignFirstResponder();
                pf::Driver::runUntilIdle();
            }
            else if (cmd == "replace")
            {
                // The keyboard's replacement of a range (its autocorrection).
                const int a = line.integer("start", 0, 2000000000);
                const int b = line.integer("end", a, 2000000000);
                const std::u16string t = line.text();
                // The text system puts the caret back where it was, moved by
                // what the replacement added before it.
                uint32_t caret = 0;
                {
                    ScribentWorkLock held(screen.lock);
                    caret = view.SelectedRange().Second();
                }
                view.replaceRange(ZVTextRange(a, b), t);
                pf::Driver::runUntilIdle();
                if (caret >= uint32_t(b))
                    caret = uint32_t(int64_t(caret) + int64_t(t.size()) - (b - a));
                view.setSelectedTextRange(pf::make<ZVTextRange>(int32_t(caret), int32_t(caret)));
                pf::Driver::runUntilIdle();
            }
            else if (cmd == "tick")
                clock.advance(line.seconds("seconds"));
            else if (cmd == "menu")
            {
                line.next("item");
                const int i = line.integer("item", 0, 1000);
                pf::MenuController& m = pf::MenuController::shared();
                if (!m.isMenuVisible() || size_t(i) >= m.visibleTitles().size())
                    line.error("the menu shows no item " + std::to_string(i));
                m.performItem(size_t(i));
                pf::Driver::runUntilIdle();
            }
            else if (cmd == "snapshot")
            {
                const std::string name = line.name("snapshot name");
                if (outFolder.empty())
                    line.error("snapshot needs --out DIR");
                for (char c : name)
                    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                        line.error("snapshot names are letters, digits, '-' and '_'");
                ORX::SaveFailure failure;
                if (!pf::Driver::savePng(outFolder + "/" + name + ".png", 1, &failure))
                    line.error("cannot write " + outFolder + "/" + name + ".png");
                out += "snapshot " + name + "\n";
            }
            else
                line.error("unknown command '" + cmd + "'");
            if (line.more())
                line.error("unexpected '" + line.next("word") + "'");
        }
        catch (const zelvane::UiScriptError& e)
        {
            std::fwrite(out.data(), 1, out.size(), stdout);
            zelvane::fail("doc-view: script line " + std::to_string(e.line) + ": " + e.what());
            screen.log = nullptr;
            return false;
        }
        report();
    }
    screen.log = nullptr;
    return true;
}

// Text between double quotes: " and \\ escaped.
std::string quoted(const std::string& text)
{
    std::string out;
    for (char ch : text)
    {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out;
}

bool number(const std::string& text, double low, double high, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && !*end && out >= low && out <= high;
}

// "pages N", then 'page I FIRST "TEXT"' per page of the preview: the first
// character and the text of the page's first line that shows text (a line
// holding only a picture is passed over, as a PDF's text shows none), its
// paragraph mark or line break dropped. The pages are laid out once more to
// see their lines.
std::string pageListing(PageView& preview, ORX::RTEngine::SC_DomAdapter& adapter)
{
    ORX::RTEngine::ZV_RichTextPaginator& paginator = preview.adapter()->documentView().paginator();
    // By page index: a page laid out again is a page made again.
    std::map<int, std::string> first;
    // Where each page's first line begins: a line told again there (laid
    // out again round a shape) replaces it; a page laid out again from
    // before it is told again.
    std::map<int, int> firstAt;
    paginator.setRewindSink([&first, &firstAt](int position) {
        for (auto it = firstAt.begin(); it != firstAt.end();)
            if (it->second >= position)
            {
                first.erase(it->first);
                it = firstAt.erase(it);
            }
            else
                ++it;
    });
    paginator.setLineSink([&first, &firstAt, &adapter](const ORX::RTEngine::ZV_RichTextLine& line,
                                                       const ORX::RTEngine::ZV_RichTextPage& page) {
        const int index = page.pageIndex();
        if (first.count(index) && firstAt[index] == line.GetAbsBegCharPos())
            first.erase(index);
        if (first.count(index) || line.GetAbsBegCharPos() < 0 || line.length() <= 0)
            return;
        std::vector<unsigned short> units(static_cast<size_t>(line.length()), 0);
        adapter.CopyText(line.GetAbsBegCharPos(), units.data(), line.length());
        while (!units.empty() && (units.back() == 0x2029 || units.back() == 0x2028 || units.back() == 13 ||
                                  units.back() == 11))
            units.pop_back();
        // Object placeholders (pictures, fields) are control characters.
        bool shows = false;
        for (unsigned short u : units)
            shows = shows || (u >= 0x20 && u != 0x2029 && u != 0x2028);
        if (shows)
        {
            first.emplace(index, ORX::ToUtf8(units.data(), units.size()));
            firstAt[index] = line.GetAbsBegCharPos();
        }
    });
    preview.adapter()->Update_ReformatAll();
    paginator.setLineSink(ORX::RTEngine::ZV_RichTextPaginator::LineSink());
    paginator.setRewindSink(ORX::RTEngine::ZV_RichTextPaginator::RewindSink());
    std::string out = "pages " + std::to_string(paginator.page_count()) + "\n";
    for (const ORX::RTEngine::ZV_RichTextPaginator::PagePtr& page : paginator.pages())
    {
        const auto line = first.find(page->pageIndex());
        const std::string text = line != first.end() ? line->second : std::string();
        out += "page " + std::to_string(page->pageIndex() + 1) + " " + std::to_string(page->firstCharPos()) + " \"" +
               quoted(text) + "\"\n";
    }
    return out;
}

int runDocView(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    double width = 320, height = 416, zoom = 1.3;
    double caret = -1, anchor = -1, cursor = -1;
    double scroll = 0;
    bool pages = false;
    bool text = false;
    std::string scriptPath, outFolder, savePath;
    const std::string usage = std::string("usage: zelvane doc-view ") + kUsage;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const zelvane::VerbPassword::Take took = password.take(args, i);
        if (took == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        if (took == zelvane::VerbPassword::kTaken)
            continue;
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == "--size" && more)
        {
            const std::string s = args[++i];
            const size_t x = s.find('x');
            if (x == std::string::npos || !number(s.substr(0, x), 16, 4096, width) ||
                !number(s.substr(x + 1), 16, 4096, height))
                return zelvane::fail("doc-view: a size is WxH, each 16 to 4096 points");
        }
        else if (a == "--zoom" && more)
        {
            if (!number(args[++i], 0.5, 3.0, zoom))
                return zelvane::fail("doc-view: a zoom is a number from 0.5 to 3");
        }
        else if (a == "--caret" && more)
        {
            if (!number(args[++i], 0, 4e9, caret))
                return zelvane::fail("doc-view: a position is a whole number");
        }
        else if (a == "--select" && i + 2 < args.size())
        {
            if (!number(args[i + 1], 0, 4e9, anchor) || !number(args[i + 2], 0, 4e9, cursor))
                return zelvane::fail("doc-view: a position is a whole number");
            i += 2;
        }
        else if (a == "--scroll" && more)
        {
            if (!number(args[++i], -1e6, 1e6, scroll) || scroll != double(long(scroll)))
                return zelvane::fail("doc-view: a scroll is a whole number of points from -1000000 to 1000000");
        }
        else if (a == "--script" && more && scriptPath.empty())
            scriptPath = args[++i];
        else if (a == "--out" && more && outFolder.empty())
            outFolder = args[++i];
        else if (a == "--save" && more && savePath.empty())
            savePath = args[++i];
        else if (a == "--pages" && !pages)
            pages = true;
        else if (a == "--text" && !text)
            text = true;
        else if (a.compare(0, 2, "--") != 0)
            files.push_back(a);
        else
            return zelvane::fail(usage);
    }
    if (files.size() != 2 || (scriptPath.empty() && (!outFolder.empty() || !savePath.empty())) ||
        (!scriptPath.empty() && pages))
        return zelvane::fail(usage);
    std::string script;
    if (!scriptPath.empty())
    {
        std::ifstream in(scriptPath, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        if (!in)
            return zelvane::fail(scriptPath + ": cannot read the script");
        script = all.str();
        if (script.size() > (1u << 20))
            return zelvane::fail(scriptPath + ": a script is at most 1 MB");
    }
    std::string saveType;
    if (!savePath.empty())
    {
        const size_t dot = savePath.rfind('.');
        const std::string ext = dot == std::string::npos ? std::string() : savePath.substr(dot + 1);
        if (ext == "doc")
            saveType = kZVMSWordDocType;
        else if (ext == "docx")
            saveType = kZVMSWord2007DocType;
        else if (ext == "txt")
            saveType = kZVPlainTextType;
        else
            return zelvane::fail("doc-view: --save writes .doc, .docx or .txt");
    }
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    if (!gScribentViewerBundle)
        ZVLoadScribentViewerBundle();
    std::unique_ptr<ScribentDocument> document;
    if (const int status = zelvane::openWpDocument(files[0], password, document))
        return status;
    const uint32_t length = document->GetDom()->MainTextStory().GetDocText().GetNumChars();
    for (double p : {caret, anchor, cursor})
        if (p >= length)
            return zelvane::fail("doc-view: position " + std::to_string(static_cast<long long>(p)) +
                                 " is past the last character (" + std::to_string(length ? length - 1 : 0) + ")");
    pg::loadFontConfiguration();
    std::unique_ptr<pg::Context> picture = pg::Context::createBitmap(int(width), int(height));
    if (!picture)
        return zelvane::fail("doc-view: cannot make a picture of that size");
    std::string out;
    // A script runs on the virtual clock, in a window of the view's size.
    std::unique_ptr<pf::VirtualClock> clock;
    pf::Ref<pf::Window> window;
    const pf::Ref<pf::Object> commandOwner = pf::make<pf::Object>();
    if (!scriptPath.empty())
    {
        clock.reset(new pf::VirtualClock);
        clock->install();
        pf::Screen::main().configure(pf::Size{width, height}, 1);
        window = pf::Window::create(pg::Rect{0, 0, width, height});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        window->makeKeyAndVisible();
    }
    {
        ViewScreen screen;
        screen.view = pf::View::create<RichTextView>(pg::Rect{0, 0, width, height});
        screen.view->doInit();
        screen.view->setViewController(&screen);
        screen.wp.SetWorkThreadLock(&screen.lock);
        screen.wp.SetContainer(&screen);
        screen.view->setZoom(float(zoom));
        {
            ScribentWorkLock held(screen.lock);
            screen.view->reloadDocument(document.get());
            screen.wp.SetDocument(document.get());
            if (anchor >= 0)
                screen.wp.SetSelectedRange(ORX::SCEngine::SC_CursorRange(uint32_t(anchor), uint32_t(cursor)));
            else
                screen.wp.SetSelectedRange(ORX::SCEngine::SC_CursorRange(uint32_t(std::max(0.0, caret)),
                                                                         uint32_t(std::max(0.0, caret))));
            screen.view->updateUIState();
            screen.view->setNeedsDisplayToCursor();
            screen.view->setCursorBlinkingMode(false);
        }
        if (window)
        {
            registerMenuCommands(screen, commandOwner);
            window->addSubview(screen.view);
            screen.view->becomeFirstResponder();
            pf::Driver::runUntilIdle();
            const bool ran = runViewScript(screen, script, outFolder, out, *clock);
            if (ran && !savePath.empty())
            {
                zelvane::WpDocProgress progress(savePath);
                std::u16string message;
                ORX::SaveFailure failure;
                bool saved = false;
                {
                    ScribentWorkLock held(screen.lock);
                    saved = document->SaveFile(savePath, files[0], progress, message, saveType, &failure);
                }
                if (failure || !saved)
                {
                    std::fwrite(out.data(), 1, out.size(), stdout);
                    out.clear();
                    const int status = failure ? zelvane::failWrite(savePath, failure)
                                               : zelvane::fail(savePath + ": cannot write");
                    screen.view->resignFirstResponder();
                    {
                        ScribentWorkLock held(screen.lock);
                        screen.wp.Reset();
                    }
                    screen.view->reset();
                    screen.view->removeFromSuperview();
                    CommandList::sharedCommandList()->Reset();
                    return status;
                }
                out += "saved " + savePath + "\n";
            }
            if (!ran)
            {
                {
                    ScribentWorkLock held(screen.lock);
                    screen.wp.Reset();
                }
                screen.view->reset();
                screen.view->removeFromSuperview();
                CommandList::sharedCommandList()->Reset();
                return 2;
            }
        }
        if (scroll != 0)
        {
            // As a drag moves the transparent scroll view's content.
            CustomScrollView& drag = *screen.view->transparentScroll();
            const pg::Point at = drag.contentOffset();
            drag.setContentOffset(pg::Point{at.x, at.y + scroll});
        }
        // The view draws itself only while nobody else holds the lock.
        pg::Context& c = *picture;
        c.save();
        c.setFillColor(pg::Rgba{1, 1, 1, 1});
        c.fillRect(pg::Rect{0, 0, width, height});
        c.translateCTM(0, height);
        c.scaleCTM(1, -1);
        // The pieces of each drawn line by their left edges, the line known
        // by its bottom, and its baseline: that of its first piece not
        // raised or lowered (a note's mark, a superscript), else of its first.
        struct DrawnLine
        {
            std::map<int, std::string> pieces;
            int baseline = 0;
            int baselineLeft = 0;
            bool raised = true;
        };
        std::map<int, DrawnLine> lines;
        if (text)
            screen.view->setTextSink(
                [&lines](const std::string& piece, int left, int baseline, int lineBottom, bool raised) {
                    DrawnLine& line = lines[lineBottom];
                    const bool first = line.pieces.empty();
                    line.pieces[left] += piece;
                    if (first || (line.raised && !raised) || (line.raised == raised && left < line.baselineLeft))
                    {
                        line.baseline = baseline;
                        line.baselineLeft = left;
                        line.raised = raised;
                    }
                });
        pf::Ref<PageView> preview;
        if (pages)
        {
            preview = pf::View::create<PageView>(pg::Rect{0, 0, width, height});
            preview->setWorkThreadLock(&screen.lock);
            preview->createRTEAdapter(*screen.view->domAdapter(), *screen.view->fontFactory());
            preview->layer().render(c, 1);
            out += pageListing(*preview, *screen.view->domAdapter());
        }
        else
            screen.view->layer().render(c, 1);
        c.restore();
        screen.view->setTextSink(nullptr);
        for (const auto& l : lines)
        {
            std::string joined;
            for (const auto& piece : l.second.pieces)
                joined += piece.second;
            out += "line " + std::to_string(l.second.baseline) + " \"" + quoted(joined) + "\"\n";
        }
        CursorProxy* proxy = screen.view->cursor();
        char line[160];
        if (pages)
            line[0] = 0;
        else if (proxy && !proxy->GetSelectionMode() && !proxy->caretLayer()->isHidden())
        {
            const pg::Rect r = proxy->GetCursorLayerRect();
            std::snprintf(line, sizeof line, "caret %g %g %g %g\n", r.x, r.y, r.w, r.h);
        }
        else
            std::snprintf(line, sizeof line, "caret hidden\n");
        out += line;
        {
            ScribentWorkLock held(screen.lock);
            const ORX::SCEngine::SC_CursorRange s = screen.view->SelectedRange();
            if (!pages)
                out += "selection " + std::to_string(s.First()) + " " + std::to_string(s.Second()) + "\n";
            screen.wp.Reset();
        }
        screen.view->reset();
        if (window)
        {
            screen.view->removeFromSuperview();
            pf::MenuController::shared().reset();
            pf::Keyboard::shared().reset();
            CommandList::sharedCommandList()->Reset();
        }
    }
    window.reset();
    ORX::SaveFailure failure;
    if (!pg::savePng(*picture, files[1], &failure))
        return failure ? zelvane::failWrite(files[1], failure) : zelvane::fail(files[1] + ": cannot write");
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Not endVerb: the font configuration is released at the normal end.
    return 0;
}

zelvane::VerbRegistrar registerDocView({"doc-view", kUsage,
                                        "draw a document in the word processor's rich-text view with its caret or "
                                        "selection",
                                        runDocView});

} // namespace doc_view_verb
