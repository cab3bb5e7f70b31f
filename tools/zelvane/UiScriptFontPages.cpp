#include "tools/zelvane/UiScriptFontPages.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/toolbox/ToolboxColorPicker.h"
#include "apps/kit/toolbox/ToolboxColorPickerSelection.h"
#include "apps/kit/toolbox/ToolboxFontPage.h"
#include "apps/kit/toolbox/ToolboxMainView.h"
#include "apps/kit/toolbox/ToolboxShapePage.h"
#include "tools/zelvane/UiScriptLine.h"

namespace zelvane {

namespace {

// Clamps each channel to 0 to 1, scales it to 255 and rounds to the nearest whole number, so a
// value out of range cannot spill past two hex digits. Red 1, green 0.5, blue 0, alpha 1 gives
// #FF8000FF, since 127.5 rounds to 128. No colour gives the word none.
std::string colourText(const std::optional<pf::Color>& c)
{
    if (!c)
        return "none";
    auto byte = [](double v) { return unsigned(std::lround(std::min(1.0, std::max(0.0, v)) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c->r), byte(c->g), byte(c->b), byte(c->a));
    return buf;
}

// The top bit of a size is a flag and the lower 31 bits are the number; a set flag shows as a
// trailing plus. 0x800000F0 prints as 240+, and 0xF0 as 240.
std::string sizeText(uint32_t size)
{
    return std::to_string(size & 0x7FFFFFFFu) + ((size & 0x80000000u) ? "+" : "");
}

// A font page's owner that answers from the script's values, changes them as
// it is told and logs every call.
class ScriptFontOwner : public pf::Object, public ToolboxFontProtocol
{
public:
    std::u16string fontName() override
    {
        say("fontName");
        return name;
    }
    uint32_t fontSize() override
    {
        say("fontSize");
        return size;
    }
    void setFontNameWithFontSize(const std::u16string& n, uint32_t s) override
    {
        say("setFontName " + scriptQuoted(n) + " withFontSize " + sizeText(s));
        name = n;
        size = s;
    }
    int isBold() override { return said("isBold", bold); }
    int isItalic() override { return said("isItalic", italic); }
    int isUnderline() override { return said("isUnderline", underline); }
    void toggleBold() override { toggle("toggleBold", bold); }
    void toggleItalic() override { toggle("toggleItalic", italic); }
    void toggleUnderline() override { toggle("toggleUnderline", underline); }
    std::optional<pf::Color> fontColor() override
    {
        say("fontColor");
        return colour;
    }
    void setFontColor(const pf::Color& c) override
    {
        say("setFontColor " + colourText(c));
        colour = c;
    }
    bool highlightColorSupported() override
    {
        say("highlightColorSupported");
        return highlightSupported;
    }
    std::optional<pf::Color> highlightColor() override
    {
        say("highlightColor");
        return highlight;
    }
    void setHighlightColor(const pf::Color& c) override
    {
        say("setHighlightColor " + colourText(c));
        highlight = c;
    }
    bool responds(const char* selector) const override
    {
        // Compares the text of the selector, not its address. Without modes in the script line
        // even these two are refused, and other selectors are refused either way.
        return modes && (std::string(selector) == "fontColorMode" || std::string(selector) == "highlightColorMode");
    }
    int fontColorMode() override { return said("fontColorMode", fontMode); }
    int highlightColorMode() override { return said("highlightColorMode", highlightMode); }

    void say(const std::string& s)
    {
        // An empty std::function throws when called, so an owner without a log stays silent
        // instead.
        if (log)
            log("font owner " + s);
    }
    int said(const char* what, int value)
    {
        say(what);
        return value;
    }
    // Changes the owner's own field through the reference, so the next question about the property
    // gets the new state: 1 becomes 0, 0 becomes 1.
    void toggle(const char* what, int& value)
    {
        say(what);
        // A property the document lacks stays so.
        if (value >= 0)
            value = value > 0 ? 0 : 1;
    }

    ScriptFontPages::Log log;
    std::u16string name;
    uint32_t size = 0;
    // Each is 1 for on, 0 for off or -1 for a property the document lacks.
    int bold = 0, italic = 0, underline = 0;
    std::optional<pf::Color> colour, highlight;
    bool highlightSupported = false;
    bool modes = false;
    int fontMode = 2, highlightMode = 2;
};

class ScriptShapeOwner : public pf::Object, public ToolboxShapeProtocol
{
public:
    std::optional<pf::Color> shapeColor() override
    {
        if (log)
            log("shape owner shapeColor");
        return colour;
    }
    void setShapeColor(const pf::Color& c) override
    {
        if (log)
            log("shape owner setShapeColor " + colourText(c));
        colour = c;
    }
    ScriptFontPages::Log log;
    std::optional<pf::Color> colour;
};

} // namespace

struct ScriptFontPages::Impl
{
    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg)) {}
    ScriptLine& line;
    Log log;
    pf::Ref<ScriptFontOwner> fontOwner;
    pf::Ref<ScriptShapeOwner> shapeOwner;
    // Every owner made, kept while the script runs; the pages, to let go of
    // their owners at its end.
    std::vector<pf::Ref<pf::Object>> owners;
    // Weak, so that listing a page here does not keep it alive after its toolbox lets it go.
    std::vector<pf::Weak<pf::Object>> fontPages, shapePages;

    std::optional<pf::Color> colourOrNone()
    {
        if (line.accept("none"))
            return std::nullopt;
        return line.colour();
    }

