/*
 * Runs the toolbar and toolbox commands of a UI script. Each handler takes its words from the one
 * shared ScriptLine, checks them, then changes the command list, a toolbar or an open toolbox. All
 * toolbars made here share one command list, so a command has to be added before a toolbar or
 * group names it. Each of these toolbars gets a host that is its delegate and turns its calls into
 * log lines. Toolbars know their hosts by plain pointer, so the destructor cuts those ties before
 * the members go.
 */
#include "tools/zelvane/UiScriptToolbar.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "apps/kit/toolbar/PopupBar.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "apps/kit/toolbox/StickySegmentedControl.h"
#include "apps/kit/toolbox/ToolboxColorControl.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfLayer.h"
#include "tools/zelvane/UiScriptFontPages.h"
#include "tools/zelvane/UiScriptLine.h"
#include "tools/zelvane/UiScriptParagraphPages.h"

#include <map>
#include <vector>

namespace zelvane {

namespace {

// Where the script's commands report their firings.
class ScriptCommandLog : public pf::Object
{
public:
    ScriptToolbar::Log log;
};

// A toolbar's delegate (popups open over the toolbar's superview) and its
// toolbox's: every call goes to the log.
class ScriptToolbarHost : public ToolbarDelegate, public ToolboxDelegateProtocol
{
public:
    // Null once the toolbar is gone or while it has no superview. The weak reference is locked on
    // each call, so the host never keeps a toolbar alive.
    pf::View* view() override
    {
        pf::Ref<pf::Object> t = toolbar.lock();
        return t ? static_cast<Toolbar&>(*t).superview() : nullptr;
    }
    bool responds(const char*) const override { return true; }
    void switchToToolboxPhase1WillStart(const pg::Rect& f) override { say("toolbox phase 1 starts " + rect(f)); }
    void switchToToolboxPhase1Finished() override { say("toolbox phase 1 finished"); }
    void switchToToolboxPhase2Animation() override { say("toolbox phase 2 animation"); }
    void switchToToolboxPhase2Finished() override { say("toolbox phase 2 finished"); }
    void switchToToolbarPhase1WillStart(const pg::Rect& f) override { say("toolbar phase 1 starts " + rect(f)); }
    void switchToToolbarPhase1Finished() override { say("toolbar phase 1 finished"); }
    void switchToToolbarPhase2Animation() override { say("toolbar phase 2 animation"); }
    void switchToToolbarPhase2Finished() override { say("toolbar phase 2 finished"); }
    void toolboxShowFullSizeItem(pf::View&) override { say("full size item shown"); }
    void toolboxHideFullSizeItem() override { say("full size item hidden"); }
    void toolboxShowFullSizeItemWillStart(const pg::Rect& f) override { say("full size item starts " + rect(f)); }
    void toolboxShowFullSizeItemDidFinish() override { say("full size item in"); }
    void toolboxHideFullSizeItemWillStart() override { say("full size item leaves"); }
    void toolboxHideFullSizeItemDidFinish() override { say("full size item gone"); }
    void toolboxControlWillChange(const pg::Rect& f) override { say("toolbox page changes " + rect(f)); }
    void toolboxControlDidChange() override { say("toolbox page changed"); }
    // This question and the next are answered from the flags below without a log line. `kit
    // selection` sets the flags.
    bool fillableSelectionAvailable() override { return fillable; }
    bool textableSelectionAvailable() override { return textable; }
    // Writes the toolbar's identifier, the message and the state at the moment of the call.
    // Nothing is written when the log is empty or the toolbar is gone, so the -1 of state() does
    // not show up here.
    void say(const std::string& s)
    {
        pf::Ref<pf::Object> t = toolbar.lock();
        if (log && t)
            log(static_cast<Toolbar&>(*t).identifier() + " " + s + " (state " + std::to_string(state()) + ")");
    }
    int state() const
    {
        pf::Ref<pf::Object> t = toolbar.lock();
        return t ? static_cast<Toolbar&>(*t).toolbarState() : -1;
    }
    static std::string rect(const pg::Rect& f)
    {
        return scriptNumber(f.x) + " " + scriptNumber(f.y) + " " + scriptNumber(f.w) + " " + scriptNumber(f.h);
    }
    pf::Weak<pf::Object> toolbar;
    ScriptToolbar::Log log;
    // What the pages are told the document's selection is.
    bool fillable = true, textable = true;
};

// A test page of the toolbox: a plain view that needs a fixed height.
class ScriptToolboxPage : public pf::View, public ToolboxItemProtocol
{
public:
    void setDelegate(ToolboxProtocol*) override {}
    std::u16string title() override { return pageTitle; }
    // The same height serves both orientations, as the flag is ignored.
    double contentHeightForOrientation(bool) override { return height; }
    bool fullSize() override { return full; }
    const char* className() const override { return "ScriptToolboxPage"; }
    std::u16string pageTitle;
    double height = 0;
    bool full = false;
};

// Tells an item in a popup from one in the toolbar by climbing its superviews until a PopupBar
// turns up. An item with tag 3 gives "item 3 in bar" or "item 3 in toolbar". A null sender fails
// both casts and gives "none".
std::string senderName(pf::Object* sender)
{
    if (auto* item = dynamic_cast<ToolbarItem*>(sender))
    {
        std::string where = "toolbar";
        for (pf::View* v = item->superview(); v; v = v->superview())
            if (dynamic_cast<PopupBar*>(v))
            {
                where = "bar";
                break;
            }
        return "item " + std::to_string(item->tag()) + " in " + where;
    }
    if (dynamic_cast<Toolbar*>(sender))
        return "toolbar";
    return "none";
}

// A test picture: a w x h square of the colour, with a clear frame of
// `inset` pixels.
pf::ImageRef scriptSquare(int w, int h, uint32_t argb, int inset)
{
    // Zero is a fully clear pixel, so whatever the loops leave out forms the frame. With w = h =
    // 14 and inset 2 the loops fill 2 to 11 both ways, a 10 x 10 square.
    std::vector<uint32_t> px(size_t(w * h), 0);
    for (int y = inset; y < h - inset; ++y)
        for (int x = inset; x < w - inset; ++x)
            px[size_t(y * w + x)] = argb;
    // A row takes four bytes a pixel, so w * 4 is the length of one row in bytes.
    return pf::Image::withBitmap(pg::Image::fromArgb32(reinterpret_cast<unsigned char*>(px.data()), w, h, w * 4), 1);
}

// The target of a row of test toggles. It refers to the row weakly, so the two cannot keep each
// other alive through it.
class ScriptStickyTarget : public pf::Object
{
public:
    ScriptToolbar::Log log;
    pf::Weak<pf::Object> row;
};

} // namespace

// Members are built in the order they are declared, and that order matters: both page makers take
// `line` and `log`, so these two stay above them.
struct ScriptToolbar::Impl
{
    // The parameter is moved into the member first; the body then copies from the member, which by
    // now holds the function.
    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg)) { firing->log = log; }

    ScriptLine& line;
    Log log;
    ScriptFontPages formatPages{line, log};
    ScriptParagraphPages paragraphPages{line, log};
    pf::Ref<CommandList> list = CommandList::create();
    pf::Ref<ScriptCommandLog> firing = pf::make<ScriptCommandLog>();
    std::vector<pf::Ref<Toolbar>> toolbars;
    // Owns the hosts that toolbars and hostOf point to. Entries are not removed while the script
    // runs, so those pointers stay good until destruction.
    std::vector<std::unique_ptr<ScriptToolbarHost>> hosts;
    // Each command with the token of its state observer, which the destructor needs to remove that
    // observer.
    std::vector<std::pair<pf::Ref<CommandController>, int>> watched;
    // Finds the host for a toolbar. Looking up a toolbar not made here adds a null entry, so a
    // reader that uses the host has to test it.
    std::map<Toolbar*, ScriptToolbarHost*> hostOf;
    std::vector<pf::Ref<ScriptStickyTarget>> stickyTargets;

    // Reads a toolbar's name and finds its view. The dereference at the end relies on line.error
    // not returning, as do the checks throughout this struct.
    Toolbar& toolbarOf(const ViewOf& viewOf)
    {
        const std::string id = line.name("toolbar");
        auto* t = dynamic_cast<Toolbar*>(&viewOf(id));
        if (!t)
            line.error("'" + id + "' is no toolbar");
        return *t;
    }

    // kit toolbox on|hide|page TOOLBAR ...
    void toolbox(const ViewOf& viewOf)
    {
        const int what = line.choice("toolbox command", {"on", "hide", "page"});
        Toolbar& t = toolbarOf(viewOf);
        if (what == 0)
        {
            if (!line.accept("pages"))
                line.error("'pages \"TITLE:HEIGHT\"...' expected");
            std::vector<pf::Ref<pf::View>> pages;
            while (line.more())
            {
                // A quoted word still has its opening quote here, which marks a test page
                // "TITLE:HEIGHT". A bare word names a real page.
                if (line.words[line.pos].empty() || line.words[line.pos][0] != '"')
                {
                    const std::string word = line.next("page");
                    // Both makers answer null for a word they do not know, so the second is asked
                    // only after the first declines, and the word is an error only when both do.
                    pf::Ref<pf::View> page = formatPages.makePage(word);
                    if (!page)
                        page = paragraphPages.makePage(word);
                    if (!page)
                        line.error("unknown page '" + word + "'");
                    pages.push_back(page);
                    continue;
                }
                const std::u16string text = line.text();
                // The last colon splits the text, so a title may hold colons itself: "A:B:120" is
                // the title "A:B" with height 120.
                const size_t colon = text.rfind(u':');
                // Stays negative when the colon is missing, nothing follows it or more than four
                // characters do, and the range check below then refuses the page.
                double height = -1;
                if (colon != std::u16string::npos && colon + 1 < text.size() && text.size() - colon <= 5)
                {
                    height = 0;
                    // A character that is no digit drops the value to -1e9, and the few digits
                    // that may follow cannot lift it above zero: "1a5" runs 1, -1e9, -1e10 + 5.
                    // Four digits can reach 9999, which the upper limit catches.
                    for (size_t i = colon + 1; i < text.size(); ++i)
                        height = text[i] >= u'0' && text[i] <= u'9' ? height * 10 + (text[i] - u'0') : -1e9;
                }
                if (height < 0 || height > 2000)
                    line.error("a page is \"TITLE:HEIGHT\" with a height of 0 to 2000");
                auto page = pf::make<ScriptToolboxPage>();
                page->pageTitle = text.substr(0, colon);
                page->height = height;
                page->setBackgroundColor(pf::Color{0.9, 0.92, 0.95, 1});
                // The number is the place among all pages of the line, named ones included: after
                // `font`, the first test page is "page 1".
                page->setIdentifier("page " + std::to_string(pages.size()));
                pages.push_back(page);
            }
            if (pages.empty())
                line.error("a toolbox needs a page");
            // This only writes to the log. The call below is made in every state.
            if (t.toolbarState() != 1)
                log("toolbox refused (state " + std::to_string(t.toolbarState()) + ")");
            t.showToolboxWithItems(pages, hostOf[&t]);
        }
        else if (what == 1)
            t.hideToolbox(!line.accept("now"));
        else
        {
            // The wide range only bounds the number. The real limit is the number of items in the
            // open toolbox, which can be asked only once a toolbox is known to be there.
            const int index = line.integer("page", 0, 1000);
            if (!t.toolboxView())
                line.error("no toolbox shown");
            if (size_t(index) >= t.toolboxView()->items().size())
                line.error("no page " + std::to_string(index));
            t.toolboxView()->setSelectedIndex(index);
        }
    }

    // kit owner KIND ...: the owners of the font and shape pages, or of the
    // paragraph, alignment, border and arrangement pages.
    void owner()
    {
        // Checks the kind and so steps past it. The position is then moved back one word, because
        // the owner that takes over reads the kind again itself.
        line.choice("owner kind", {"font", "shape", "paragraph", "alignment", "border", "arrangement"});
        --line.pos;
        if (ScriptParagraphPages::handlesOwner(line.words[line.pos]))
            paragraphPages.owner();
        else
            formatPages.owner();
    }

    // kit selection TOOLBAR [text yes|no] [fill yes|no]: what the pages are
    // told of the document's selection; they hear of the change.
    void selection(const ViewOf& viewOf)
    {
        // The host is tested because a view found by name can be a toolbar that was not made by
        // makeToolbar.
        Toolbar& t = toolbarOf(viewOf);
        ScriptToolbarHost* host = hostOf[&t];
        if (!host)
            line.error("a toolbar of this script expected");
        if (line.accept("text"))
            host->textable = line.flag();
        // `text` is looked for before `fill`, so the two have to come in that order. A word left
        // out keeps its earlier value.
        if (line.accept("fill"))
            host->fillable = line.flag();
        // Told once, after both flags are set, so the pages do not see one new value beside an old
        // one. It is sent even when neither word was given.
        t.documentSelectionChanged();
    }

    // kit selectionlayers TOOLBAR: the open colour grid's selection, logged.
    void selectionLayers(const ViewOf& viewOf)
    {
        const std::string id = line.name("toolbar");
        auto* t = dynamic_cast<Toolbar*>(&viewOf(id));
        if (!t)
            line.error("'" + id + "' is no toolbar");
        // The toolbox pointer is passed on as it is, null when no toolbox is shown.
        formatPages.describeSelectionLayers(t->toolboxView().get(), id);
    }

    // kit fullsize TOOLBAR HEIGHT | kit fullsize close TOOLBAR [now]
    void fullsize(const ViewOf& viewOf)
    {
        const bool close = line.accept("close");
        Toolbar& t = toolbarOf(viewOf);
        if (!t.toolboxView())
            line.error("no toolbox shown");
        if (close)
        {
            // `now` passes false here, just as it does for hideToolbox.
            t.toolboxView()->exitFullSizeMode(!line.accept("now"));
            return;
        }
        auto item = pf::make<ScriptToolboxPage>();
        item->pageTitle = u"full size";
        item->full = true;
        item->height = line.side("height");
        item->setBackgroundColor(pf::Color{0.3, 0.35, 0.45, 1});
        item->setIdentifier("full size item");
        // A refusal is logged and is no script error, so the script can go on and show it.
        if (!t.toolboxView()->displayFullSizeItem(item))
            log("full size item refused");
    }

    // Reads one command, checks it and adds it to the shared list. The id has to be new; nothing
    // reaches the list until the whole line has been read.
    void addCommand()
    {
        const int id = line.integer("command id", 1, 1000000);
        if (list->getCommandByCommandId(uint32_t(id)))
            line.error("command " + std::to_string(id) + " exists already");
        // The choice counts from 0 and the types from 1: plain is 1, toggle 2, group 3 and
        // exclusive 4.
        const int type = 1 + line.choice("command type", {"plain", "toggle", "group", "exclusive"});
        const std::u16string caption = line.text();
        const int x = line.integer("icon column", 0, 1000), y = line.integer("icon row", 0, 1000);
        auto command = pf::make<CommandController>(type);
        command->setCaption(caption);
        command->setIconIndex(_Position2D{uint32_t(x), uint32_t(y)});
        if (line.accept("member"))
        {
            if (!command->isGroupType())
                line.error("only a group has members");
            // Members run to the end of the line or to the word `state`, which has to be left
            // unread for the check further down.
            while (line.more() && line.words[line.pos] != "state")
            {
                const int member = line.integer("member id", 0, 1000000);
                // Members must be in the list already, and this command is added only later, so a
                // group can contain neither itself nor a later command and no cycle can form. A 0
                // is passed on without a lookup.
                if (member != 0 && !list->getCommandByCommandId(uint32_t(member)))
                    line.error("member " + std::to_string(member) + " is not in the list");
                command->addCommand(uint32_t(member));
            }
        }
        int state = CommandController::kStateNormal;
        if (line.accept("state"))
            state = line.integer("state", 1, 4);
        // The selector below casts its first argument to ScriptCommandLog, which holds only while
        // `firing` is the delegate.
        command->setDelegate(firing);
        command->setSelector([id](pf::Object& d, pf::Object* sender, pf::Object*) {
            static_cast<ScriptCommandLog&>(d).log("command " + std::to_string(id) + " fired by " + senderName(sender));
        });
        list->addCommandWithCommandId(command, uint32_t(id));
        // Set before the observer is attached, so the starting state is not logged as a change.
        command->setState(state);
        // The observer captures its own copy of the log and no pointer to this struct.
        Log lg = log;
        const int token = command->stateObservable().observe([lg, id](const int&, const int& value) {
            lg("command " + std::to_string(id) + " state " + std::to_string(value));
        });
        watched.push_back({command, token});
    }

    void icons()
    {
        const std::string path = line.next("picture");
        // Tested before the path is used, so a script without leave to read files learns nothing
        // about them.
        if (!line.options || !line.options->allowFiles)
            line.error("image files are not read here");
        // A relative path is taken from the base folder: "icons.png" under "scripts" becomes
        // "scripts/icons.png". An absolute path, or any path when there is no base folder, stays
        // as written.
        const std::string full = !path.empty() && path[0] != '/' && !line.options->baseFolder.empty()
                                     ? line.options->baseFolder + "/" + path
                                     : path;
        pf::ImageRef image = pf::Image::fromFile(full);
        if (!image)
            line.error(path + ": not a PNG or JPEG picture");
        pf::Size cell;
        cell.w = line.side("cell width");
        cell.h = line.side("cell height");
        if (cell.w < 1 || cell.h < 1)
            line.error("cells smaller than one point");
        list->setNormalImageTable(pf::make<ImageTable>(image, cell));
    }
};

