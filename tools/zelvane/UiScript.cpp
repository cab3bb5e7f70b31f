/*
 * Runs a line-based script against the pf user interface layer: each line is split into words, and
 * one command consumes them from left to right through a shared cursor. The views and layers a
 * script makes are kept in a map by id, through which later commands change, animate, remove or
 * print them. Controls, kit views and controllers are left to helper objects built on the same
 * line reader. Reports from views, recognizers, animations and notifications go into one log, in
 * order. The scene works on shared objects such as the application, the keyboard and the first
 * responder, so its constructor and destructor reset them.
 */
#include "tools/zelvane/UiScript.h"
#include "tools/zelvane/UiScriptControls.h"
#include "tools/zelvane/UiScriptControllers.h"
#include "tools/zelvane/UiScriptKit.h"
#include "tools/zelvane/UiScriptLine.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfAnimation.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfEvent.h"
#include "platform/ui/PfGestureRecognizer.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfKeyboard.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace zelvane {

namespace {

std::string num(double v) { return scriptNumber(v); }
std::string quoted(const std::u16string& text) { return scriptQuoted(text); }

// Views nested deeper than this are refused (drawing and freeing a tree
// walk it recursively).
constexpr int kMaxDepth = 200;

// The script's log: what views, responders, recognizers, animations and
// notifications report, one line each, in order.
struct Logger : pf::Object
{
    // Not cleared between runs, so a second `print log` repeats what the first one printed and
    // then adds the newer lines.
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink;
    void line(const std::string& l)
    {
        // Stored before the sink is called, so a sink that reads the log already finds this line
        // in it.
        lines.push_back(l);
        if (sink)
            sink(l);
    }
};

// The script's views log the touches and motions they get, then pass them
// on along the responder chain.
class ScriptView : public pf::View
{
public:
    // Null until `make` hands over the scene's logger; `logTouches` and the motion handlers write
    // nothing before that.
    pf::Ref<Logger> logger;
    bool passesTouches = true; // on along the chain once logged

    // Writes one line for each touch: id, phase, then x and y in this view's own coordinates. A
    // touch passed on to a parent can therefore appear again under the parent's id with other
    // numbers. The tap count is added for "began" alone.
    void logTouches(const char* what, const pf::TouchSet& touches)
    {
        if (!logger)
            return;
        for (const auto& t : touches)
        {
            const pg::Point p = t->locationInView(this);
            std::string l = identifier() + " " + what + " " + num(p.x) + " " + num(p.y);
            if (std::strcmp(what, "began") == 0)
                l += " taps " + std::to_string(t->tapCount());
            logger->line(l);
        }
    }
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override
    {
        // Logged before the touch is passed on, so the innermost view's line comes ahead of those
        // of the views around it. The other three phases keep the same order.
        logTouches("began", touches);
        if (passesTouches)
            pf::View::touchesBegan(touches, event);
    }
    void touchesMoved(const pf::TouchSet& touches, pf::Event* event) override
    {
        logTouches("moved", touches);
        if (passesTouches)
            pf::View::touchesMoved(touches, event);
    }
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override
    {
        logTouches("ended", touches);
        if (passesTouches)
            pf::View::touchesEnded(touches, event);
    }
    void touchesCancelled(const pf::TouchSet& touches, pf::Event* event) override
    {
        logTouches("cancelled", touches);
        if (passesTouches)
            pf::View::touchesCancelled(touches, event);
    }
    void motionBegan(pf::MotionType motion, pf::Event* event) override
    {
        if (logger)
            logger->line(identifier() + " motion began shake");
        // Motions are passed on whatever `passesTouches` says; that flag holds back touches only.
        pf::View::motionBegan(motion, event);
    }
    void motionEnded(pf::MotionType motion, pf::Event* event) override
    {
        if (logger)
            logger->line(identifier() + " motion ended shake");
        pf::View::motionEnded(motion, event);
    }
};

// A view that takes text: it becomes the first responder when a touch
// ends on it, and logs what it gets.
class ScriptResponder : public ScriptView, public pf::KeyInput
{
public:
    // A touch on a responder stops here once logged, so the views around it do not report it as
    // well.
    ScriptResponder() { passesTouches = false; }
    const char* className() const override { return "Responder"; }
    std::u16string text;
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override
    {
        // Read before the base call, since afterwards a success would look the same as focus that
        // was already held. Asking again while first responder thus adds no second "first" line.
        const bool was = isFirstResponder();
        const bool ok = ScriptView::becomeFirstResponder();
        if (ok && !was)
            logger->line(identifier() + " first");
        return ok;
    }
    bool resignFirstResponder() override
    {
        // The mirror of `becomeFirstResponder`: the "resign" line appears just when focus was held
        // and has been given up, not when the call had nothing to do.
        const bool was = isFirstResponder();
        const bool ok = ScriptView::resignFirstResponder();
        if (ok && was)
            logger->line(identifier() + " resign");
        return ok;
    }
    void touchesEnded(const pf::TouchSet& touches, pf::Event* event) override
    {
        ScriptView::touchesEnded(touches, event);
        // The first touch of the set decides. A finger that went down here but was lifted outside
        // the bounds is still logged as ended, yet does not move the focus.
        if (!touches.empty() && pointInside(touches[0]->locationInView(this)))
            becomeFirstResponder();
    }
    bool hasText() const override { return !text.empty(); }
    void insertText(const std::u16string& t) override
    {
        text += t;
        logger->line(identifier() + " insert " + quoted(t));
    }
    void deleteBackward() override
    {
        if (!text.empty())
            text.pop_back();
        // Logged for an empty text too, so the log records that the deletion arrived, not that
        // something was removed.
        logger->line(identifier() + " delete");
    }
    void setMarkedText(const std::u16string& t, size_t start, size_t length) override
    {
        // Marked text is logged but not stored: `text` and `hasText` change only through
        // `insertText` and `deleteBackward`.
        logger->line(identifier() + " mark " + quoted(t) + " " + std::to_string(start) + " " + std::to_string(length));
    }
    void unmarkText() override { logger->line(identifier() + " unmark"); }
    // A caret at the field's left, inside its margins.
    bool caretRect(pg::Rect& rect) const override
    {
        const pg::Rect b = bounds();
        // With bounds 0 0 100 31 the caret is 2 wide and 23 high at 4, 4. The maximum keeps it one
        // point high in a view of 9 points or less, where the margins would otherwise use up the
        // height.
        rect = pg::Rect{b.x + 4, b.y + 4, 2, std::max(1.0, b.h - 8)};
        return true;
    }
    bool performKeyCommand(const std::string& key, unsigned modifiers) override
    {
        std::string l = identifier() + " key " + key;
        if (modifiers & pf::KeyModifierControl)
            l += " ctrl";
        if (modifiers & pf::KeyModifierShift)
            l += " shift";
        logger->line(l);
        return true;
    }
};

// A view that draws a text: the script's label.
class ScriptLabel : public ScriptView
{
public:
    const char* className() const override { return "Label"; }
    std::u16string text;
    pf::Font font = pf::Font::systemFontOfSize(17);
    pf::Color color{0, 0, 0, 1};
    pf::TextAlignment alignment = pf::TextAlignment::Left;
    pf::LineBreakMode mode = pf::LineBreakMode::TruncateTail;
    int lines = 1;
    // Zero turns shrinking off, so the text keeps the size of `font`.
    double minSize = 0;

