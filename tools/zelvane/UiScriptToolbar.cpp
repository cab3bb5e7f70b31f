#include "tools/zelvane/UiScriptToolbar.h"

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "apps/kit/toolbar/PopupBar.h"
#include "apps/kit/toolbar/Toolbar.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/UiScriptLine.h"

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

// A toolbar's delegate: popups open over the toolbar's superview.
class ScriptToolbarHost : public ToolbarDelegate
{
public:
    pf::View* view() override
    {
        pf::Ref<pf::Object> t = toolbar.lock();
        return t ? static_cast<Toolbar&>(*t).superview() : nullptr;
    }
    pf::Weak<pf::Object> toolbar;
};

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

} // namespace

struct ScriptToolbar::Impl
{
    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg)) { firing->log = log; }

    ScriptLine& line;
    Log log;
    pf::Ref<CommandList> list = CommandList::create();
    pf::Ref<ScriptCommandLog> firing = pf::make<ScriptCommandLog>();
    std::vector<pf::Ref<Toolbar>> toolbars;
    std::vector<std::unique_ptr<ScriptToolbarHost>> hosts;
    std::vector<std::pair<pf::Ref<CommandController>, int>> watched;

    void addCommand()
    {
        const int id = line.integer("command id", 1, 1000000);
        if (list->getCommandByCommandId(uint32_t(id)))
            line.error("command " + std::to_string(id) + " exists already");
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
            while (line.more() && line.words[line.pos] != "state")
            {
                const int member = line.integer("member id", 0, 1000000);
                if (member != 0 && !list->getCommandByCommandId(uint32_t(member)))
                    line.error("member " + std::to_string(member) + " is not in the list");
                command->addCommand(uint32_t(member));
            }
        }
        int state = CommandController::kStateNormal;
        if (line.accept("state"))
            state = line.integer("state", 1, 4);
        command->setDelegate(firing);
        command->setSelector([id](pf::Object& d, pf::Object* sender, pf::Object*) {
            static_cast<ScriptCommandLog&>(d).log("command " + std::to_string(id) + " fired by " + senderName(sender));
        });
        list->addCommandWithCommandId(command, uint32_t(id));
        command->setState(state);
        Log lg = log;
        const int token = command->stateObservable().observe([lg, id](const int&, const int& value) {
            lg("command " + std::to_string(id) + " state " + std::to_string(value));
        });
        watched.push_back({command, token});
    }

    void icons()
    {
        const std::string path = line.next("picture");
        if (!line.options || !line.options->allowFiles)
            line.error("image files are not read here");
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
        t->resetDelegate();
    }
    for (auto& w : m_impl->watched)
        w.first->stateObservable().removeObserver(w.second);
    m_impl->list->Reset();
}

bool ScriptToolbar::handles(const std::string& word)
{
    return word == "command" || word == "icons";
}

void ScriptToolbar::command(const std::string& word)
{
    if (word == "command")
        m_impl->addCommand();
    else
        m_impl->icons();
}

pf::Ref<pf::View> ScriptToolbar::makeToolbar(const pg::Rect& frame)
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    pf::Ref<Toolbar> toolbar = Toolbar::create(frame, d.list);
    auto host = std::make_unique<ScriptToolbarHost>();
    host->toolbar = toolbar;
    toolbar->setDelegate(host.get());
    d.hosts.push_back(std::move(host));
    d.toolbars.push_back(toolbar);
    if (!line.accept("items"))
        line.error("'items ID...' expected");
    bool vertical = false;
    while (line.more())
    {
        if (line.accept("vertical"))
        {
            vertical = true;
            continue;
        }
        const int id = line.integer("command id", 1, 1000000);
        if (!toolbar->addItemVerticalOrientation(uint32_t(id), vertical))
            line.error("unknown command id " + std::to_string(id));
    }
    return toolbar;
}

} // namespace zelvane