ScriptToolbar::ScriptToolbar(ScriptLine& line, Log log) : m_impl(std::make_unique<Impl>(line, std::move(log))) {}

ScriptToolbar::~ScriptToolbar()
{
    // Commands keep their observers alive: the toolbars let go of them.
    for (const pf::Ref<Toolbar>& t : m_impl->toolbars)
    {
        t->Reset();
        // Members are destroyed in reverse order, so the hosts go before the toolbars. Without
        // these resets a toolbar would be left pointing at a destroyed host.
        t->resetDelegate();
        // A switch still under way (its animation keeps the toolbar) must
        // not hand the toolbox a delegate that is gone.
        t->resetToolboxDelegate();
        // A slide still under way holds the toolbar through its completion
        // (a cycle through the toolbar's layer): ending its animations runs
        // the completions now, each step of the switch starting the next at
        // most a few times, until none is left.
        for (int step = 0; step < 8; ++step)
        {
            // Gathered afresh in every round, since a completion may have started a new animation
            // or changed the layer tree.
            bool any = false;
            // Held while the completions run: they may take views away.
            std::vector<pf::Ref<pf::Layer>> layers{std::static_pointer_cast<pf::Layer>(t->layer().shared_from_this())};
            // Walks the layer tree level by level. The vector grows during the walk, which is why
            // it is indexed: a push may move its storage and would break an iterator.
            for (size_t i = 0; i < layers.size(); ++i)
            {
                for (const pf::Ref<pf::Layer>& sub : layers[i]->sublayers())
                    layers.push_back(sub);
                if (!layers[i]->animationKeys().empty())
                    any = true;
            }
            if (!any)
                break;
            for (const pf::Ref<pf::Layer>& l : layers)
                l->removeAllAnimations();
        }
    }
    // The observers are removed by the tokens kept in addCommand, while the commands are still
    // held by `watched`.
    for (auto& w : m_impl->watched)
        w.first->stateObservable().removeObserver(w.second);
    m_impl->list->Reset();
}