    void drawRect(const pg::Rect&) override
    {
        pg::Context* c = pg::currentContext();
        const pg::Rect b = bounds();
        pf::Font f = font;
        // Shrinking to fit the width applies to single-line labels. The result goes into a local
        // copy, so `font` keeps the size the script asked for and a wider frame can bring it back.
        if (minSize > 0 && lines == 1)
            f = font.withSize(pf::TextDrawing::fittingFontSize(text, font, b.w, minSize));
        // Centred vertically, as a label is.
        const pf::Size used = pf::TextDrawing::measure(text, f, b.w, mode, lines);
        const double lineHeight = f.lineHeight();
        // The height is cut to the whole lines that fit, but not below one line. With a line
        // height of 20 and bounds 50 high, two lines fit, so a text measuring 60 is limited to 40
        // and starts 5 points down. The test for a positive line height also keeps the division
        // from running on zero.
        double h = std::min(used.h, lineHeight > 0 ? std::max(lineHeight, std::floor(b.h / lineHeight) * lineHeight) : 0);
        const pg::Rect r{b.x, b.y + (b.h - h) / 2, b.w, std::max(h, lineHeight)};
        pf::TextDrawing::draw(*c, text, r, f, color, mode, alignment, lines);
    }
};

// A view that draws a picture to fill its bounds.
class ScriptImage : public ScriptView
{
public:
    const char* className() const override { return "ImageView"; }
    pf::ImageRef image;
    void drawRect(const pg::Rect&) override
    {
        if (image)
            image->drawInRect(bounds());
    }
};

// Holds a named member of the scene. Exactly one of the two references is set, which `layerOf`
// relies on when it falls back to `layer`. Copying an Item copies references, so both copies mean
// the same view or layer.
struct Item
{
    pf::Ref<pf::View> view;   // a view, or
    pf::Ref<pf::Layer> layer; // a layer that backs no view
    // Counted from the window, which is 0; `make` gives a child its parent's depth plus one. A
    // controller's view is entered as 1.
    int depth = 0;
};

} // namespace

struct UiScene::Impl : ScriptLine
{
    pf::Ref<pf::Window> window;
    std::map<std::string, Item> items;
    bool transformStarted = false; // a rotate or scale came earlier on the line
    // Points at the string given to `UiScene::run`, to which the print commands append. It is set
    // at the start of a run and belongs to the caller.
    std::string* printed = nullptr;
    pf::Ref<Logger> logger = pf::make<Logger>();
    std::unique_ptr<ScriptControls> controls;
    std::unique_ptr<ScriptKit> kit;
    std::unique_ptr<ScriptControllers> controllers;
    // This count and `shadows` are not reset by `run`, so several runs on one scene share the same
    // allowance.
    size_t events = 0;
    size_t shadows = 0;
    static constexpr size_t kMaxShadows = 16;
    static constexpr double kMaxShadowRadius = 50;

    // Counts the touch steps a command will send.
    void spend(size_t n)
    {
        // Called before the steps are sent, so a command that goes over the limit sends none of
        // them. With a limit of 100 and 95 already spent, a drag of 10 steps costs 12 and is
        // refused at 107.
        events += n;
        if (events > options->maxEvents)
            error("more than " + std::to_string(options->maxEvents) + " touch events");
    }
    std::vector<pf::NotificationCenter::TokenRef> observers;

    // An item by id; a controller's view becomes one on first use.
    std::map<std::string, Item>::iterator lookup(const std::string& id)
    {
        auto it = items.find(id);
        // `controllers` is created near the end of the scene's constructor and released early in
        // its destructor, hence the null test. Once the view has been entered in the map, later
        // lookups find it there and do not ask the helper again.
        if (it == items.end() && controllers && controllers->hasController(id))
        {
            Item item;
            // Goes through `shared_from_this` so that the item joins the view's existing
            // ownership; wrapping the bare pointer would create a second, separate count.
            item.view = std::static_pointer_cast<pf::View>(controllers->viewOf(id)->shared_from_this());
            item.depth = 1;
            it = items.emplace(id, item).first;
        }
        return it;
    }

    Item& find(const std::string& id)
    {
        // Callers use the returned reference without a check. This depends on `error` not
        // returning, since `it` would otherwise be dereferenced at the end of the map.
        auto it = lookup(id);
        if (it == items.end())
            error("unknown id '" + id + "'");
        return it->second;
    }

    // For a view this is its backing layer, which lets one piece of code set background, opacity,
    // shadow or transform on both kinds of item.
    pf::Layer& layerOf(Item& item) { return item.view ? item.view->layer() : *item.layer; }

    // One option or property of a view or layer; false when the word is
    // none of them.
    bool option(const std::string& word, Item& item)
    {
        // The words common to views and layers are tested first, so a label, control or kit view
        // cannot give `frame` or `hidden` a meaning of its own. Each branch takes its arguments
        // off the line, leaving the cursor at the next option.
        pf::Layer& layer = layerOf(item);
        pf::View* view = item.view.get();
        if (word == "bg")
            layer.setBackgroundColor(colour());
        else if (word == "alpha")
            layer.setOpacity(number("alpha"));
        else if (word == "hidden")
            layer.setHidden(flag());
        else if (word == "shadow")
        {
            // shadow COLOUR OPACITY DX DY RADIUS: the layer's shadow, in
            // screen points; a few per script (each one draws its content
            // twice over).
            const pf::Color c = colour();
            // The numbers are read and checked in the order they are written, and the layer is
            // touched after the last check. A bad radius therefore leaves the earlier shadow as it
            // was.
            const double opacity = number("shadow opacity");
            if (opacity < 0 || opacity > 1)
                error("shadow opacity outside 0 to 1");
            // Two declarations, not two arguments of one call: each `number` takes the next word,
            // and C++ does not fix the order in which arguments are evaluated, so x and y could
            // change places.
            const double dx = number("shadow x offset"), dy = number("shadow y offset");
            if (std::fabs(dx) > options->maxSide || std::fabs(dy) > options->maxSide)
                error("shadow offset above " + scriptNumber(options->maxSide));
            const double radius = number("shadow radius");
            if (radius < 0 || radius > kMaxShadowRadius)
                error("shadow radius outside 0 to " + scriptNumber(kMaxShadowRadius));
            // Counts settings, not layers: giving the same view a shadow twice uses two of the
            // sixteen.
            if (++shadows > kMaxShadows)
                error("more than " + std::to_string(kMaxShadows) + " shadows");
            layer.setShadowColor(c);
            layer.setShadowOpacity(opacity);
            layer.setShadowOffset(pf::Size{dx, dy});
            layer.setShadowRadius(radius);
        }
        else if (word == "clips")
            layer.setMasksToBounds(flag());
        else if (word == "rotate" || word == "scale")
        {
            // The line's first rotate or scale replaces the transform; the
            // next ones apply after it, in the order written.
            pg::Affine t;
            // Angles are written in degrees and turned into radians here.
            if (word == "rotate")
                t = pf::rotation(number("angle") * M_PI / 180);
            else
            {
                const double sx = number("x scale"), sy = number("y scale");
                t = pg::Affine::scaling(sx, sy);
            }
            // Order matters: `rotate 90 scale 2 1` turns the point 1, 0 onto the y axis, where the
            // x scale does not stretch it, while `scale 2 1 rotate 90` first moves it to 2, 0 and
            // leaves it two units from the origin.
            layer.setTransform(transformStarted ? layer.transform().then(t) : t);
            transformStarted = true;
        }
        else if (word == "autoresize")
        {
            const int m = integer("mask", 0, 63);
            if (!view)
                error("a layer has no autoresizing mask");
            view->setAutoresizingMask(unsigned(m));
        }
        else if (word == "autoresizes")
        {
            if (!view)
                error("a layer has no autoresizing");
            view->setAutoresizesSubviews(flag());
        }
        else if (word == "tag")
        {
            const int t = integer("tag", -2147483647, 2147483647);
            if (!view)
                error("a layer has no tag");
            view->setTag(t);
        }
        else if (word == "frame")
        {
            const pg::Rect r = rect();
            if (view)
                view->setFrame(r);
            else
                layer.setFrame(r);
        }
        else if (word == "bounds")
        {
            const pg::Rect r = rect();
            if (view)
                view->setBounds(r);
            else
                layer.setBounds(r);
        }
        else if (word == "interactive" || word == "exclusive" || word == "multitouch")
        {
            if (!view)
                error("a layer takes no touches");
            const bool on = flag();
            if (word == "interactive")
                view->setUserInteractionEnabled(on);
            else if (word == "exclusive")
                view->setExclusiveTouch(on);
            else
                view->setMultipleTouchEnabled(on);
        }
        else if (word == "center")
        {
            const double x = number("x"), y = number("y");
            // Stored as the layer's position for views and layers alike; `printValue` reads the
            // same value back under the key "center".
            layer.setPosition(pg::Point{x, y});
        }
        else if (auto* label = dynamic_cast<ScriptLabel*>(view))
            return labelOption(word, *label);
        else if (view)
            return controls->option(word, *view) || kit->option(word, *view);
        else
            return false;
        // Reached by the words handled above. Labels, other views and plain layers return from
        // their own branches, so a word a label does not know is not offered to the controls or
        // the kit.
        return true;
    }

