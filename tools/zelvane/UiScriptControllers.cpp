/*
 * Runs the view controller commands of a UI script against the pf platform. Words come from a
 * ScriptLine that acts as a shared cursor, so the order of reads in the code is the grammar of the
 * commands. Controllers are made as Logged subclasses, whose hooks turn platform callbacks into
 * log lines, and are kept by id until the Impl goes. A refusal by the platform arrives through a
 * sink installed by Impl's constructor; command() empties that text first, and refused() fails the
 * line with it. Notifications about turns, screens and the status bar go to the same log.
 */
#include "tools/zelvane/UiScriptControllers.h"

#include "platform/controllers/PfNavigationController.h"
#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfLabel.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

#include <cstring>
#include <map>
#include <vector>

namespace zelvane {

namespace {

// Gives the one-word name used in log lines. The "?" covers a value outside the four enumerators,
// which can arise because the notification handler casts a plain integer to this type.
const char* orientationName(pf::InterfaceOrientation o)
{
    switch (o)
    {
    case pf::InterfaceOrientation::Portrait: return "portrait";
    case pf::InterfaceOrientation::PortraitUpsideDown: return "upsidedown";
    case pf::InterfaceOrientation::LandscapeLeft: return "landscapeleft";
    case pf::InterfaceOrientation::LandscapeRight: return "landscaperight";
    }
    return "?";
}

// A controller of the script: its hooks go to the log.
template <class Base> class Logged : public Base
{
public:
    // Forwards whatever the base needs: nothing for a plain controller, the root controller for a
    // navigation controller.
    template <class... Args> explicit Logged(Args&&... args) : Base(std::forward<Args>(args)...) {}
    // Assigned by the maker after construction; until then it is empty, and say() stays silent.
    ScriptControllers::Log log;
    // The orientations it turns to: 1 portrait, 2 upside down, 4 and 8 the
    // landscapes (portrait only, by default).
    unsigned rotates = 1;
    // Tests one bit of `rotates` per orientation. With 12 (landscape), LandscapeLeft gives 12 & 4
    // = 4, so true, and Portrait gives 12 & 1 = 0, so false. A navigation controller doesn't use
    // the mask.
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o) override
    {
        // The qualified call names the platform's own version. A plain virtual call would come
        // straight back to this override and recurse without end. The cast is there because the
        // template body is compiled for each Base.
        if (auto* n = dynamic_cast<pf::NavigationController*>(this))
            return n->pf::NavigationController::shouldAutorotateToInterfaceOrientation(o);
        switch (o)
        {
        case pf::InterfaceOrientation::Portrait: return rotates & 1;
        case pf::InterfaceOrientation::PortraitUpsideDown: return rotates & 2;
        case pf::InterfaceOrientation::LandscapeLeft: return rotates & 4;
        case pf::InterfaceOrientation::LandscapeRight: return rotates & 8;
        }
        return false;
    }
    // As in the other hooks, Base runs first: the platform's own work is done before the line is
    // logged, and anything that work logs stands ahead of it.
    void willRotateToInterfaceOrientationDuration(pf::InterfaceOrientation o, double d) override
    {
        Base::willRotateToInterfaceOrientationDuration(o, d);
        say(std::string("will rotate to ") + orientationName(o) + " duration " + scriptNumber(d));
    }
    void willAnimateRotationToInterfaceOrientationDuration(pf::InterfaceOrientation o, double d) override
    {
        Base::willAnimateRotationToInterfaceOrientationDuration(o, d);
        say(std::string("will animate rotation to ") + orientationName(o));
    }
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override
    {
        Base::didRotateFromInterfaceOrientation(from);
        say(std::string("did rotate from ") + orientationName(from));
    }
    // Reads the identifier at the time of the call, so the id has to be set before the first hook
    // whose line should carry it.
    void say(const std::string& what) const
    {
        if (log)
            log(this->identifier() + " " + what);
    }
    // A view that already has an identifier keeps it; otherwise it takes the controller's.
    void viewDidLoad() override
    {
        Base::viewDidLoad();
        // The tree dump names the view after its controller.
        if (this->view().identifier().empty())
            this->view().setIdentifier(this->identifier());
        say("view did load");
    }
    void viewWillAppear(bool a) override
    {
        Base::viewWillAppear(a);
        say(std::string("will appear") + (a ? " animated" : ""));
    }
    void viewDidAppear(bool a) override
    {
        Base::viewDidAppear(a);
        say(std::string("did appear") + (a ? " animated" : ""));
    }
    void viewWillDisappear(bool a) override
    {
        Base::viewWillDisappear(a);
        say(std::string("will disappear") + (a ? " animated" : ""));
    }
    void viewDidDisappear(bool a) override
    {
        Base::viewDidDisappear(a);
        say(std::string("did disappear") + (a ? " animated" : ""));
    }
    void didReceiveMemoryWarning() override
    {
        Base::didReceiveMemoryWarning();
        say("memory warning");
    }
};

// A table controller of rows "1", "2", ...
class ScriptTableController : public Logged<pf::TableViewController>
{
public:
    // Set by the `rows` option, 0 to 10000; a table without that option is empty.
    int rows = 0;
    // The section is ignored: the one count answers for whichever section is asked about.
    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return rows; }
    // The label is written on each call, since a recycled cell still carries the text of the row
    // it showed before.
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override
    {
        pf::Ref<pf::TableViewCell> c = t.dequeueReusableCellWithIdentifier("row");
        if (!c)
            c = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "row");
        // Labels count from 1 while paths count from 0, so row 0 reads "1". Widening char by char
        // is enough because the text is ASCII digits.
        const std::string text = std::to_string(p.row + 1);
        c->textLabel().setText(std::u16string(text.begin(), text.end()));
        return c;
    }
    // Logs the zero-based row: selecting the row labelled "3" logs "did select 2".
    void tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& p) override
    {
        say("did select " + std::to_string(p.row));
    }
};