// The words here and the branches of command() have to stay in step. `toolbar`, `sticky` and
// `colorcontrol` are not among them, as the make methods serve those.
bool ScriptToolbar::handles(const std::string& word)
{
    return word == "command" || word == "icons" || word == "toolbox" || word == "fullsize" || word == "owner" ||
           word == "selection" || word == "selectionlayers";
}

// The last branch takes any other word as `fullsize`, so a caller asks handles() first.
void ScriptToolbar::command(const std::string& word, const ViewOf& viewOf)
{
    if (word == "command")
        m_impl->addCommand();
    else if (word == "icons")
        m_impl->icons();
    else if (word == "toolbox")
        m_impl->toolbox(viewOf);
    else if (word == "owner")
        m_impl->owner();
    else if (word == "selection")
        m_impl->selection(viewOf);
    else if (word == "selectionlayers")
        m_impl->selectionLayers(viewOf);
    else
        m_impl->fullsize(viewOf);
}

pf::Ref<pf::View> ScriptToolbar::makeToolbar(const pg::Rect& frame)
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    pf::Ref<Toolbar> toolbar = Toolbar::create(frame, d.list);
    auto host = std::make_unique<ScriptToolbarHost>();
    host->toolbar = toolbar;
    host->log = d.log;
    // The plain pointer is taken before the host is moved into the vector. The move hands over
    // ownership and leaves the object where it is, so the pointer stays good.
    d.hostOf[toolbar.get()] = host.get();
    toolbar->setDelegate(host.get());
    d.hosts.push_back(std::move(host));
    // Stored before the items are read, so the destructor also takes down a toolbar whose item
    // list ended in an error.
    d.toolbars.push_back(toolbar);
    if (!line.accept("items"))
        line.error("'items ID...' expected");
    // Once `vertical` is read it holds for the rest of the line: `items 1 2 vertical 3 4` adds 1
    // and 2 with false, 3 and 4 with true.
    bool vertical = false;
    while (line.more())
    {
        if (line.accept("vertical"))
        {
            vertical = true;
            continue;
        }
        const int id = line.integer("command id", 1, 1000000);
        // Fails for an id that is not in the shared list, so `kit command` has to come before the
        // toolbar that uses it.
        if (!toolbar->addItemVerticalOrientation(uint32_t(id), vertical))
            line.error("unknown command id " + std::to_string(id));
    }
    return toolbar;
}