    pf::View& viewOf(const std::string& id)
    {
        // The helpers find views through this method too, so an id that names a bare layer is
        // refused for them in the same way.
        Item& item = find(id);
        if (!item.view)
            error("'" + id + "' is a layer");
        return *item.view;
    }

    bool labelOption(const std::string& word, ScriptLabel& label)
    {
        if (word == "text")
            label.text = text();
        else if (word == "font")
        {
            const std::string name = next("font name");
            if (name.empty() || name[0] == '"')
                error("bad font name '" + name + "'");
            const double size = number("font size");
            // Written as a negated comparison so that a NaN, for which `size > 0` is false, is
            // refused along with zero and negative sizes.
            if (!(size > 0) || size > 1000)
                error("bad font size");
            label.font = pf::Font::fontWithName(name, size);
        }
        else if (word == "color")
            label.color = colour();
        else if (word == "align")
        {
            const std::string a = next("alignment");
            if (a == "left")
                label.alignment = pf::TextAlignment::Left;
            else if (a == "center")
                label.alignment = pf::TextAlignment::Center;
            else if (a == "right")
                label.alignment = pf::TextAlignment::Right;
            else
                error("bad alignment '" + a + "'");
        }
        else if (word == "lines")
            label.lines = integer("lines", 0, 100000);
        else if (word == "wrap")
        {
            static const std::map<std::string, pf::LineBreakMode> modes = {
                {"word", pf::LineBreakMode::WordWrap},      {"char", pf::LineBreakMode::CharacterWrap},
                {"clip", pf::LineBreakMode::Clip},          {"head", pf::LineBreakMode::TruncateHead},
                {"tail", pf::LineBreakMode::TruncateTail},  {"middle", pf::LineBreakMode::TruncateMiddle}};
            const std::string m = next("wrap mode");
            auto it = modes.find(m);
            if (it == modes.end())
                error("bad wrap mode '" + m + "'");
            // The mode is passed both to the measuring and to the drawing in `drawRect`, so the
            // centring is worked out for the same line breaks that are drawn.
            label.mode = it->second;
        }
        else if (word == "minsize")
        {
            const double s = number("minimum size");
            if (s < 0 || s > 1000)
                error("bad minimum size");
            label.minSize = s;
        }
        else
            return false;
        // The properties are plain fields, so assigning one does not tell the view anything;
        // without this call the label could go on showing its old content.
        label.setNeedsDisplay();
        return true;
    }

    void make(const std::string& kind)
    {
        // The line reads KIND ID, an optional `in PARENT`, `frame X Y W H`, the words the kind
        // itself requires, then options. The id is entered after the view or layer has joined the
        // tree, so an error before that leaves no name behind. A bad option comes later and leaves
        // the new item in place.
        const std::string id = next("id");
        if (id.empty() || id[0] == '"')
            error("bad id '" + id + "'");
        // Both places are asked, because a controller's view enters the map on first use and its
        // id may not be there yet.
        if (items.count(id) || controllers->hasController(id))
            error("duplicate id '" + id + "'");
        // The extra one is for the window, which sits in the map as well. With a maximum of 100,
        // the line is refused once the map holds 101 entries.
        if (items.size() >= options->maxViews + 1)
            error("more than " + std::to_string(options->maxViews) + " views");
        // The window is the default parent, but a label, image or layer has to name its parent
        // with `in`.
        std::string parentId = "window";
        if (accept("in"))
            parentId = next("parent");
        else if (kind == "label" || kind == "image" || kind == "layer")
            error(kind + " needs 'in PARENT'");
        auto parentIt = lookup(parentId);
        if (parentIt == items.end())
            error("parent '" + parentId + "' not made yet");
        Item& parent = parentIt->second;
        // A child of the window has depth 1, so a parent at 199 can still take a child at 200,
        // while one at 200 cannot.
        if (parent.depth + 1 > kMaxDepth)
            error("nested more than " + std::to_string(kMaxDepth) + " deep");
        if (!accept("frame"))
            error("'frame X Y W H' expected");
        const pg::Rect frame = rect();

        Item item;
        item.depth = parent.depth + 1;
        if (kind == "layer")
        {
            item.layer = pf::Layer::create();
            item.layer->setFrame(frame);
            // No view stands behind this layer to look after its scale, so it is given the main
            // screen's here.
            item.layer->setContentsScale(pf::Screen::main().scale());
            layerOf(parent).addSublayer(item.layer);
        }
        else
        {
            // A layer may go under a view or another layer, but a view needs a view as its parent,
            // because `addSubview` is called on it.
            if (!parent.view)
                error("a view cannot go into layer '" + parentId + "'");
            if (kind == "label")
            {
                auto label = pf::View::create<ScriptLabel>(frame);
                if (!accept("text"))
                    error("'text \"...\"' expected");
                label->text = text();
                item.view = label;
            }
            else if (kind == "image")
            {
                auto image = pf::View::create<ScriptImage>(frame);
                if (!accept("file"))
                    error("'file PATH' expected");
                const std::string path = next("path");
                // Checked before the path is used, so with files disallowed nothing is opened,
                // whether or not the picture exists.
                if (!options->allowFiles)
                    error("image files are not read here");
                // The base folder applies to relative paths alone: with base folder /a, the path
                // b.png becomes /a/b.png, while /c/b.png stays as written.
                const std::string full =
                    !path.empty() && path[0] != '/' && !options->baseFolder.empty() ? options->baseFolder + "/" + path
                                                                                     : path;
                image->image = pf::Image::fromFile(full);
                if (!image->image)
                    error(path + ": not a PNG or JPEG picture");
                item.view = image;
            }
            else if (kind == "responder")
                item.view = pf::View::create<ScriptResponder>(frame);
            else if (kind == "view")
                item.view = pf::View::create<ScriptView>(frame);
            else
                item.view = kind.compare(0, 4, "kit ") == 0 ? kit->make(kind.substr(4), frame)
                                                             : controls->make(kind, id, frame);
            // Covers the view kinds built on ScriptView; the helpers were given a log callback
            // when they were created. It is done before the view joins the tree, and a responder
            // needs the logger before it can take the focus.
            if (auto* sv = dynamic_cast<ScriptView*>(item.view.get()))
                sv->logger = logger;
            item.view->setIdentifier(id);
            parent.view->addSubview(item.view);
        }
        // A std::map keeps references to its elements valid when others are inserted, so `made`
        // stays usable while the options are applied. The copy in the map shares the view or layer
        // held by `item`.
        Item& made = items[id] = item;
        while (more())
        {
            const std::string w = next("option");
            if (!option(w, made))
                error("unknown option '" + w + "'");
        }
    }