// The navigation delegate's calls.
class NavLog : public pf::Object, public pf::NavigationControllerDelegate
{
public:
    // Called without a check for empty, so it must be set before this object becomes a delegate;
    // Impl's constructor does that.
    ScriptControllers::Log log;
    // Both calls drop the animated flag; the line holds the navigation controller's id and that of
    // the controller shown.
    void navigationControllerWillShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                            bool) override
    {
        log(n.identifier() + " will show " + c.identifier());
    }
    void navigationControllerDidShowViewControllerAnimated(pf::NavigationController& n, pf::ViewController& c,
                                                           bool) override
    {
        log(n.identifier() + " did show " + c.identifier());
    }
};

} // namespace

// The sink and the notification handlers capture `this`, so an Impl must stay at one address for
// its whole life. It is held by a unique_ptr and the outer class can't be copied.
struct ScriptControllers::Impl
{
    // Not owned: the line object must outlive this one.
    ScriptLine& line;
    Log log;
    // Not owned, and null until setWindow(). The destructor still uses it, so it must be alive
    // then or have been set back to null.
    pf::Window* window = nullptr;
    // Strong references that no command removes: a popped or dismissed controller stays alive and
    // can be pushed or presented again by its id.
    std::map<std::string, pf::Ref<pf::ViewController>> controllers;
    // Ids in the order they were made, for print(), since the map sorts by id. finish() writes
    // both, so each id here has an entry in `controllers`.
    std::vector<std::string> order;
    // One delegate shared by the navigation controllers of the script; the log line tells them
    // apart by id.
    pf::Ref<NavLog> navLog = pf::make<NavLog>();
    // Optional second check for new ids; newId() skips it while it is empty.
    std::function<bool(const std::string&)> idTaken;
    std::string refusal; // the platform's last refusal