pf::Ref<pf::View> ScriptToolbar::makeSticky()
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    if (!line.accept("count"))
        line.error("'count N' expected");
    const int n = line.integer("count", 1, 16);
    // The segment shapes come from the shared bundle.
    if (!gSharedResBundle)
        ZVLoadSharedResBundle();
    std::vector<pf::ImageRef> icons;
    for (int i = 0; i < n; ++i)
        icons.push_back(scriptSquare(14, 14, 0xFF202830, 2));
    auto row = StickySegmentedControl::create(icons);
    // These toggles are set before the row has a target, so they leave no "tapped" line in the
    // log.
    while (line.accept("on"))
        row->selectItemWithValue(unsigned(line.integer("toggle", 0, n - 1)), true);
    auto target = pf::make<ScriptStickyTarget>();
    target->log = d.log;
    target->row = row;
    row->setTarget(target);
    // The cast relies on the target set just above. Should the row be gone, the line says "sticky"
    // in place of its identifier.
    row->setOnChangeSelector([](pf::Object& t, unsigned index) {
        auto& st = static_cast<ScriptStickyTarget&>(t);
        pf::Ref<pf::Object> r = st.row.lock();
        st.log(std::string(r ? static_cast<pf::View&>(*r).identifier() : "sticky") + " toggle " +
               std::to_string(index) + " tapped");
    });
    // Keeps the target alive as long as this object, whatever hold the row has on it.
    d.stickyTargets.push_back(target);
    return row;
}