    // The window the script keeps on an external screen.
    pf::Ref<pf::Window> externalWindow;

    // screen connect W H [scale S]: an external screen with a white window
    // of its size (id "external"); screen disconnect: it goes, the window
    // hidden.
    void externalScreen(bool connect)
    {
        if (!connect)
        {
            // The window is not touched here: the observer of the disconnect notification hides
            // it, and it is kept for the next connection.
            pf::Driver::disconnectScreen();
            return;
        }
        pf::Size size;
        size.w = side("width");
        size.h = side("height");
        if (size.w < 1 || size.h < 1)
            error("screen smaller than one point");
        double scale = 1;
        if (accept("scale"))
        {
            scale = number("scale");
            if (!(scale >= 0.25 && scale <= 4))
                error("scale outside 0.25 to 4");
        }
        // The limit is on pixels, with a fraction rounded up: 333 points at scale 1.5 are 499.5
        // and count as 500.
        if (std::ceil(size.w * scale) > options->maxSide || std::ceil(size.h * scale) > options->maxSide)
            error("screen above " + std::to_string(long(options->maxSide)) + " pixels");
        // The name may already belong to a view of the script's own. Finding that out before the
        // connection gives the line an error, whereas `screenConnected` just leaves such a view
        // alone.
        auto it = items.find("external");
        if (it != items.end() && it->second.view != externalWindow)
            error("duplicate id 'external'");
        // No window is made here. The observer of the connect notification calls
        // `screenConnected`, so a screen connected by other means gets its window in the same way.
        pf::Driver::connectScreen(size, scale);
    }

    // The external screen's mode by its pixels: one of its available modes
    // (its own pixels, 640 x 480); the window on it follows.
    void screenMode()
    {
        pf::ScreenMode mode;
        mode.size.w = side("width");
        mode.size.h = side("height");
        pf::Screen* external = nullptr;
        for (pf::Screen* s : pf::Screen::screens())
            if (!s->isMain())
                external = s;
        if (!external)
            error("no external screen");
        const auto& modes = external->availableModes();
        // The wanted mode must equal one on offer. If not, the message lists the choices, as in
        // "no mode 800 600 (modes: 1024 768, 640 480)".
        if (std::find(modes.begin(), modes.end(), mode) == modes.end())
        {
            std::string offered;
            for (const pf::ScreenMode& m : modes)
                offered += (offered.empty() ? "" : ", ") + std::to_string(long(m.size.w)) + " " +
                           std::to_string(long(m.size.h));
            error("no mode " + std::to_string(long(mode.size.w)) + " " + std::to_string(long(mode.size.h)) +
                  " (modes: " + offered + ")");
        }
        // Resizing the external window is left to the observer of the mode change notification.
        external->setCurrentMode(mode);
    }

    // Whoever connects a screen (the script, the front end's Ctrl+E), the
    // scene's external window goes onto it.
    void screenConnected(pf::Screen& screen)
    {
        auto it = items.find("external");
        if (it != items.end() && it->second.view != externalWindow)
            return; // the script took the id for a view of its own
        // Made on the first connection and used again for later ones, so the views a script put
        // into it are still there after a disconnect and a new connect.
        if (!externalWindow)
        {
            externalWindow = pf::Window::create(screen.bounds());
            externalWindow->setBackgroundColor(pf::Color{1, 1, 1, 1});
            externalWindow->setIdentifier("external");
            // Entered with depth 0, like the main window, so nesting is counted from this window
            // for the views inside it.
            items["external"].view = externalWindow;
        }
        externalWindow->setScreen(screen);
        // Set on each connection, not just the first, because the new screen may have another size
        // than the last one.
        externalWindow->setFrame(screen.bounds());
        externalWindow->setHidden(false);
        externalWindow->makeVisible();
    }

    void screen()
    {
        pf::Size size;
        double scale = 1;
        if (accept("connect"))
            return externalScreen(true);
        if (accept("disconnect"))
            return externalScreen(false);
        if (accept("mode"))
            return screenMode();
        const std::string first = next("screen size");
        if (first == "phone")
            size = pf::Size{320, 480};
        else if (first == "tablet")
            size = pf::Size{768, 1024};
        else
        {
            // The first word was taken to compare it with the two names. Stepping back lets `side`
            // read it as the width: in `screen 400 300` the cursor returns to 400, and the two
            // calls then read 400 and 300.
            --pos;
            size.w = side("width");
            size.h = side("height");
            if (size.w < 1 || size.h < 1)
                error("screen smaller than one point");
        }
        if (accept("scale"))
        {
            scale = number("scale");
            if (!(scale >= 0.25 && scale <= 4))
                error("scale outside 0.25 to 4");
            if (std::ceil(size.w * scale) > options->maxSide || std::ceil(size.h * scale) > options->maxSide)
                error("screen above " + std::to_string(long(options->maxSide)) + " pixels");
        }
        // Tested after the arguments have been read and checked, so a faulty size is reported here
        // as well and no unread words are left for `command` to complain about.
        if (!options->allowScreenChange)
            return;
        // The main window's frame has to be set by hand after the screen changes, because the mode
        // observer resizes the external window alone.
        pf::Screen::main().configure(size, scale);
        window->setFrame(pf::Screen::main().bounds());
    }

    void print()
    {
        const std::string what = next("tree or frame");
        if (what == "tree")
            *printed += pf::Driver::dumpTree();
        else if (what == "log")
        {
            // Prints the whole log since the scene began, not just the lines added by this run.
            for (const std::string& l : logger->lines)
                *printed += l + "\n";
        }
        else if (what == "value")
            printValue();
        else if (what == "offset" || what == "zoom" || what == "rows")
        {
            pf::View& view = viewOf(next("id"));
            // Pending work is run first, so the printed value takes in what the earlier script
            // lines set going.
            pf::Driver::runUntilIdle();
            controls->print(what, view, *printed);
        }
        else if (what == "controllers")
        {
            pf::Driver::runUntilIdle();
            controllers->print(what, *printed);
        }
        else if (what == "frame")
        {
            const std::string id = next("id");
            Item& item = find(id);
            pf::Driver::runUntilIdle();
            if (item.view)
                *printed += id + " " + pf::Driver::describe(*item.view) + "\n";
            else
            {
                // `describe` works on views, so the line for a bare layer is put together here,
                // with the word Layer after the id.
                const pg::Rect f = item.layer->frame();
                char buf[160];
                std::snprintf(buf, sizeof buf, "%s Layer frame %g %g %g %g\n", id.c_str(), f.x, f.y, f.w, f.h);
                *printed += buf;
            }
        }
        else
            error("print tree, log, frame ID, value ID KEY, offset ID, zoom ID, rows ID or controllers, not '" + what +
                  "'");
    }