    // Kept so that the destructor can take each handler off again.
    std::vector<pf::NotificationCenter::TokenRef> observers;

    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg))
    {
        navLog->log = log;
        // The sink belongs to the class ViewController, not to one controller, so it serves one
        // Impl at a time: a second one would take it over.
        pf::ViewController::setLogSink([this](const std::string& why) { refusal = why; });
        // The device's turns and the status bar's, with their user info.
        static const char* const deviceNames[] = {"unknown",        "portrait", "upsidedown", "landscapeleft",
                                                  "landscaperight", "faceup",   "facedown"};
        pf::NotificationCenter& nc = pf::NotificationCenter::defaultCenter();
        observers.push_back(nc.addObserver(pf::DeviceOrientationDidChangeNotification, nullptr,
                                           [this](const pf::Notification&) {
                                               // The number indexes deviceNames; anything outside 0
                                               // to 6 is logged as "unknown" and so never reads
                                               // past the table.
                                               const int d = int(pf::Application::shared().deviceOrientation());
                                               log(std::string("notification DeviceOrientationDidChange ") +
                                                   deviceNames[d >= 0 && d <= 6 ? d : 0]);
                                           }));
        for (const char* name : {pf::ApplicationWillChangeStatusBarOrientationNotification,
                                 pf::ApplicationDidChangeStatusBarOrientationNotification})
            observers.push_back(nc.addObserver(name, nullptr, [this, name](const pf::Notification& n) {
                // The user info carries the orientation as an integer.
                const auto o = pf::InterfaceOrientation(
                    n.userInfo[pf::ApplicationStatusBarOrientationUserInfoKey].toInt());
                // Skips the first 11 characters of the name, the length of "Application", so the
                // names listed in this loop must be at least that long.
                log(std::string("notification ") + (name + 11) + " " + orientationName(o));
            }));
        for (const char* name : {pf::ScreenDidConnectNotification, pf::ScreenDidDisconnectNotification,
                                 pf::ScreenModeDidChangeNotification})
            observers.push_back(nc.addObserver(name, nullptr, [this, name](const pf::Notification& n) {
                // The cast relies on these notifications being posted with a Screen as their
                // object.
                const auto* screen = static_cast<const pf::Screen*>(n.object);
                // Cuts the last 12 characters, the length of "Notification".
                std::string l = std::string("notification ") + std::string(name).substr(0, std::strlen(name) - 12);
                // Size and scale are left out for a screen that went away. The names are compared
                // as strings because comparing two `const char*` would compare addresses.
                if (screen && std::string(name) != pf::ScreenDidDisconnectNotification)
                    l += " " + scriptNumber(screen->size().w) + " " + scriptNumber(screen->size().h) + " scale " +
                         scriptNumber(screen->scale());
                log(l);
            }));
        for (const char* name : {pf::ApplicationWillChangeStatusBarFrameNotification,
                                 pf::ApplicationDidChangeStatusBarFrameNotification})
            observers.push_back(nc.addObserver(name, nullptr, [this, name](const pf::Notification& n) {
                const pg::Rect r = pf::rectValue(n.userInfo[pf::ApplicationStatusBarFrameUserInfoKey]);
                log(std::string("notification ") + (name + 11) + " " + scriptNumber(r.x) + " " + scriptNumber(r.y) +
                    " " + scriptNumber(r.w) + " " + scriptNumber(r.h));
            }));
    }
    // Everything that captured `this` is detached before the members go. The root is cleared last,
    // while `controllers` still holds it; the hooks that may then run use their own copies of the
    // log.
    ~Impl()
    {
        for (const auto& o : observers)
            pf::NotificationCenter::defaultCenter().removeObserver(o);
        pf::ViewController::setLogSink(nullptr);
        if (window)
            pf::ViewController::setRootViewController(*window, nullptr);
    }

    // Fails the line for an unknown id. error() must not return here, as the next statement would
    // dereference the end iterator.
    pf::ViewController& find(const std::string& id)
    {
        auto it = controllers.find(id);
        if (it == controllers.end())
            line.error("unknown controller '" + id + "'");
        return *it->second;
    }
    // An unknown id and a controller of another kind fail with different messages; the cast is
    // done on a pointer so that a mismatch gives null.
    pf::NavigationController& findNav(const std::string& id)
    {
        auto* n = dynamic_cast<pf::NavigationController*>(&find(id));
        if (!n)
            line.error("'" + id + "' is no navigation controller");
        return *n;
    }
    std::string newId()
    {
        const std::string id = line.name("id");
        // A controller's id also names its view, so it has to be free among the scene's views as
        // well as among the controllers.
        if (controllers.count(id) || (idTaken && idTaken(id)))
            line.error("duplicate id '" + id + "'");
        // Checked before adding: with 999 controllers one more is allowed, with 1000 the line
        // fails.
        if (controllers.size() >= 1000)
            line.error("more than 1000 controllers");
        return id;
    }
    // Fails the line with the platform's reason when it refused.
    void refused(bool ok, const std::string& what)
    {
        if (ok)
            return;
        // The caller's platform call has already run while its result was passed in, so a reason,
        // if one was given, is in `refusal` by now. Without one the line reads, for instance, "pop
        // refused: no change".
        line.error(what + " refused: " + (refusal.empty() ? std::string("no change") : refusal));
    }
    bool animated() { return line.accept("animated"); }

    // Options both kinds take; false for other words.
    bool common(const std::string& w, pf::ViewController& c, bool& toWindow)
    {
        // The option word is already consumed; its arguments are read here. `window` just sets a
        // flag, since the root is not installed until the whole line has been read.
        if (w == "title")
            c.setTitle(line.text());
        else if (w == "window")
            toWindow = true;
        else if (w == "style")
        {
            // The choice returns the index of the word, so this table must keep the order of the
            // words: "formsheet" is 2.
            static const pf::ModalPresentationStyle s[] = {pf::ModalPresentationStyle::FullScreen,
                                                           pf::ModalPresentationStyle::PageSheet,
                                                           pf::ModalPresentationStyle::FormSheet};
            c.setModalPresentationStyle(s[line.choice("presentation style", {"fullscreen", "pagesheet", "formsheet"})]);
        }
        else if (w == "rotates")
        {
            // Sums of the bits in `rotates`: 15 is all four, 12 the two landscapes (4 + 8), 3 the
            // two upright ones (1 + 2).
            static const unsigned masks[] = {15, 1, 12, 3};
            const unsigned mask = masks[line.choice("orientations", {"all", "portrait", "landscape", "upright"})];
            // The two Logged instantiations share no `rotates` member through a common base, so
            // each is tried in turn. A script table matches the second.
            if (auto* p = dynamic_cast<Logged<pf::ViewController>*>(&c))
                p->rotates = mask;
            else if (auto* t = dynamic_cast<Logged<pf::TableViewController>*>(&c))
                t->rotates = mask;
            else
                line.error("a navigation controller turns as its top controller does");
        }
        else if (w == "transition")
        {
            static const pf::ModalTransitionStyle t[] = {pf::ModalTransitionStyle::CoverVertical,
                                                         pf::ModalTransitionStyle::CrossDissolve,
                                                         pf::ModalTransitionStyle::FlipHorizontal};
            c.setModalTransitionStyle(t[line.choice("transition", {"cover", "dissolve", "flip"})]);
        }
        else
            return false;
        return true;
    }

    // Reached once all options were accepted, so a line that failed earlier leaves its id free.
    // The map owns the controller before the window gets it; with no window set, `window` on the
    // line has no effect.
    void finish(const std::string& id, const pf::Ref<pf::ViewController>& c, bool toWindow)
    {
        controllers[id] = c;
        order.push_back(id);
        if (toWindow && window)
            pf::ViewController::setRootViewController(*window, c);
    }

    void makeController()
    {
        const std::string id = newId();
        pf::Ref<pf::ViewController> c;
        // The type is accepted right after the id and nowhere else, because it decides which class
        // to construct.
        const bool table = line.accept("type") && line.choice("controller type", {"plain", "table"}) == 1;
        pf::Color bg{1, 1, 1, 1};
        bool hasBg = false;
        if (table)
        {
            auto t = pf::make<ScriptTableController>();
            t->log = log;
            c = t;
        }
        else
        {
            auto p = pf::make<Logged<pf::ViewController>>();
            p->log = log;
            c = p;
        }
        // Set before the options and before the view is touched, so that the loading hook can log
        // the id and pass it on to the view.
        c->setIdentifier(id);
        bool toWindow = false;
        while (line.more())
        {
            const std::string w = line.next("option");
            if (common(w, *c, toWindow))
                continue;
            // On a plain controller `rows` fails this test and ends as an unknown option; the cast
            // is valid because `table` chose the class.
            if (w == "rows" && table)
                static_cast<ScriptTableController&>(*c).rows = line.integer("rows", 0, 10000);
            else if (w == "bg")
            {
                bg = line.colour();
                hasBg = true;
            }
            else
                line.error("unknown controller option '" + w + "'");
        }
        // Asking for the view loads it, so this waits for all options and is skipped without `bg`,
        // leaving the view to load on first use.
        if (hasBg)
            c->view().setBackgroundColor(bg);
        finish(id, c, toWindow);
    }

    void makeNav()
    {
        const std::string id = newId();
        if (!line.accept("root"))
            line.error("'root CONTROLLER' expected");
        const std::string rootId = line.name("controller");
        pf::ViewController& root = find(rootId);
        // The root must be free: without a parent or presenter, not on screen and no window's
        // root. A navigation controller can't be a root either and gets the same message.
        if (root.parentViewController() || root.presentingViewController() || root.isAppeared() ||
            pf::ViewController::isWindowRoot(root) || dynamic_cast<pf::NavigationController*>(&root))
            line.error("'" + rootId + "' is shown already");
        // find() has succeeded for rootId, so the subscript meets an existing entry and doesn't
        // create a null one.
        auto n = pf::make<Logged<pf::NavigationController>>(controllers[rootId]);
        n->log = log;
        n->setIdentifier(id);
        n->setDelegate(navLog);
        bool toWindow = false;
        while (line.more())
        {
            const std::string w = line.next("option");
            if (common(w, *n, toWindow))
                continue;
            // The script says whether the bar shows and the platform whether it is hidden, hence
            // the negation: `navbar yes` passes false.
            if (w == "navbar")
                n->setNavigationBarHidden(!line.flag());
            else if (w == "toolbar")
                n->setToolbarHidden(!line.flag());
            else
                line.error("unknown navigation option '" + w + "'");
        }
        finish(id, n, toWindow);
    }
};