pf::Ref<pf::View> ScriptToolbar::makeColorControl()
{
    ScriptLine& line = m_impl->line;
    if (!line.accept("count"))
        line.error("'count N' expected");
    const int n = line.integer("count", 1, 16);
    std::vector<pf::ImageRef> masks, shadows;
    for (int i = 0; i < n; ++i)
    {
        // Sixteen pixels with an inset of 2 leave a white 12 x 12 square.
        masks.push_back(scriptSquare(16, 16, 0xFFFFFFFF, 2));
        // The shadow: a dark frame two pixels wide.
        shadows.push_back([] {
            // 400 is 20 x 20 pixels. Columns and rows 0, 1, 18 and 19 are dark, which leaves a
            // clear middle of 16 x 16, the size of the mask.
            std::vector<uint32_t> px(400, 0);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    if (x < 2 || y < 2 || x > 17 || y > 17)
                        px[size_t(y * 20 + x)] = 0xFF202020;
            return pf::Image::withBitmap(pg::Image::fromArgb32(reinterpret_cast<unsigned char*>(px.data()), 20, 20, 80), 1);
        }());
    }
    auto control = ToolboxColorControl::create(masks, shadows);
    while (line.accept("colour"))
    {
        const int index = line.integer("segment", 0, n - 1);
        // Stays empty for `none`, which hands the control no colour for that segment.
        std::optional<pf::Color> colour;
        if (!line.accept("none"))
            colour = line.colour();
        control->setColorForSegmentAtIndex(colour, index);
    }
    return control;
}

} // namespace zelvane
