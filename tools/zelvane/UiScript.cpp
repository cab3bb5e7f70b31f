#include "tools/zelvane/UiScript.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace zelvane {

namespace {

// Views nested deeper than this are refused (drawing and freeing a tree
// walk it recursively).
constexpr int kMaxDepth = 200;
constexpr double kMaxCoordinate = 1e6;

// A view that draws a text: the script's label.
class ScriptLabel : public pf::View
{
public:
    const char* className() const override { return "Label"; }
    std::u16string text;
    pf::Font font = pf::Font::systemFontOfSize(17);
    pf::Color color{0, 0, 0, 1};
    pf::TextAlignment alignment = pf::TextAlignment::Left;
    pf::LineBreakMode mode = pf::LineBreakMode::TruncateTail;
    int lines = 1;
    double minSize = 0;

    void drawRect(const pg::Rect&) override
    {
        pg::Context* c = pg::currentContext();
        const pg::Rect b = bounds();
        pf::Font f = font;
        if (minSize > 0 && lines == 1)
            f = font.withSize(pf::TextDrawing::fittingFontSize(text, font, b.w, minSize));
        // Centred vertically, as a label is.
        const pf::Size used = pf::TextDrawing::measure(text, f, b.w, mode, lines);
        const double lineHeight = f.lineHeight();
        double h = std::min(used.h, lineHeight > 0 ? std::max(lineHeight, std::floor(b.h / lineHeight) * lineHeight) : 0);
        const pg::Rect r{b.x, b.y + (b.h - h) / 2, b.w, std::max(h, lineHeight)};
        pf::TextDrawing::draw(*c, text, r, f, color, mode, alignment, lines);
    }
};

// A view that draws a picture to fill its bounds.
class ScriptImage : public pf::View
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

struct Item
{
    pf::Ref<pf::View> view;   // a view, or
    pf::Ref<pf::Layer> layer; // a layer that backs no view
    int depth = 0;
};

// The words of a line: bare words and quoted texts (kept with a leading
// quote mark so that they are told apart).
std::vector<std::string> splitWords(const std::string& line, int number)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#' && words.empty())
            break; // a comment line
        if (c == '"')
        {
            std::string text = "\"";
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                char d = line[i++];
                if (d == '"')
                {
                    closed = true;
                    break;
                }
                if (d != '\\')
                {
                    text += d;
                    continue;
                }
                if (i >= line.size())
                    break;
                d = line[i++];
                switch (d)
                {
                case '"': text += '"'; break;
                case '\\': text += '\\'; break;
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case 'u':
                {
                    if (i + 4 > line.size())
                        throw UiScriptError(number, "bad escape in text");
                    unsigned v = 0;
                    for (int k = 0; k < 4; ++k)
                    {
                        const char h = line[i + k];
                        const int digit = h >= '0' && h <= '9' ? h - '0'
                                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                                 : -1;
                        if (digit < 0)
                            throw UiScriptError(number, "bad escape in text");
                        v = v * 16 + unsigned(digit);
                    }
                    i += 4;
                    if (v >= 0xD800 && v <= 0xDFFF)
                        throw UiScriptError(number, "bad escape in text");
                    // As UTF-8.
                    if (v < 0x80)
                        text += char(v);
                    else if (v < 0x800)
                    {
                        text += char(0xC0 | (v >> 6));
                        text += char(0x80 | (v & 0x3F));
                    }
                    else
                    {
                        text += char(0xE0 | (v >> 12));
                        text += char(0x80 | ((v >> 6) & 0x3F));
                        text += char(0x80 | (v & 0x3F));
                    }
                    break;
                }
                default:
                    throw UiScriptError(number, "bad escape in text");
                }
            }
            if (!closed)
                throw UiScriptError(number, "text without its closing quote");
            words.push_back(text);
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '"')
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

} // namespace

struct UiScene::Impl
{
    pf::Ref<pf::Window> window;
    std::map<std::string, Item> items;
    std::vector<std::string> words;
    size_t pos = 0;
    int line = 0;
    const UiScriptOptions* options = nullptr;
    bool transformStarted = false; // a rotate or scale came earlier on the line
    std::string* printed = nullptr;