    uint32_t sizeValue()
    {
        const std::string w = line.next("size value");
        // The tests run left to right, so stoull sees only one to ten digits and cannot throw.
        // 4294967295 passes; 4294967296 has ten digits too and fails on the last test.
        if (w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(w) > 0xFFFFFFFFull)
            line.error("size value out of range '" + w + "'");
        return uint32_t(std::stoull(w));
    }

    void expect(const char* word)
    {
        if (!line.accept(word))
            line.error(std::string("'") + word + "' expected");
    }
};

ScriptFontPages::ScriptFontPages(ScriptLine& line, Log log) : m_impl(std::make_unique<Impl>(line, std::move(log))) {}

ScriptFontPages::~ScriptFontPages()
{
    // A page may outlive this object, and the owners go when m_impl does, so each living page
    // loses its delegate first. The casts hold because makePage puts only font pages in the first
    // list and only shape pages in the second.
    for (const pf::Weak<pf::Object>& w : m_impl->fontPages)
        if (pf::Ref<pf::Object> p = w.lock())
            static_cast<ToolboxFontPage&>(*p).setModelDelegate(nullptr);
    for (const pf::Weak<pf::Object>& w : m_impl->shapePages)
        if (pf::Ref<pf::Object> p = w.lock())
            static_cast<ToolboxShapePage&>(*p).setModelDelegate(nullptr);
}

void ScriptFontPages::owner()
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    // The choice comes back as a position in the list, so 1 means shape.
    if (line.choice("owner kind", {"font", "shape"}) == 1)
    {
        auto o = pf::make<ScriptShapeOwner>();
        o->log = d.log;
        d.expect("color");
        o->colour = d.colourOrNone();
        d.shapeOwner = o;
        d.owners.push_back(o);
        return;
    }
    auto o = pf::make<ScriptFontOwner>();
    o->log = d.log;
    // The words are read in one fixed order, and each must be present up to the colour. Highlight
    // and modes may be left out, but highlight has to come first when both are given.
    d.expect("name");
    o->name = line.text();
    d.expect("size");
    o->size = d.sizeValue();
    d.expect("bold");
    o->bold = line.integer("bold", -1, 1);
    d.expect("italic");
    o->italic = line.integer("italic", -1, 1);
    d.expect("underline");
    o->underline = line.integer("underline", -1, 1);
    d.expect("color");
    o->colour = d.colourOrNone();
    if (line.accept("highlight"))
    {
        o->highlightSupported = true;
        o->highlight = d.colourOrNone();
    }
    if (line.accept("modes"))
    {
        o->modes = true;
        o->fontMode = line.integer("font colour mode", -1000, 1000);
        o->highlightMode = line.integer("highlight colour mode", -1000, 1000);
    }
    // Replaces the owner for pages made from now on. Pages made before keep the earlier one, which
    // the owners list still holds.
    d.fontOwner = o;
    d.owners.push_back(o);
}

pf::Ref<pf::View> ScriptFontPages::makePage(const std::string& word)
{
    Impl& d = *m_impl;
    // Leaves before the bundle is loaded, so a word for some other page has no side effect.
    if (word != "font" && word != "shape")
        return nullptr;
    // The pages' artwork and texts come from the shared bundle.
    if (!gSharedResBundle)
        ZVLoadSharedResBundle();
    if (word == "font")
    {
        // With no owner set this passes null. The page gets a bare pointer, and the owners list is
        // what keeps the object behind it alive.
        pf::Ref<ToolboxFontPage> page = ToolboxFontPage::create(d.fontOwner.get());
        d.fontPages.push_back(page);
        return page;
    }
    pf::Ref<ToolboxShapePage> page = ToolboxShapePage::create(d.shapeOwner.get());
    d.shapePages.push_back(page);
    return page;
}

void ScriptFontPages::describeSelectionLayers(ToolboxMainView* toolbox, const std::string& name)
{
    Impl& d = *m_impl;
    // No toolbox, and a toolbox showing something other than the colour grid, both end in the same
    // error. The code below uses picker unchecked and relies on that error not returning.
    auto* picker = toolbox ? dynamic_cast<ToolboxColorPicker*>(toolbox->fullSizeItem().get()) : nullptr;
    if (!picker)
        d.line.error("no colour grid open in '" + name + "'");
    // Reads the presentation value, so a layer in the middle of an animation reports where it is
    // shown at this moment, not where it will end.
    auto point = [](const pf::Layer& l) {
        const pg::Point p = l.presentationValue("position").point();
        return scriptNumber(p.x) + " " + scriptNumber(p.y);
    };
    const ToolboxColorPickerSelection& s = *picker->colorSelection();
    const pf::Layer& frame = *s.selectionLayer()->layer();
    const pf::Layer& swatch = *s.backgroundLayer()->layer();
    std::string out = name + " grid";
    const _Point2D cell = picker->selectedItem();
    out += cell == Point2DNull ? " no cell" : " cell " + std::to_string(cell.x) + " " + std::to_string(cell.y);
    out += " frame " + point(frame) + (frame.isHidden() ? " hidden" : "");
    out += " swatch " + point(swatch) + " opacity " + scriptNumber(swatch.presentationValue("opacity").number()) +
           (swatch.isHidden() ? " hidden" : "");
    out += " pool " + std::to_string(s.layersPool().size());
    for (const pf::Ref<SelectionLayer>& l : s.layersPool())
        out += " [" + point(*l->layer()) + " " + colourText(l->color()) + (l->layer()->isHidden() ? " hidden" : "") +
               "]";
    d.log(out);
}

} // namespace zelvane