    int finger()
    {
        const std::string w = next("finger");
        char* end = nullptr;
        const long f = std::strtol(w.c_str(), &end, 10);
        // Refuses an empty word, anything left after the digits, and numbers outside 0 to 9: "3x"
        // stops at the x, and "12" is read whole but is out of range.
        if (w.empty() || !end || *end || f < 0 || f > 9)
            error("unknown finger '" + w + "' (0 to 9)");
        return int(f);
    }

    void printValue()
    {
        const std::string id = next("id");
        Item& item = find(id);
        const std::string key = next("key");
        pf::Driver::runUntilIdle();
        // The values come from the layer's presentation side, so during an animation this prints
        // what is shown at that moment and not the value it is heading for.
        pf::Layer& layer = layerOf(item);
        static const std::map<std::string, std::string> aliases = {
            {"center", "position"}, {"alpha", "opacity"}, {"bg", "backgroundColor"}};
        auto alias = aliases.find(key);
        // The alias serves the lookup; the output keeps the word the script used. `print value a
        // alpha` reads "opacity" but prints a line beginning "a alpha".
        const std::string k = alias == aliases.end() ? key : alias->second;
        std::vector<double> values;
        if (k == "frame")
        {
            // The bounding box of the shown bounds through the shown
            // transform about the anchor point, at the shown position.
            const pg::Rect b = layer.presentationValue("bounds").rect();
            const pg::Point p = layer.presentationValue("position").point();
            const pg::Affine t = layer.presentationValue("transform").affine();
            const pg::Point a = layer.anchorPoint();
            // The anchor point is a fraction of the bounds. With bounds 0 0 100 50, anchor 0.5
            // 0.5, scale 2 and position 200 100, the anchor lies at 50, 25. Moving it to the
            // origin gives -50 -25 100 50, scaling gives -100 -50 200 100, and the position brings
            // the frame to 100 50 200 100.
            const double ax = b.x + a.x * b.w, ay = b.y + a.y * b.h;
            const pg::Rect f = pf::applyToRect(
                pg::Affine::translation(-ax, -ay).then(t).then(pg::Affine::translation(p.x, p.y)), b);
            values = {f.x, f.y, f.w, f.h};
        }
        else
        {
            const pf::AnimationValue v = layer.presentationValue(k);
            // An empty value is how a key the layer does not know shows itself here.
            if (v.count == 0)
                error("unknown key '" + key + "'");
            values.assign(v.v, v.v + v.count);
        }
        std::string out = id + " " + key;
        for (double v : values)
        {
            char buf[40];
            // A negative zero compares equal to zero, so this replaces it and the output does not
            // switch between 0.000000 and -0.000000.
            std::snprintf(buf, sizeof buf, " %.6f", v == 0 ? 0.0 : v);
            out += buf;
        }
        *printed += out + "\n";
    }

    void gesture()
    {
        const std::string kind = next("gesture kind");
        // The result is ignored, so the word `on` may be left out.
        accept("on");
        const std::string id = next("id");
        Item& item = find(id);
        if (!item.view)
            error("a layer takes no gestures");
        pf::Ref<pf::GestureRecognizer> r;
        if (kind == "tap")
            r = pf::make<pf::TapGestureRecognizer>();
        else if (kind == "longpress")
            r = pf::make<pf::LongPressGestureRecognizer>();
        else if (kind == "pan")
            r = pf::make<pf::PanGestureRecognizer>();
        else if (kind == "pinch")
            r = pf::make<pf::PinchGestureRecognizer>();
        else if (kind == "swipe")
            r = pf::make<pf::SwipeGestureRecognizer>();
        else
            error("unknown gesture '" + kind + "'");
        while (more())
        {
            const std::string w = next("gesture option");
            // The options for taps, touches and direction are tied to their kind, so `taps` on a
            // pan falls through to the error at the end.
            if (w == "taps" && kind == "tap")
                static_cast<pf::TapGestureRecognizer&>(*r).numberOfTapsRequired = integer("taps", 1, 10);
            else if (w == "touches" && kind == "tap")
                static_cast<pf::TapGestureRecognizer&>(*r).numberOfTouchesRequired = integer("touches", 1, 10);
            else if (w == "direction" && kind == "swipe")
            {
                static const std::map<std::string, unsigned> directions = {
                    {"right", pf::SwipeGestureRecognizer::Right},
                    {"left", pf::SwipeGestureRecognizer::Left},
                    {"up", pf::SwipeGestureRecognizer::Up},
                    {"down", pf::SwipeGestureRecognizer::Down}};
                const std::string d = next("direction");
                auto it = directions.find(d);
                if (it == directions.end())
                    error("bad direction '" + d + "'");
                static_cast<pf::SwipeGestureRecognizer&>(*r).direction = it->second;
            }
            else if (w == "delays")
                r->setDelaysTouchesBegan(flag());
            else if (w == "cancels")
                r->setCancelsTouchesInView(flag());
            else if (w == "after")
            {
                // Waits for the view's recognizer of that kind to fail.
                const std::string other = next("gesture kind");
                // The new recognizer is not on the view yet, so it cannot find itself. After
                // `gesture tap on a taps 2`, the line `gesture tap on a after tap` makes a single
                // tap that waits for the double tap to fail. With several of the same kind, the
                // last one on the view is taken.
                pf::Ref<pf::GestureRecognizer> found;
                for (const auto& g : item.view->gestureRecognizers())
                    if (other == g->kindName())
                        found = g;
                if (!found)
                    error("no '" + other + "' gesture on '" + id + "'");
                r->requireGestureRecognizerToFail(found);
            }
            else
                error("unknown gesture option '" + w + "'");
        }
        pf::Ref<Logger> log = logger;
        // Captured as a bare pointer because the view holds the recognizer: a counted reference
        // inside its action would make each keep the other alive. The logger is the action's
        // target and comes back as `target`.
        pf::View* view = item.view.get();
        r->addTarget(pf::Action(log, [id, view](pf::Object& target, pf::Object* sender) {
            auto& g = static_cast<pf::GestureRecognizer&>(*sender);
            // Indexed by the numeric value of the state, so the words must stay in the order of
            // the recognizer's state enumeration.
            static const char* const states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
            std::string l = id + " " + g.kindName() + " " + states[int(g.state())];
            if (auto* pan = dynamic_cast<pf::PanGestureRecognizer*>(&g))
            {
                const pg::Point t = pan->translationInView(view);
                l += " translation " + num(t.x) + " " + num(t.y);
            }
            else if (auto* pinch = dynamic_cast<pf::PinchGestureRecognizer*>(&g))
                l += " scale " + num(pinch->scale());
            else
            {
                const pg::Point p = g.locationInView(view);
                l += " at " + num(p.x) + " " + num(p.y);
            }
            static_cast<Logger&>(target).line(l);
        }));
        // Attached after the options have been read, so a line with a bad option leaves no
        // half-configured recognizer on the view.
        item.view->addGestureRecognizer(r);
    }

