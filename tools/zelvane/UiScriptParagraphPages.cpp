/*
 * Makes the paragraph, alignment, border and arrangement pages of a toolbox and the owner objects
 * that they talk to. The owner command fills an owner's fields from the script; a page then reads
 * its state from the owner and sends changes back, and the owner logs them. Impl holds the owners
 * strongly and the pages get weak references, so the owner command must come before its page is
 * made. A later owner command changes the same object, so pages already made keep their owner.
 */
#include "tools/zelvane/UiScriptParagraphPages.h"

#include <cstdio>
#include <vector>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/toolbox/ToolboxAlignmentPage.h"
#include "apps/kit/toolbox/ToolboxArrangementPage.h"
#include "apps/kit/toolbox/ToolboxBorderPage.h"
#include "apps/kit/toolbox/ToolboxParagraphPage.h"
#include "tools/zelvane/UiScriptLine.h"

namespace zelvane {

namespace {

// A value as the logs show it: numbers, yes|no, {KEY:VALUE ...}.
std::string valueText(const pf::Value& v)
{
    switch (v.kind())
    {
    case pf::Value::Kind::Bool:
        return v.toBool() ? "yes" : "no";
    case pf::Value::Kind::Integer:
        return std::to_string(v.toInt());
    case pf::Value::Kind::Dictionary:
    {
        // A dictionary is written by calling this function again for its values, so nested ones
        // come out too, as in {a:1 b:{c:yes}}. Key characters outside ASCII become question marks.
        std::string s;
        for (const auto& e : v.dictionary())
        {
            s += s.empty() ? "{" : " ";
            for (char16_t c : e.first)
                s += c < 0x80 ? char(c) : '?';
            s += ":" + valueText(e.second);
        }
        return s.empty() ? "{}" : s + "}";
    }
    // Kinds other than the three above are not spelled out.
    default:
        return "?";
    }
}

std::string colourText(const std::optional<pf::Color>& c)
{
    if (!c)
        return "none";
    // Clamps to 0 to 255 and rounds to the nearest: 0.5 gives 127.5 + 0.5, which is 128, or 80 in
    // hex. Opaque black is #000000FF.
    auto byte = [](double v) { return int(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5); };
    char b[16];
    std::snprintf(b, sizeof b, "#%02X%02X%02X%02X", byte(c->r), byte(c->g), byte(c->b), byte(c->a));
    return b;
}

// Answers a paragraph page from its fields and logs what the page asks it to change. The setters
// do not store what they get, so the getters go on giving the script's values.
class ParagraphOwner : public pf::Object, public ToolboxParagraphProtocol
{
public:
    bool responds(const char* s) const override
    {
        // The two flags choose which setters the owner claims to have; it denies every other name.
        const std::string n = s;
        return (n == "setAlignments:" && alignments) || (n == "setHorizontalAlignment:" && horizontal);
    }
    int horizontalAlignment() override { return h; }
    int verticalAlignment() override { return v; }
    bool isVerticalAlignSupported() override
    {
        // The question itself is logged, so a script's log shows when a page asks it.
        say("asked for vertical alignment: " + std::string(vertical ? "yes" : "no"));
        return vertical;
    }
    void setHorizontalAlignment(const pf::Value& a) override { say("setHorizontalAlignment " + valueText(a)); }
    void setAlignments(const pf::Value& a) override { say("setAlignments " + valueText(a)); }
    void increaseFirstLineIndent() override { say("increaseFirstLineIndent"); }
    void decreaseFirstLineIndent() override { say("decreaseFirstLineIndent"); }
    void increaseParagraphIndent() override { say("increaseParagraphIndent"); }
    void decreaseParagraphIndent() override { say("decreaseParagraphIndent"); }
    void changeBulletType(int t) override { say("changeBulletType " + std::to_string(t)); }
    int bulletType() override { return bullets; }
    void say(const std::string& s) { log("paragraph owner " + s); }
    // Must be set before the page calls, since an empty function throws; owner() sets it on each
    // command.
    ScriptParagraphPages::Log log;
    int h = 0, v = 0, bullets = 0;
    bool vertical = false, alignments = true, horizontal = true;
};

// Like the paragraph owner, logs the new alignments and wrap without storing them.
class AlignmentOwner : public pf::Object, public ToolboxAlignmentProtocol
{
public:
    int horizontalAlignment() override { return h; }
    int verticalAlignment() override { return v; }
    bool textWrapped() override { return wrap; }
    void resetAlignmentToDefault() override { log("alignment owner resetAlignmentToDefault"); }
    void setAlignmentsAndWrap(const pf::Value& a) override { log("alignment owner setAlignmentsAndWrap " + valueText(a)); }
    ScriptParagraphPages::Log log;
    int h = 0, v = 0;
    bool wrap = false;
};

class BorderOwner : public pf::Object, public ToolboxBorderProtocol
{
public:
    // No value, as after "border none", tells the page that there are no border properties; that
    // differs from a map.
    std::optional<BorderMap> borderProperties() override { return answer; }
    void setBorders(const BorderMap& b) override
    {
        std::string s;
        // Writes each edge as KEY:STYLE COLOUR in the map's order, for example 0:1 #000000FF.
        for (const auto& e : b)
            s += " " + std::to_string(e.first) + ":" + std::to_string(e.second->style()) + " " +
                 colourText(e.second->color());
        log("border owner setBorders" + s);
    }
    bool isSelectedMultipleRows() override { return rows; }
    bool isSelectedMultipleColumns() override { return columns; }
    ScriptParagraphPages::Log log;
    std::optional<BorderMap> answer;
    bool rows = false, columns = false;
};

// Unlike the other owners, this one stores what the page sets, so the next zOrder() gives the new
// value.
class ArrangementOwner : public pf::Object, public ToolboxArrangementProtocol
{
public:
    int countZOrderValues() override { return count; }
    int zOrder() override { return z; }
    void setZOrder(int value) override
    {
        log("arrangement owner setZOrder " + std::to_string(value));
        z = value;
    }
    ScriptParagraphPages::Log log;
    int count = 0, z = -1;
};

} // namespace

// The strong references to the owners; each is null until its first owner command.
struct ScriptParagraphPages::Impl
{
    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg)) {}
    ScriptLine& line;
    Log log;
    pf::Ref<ParagraphOwner> paragraph;
    pf::Ref<AlignmentOwner> alignment;
    pf::Ref<BorderOwner> border;
    pf::Ref<ArrangementOwner> arrangement;

    void expect(const char* word)
    {
        if (!line.accept(word))
            line.error(std::string("'") + word + "' expected");
    }
    int style() { return line.integer("border style", -1000, 1000); }
};