ScriptControllers::ScriptControllers(ScriptLine& line, Log log) : m_impl(std::make_unique<Impl>(line, std::move(log)))
{
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
ScriptControllers::~ScriptControllers() = default;

// Used by later `window` options; controllers made before are not installed after the fact.
void ScriptControllers::setWindow(pf::Window* window)
{
    m_impl->window = window;
}

void ScriptControllers::setIdTaken(std::function<bool(const std::string&)> taken)
{
    m_impl->idTaken = std::move(taken);
}

bool ScriptControllers::hasController(const std::string& id) const
{
    return m_impl->controllers.count(id) > 0;
}

// Asking for a controller's view may load it, and with that log "view did load".
pf::View* ScriptControllers::viewOf(const std::string& id)
{
    auto it = m_impl->controllers.find(id);
    return it == m_impl->controllers.end() ? nullptr : &it->second->view();
}

bool ScriptControllers::command(const std::string& cmd)
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    // Drops the reason left by an earlier command, which would otherwise be reported for this one.
    d.refusal.clear();
    if (cmd == "controller")
        d.makeController();
    else if (cmd == "nav")
        d.makeNav();
    else if (cmd == "push")
    {
        pf::NavigationController& n = d.findNav(line.name("navigation controller"));
        const std::string id = line.name("controller");
        // The push takes a Ref, while find() gives a plain reference; it is called for an unknown
        // id to fail the line with the usual message.
        pf::Ref<pf::ViewController> c = d.controllers.count(id) ? d.controllers[id] : nullptr;
        if (!c)
            d.find(id);
        const bool a = d.animated();
        d.refused(n.pushViewController(c, a), "push");
    }
    else if (cmd == "pop")
    {
        pf::NavigationController& n = d.findNav(line.name("navigation controller"));
        pf::ViewController* to = nullptr;
        if (line.accept("to"))
            to = &d.find(line.name("controller"));
        const bool a = d.animated();
        // The controllers taken off are the sign of success: an empty list counts as a refusal.
        if (to)
            d.refused(!n.popToViewController(*to, a).empty(), "pop");
        else
            d.refused(n.popViewControllerAnimated(a) != nullptr, "pop");
    }
    else if (cmd == "poptoroot")
    {
        pf::NavigationController& n = d.findNav(line.name("navigation controller"));
        const bool a = d.animated();
        d.refused(!n.popToRootViewControllerAnimated(a).empty(), "pop to root");
    }
    else if (cmd == "present")
    {
        pf::ViewController& presenter = d.find(line.name("presenting controller"));
        const std::string id = line.name("controller");
        // The result is dropped; the call makes sure that the id exists before `controllers[id]`
        // below, which would add a null entry.
        d.find(id);
        const bool a = d.animated();
        d.refused(presenter.presentModalViewController(d.controllers[id], a), "present");
    }
    else if (cmd == "rotate")
    {
        using O = pf::DeviceOrientation;
        const O now = pf::Application::shared().deviceOrientation();
        static const O absolute[] = {O::Portrait,      O::PortraitUpsideDown, O::LandscapeLeft,
                                     O::LandscapeRight, O::FaceUp,             O::FaceDown};
        const int w = line.choice("orientation", {"left", "right", "portrait", "upsidedown", "landscapeleft",
                                                  "landscaperight", "faceup", "facedown"});
        // Words 0 and 1 turn from the present orientation, by -1 for left and +1 for right. The
        // rest index `absolute` after subtracting 2: "landscapeleft" is word 4, so absolute[2].
        pf::Driver::rotate(w < 2 ? pf::turnedDeviceOrientation(now, w == 0 ? -1 : 1) : absolute[w - 2]);
    }
    else if (cmd == "dismiss")
    {
        pf::ViewController& c = d.find(line.name("controller"));
        const bool a = d.animated();
        d.refused(c.dismissModalViewController(a), "dismiss");
    }
    else
        return false;
    // Checked after the command ran: its effect stands even when a surplus word fails the line.
    if (line.more())
        line.error("unexpected '" + line.words[line.pos] + "'");
    return true;
}

// Appends to `out`: the window's root first, if there is one, then one line per controller in the
// order they were made.
bool ScriptControllers::print(const std::string& what, std::string& out)
{
    if (what != "controllers")
        return false;
    Impl& d = *m_impl;
    if (d.window)
        if (pf::ViewController* root = pf::ViewController::rootViewController(*d.window))
            out += "window root " + root->identifier() + "\n";
    for (const std::string& id : d.order)
    {
        const pf::ViewController& c = *d.controllers[id];
        out += id + " " + c.className() + (c.isAppeared() ? " shown" : " hidden");
        if (c.parentViewController())
            out += " in " + c.parentViewController()->identifier();
        if (auto* n = dynamic_cast<const pf::NavigationController*>(&c))
        {
            out += " stack";
            // Lists the stack in the order the navigation controller returns it.
            for (const auto& s : n->viewControllers())
                out += " " + s->identifier();
        }
        if (c.modalViewController())
            out += " presents " + c.modalViewController()->identifier();
        if (!c.title().empty())
            out += " title " + scriptQuoted(c.title());
        out += "\n";
    }
    return true;
}

} // namespace zelvane