    [[noreturn]] void error(const std::string& message) const { throw UiScriptError(line, message); }

    bool more() const { return pos < words.size(); }
    std::string next(const char* what)
    {
        if (!more())
            error(std::string("missing ") + what);
        return words[pos++];
    }
    bool accept(const char* word)
    {
        if (more() && words[pos] == word)
        {
            ++pos;
            return true;
        }
        return false;
    }
    double number(const char* what)
    {
        const std::string w = next(what);
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (w.empty() || w[0] == '"' || !end || *end || !std::isfinite(v))
            error("bad number '" + w + "'");
        if (std::fabs(v) > kMaxCoordinate)
            error("number out of range '" + w + "'");
        return v;
    }
    int integer(const char* what, int low, int high)
    {
        const std::string w = next(what);
        char* end = nullptr;
        const long v = std::strtol(w.c_str(), &end, 0);
        if (w.empty() || !end || *end)
            error("bad number '" + w + "'");
        if (v < low || v > high)
            error(std::string(what) + " out of range '" + w + "'");
        return int(v);
    }
    double side(const char* what)
    {
        const double v = number(what);
        if (v < 0)
            error(std::string("negative ") + what);
        if (v > options->maxSide)
            error(std::string(what) + " above " + std::to_string(long(options->maxSide)));
        return v;
    }
    pg::Rect rect()
    {
        pg::Rect r;
        r.x = number("x");
        r.y = number("y");
        r.w = side("width");
        r.h = side("height");
        return r;
    }
    std::u16string text()
    {
        const std::string w = next("text");
        if (w.empty() || w[0] != '"')
            error("text in double quotes expected, not '" + w + "'");
        try
        {
            const ORX::zvstring s = ORX::FromUtf8(w.substr(1));
            return std::u16string(s.begin(), s.end());
        }
        catch (const CsException&)
        {
            error("text is not UTF-8");
        }
    }
    pf::Color colour()
    {
        const std::string w = next("colour");
        pf::Color c;
        if (!pf::Color::parse(w, c))
            error("bad colour '" + w + "'");
        return c;
    }
    bool flag()
    {
        if (!more())
            return true;
        const std::string& w = words[pos];
        if (w == "yes" || w == "on" || w == "1" || w == "true")
            return ++pos, true;
        if (w == "no" || w == "off" || w == "0" || w == "false")
            return ++pos, false;
        return true;
    }

    Item& find(const std::string& id)
    {
        auto it = items.find(id);
        if (it == items.end())
            error("unknown id '" + id + "'");
        return it->second;
    }

    pf::Layer& layerOf(Item& item) { return item.view ? item.view->layer() : *item.layer; }