    void animate()
    {
        // The line reads `animate DURATION`, options in any order, a colon, then `set ID` and
        // properties. The colon is what ends the option loop, so it must stand as a word of its
        // own.
        const double duration = seconds("duration");
        double delay = 0, repeat = 0;
        bool autoreverse = false;
        pf::View::AnimationCurve curve = pf::View::AnimationCurve::EaseInOut;
        for (;;)
        {
            const std::string w = next("':' and a set command");
            if (w == ":")
                break;
            if (w == "delay")
                delay = seconds("delay");
            else if (w == "curve")
            {
                // The names are second spellings of the numbers 0 to 3. The cast below turns the
                // number straight into the enumeration, so the table has to agree with its values.
                static const std::map<std::string, int> curves = {
                    {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3},
                    {"easeinout", 0}, {"easein", 1}, {"easeout", 2}, {"linear", 3}};
                const std::string c = next("curve");
                auto it = curves.find(c);
                if (it == curves.end())
                    error("bad curve '" + c + "'");
                curve = pf::View::AnimationCurve(it->second);
            }
            else if (w == "repeat")
            {
                repeat = number("repeat count");
                if (!(repeat >= 0) || repeat > 1e6)
                    error("bad repeat count");
            }
            else if (w == "autoreverse")
                autoreverse = true;
            else
                error("unknown animation option '" + w + "'");
        }
        if (!accept("set"))
            error("'set ID ...' expected after ':'");
        // The id and the presence of a property are checked before a block is begun, so these
        // errors have nothing to undo.
        const std::string id = next("id");
        Item& item = find(id);
        if (!more())
            error("missing property");
        // Views animate inside the block; layers that back no view through
        // the transaction's duration.
        struct Open
        {
            Open() { pf::Transaction::begin(); }
            // Ending both blocks in a destructor means they are also closed when a property is
            // refused partway. A block left open would take in the changes of later lines.
            ~Open()
            {
                pf::View::commitAnimations();
                pf::Transaction::commit();
            }
        };
        // The item's id doubles as the animation's name, which the stop callback receives.
        pf::View::beginAnimations(id, nullptr);
        Open open;
        pf::Transaction::setAnimationDuration(duration);
        pf::View::setAnimationDuration(duration);
        pf::View::setAnimationDelay(delay);
        pf::View::setAnimationCurve(curve);
        pf::View::setAnimationRepeatCount(repeat);
        pf::View::setAnimationRepeatAutoreverses(autoreverse);
        // The logger is the delegate, so it arrives as the callback's first argument, and the line
        // reads "box animation finished" or "box animation stopped" for an item called box.
        pf::View::setAnimationDelegate(logger);
        pf::View::setAnimationDidStopSelector([](pf::Object& d, const std::string& name, bool finished, void*) {
            static_cast<Logger&>(d).line(name + " animation " + (finished ? "finished" : "stopped"));
        });
        while (more())
        {
            const std::string w = next("property");
            // Uses the same `option` as the `set` command, so a property is written the same way
            // in both and differs just in being inside the animation blocks.
            if (!option(w, item))
                error("unknown property '" + w + "'");
        }
    }