ScriptParagraphPages::ScriptParagraphPages(ScriptLine& line, Log log)
    : m_impl(std::make_unique<Impl>(line, std::move(log)))
{
}

ScriptParagraphPages::~ScriptParagraphPages() = default;

bool ScriptParagraphPages::handlesOwner(const std::string& kind)
{
    return kind == "paragraph" || kind == "alignment" || kind == "border" || kind == "arrangement";
}

// Reads one owner command. The owner is made on first use and then changed in place, so options
// left out of a later paragraph command keep their earlier values.
void ScriptParagraphPages::owner()
{
    Impl& d = *m_impl;
    ScriptLine& line = d.line;
    const int kind = line.choice("owner kind", {"paragraph", "alignment", "border", "arrangement"});
    if (kind == 0)
    {
        if (!d.paragraph)
            d.paragraph = pf::make<ParagraphOwner>();
        ParagraphOwner& o = *d.paragraph;
        o.log = d.log;
        d.expect("h");
        o.h = line.integer("horizontal alignment", 0, 3);
        // The options in any order.
        for (bool more = true; more;)
        {
            more = false;
            if (line.accept("v"))
                o.v = line.integer("vertical alignment", 0, 2), more = true;
            if (line.accept("vertical"))
                o.vertical = line.flag(), more = true;
            if (line.accept("bullets"))
                o.bullets = line.integer("bullet type", 0, 4), more = true;
            if (line.accept("setters"))
            {
                const int which = line.choice("setters", {"both", "alignments", "horizontal", "none"});
                // both sets the two flags, alignments or horizontal just its own, and none clears
                // both.
                o.alignments = which == 0 || which == 1;
                o.horizontal = which == 0 || which == 2;
                more = true;
            }
        }
    }
    else if (kind == 1)
    {
        if (!d.alignment)
            d.alignment = pf::make<AlignmentOwner>();
        AlignmentOwner& o = *d.alignment;
        o.log = d.log;
        d.expect("h");
        o.h = line.integer("horizontal alignment", 0, 3);
        d.expect("v");
        o.v = line.integer("vertical alignment", 0, 2);
        d.expect("wrap");
        o.wrap = line.flag();
    }
    else if (kind == 2)
    {
        if (!d.border)
            d.border = pf::make<BorderOwner>();
        BorderOwner& o = *d.border;
        o.log = d.log;
        if (line.accept("none"))
        {
            // Clears the answer but leaves rows and columns as they were.
            o.answer.reset();
            return;
        }
        d.expect("rows");
        o.rows = line.flag();
        d.expect("columns");
        o.columns = line.flag();
        d.expect("edges");
        // Built aside and stored once all styles are read, so a bad style leaves the old answer.
        // The words edges 1 1 2 0 inside 3 give keys 0 to 3 the styles 1, 1, 2 and 0, and key 4
        // the style 3.
        BorderMap answer;
        for (int i = 0; i < 4; ++i)
            answer[i] = pf::make<BorderProperty>(d.style(), pf::Color{0, 0, 0, 1});
        if (line.accept("inside"))
            answer[4] = pf::make<BorderProperty>(d.style(), pf::Color{0, 0, 0, 1});
        o.answer = answer;
    }
    else
    {
        if (!d.arrangement)
            d.arrangement = pf::make<ArrangementOwner>();
        ArrangementOwner& o = *d.arrangement;
        o.log = d.log;
        d.expect("count");
        o.count = line.integer("count", 0, 100000);
        d.expect("z");
        // -1 is allowed here and is also the value that a new owner starts with.
        o.z = line.integer("z-order", -1, 100000);
    }
}