    // One option or property of a view or layer; false when the word is
    // none of them.
    bool option(const std::string& word, Item& item)
    {
        pf::Layer& layer = layerOf(item);
        pf::View* view = item.view.get();
        if (word == "bg")
            layer.setBackgroundColor(colour());
        else if (word == "alpha")
            layer.setOpacity(number("alpha"));
        else if (word == "hidden")
            layer.setHidden(flag());
        else if (word == "clips")
            layer.setMasksToBounds(flag());
        else if (word == "rotate" || word == "scale")
        {
            // The line's first rotate or scale replaces the transform; the
            // next ones apply after it, in the order written.
            pg::Affine t;
            if (word == "rotate")
                t = pf::rotation(number("angle") * M_PI / 180);
            else
            {
                const double sx = number("x scale"), sy = number("y scale");
                t = pg::Affine::scaling(sx, sy);
            }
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
        else if (word == "center")
        {
            const double x = number("x"), y = number("y");
            layer.setPosition(pg::Point{x, y});
        }
        else if (auto* label = dynamic_cast<ScriptLabel*>(view))
            return labelOption(word, *label);
        else
            return false;
        return true;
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
        label.setNeedsDisplay();
        return true;
    }

    void make(const std::string& kind)
    {
        const std::string id = next("id");
        if (id.empty() || id[0] == '"')
            error("bad id '" + id + "'");
        if (items.count(id))
            error("duplicate id '" + id + "'");
        if (items.size() >= options->maxViews + 1)
            error("more than " + std::to_string(options->maxViews) + " views");
        std::string parentId = "window";
        if (accept("in"))
            parentId = next("parent");
        else if (kind != "view")
            error(kind + " needs 'in PARENT'");
        auto parentIt = items.find(parentId);
        if (parentIt == items.end())
            error("parent '" + parentId + "' not made yet");
        Item& parent = parentIt->second;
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
            item.layer->setContentsScale(pf::Screen::main().scale());
            layerOf(parent).addSublayer(item.layer);
        }
        else
        {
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
                if (!options->allowFiles)
                    error("image files are not read here");
                const std::string full =
                    !path.empty() && path[0] != '/' && !options->baseFolder.empty() ? options->baseFolder + "/" + path
                                                                                     : path;
                image->image = pf::Image::fromFile(full);
                if (!image->image)
                    error(path + ": not a PNG or JPEG picture");
                item.view = image;
            }
            else
                item.view = pf::View::create(frame);
            item.view->setIdentifier(id);
            parent.view->addSubview(item.view);
        }
        Item& made = items[id] = item;
        while (more())
        {
            const std::string w = next("option");
            if (!option(w, made))
                error("unknown option '" + w + "'");
        }
    }

    void screen()
    {
        pf::Size size;
        double scale = 1;
        const std::string first = next("screen size");
        if (first == "phone")
            size = pf::Size{320, 480};
        else if (first == "tablet")
            size = pf::Size{768, 1024};
        else
        {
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
        if (!options->allowScreenChange)
            return;
        pf::Screen::main().configure(size, scale);
        window->setFrame(pf::Screen::main().bounds());
    }

    void print()
    {
        const std::string what = next("tree or frame");
        if (what == "tree")
            *printed += pf::Driver::dumpTree();
        else if (what == "frame")
        {
            const std::string id = next("id");
            Item& item = find(id);
            pf::Driver::runUntilIdle();
            if (item.view)
                *printed += id + " " + pf::Driver::describe(*item.view) + "\n";
            else
            {
                const pg::Rect f = item.layer->frame();
                char buf[160];
                std::snprintf(buf, sizeof buf, "%s Layer frame %g %g %g %g\n", id.c_str(), f.x, f.y, f.w, f.h);
                *printed += buf;
            }
        }
        else
            error("print tree or print frame ID, not '" + what + "'");
    }

    void command()
    {
        transformStarted = false;
        const std::string cmd = next("command");
        if (cmd == "screen")
            screen();
        else if (cmd == "view" || cmd == "label" || cmd == "image" || cmd == "layer")
            make(cmd);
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
        if (more())
            error("unexpected '" + words[pos] + "'");
    }
};

UiScene::UiScene() : m_impl(new Impl)
{
    m_impl->window = pf::Window::create(pf::Screen::main().bounds());
    m_impl->window->setBackgroundColor(pf::Color{1, 1, 1, 1});
    m_impl->window->setIdentifier("window");
    m_impl->window->makeKeyAndVisible();
    m_impl->items["window"].view = m_impl->window;
}

UiScene::~UiScene()
{
    // Children first would not matter: references keep what is in the tree.
    m_impl->items.clear();
}

void UiScene::run(const std::string& script, const UiScriptOptions& options, std::string& printed)
{
    Impl& s = *m_impl;
    s.options = &options;
    s.printed = &printed;
    size_t start = 0;
    int number = 0;
    while (start < script.size())
    {
        size_t end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        ++number;
        s.line = number;
        s.words = splitWords(script.substr(start, end - start), number);
        s.pos = 0;
        if (!s.words.empty())
        {
            if (s.words[0].empty() || s.words[0][0] == '"')
                s.error("unknown command");
            s.command();
        }
        start = end + 1;
    }
    pf::Driver::runUntilIdle();
}

} // namespace zelvane