    // The commands of input, time and the application; false for others.
    bool eventCommand(const std::string& cmd)
    {
        if (cmd == "touch")
        {
            spend(1);
            const std::string phase = next("down, move, up or cancel");
            const int f = finger();
            const pg::Point p = point();
            // Asked before the event is sent, so a second down of the same finger, or a move, up
            // or cancel without a down, becomes a script error and does not reach the driver.
            const bool down = pf::Application::shared().isFingerDown(f);
            if (phase == "down")
            {
                if (down)
                    error("finger " + std::to_string(f) + " is already down");
                pf::Driver::touchDown(f, p);
            }
            else if (phase == "move" || phase == "up" || phase == "cancel")
            {
                if (!down)
                    error(phase + " without down of finger " + std::to_string(f));
                if (phase == "move")
                    pf::Driver::touchMove(f, p);
                else if (phase == "up")
                    pf::Driver::touchUp(f, p);
                else
                    pf::Driver::touchCancel(f, p);
            }
            else
                error("touch down, move, up or cancel, not '" + phase + "'");
        }
        else if (cmd == "tap")
        {
            const pg::Point p = point();
            int count = 1;
            if (accept("count"))
                count = integer("count", 1, 10);
            // Each tap counts as two events, down and up, so `count 3` costs 6.
            spend(size_t(count) * 2);
            pf::Driver::tap(p, count);
        }
        else if (cmd == "drag")
        {
            const pg::Point a = point(), b = point();
            int steps = 10;
            double time = 0;
            while (more())
            {
                const std::string w = next("option");
                if (w == "steps")
                    steps = integer("steps", 1, 1000);
                else if (w == "time")
                    time = seconds("time");
                else
                    error("unknown drag option '" + w + "'");
            }
            // The two extra events stand for the finger going down and up around the moves: the
            // default of 10 steps costs 12.
            spend(size_t(steps) + 2);
            pf::Driver::drag(a, b, steps, time);
        }
        else if (cmd == "pinch")
        {
            const pg::Point c = point();
            const double s0 = side("span"), s1 = side("span");
            int steps = 10;
            double time = 0;
            while (more())
            {
                const std::string w = next("option");
                if (w == "steps")
                    steps = integer("steps", 1, 1000);
                else if (w == "time")
                    time = seconds("time");
                else
                    error("unknown pinch option '" + w + "'");
            }
            // The whole line is read before the cost is counted, because `steps` may come after
            // other options.
            spend(size_t(steps) + 2);
            pf::Driver::pinch(c, s0, s1, steps, time);
        }
        else if (cmd == "wheel")
        {
            // The desktop's wheel at a point: lines to the right and down.
            const pg::Point p = point();
            const double dx = number("lines across"), dy = number("lines down");
            spend(1);
            pf::Driver::scrollWheel(p, dx, dy);
        }
        else if (cmd == "key")
        {
            const std::string name = next("key name");
            static const char* const named[] = {"Backspace", "Return", "Tab",    "Left",   "Right",
                                                "Up",        "Down",   "Home",   "End",    "Escape",
                                                "Delete",    "PageUp", "PageDown"};
            // The cast matters because `isalnum` is undefined for negative values other than EOF,
            // which a byte of a non-ASCII character can give where char is signed.
            bool known = name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]));
            for (const char* n : named)
                known = known || name == n;
            if (!known)
                error("unknown key '" + name + "'");
            unsigned modifiers = 0;
            while (more())
            {
                const std::string w = next("modifier");
                if (w == "ctrl")
                    modifiers |= pf::KeyModifierControl;
                else if (w == "shift")
                    modifiers |= pf::KeyModifierShift;
                else if (w == "alt")
                    modifiers |= pf::KeyModifierAlt;
                else
                    error("unknown modifier '" + w + "'");
            }
            pf::Driver::key(name, modifiers);
        }
        else if (cmd == "type")
        {
            // One character at a time, as keys are typed.
            const std::u16string t = text();
            for (size_t i = 0; i < t.size();)
            {
                // Characters outside the basic plane take two UTF-16 units and must go out
                // together, or the receiver would get half a character. A letter followed by an
                // emoji is sent as one unit and then two. The length test lets a leading half at
                // the very end go out alone instead of reading past the text.
                const size_t n = t[i] >= 0xD800 && t[i] < 0xDC00 && i + 1 < t.size() ? 2 : 1;
                pf::Driver::text(t.substr(i, n));
                i += n;
            }
        }
        else if (cmd == "mark")
        {
            const std::u16string t = text();
            const int start = integer("start", 0, int(t.size()));
            // The selection has to lie within the marked text, counted in UTF-16 units: with 5
            // units and a start of 2, the length may be 0 to 3.
            const int length = integer("length", 0, int(t.size()) - start);
            pf::Driver::markedText(t, size_t(start), size_t(length));
        }
        else if (cmd == "unmark")
            pf::Driver::unmarkText();
        else if (cmd == "shake")
            pf::Driver::shake();
        else if (cmd == "tick")
            pf::Driver::advance(seconds("seconds"));
        else if (cmd == "app")
        {
            const std::string w = next("application event");
            if (w == "resign")
                pf::Driver::resignActive();
            else if (w == "background")
                pf::Driver::enterBackground();
            else if (w == "foreground")
            {
                // Entering the foreground is followed by becoming active, so one script word makes
                // both steps. The word `active` makes the second one alone, as after `resign`.
                pf::Driver::enterForeground();
                pf::Driver::becomeActive();
            }
            else if (w == "active")
                pf::Driver::becomeActive();
            else if (w == "terminate")
                pf::Driver::terminate();
            else if (w == "memory")
                pf::Driver::memoryWarning();
            else
                error("unknown application event '" + w + "'");
        }
        else if (cmd == "gesture")
            gesture();
        else if (cmd == "animate")
            animate();
        else if (cmd == "focus")
        {
            const std::string id = next("id");
            // `none` is taken as a command here before ids are looked up; it gives up the focus,
            // and does nothing if no responder holds it.
            if (id == "none")
            {
                if (pf::Responder* r = pf::Responder::firstResponder())
                    r->resignFirstResponder();
            }
            else if (Item& item = find(id); !item.view || !item.view->becomeFirstResponder())
                error("'" + id + "' cannot become the first responder");
        }
        else
            return false;
        return true;
    }

    static bool isMaking(const std::string& cmd)
    {
        // `command` asks this list both to choose `make` and to make the change immediate, so a
        // new kind handled by `make` has to be named here as well. The kinds of the kit are kept
        // apart and tested through `ScriptKit::isMaking`.
        static const char* const kinds[] = {"view",     "label",     "image",    "layer",   "responder",
                                            "button",   "textfield", "switch",   "slider",  "segmented",
                                            "searchbar", "progress", "spinner",  "toolbar", "navbar",
                                            "scroll",   "table",     "picker",   "textview"};
        for (const char* k : kinds)
            if (cmd == k)
                return true;
        return false;
    }

    void command()
    {
        // Cleared for each line, so the first rotate or scale of a later `set` starts from a fresh
        // transform and does not add to the one left by an earlier line.
        transformStarted = false;
        const std::string cmd = next("command");
        // Outside `animate`, a script's own changes are immediate, those of
        // layers that back no view too.
        struct Immediate
        {
            bool open;
            explicit Immediate(bool o) : open(o)
            {
                if (open)
                {
                    // Without this, changing a property of a layer that backs no view would start
                    // an implicit animation, and a print on the next line could catch a value in
                    // between.
                    pf::Transaction::begin();
                    pf::Transaction::setDisableActions(true);
                }
            }
            // Closing the transaction in the destructor covers an error in the middle of the
            // command too, so actions do not stay disabled for the lines after it.
            ~Immediate()
            {
                if (open)
                    pf::Transaction::commit();
            }
        } immediate(cmd == "set" || isMaking(cmd) || cmd == "remove" || cmd == "front" || cmd == "back" ||
                    cmd == "resize" || (cmd == "kit" && more() && ScriptKit::isMaking(words[pos])));
        // Kit views take their artwork and texts from the shared bundle,
        // which the application's launch loads before any of them exists.
        if (cmd == "kit" && !gSharedResBundle)
            ZVLoadSharedResBundle();
        // The tests run in order and the first match wins. The helpers' `command` and
        // `eventCommand` return false for a word that is not theirs, which passes it to the next
        // test, and a word nobody takes ends as an unknown command.
        if (cmd == "screen")
            screen();
        else if (isMaking(cmd))
            make(cmd);
        else if (cmd == "kit" && more() && ScriptKit::isMaking(words[pos]))
            make("kit " + next("kit kind"));
        else if (cmd == "kit")
            kit->command([this](const std::string& id) -> pf::View& { return viewOf(id); });
        else if (controls->command(cmd))
        {
        }
        else if (controllers->command(cmd))
        {
        }
        else if (eventCommand(cmd))
        {
        }
        else if (cmd == "set")
        {
            const std::string id = next("id");
            Item& item = find(id);
            if (!more())
                error("missing property");
            while (more())
            {
                const std::string w = next("property");
                if (!option(w, item))
                    error("unknown property '" + w + "'");
            }
        }
        else if (cmd == "remove" || cmd == "front" || cmd == "back")
        {
            const std::string id = next("id");
            // Refused by name before the lookup, since the window is the root that the other views
            // hang from.
            if (id == "window")
                error("the window cannot be moved");
            Item& item = find(id);
            if (cmd == "remove")
            {
                // Its descendants stay named: they can go back into the tree.
                if (item.view)
                    item.view->removeFromSuperview();
                else
                    item.layer->removeFromSuperlayer();
            }
            else if (item.view)
            {
                // A view that was removed earlier has no parent, and `front` and `back` then
                // change nothing and raise no error.
                if (pf::View* parent = item.view->superview())
                {
                    if (cmd == "front")
                        parent->bringSubviewToFront(item.view.get());
                    else
                        parent->sendSubviewToBack(item.view.get());
                }
            }
            else if (pf::Layer* parent = item.layer->superlayer())
            {
                // Adding a sublayer its parent already has moves it to the end of the list, which
                // is drawn last and so in front; index 0 is drawn first, behind the others.
                if (cmd == "front")
                    parent->addSublayer(item.layer);
                else
                    parent->insertSublayerAtIndex(item.layer, 0);
            }
        }
        else if (cmd == "resize")
        {
            const std::string id = next("id");
            Item& item = find(id);
            const double w = side("width"), h = side("height");
            if (item.view)
            {
                // The origin is kept and the size replaced: a frame of 10 20 100 50 becomes 10 20
                // 30 40 after `resize a 30 40`.
                const pg::Rect f = item.view->frame();
                item.view->setFrame(pg::Rect{f.x, f.y, w, h});
            }
            else
            {
                const pg::Rect f = item.layer->frame();
                item.layer->setFrame(pg::Rect{f.x, f.y, w, h});
            }
        }
        else if (cmd == "print")
            print();
        else
            error("unknown command '" + cmd + "'");
        // Tested once the command has run, so a line such as `front a b` still brings a forward
        // before it is reported as an error.
        if (more())
            error("unexpected '" + words[pos] + "'");
    }
};