// Gives null for a word that names no page, before reading anything from the line. The page gets a
// weak reference to the owner as it is now; if there is none yet, the reference is empty and a
// later owner command does not fill it.
pf::Ref<pf::View> ScriptParagraphPages::makePage(const std::string& word)
{
    Impl& d = *m_impl;
    if (!handlesOwner(word))
        return nullptr;
    // The pages' artwork and texts come from the shared bundle.
    if (!gSharedResBundle)
        ZVLoadSharedResBundle();
    if (word == "paragraph")
    {
        // The optional word extended belongs to the paragraph page; the other pages read no words
        // here.
        const bool extended = d.line.accept("extended");
        return ToolboxParagraphPage::create(pf::Weak<ToolboxParagraphProtocol>(d.paragraph), extended);
    }
    if (word == "alignment")
        return ToolboxAlignmentPage::create(pf::Weak<ToolboxAlignmentProtocol>(d.alignment));
    if (word == "border")
        return ToolboxBorderPage::create(pf::Weak<ToolboxBorderProtocol>(d.border));
    // handlesOwner let four words through and three were handled above, so this is arrangement. A
    // new kind needs its own branch here as well as in owner().
    return ToolboxArrangementPage::create(pf::Weak<ToolboxArrangementProtocol>(d.arrangement));
}

} // namespace zelvane