UiScene::UiScene() : m_impl(new Impl)
{
    // State left by an earlier scene is cleared before the observers are registered, so
    // notifications caused by the clearing do not enter this scene's log.
    pf::Application::shared().reset();
    pf::Keyboard::shared().reset();
    if (pf::Responder* r = pf::Responder::firstResponder())
        r->resignFirstResponder();
    // The notifications of the keyboard and the application go to the log.
    static const char* const names[] = {
        pf::KeyboardWillShowNotification,           pf::KeyboardDidShowNotification,
        pf::KeyboardWillHideNotification,           pf::KeyboardDidHideNotification,
        pf::ApplicationWillResignActiveNotification, pf::ApplicationDidEnterBackgroundNotification,
        pf::ApplicationWillEnterForegroundNotification, pf::ApplicationDidBecomeActiveNotification,
        pf::ApplicationWillTerminateNotification,   pf::ApplicationDidReceiveMemoryWarningNotification};
    // A bare pointer is enough for the callbacks below: the scene holds the logger, and the
    // destructor removes the observers before releasing anything.
    Logger* log = m_impl->logger.get();
    for (const char* name : names)
        m_impl->observers.push_back(pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [log](const pf::Notification& n) {
                // Drops the last twelve characters, so each name in the list has to end in
                // "Notification"; a name XNotification is logged as "notification X".
                std::string l = "notification " + n.name.substr(0, n.name.size() - std::strlen("Notification"));
                const pf::Value& begin = n.userInfo[pf::KeyboardFrameBeginUserInfoKey];
                // The frames, duration and curve are added when the notification carries a
                // starting frame; one without it is logged by name alone.
                if (!begin.isNull())
                {
                    const pg::Rect b = pf::rectValue(begin);
                    const pg::Rect e = pf::rectValue(n.userInfo[pf::KeyboardFrameEndUserInfoKey]);
                    l += " begin " + num(b.x) + " " + num(b.y) + " " + num(b.w) + " " + num(b.h) + " end " +
                         num(e.x) + " " + num(e.y) + " " + num(e.w) + " " + num(e.h) + " duration " +
                         num(n.userInfo[pf::KeyboardAnimationDurationUserInfoKey].toReal()) + " curve " +
                         num(double(n.userInfo[pf::KeyboardAnimationCurveUserInfoKey].toInt()));
                }
                log->line(l);
            }));
    m_impl->controls = std::make_unique<ScriptControls>(*m_impl, [log](const std::string& l) { log->line(l); });
    // The helpers get a function that turns an id into a view, so they can name other views
    // without knowing about the item map.
    m_impl->controls->setViewFinder([impl = m_impl.get()](const std::string& id) -> pf::View& { return impl->viewOf(id); });
    m_impl->kit = std::make_unique<ScriptKit>(*m_impl, [log](const std::string& l) { log->line(l); });
    m_impl->kit->setViewFinder([impl = m_impl.get()](const std::string& id) -> pf::View& { return impl->viewOf(id); });
    // The window comes from the controls helper, which must therefore exist by now.
    m_impl->window = m_impl->controls->makeWindow(pf::Screen::main().bounds());
    m_impl->window->setBackgroundColor(pf::Color{1, 1, 1, 1});
    m_impl->window->setIdentifier("window");
    m_impl->window->makeKeyAndVisible();
    // Registered under the id that `make` uses as the default parent, with the depth left at 0.
    m_impl->items["window"].view = m_impl->window;
    m_impl->controllers = std::make_unique<ScriptControllers>(*m_impl, [log](const std::string& l) { log->line(l); });
    // The controllers are created after the window because they are handed it here.
    m_impl->controllers->setWindow(m_impl->window.get());
    m_impl->observers.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        pf::ScreenDidConnectNotification, nullptr, [impl = m_impl.get()](const pf::Notification& n) {
            if (n.object)
                impl->screenConnected(*static_cast<pf::Screen*>(const_cast<void*>(n.object)));
        }));
    m_impl->observers.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        pf::ScreenModeDidChangeNotification, nullptr, [impl = m_impl.get()](const pf::Notification& n) {
            auto* screen = static_cast<pf::Screen*>(const_cast<void*>(n.object));
            // Compares addresses, so a mode change on a screen the external window is not on
            // leaves its frame alone.
            if (screen && impl->externalWindow && &impl->externalWindow->screen() == screen)
                impl->externalWindow->setFrame(screen->bounds());
        }));
    m_impl->observers.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        pf::ScreenDidDisconnectNotification, nullptr, [impl = m_impl.get()](const pf::Notification&) {
            if (impl->externalWindow)
                impl->externalWindow->setHidden(true);
        }));
    // The counterpart of the duplicate test in `make`: the controllers can see the ids in the map,
    // as `make` sees theirs, which keeps the two sets of names from overlapping.
    m_impl->controllers->setIdTaken([impl = m_impl.get()](const std::string& id) { return impl->items.count(id) > 0; });
}

UiScene::~UiScene()
{
    m_impl->logger->sink = nullptr; // what ending the scene does is not the script's
    // Done before the focus is given up and the keyboard and application are reset, because the
    // callbacks hold bare pointers into this scene and would log or act on whatever those steps
    // post.
    for (const auto& o : m_impl->observers)
        pf::NotificationCenter::defaultCenter().removeObserver(o);
    if (pf::Responder* r = pf::Responder::firstResponder())
        r->resignFirstResponder();
    pf::Keyboard::shared().reset();
    pf::Application::shared().reset();
    m_impl->controllers.reset();
    // With the observers gone, the disconnect no longer hides the external window through its
    // callback; the next line lets go of it directly.
    pf::Driver::disconnectScreen();
    m_impl->externalWindow.reset();
    m_impl->kit.reset();
    m_impl->controls.reset();
    // Children first would not matter: references keep what is in the tree.
    m_impl->items.clear();
}

void UiScene::setLogSink(std::function<void(const std::string&)> sink)
{
    // Applies to lines logged from now on. Earlier ones, including those from the constructor, are
    // not sent to the new sink and can be read through `log`. An empty function turns the sink
    // off.
    m_impl->logger->sink = std::move(sink);
}

const std::vector<std::string>& UiScene::log() const
{
    // A reference to the live list, not a copy: it grows as later runs log and is valid for as
    // long as the scene exists.
    return m_impl->logger->lines;
}

void UiScene::run(const std::string& script, const UiScriptOptions& options, std::string& printed)
{
    Impl& s = *m_impl;
    // The options and the output string are kept by address, so both have to outlive the run.
    // Items, log and counters carry over from one run to the next.
    s.options = &options;
    s.printed = &printed;
    size_t start = 0;
    int number = 0;
    while (start < script.size())
    {
        size_t end = script.find('\n', start);
        // The last line needs no newline at its end.
        if (end == std::string::npos)
            end = script.size();
        ++number;
        s.line = number;
        s.words = splitScriptWords(script.substr(start, end - start), number);
        s.pos = 0;
        // A line without words does nothing but has already been counted, so the numbers in error
        // messages match the script's text.
        if (!s.words.empty())
        {
            if (s.words[0].empty() || s.words[0][0] == '"')
                s.error("unknown command");
            s.command();
        }
        // After a last line without a newline this gives one more than the script's size, which
        // ends the loop.
        start = end + 1;
    }
    // Lets work started by the last lines finish, so its log entries are there when the caller
    // reads them.
    pf::Driver::runUntilIdle();
}

} // namespace zelvane
