// HTML and XHTML laid out as a text flow: libxml2's lenient HTML parser
// (no network, no outside entities, no DTD), then blocks, lines and words
// drawn with the platform's fonts. No script runs; of style sheets, the
// page's own rules of type, id and class selectors and their descendants,
// and the elements' style attributes apply, for the properties the layout
// knows.
#include "platform/web/PfWebPage.h"

#include "platform/foundation/Utf.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/web/PfWebArchive.h"
#include "platform/web/PfWebFiles.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace pf {

namespace {

// The largest HTML text laid out, and the nesting followed element by
// element (deeper content is laid out as plain text of its parent's look).
constexpr size_t kMaxHtmlBytes = size_t(32) << 20;
constexpr int kMaxStyledDepth = 200;

void initXmlOnce()
{
    static const bool done = [] {
        xmlInitParser();
        return true;
    }();
    (void)done;
}

std::string lowerName(const xmlNode* n)
{
    std::string s = n->name ? reinterpret_cast<const char*>(n->name) : "";
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string attribute(const xmlNode* n, const char* name)
{
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (a->name && xmlStrcasecmp(a->name, reinterpret_cast<const xmlChar*>(name)) == 0)
        {
            xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
            std::string s = v ? reinterpret_cast<const char*>(v) : "";
            xmlFree(v);
            return s;
        }
    return std::string();
}

std::u16string utf16(const std::string& s)
{
    std::u16string out;
    if (!zvplatform::utf::Utf8ToUtf16(s.data(), s.size(), out))
    {
        out.clear();
        for (unsigned char c : s)
            out += c < 0x80 ? char16_t(c) : u'\uFFFD';
    }
    return out;
}

std::string percentDecoded(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2])))
        {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            out += s[i];
    }
    return out;
}

std::string lowered(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string& s)
{
    const size_t from = s.find_first_not_of(" \t\r\n\f");
    if (from == std::string::npos)
        return std::string();
    return s.substr(from, s.find_last_not_of(" \t\r\n\f") - from + 1);
}

// A colour as pages write it: "#rgb", "#rrggbb", "rgb(r, g, b)" (numbers or
// percentages) or one of the usual names; nothing for anything else
// ("transparent" and "inherit" among them).
std::optional<Color> htmlColor(const std::string& text)
{
    const std::string t = lowered(trimmed(text));
    auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    if (!t.empty() && t[0] == '#')
    {
        int digits[6];
        const size_t n = t.size() - 1;
        if (n != 3 && n != 6)
            return std::nullopt;
        for (size_t i = 0; i < n; ++i)
            if ((digits[i] = hex(t[i + 1])) < 0)
                return std::nullopt;
        if (n == 3)
            return Color{digits[0] * 17 / 255.0, digits[1] * 17 / 255.0, digits[2] * 17 / 255.0, 1};
        return Color{(digits[0] * 16 + digits[1]) / 255.0, (digits[2] * 16 + digits[3]) / 255.0,
                     (digits[4] * 16 + digits[5]) / 255.0, 1};
    }
    if (t.compare(0, 4, "rgb(") == 0 && t.back() == ')')
    {
        double parts[3];
        size_t at = 4;
        for (int k = 0; k < 3; ++k)
        {
            const size_t end = t.find(k < 2 ? ',' : ')', at);
            if (end == std::string::npos)
                return std::nullopt;
            const std::string part = trimmed(t.substr(at, end - at));
            char* stop = nullptr;
            const double v = std::strtod(part.c_str(), &stop);
            if (part.empty() || !stop || (*stop && std::string(stop) != "%") || !std::isfinite(v))
                return std::nullopt;
            parts[k] = std::clamp(*stop == '%' ? v / 100 : v / 255, 0.0, 1.0);
            at = end + 1;
        }
        return Color{parts[0], parts[1], parts[2], 1};
    }
    static const struct
    {
        const char* name;
        unsigned rgb;
    } names[] = {{"black", 0x000000}, {"silver", 0xc0c0c0}, {"gray", 0x808080},   {"grey", 0x808080},
                 {"white", 0xffffff}, {"maroon", 0x800000}, {"red", 0xff0000},    {"purple", 0x800080},
                 {"fuchsia", 0xff00ff}, {"magenta", 0xff00ff}, {"green", 0x008000}, {"lime", 0x00ff00},
                 {"olive", 0x808000}, {"yellow", 0xffff00}, {"navy", 0x000080},   {"blue", 0x0000ff},
                 {"teal", 0x008080},  {"aqua", 0x00ffff},   {"cyan", 0x00ffff},   {"orange", 0xffa500}};
    for (const auto& n : names)
        if (t == n.name)
            return Color{(n.rgb >> 16) / 255.0, ((n.rgb >> 8) & 0xff) / 255.0, (n.rgb & 0xff) / 255.0, 1};
    return std::nullopt;
}

// The rules of the page's style sheets (its <style> elements) whose
// selectors name an element's type ("td", or "*" for any), its id ("#main")
// and classes (".total"), together ("td.total#t") or as a descendant of
// elements so named ("#menu td", "div .note p"); rules of other selectors
// (pseudo-classes, attributes, the other combinators) are passed over. The
// rule of more ids wins, then of more classes, then of more types, and among
// alike the later; the element's own style attribute wins over every rule.
class StyleSheet
{
public:
    void add(const std::string& css);
    // The value the rules give the element's property, as written; empty
    // when none gives one.
    std::string value(const xmlNode* n, const std::string& property) const;
    bool empty() const { return m_rules.empty(); }

private:
    struct Declared
    {
        size_t order = 0;
        std::string value;
    };
    // What one element of a selector asks: its type (empty: any), id and classes.
    struct Compound
    {
        std::string type;
        std::string id;
        std::vector<std::string> classes;
    };
    struct Rule
    {
        // The outermost first; the last one is the element's own.
        std::vector<Compound> compounds;
        std::tuple<size_t, size_t, size_t> specificity; // ids, classes, types
        std::map<std::string, Declared> declared;       // by property
    };
    static std::optional<Rule> parseSelector(const std::string& text);
    static bool matches(const xmlNode* n, const Compound& c);
    static bool matches(const xmlNode* n, const Rule& r);
    // The rules that match the element: a few of the last elements asked
    // for are kept, since each is asked for property after property.
    const std::vector<size_t>& matching(const xmlNode* n) const;

    std::vector<Rule> m_rules;
    // The rules by what their last compound asks first: "#id", ".class",
    // the type, or "*".
    std::map<std::string, std::vector<size_t>> m_bySubject;
    size_t m_order = 0;
    mutable std::array<std::pair<const xmlNode*, std::vector<size_t>>, 4> m_matched{};
    mutable size_t m_nextMatched = 0;
};

// The sheets of the page being laid out (on this thread).
thread_local const StyleSheet* t_sheet = nullptr;

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// The words of a class attribute.
std::vector<std::string> classNames(const xmlNode* n)
{
    std::vector<std::string> names;
    const std::string classes = attribute(n, "class");
    for (size_t at = 0; at < classes.size();)
    {
        const size_t from = classes.find_first_not_of(" \t\r\n\f", at);
        if (from == std::string::npos)
            break;
        size_t end = classes.find_first_of(" \t\r\n\f", from);
        if (end == std::string::npos)
            end = classes.size();
        names.push_back(classes.substr(from, end - from));
        at = end;
    }
    return names;
}

std::optional<StyleSheet::Rule> StyleSheet::parseSelector(const std::string& text)
{
    Rule rule;
    size_t ids = 0, classes = 0, types = 0;
    const std::string s = trimmed(text);
    for (size_t at = 0; at < s.size();)
    {
        // One compound: a type or "*" first, then ids and classes, up to a blank.
        Compound c;
        size_t end = at;
        while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end])))
            ++end;
        const std::string word = s.substr(at, end - at);
        at = s.find_first_not_of(" \t\r\n\f", end);
        if (at == std::string::npos)
            at = s.size();
        size_t i = 0;
        if (word[0] == '*')
            i = 1;
        else if (std::isalpha(static_cast<unsigned char>(word[0])))
        {
            while (i < word.size() && std::isalnum(static_cast<unsigned char>(word[i])))
                ++i;
            c.type = lowered(word.substr(0, i));
            ++types;
        }
        while (i < word.size())
        {
            const char mark = word[i++];
            size_t nameEnd = i;
            while (nameEnd < word.size() && isNameChar(word[nameEnd]))
                ++nameEnd;
            if ((mark != '.' && mark != '#') || nameEnd == i)
                return std::nullopt;
            const std::string name = word.substr(i, nameEnd - i);
            if (mark == '#')
            {
                if (!c.id.empty() && c.id != name)
                    return std::nullopt; // no element has two ids
                c.id = name;
                ++ids;
            }
            else
            {
                c.classes.push_back(name);
                ++classes;
            }
            i = nameEnd;
        }
        rule.compounds.push_back(std::move(c));
    }
    if (rule.compounds.empty())
        return std::nullopt;
    rule.specificity = std::make_tuple(ids, classes, types);
    return rule;
}

void StyleSheet::add(const std::string& written)
{
    // Comments out first.
    std::string css;
    for (size_t at = 0; at < written.size();)
    {
        const size_t open = written.find("/*", at);
        css += written.substr(at, open == std::string::npos ? std::string::npos : open - at);
        if (open == std::string::npos)
            break;
        const size_t close = written.find("*/", open + 2);
        at = close == std::string::npos ? written.size() : close + 2;
    }
    size_t at = 0;
    while (at < css.size())
    {
        const size_t brace = css.find('{', at);
        if (brace == std::string::npos)
            break;
        std::string prelude = trimmed(css.substr(at, brace - at));
        // At-rules without a block ("@import ...;") end at their semicolon.
        while (!prelude.empty() && prelude[0] == '@' && prelude.find(';') != std::string::npos)
            prelude = trimmed(prelude.substr(prelude.find(';') + 1));
        if (!prelude.empty() && prelude[0] == '@')
        {
            // A block of rules (such as "@media") is passed over whole.
            int depth = 0;
            size_t end = brace;
            for (; end < css.size(); ++end)
                if (css[end] == '{')
                    ++depth;
                else if (css[end] == '}' && --depth == 0)
                    break;
            at = end + 1;
            continue;
        }
        const size_t close = css.find('}', brace);
        const std::string body = css.substr(brace + 1, close == std::string::npos ? std::string::npos : close - brace - 1);
        at = close == std::string::npos ? css.size() : close + 1;
        std::vector<Rule> rules;
        for (size_t from = 0; from <= prelude.size();)
        {
            size_t comma = prelude.find(',', from);
            if (comma == std::string::npos)
                comma = prelude.size();
            if (std::optional<Rule> rule = parseSelector(prelude.substr(from, comma - from)))
                rules.push_back(std::move(*rule));
            from = comma + 1;
        }
        if (rules.empty())
            continue;
        std::map<std::string, Declared> declared;
        for (size_t from = 0; from < body.size();)
        {
            size_t end = body.find(';', from);
            if (end == std::string::npos)
                end = body.size();
            const std::string declaration = body.substr(from, end - from);
            from = end + 1;
            const size_t colon = declaration.find(':');
            if (colon == std::string::npos)
                continue;
            const std::string property = lowered(trimmed(declaration.substr(0, colon)));
            std::string v = trimmed(declaration.substr(colon + 1));
            const size_t important = lowered(v).find("!important");
            if (important != std::string::npos)
                v = trimmed(v.substr(0, important));
            if (property.empty() || v.empty())
                continue;
            declared[property] = Declared{++m_order, v};
        }
        if (declared.empty())
            continue;
        for (Rule& rule : rules)
        {
            const Compound& own = rule.compounds.back();
            const std::string subject = !own.id.empty()          ? "#" + own.id
                                        : !own.classes.empty() ? "." + own.classes.front()
                                        : !own.type.empty()    ? own.type
                                                               : "*";
            rule.declared = declared;
            m_bySubject[subject].push_back(m_rules.size());
            m_rules.push_back(std::move(rule));
        }
    }
}

bool StyleSheet::matches(const xmlNode* n, const Compound& c)
{
    if (!c.type.empty() && (!n->name || xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(c.type.c_str())) != 0))
        return false;
    if (!c.id.empty() && attribute(n, "id") != c.id)
        return false;
    if (c.classes.empty())
        return true;
    const std::vector<std::string> has = classNames(n);
    for (const std::string& cls : c.classes)
        if (std::find(has.begin(), has.end(), cls) == has.end())
            return false;
    return true;
}

bool StyleSheet::matches(const xmlNode* n, const Rule& r)
{
    if (!matches(n, r.compounds.back()))
        return false;
    // Each compound before the last on an ancestor, the nearest that fits
    // (what the outer ones need lies further out).
    const xmlNode* a = n->parent;
    for (size_t k = r.compounds.size() - 1; k-- > 0;)
    {
        while (a && a->type == XML_ELEMENT_NODE && !matches(a, r.compounds[k]))
            a = a->parent;
        if (!a || a->type != XML_ELEMENT_NODE)
            return false;
        a = a->parent;
    }
    return true;
}

const std::vector<size_t>& StyleSheet::matching(const xmlNode* n) const
{
    for (const auto& kept : m_matched)
        if (kept.first == n)
            return kept.second;
    std::vector<size_t> found;
    auto consider = [&](const std::string& subject) {
        const auto bucket = m_bySubject.find(subject);
        if (bucket != m_bySubject.end())
            for (size_t k : bucket->second)
                if (matches(n, m_rules[k]))
                    found.push_back(k);
    };
    const std::string id = attribute(n, "id");
    if (!id.empty())
        consider("#" + id);
    std::vector<std::string> classes = classNames(n);
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    for (const std::string& cls : classes)
        consider("." + cls);
    consider(lowerName(n));
    consider("*");
    auto& slot = m_matched[m_nextMatched];
    m_nextMatched = (m_nextMatched + 1) % m_matched.size();
    slot.first = n;
    slot.second = std::move(found);
    return slot.second;
}

std::string StyleSheet::value(const xmlNode* n, const std::string& property) const
{
    if (m_rules.empty())
        return std::string();
    const Rule* bestRule = nullptr;
    const Declared* best = nullptr;
    for (size_t k : matching(n))
    {
        const Rule& r = m_rules[k];
        const auto d = r.declared.find(property);
        if (d != r.declared.end() && (!best || r.specificity > bestRule->specificity ||
                                      (r.specificity == bestRule->specificity && d->second.order > best->order)))
            best = &d->second, bestRule = &r;
    }
    return best ? best->value : std::string();
}

// The value of a property for the element: its style attribute's (the last
// declaration of it), else the style sheets'; lower-cased, empty when none.
std::string styleValue(const xmlNode* n, const std::string& property)
{
    // Most elements have neither: asked for every property of every element.
    const bool ownStyle = xmlHasProp(n, reinterpret_cast<const xmlChar*>("style")) != nullptr;
    if (!ownStyle && (!t_sheet || t_sheet->empty()))
        return std::string();
    const std::string style = ownStyle ? attribute(n, "style") : std::string();
    std::string found;
    size_t at = 0;
    while (at < style.size())
    {
        size_t end = style.find(';', at);
        if (end == std::string::npos)
            end = style.size();
        const std::string declaration = style.substr(at, end - at);
        const size_t colon = declaration.find(':');
        if (colon != std::string::npos && lowered(trimmed(declaration.substr(0, colon))) == property)
            found = trimmed(declaration.substr(colon + 1));
        at = end + 1;
    }
    if (found.empty() && t_sheet)
        found = t_sheet->value(n, property);
    found = lowered(found);
    const size_t important = found.find("!important");
    return important == std::string::npos ? found : trimmed(found.substr(0, important));
}

// The text colour an element asks for: its style's, else a font's colour.
std::optional<Color> textColor(const xmlNode* n)
{
    if (auto c = htmlColor(styleValue(n, "color")))
        return c;
    if (lowerName(n) == "font")
        return htmlColor(attribute(n, "color"));
    return std::nullopt;
}

// The colour an element lays behind itself: its style's background
// (the colour among the shorthand's words), else its bgcolor.
std::optional<Color> backgroundColor(const xmlNode* n)
{
    if (auto c = htmlColor(styleValue(n, "background-color")))
        return c;
    const std::string shorthand = styleValue(n, "background");
    for (size_t at = 0; at < shorthand.size();)
    {
        // Words apart, a "rgb(...)" kept whole.
        size_t end = shorthand.find(' ', at);
        const size_t paren = shorthand.find('(', at);
        if (paren != std::string::npos && (end == std::string::npos || paren < end))
            end = shorthand.find(')', paren) == std::string::npos ? std::string::npos : shorthand.find(')', paren) + 1;
        if (end == std::string::npos)
            end = shorthand.size();
        if (auto c = htmlColor(shorthand.substr(at, end - at)))
            return c;
        at = end + 1;
    }
    return htmlColor(attribute(n, "bgcolor"));
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

struct Look
{
    bool bold = false;
    bool italic = false;
    bool mono = false;
    bool underline = false;
    bool pre = false;
    double size = 16;
    Color color{0, 0, 0, 1};
    // Behind the words of an inline element that has a background.
    std::optional<Color> highlight;
    std::u16string link;
};

// The weight and slant an element's style asks for, over what its type gives.
void applyFontStyle(const xmlNode* n, Look& look)
{
    const std::string weight = styleValue(n, "font-weight");
    if (weight == "bold" || weight == "bolder")
        look.bold = true;
    else if (weight == "normal" || weight == "lighter")
        look.bold = false;
    else if (!weight.empty() && std::isdigit(static_cast<unsigned char>(weight[0])))
        look.bold = std::atoi(weight.c_str()) >= 600;
    const std::string slant = styleValue(n, "font-style");
    if (slant == "italic" || slant.compare(0, 7, "oblique") == 0)
        look.italic = true;
    else if (slant == "normal")
        look.italic = false;
}

// A length in pixels: a number alone or in px, pt or em, or a share (%) of
// the room; nothing for other units, or one not above zero.
std::optional<double> cssLength(const std::string& text, double room)
{
    const std::string t = lowered(trimmed(text));
    char* stop = nullptr;
    const double v = std::strtod(t.c_str(), &stop);
    if (t.empty() || stop == t.c_str() || !std::isfinite(v) || !(v > 0))
        return std::nullopt;
    const std::string unit = trimmed(stop);
    double px = v;
    if (unit == "%")
        px = room * v / 100;
    else if (unit == "pt")
        px = v * 96 / 72;
    else if (unit == "em")
        px = v * 16;
    else if (!unit.empty() && unit != "px")
        return std::nullopt;
    return std::min(px, 100000.0);
}

// The width a table or cell asks for: its style's, else its attribute's.
std::string boxWidthText(const xmlNode* n)
{
    const std::string styled = styleValue(n, "width");
    return styled.empty() ? lowered(trimmed(attribute(n, "width"))) : styled;
}

// The alignment of the lines in a block: its style's text-align, else its
// align attribute; lower-cased, empty when it asks for none.
std::string blockAlignText(const xmlNode* n)
{
    const std::string styled = styleValue(n, "text-align");
    return styled.empty() ? lowered(trimmed(attribute(n, "align"))) : styled;
}

// Where a cell's content stands in its height: its style's vertical-align,
// else its valign attribute; lower-cased, empty when it asks for neither.
std::string verticalAlignText(const xmlNode* n)
{
    const std::string styled = styleValue(n, "vertical-align");
    return styled.empty() ? lowered(trimmed(attribute(n, "valign"))) : styled;
}

// Whether the element's style frames it: a border style other than none,
// of a width above zero.
bool hasStyleBorder(const xmlNode* n)
{
    static const char* const lines[] = {"solid", "dotted", "dashed", "double", "groove", "ridge", "inset", "outset"};
    bool styled = false, zero = false;
    auto read = [&](const std::string& words, bool widths) {
        for (size_t at = 0; at < words.size();)
        {
            size_t end = words.find(' ', at);
            // A colour such as "rgb(0, 0, 0)" is one word.
            const size_t paren = words.find('(', at);
            if (paren != std::string::npos && (end == std::string::npos || paren < end))
                end = words.find(')', paren);
            if (end == std::string::npos)
                end = words.size();
            const std::string w = words.substr(at, end - at);
            at = end + 1;
            if (w.find('(') != std::string::npos)
                continue;
            if (w == "none" || w == "hidden")
                styled = false;
            else if (std::find_if(std::begin(lines), std::end(lines), [&](const char* l) { return w == l; }) !=
                     std::end(lines))
                styled = true;
            else if (widths && !w.empty() && (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '.'))
                zero = !(std::strtod(w.c_str(), nullptr) > 0);
        }
    };
    read(styleValue(n, "border"), true);
    read(styleValue(n, "border-style"), false);
    read(styleValue(n, "border-width"), true);
    return styled && !zero;
}

// A cell's colspan or rowspan: the number it gives (at most 65534), else
// the fallback.
size_t spanAttribute(const xmlNode* n, const char* name, size_t fallback)
{
    const std::string text = trimmed(attribute(n, name));
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return fallback;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    return size_t(std::clamp(v, 0L, 65534L));
}

class FontCache
{
public:
    const Font& font(const Look& look)
    {
        const auto key = std::make_tuple(look.bold, look.italic, look.mono, look.size);
        auto it = m_fonts.find(key);
        if (it != m_fonts.end())
            return it->second;
        std::string name = look.mono ? "LiberationMono" : "LiberationSerif";
        if (look.bold && look.italic)
            name += "-BoldItalic";
        else if (look.bold)
            name += "-Bold";
        else if (look.italic)
            name += "-Italic";
        return m_fonts.emplace(key, Font::fontWithName(name, look.size)).first->second;
    }

    // The widths a cell's content was measured at, by the content and what
    // it was measured with: a table inside a measured cell is measured once,
    // not once more in each measure around it.
    using MeasureKey = std::tuple<const xmlNode*, bool, bool, bool, bool, double, int>;
    std::map<MeasureKey, std::pair<double, double>> measured;

private:
    std::map<std::tuple<bool, bool, bool, double>, Font> m_fonts;
};

// One line being filled: words and pictures, placed when the line ends.
struct LineItem
{
    WebRun run;
    std::optional<Color> highlight;
    // Where the highlight begins: the word's left, or the end of the word
    // before it in the same highlight (the blank between them is covered).
    double highlightFrom = 0;
    pg::ImageRef picture;
    double ascent = 0, descent = 0;
};

class HtmlFlow
{
public:
    HtmlFlow(WebPage& page, FontCache& fonts, const web_render::HtmlResources& sources, double left, double right, double top)
        : m_page(page), m_fonts(fonts), m_sources(sources), m_left(left), m_right(right), m_y(top), m_x(left)
    {
    }

    double bottom()
    {
        endLine();
        return m_y;
    }

    void element(const xmlNode* n, Look look, int depth);

    // Where the lines of the flow stand between its edges.
    enum class Align { Left, Center, Right };
    void setAlign(Align a) { m_align = a; }
    // The widths the content of n takes: the narrowest it can be (its widest
    // word or picture) and its width with no line broken.
    static std::pair<double, double> contentWidths(const xmlNode* n, const Look& look, int depth, FontCache& fonts,
                                                   const web_render::HtmlResources& sources);

private:
    void children(const xmlNode* n, const Look& look, int depth);
    void flatText(const xmlNode* n, const Look& look);
    void text(const std::string& utf8, const Look& look);
    void word(const std::u16string& w, const Look& look, bool word = true);
    void picture(const xmlNode* n);
    void table(const xmlNode* n, const Look& look, int depth);
    void endLine(bool evenEmpty = false);
    void blockBreak(double margin);

    WebPage& m_page;
    FontCache& m_fonts;
    const web_render::HtmlResources& m_sources;
    double m_left, m_right;
    double m_y;
    double m_x;
    std::vector<LineItem> m_line;
    bool m_space = false;    // a blank waits before the next word
    double m_margin = 0;     // the margin already given at the current y
    int m_listNumber = 0;
    Align m_align = Align::Left;
    // Pictures keep their size however narrow the flow (measuring).
    bool m_keepPictureSize = false;
    // The right of the widest table laid out in this flow, and the
    // narrowest such a table can be (measuring).
    double m_tablesRight = 0, m_tablesLeast = 0;
};

void HtmlFlow::endLine(bool evenEmpty)
{
    if (m_line.empty())
    {
        if (evenEmpty)
        {
            const Font& f = m_fonts.font(Look{});
            m_y += f.lineHeight();
        }
        m_x = m_left;
        m_space = false;
        return;
    }
    double ascent = 0, descent = 0;
    for (const LineItem& i : m_line)
        ascent = std::max(ascent, i.ascent), descent = std::max(descent, i.descent);
    // A centred or right-aligned line moves by the room its right leaves.
    const double room = m_right - (m_line.back().run.rect.x + m_line.back().run.rect.w);
    const double shift = room <= 0 || m_align == Align::Left ? 0 : m_align == Align::Center ? room / 2 : room;
    if (shift > 0)
        for (LineItem& i : m_line)
            i.run.rect.x += shift, i.highlightFrom += shift;
    const double baseline = m_y + ascent;
    for (LineItem& i : m_line)
    {
        if (i.picture)
        {
            i.run.rect.y = baseline - i.run.rect.h;
            m_page.pictures.push_back(WebPicture{i.run.rect, i.picture});
        }
        else
        {
            i.run.rect.y = baseline - i.ascent;
            if (i.highlight)
            {
                const pg::Rect& r = i.run.rect;
                m_page.fills.push_back(WebFill{pg::Rect{i.highlightFrom, r.y, r.x + r.w - i.highlightFrom, r.h}, *i.highlight});
            }
            m_page.runs.push_back(std::move(i.run));
        }
    }
    m_line.clear();
    m_y = baseline + descent;
    m_x = m_left;
    m_space = false;
    m_margin = 0;
}

void HtmlFlow::blockBreak(double margin)
{
    endLine();
    if (m_page.runs.empty() && m_page.pictures.empty() && m_page.rules.empty())
        margin = std::max(margin, 8.0);
    if (margin > m_margin)
    {
        m_y += margin - m_margin;
        m_margin = margin;
    }
}

void HtmlFlow::word(const std::u16string& w, const Look& look, bool isWord)
{
    const Font& font = m_fonts.font(look);
    if (font.isNull())
        return;
    const double width = TextDrawing::width(w, font);
    const double space = m_space && !m_line.empty() ? TextDrawing::width(u" ", font) : 0;
    if (!m_line.empty() && m_x + space + width > m_right && m_x > m_left)
        endLine();
    const bool joined = !m_space && !m_line.empty() && m_line.back().run.word && !m_line.back().picture;
    const double before = m_x;
    if (m_space && !m_line.empty())
        m_x += space;
    LineItem item;
    const bool sameHighlight = look.highlight && !m_line.empty() && !m_line.back().picture && m_line.back().highlight &&
                               *m_line.back().highlight == *look.highlight;
    item.highlightFrom = sameHighlight ? before : m_x;
    item.run.text = w;
    item.run.font = font;
    item.run.color = look.color;
    item.run.underline = look.underline;
    item.run.link = look.link;
    item.highlight = look.highlight;
    item.run.word = isWord;
    item.run.joined = joined && isWord;
    item.run.rect = pg::Rect{m_x, 0, width, font.lineHeight()};
    item.ascent = font.ascender();
    item.descent = font.lineHeight() - font.ascender();
    m_line.push_back(std::move(item));
    m_x += width;
    m_space = false;
    m_margin = 0;
}

void HtmlFlow::text(const std::string& utf8, const Look& look)
{
    const std::u16string t = utf16(utf8);
    if (look.pre)
    {
        // Kept as written: each line of the text a run, blanks included.
        size_t from = 0;
        while (from <= t.size())
        {
            size_t end = t.find(u'\n', from);
            if (end == std::u16string::npos)
                end = t.size();
            std::u16string piece = t.substr(from, end - from);
            for (char16_t& c : piece)
                if (c == u'\t' || c == u'\r')
                    c = u' ';
            if (!piece.empty())
            {
                m_space = false;
                const bool wasEmpty = m_line.empty();
                word(piece, look);
                if (!wasEmpty)
                    m_line.back().run.joined = true;
            }
            if (end == t.size())
                break;
            endLine(true);
            from = end + 1;
        }
        return;
    }
    size_t i = 0;
    while (i < t.size())
    {
        if (isBlank(t[i]))
        {
            m_space = true;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < t.size() && !isBlank(t[end]))
            ++end;
        word(t.substr(i, end - i), look);
        i = end;
    }
}

void HtmlFlow::picture(const xmlNode* n)
{
    pg::ImageRef image;
    if (m_sources.archive)
    {
        // A saved page's pictures come from its archive, never from elsewhere.
        const std::string raw = attribute(n, "src");
        const WebResource* r = m_sources.archive->resourceForReference(raw);
        if (!r)
            r = m_sources.archive->resourceForReference(percentDecoded(raw));
        if (r && r->data)
            image = pg::Image::fromData(r->data->data(), r->data->size());
    }
    else
    {
        const std::string src = percentDecoded(attribute(n, "src"));
        std::vector<unsigned char> bytes;
        if (src.empty() || m_sources.folder.empty() || !WebFiles::readRelative(m_sources.folder, src, bytes))
            return;
        image = pg::Image::fromData(bytes.data(), bytes.size());
    }
    if (!image)
        return;
    double w = image->width(), h = image->height();
    const double aw = std::atof(attribute(n, "width").c_str()), ah = std::atof(attribute(n, "height").c_str());
    if (aw > 0 && aw < 100000 && ah > 0 && ah < 100000)
        w = aw, h = ah;
    else if (aw > 0 && aw < 100000)
        h = h * aw / w, w = aw;
    else if (ah > 0 && ah < 100000)
        w = w * ah / h, h = ah;
    const double room = std::max(1.0, m_right - m_left);
    if (w > room && !m_keepPictureSize)
        h = h * room / w, w = room;
    if (!m_line.empty() && m_x + w > m_right)
        endLine();
    if (m_space && !m_line.empty())
        m_x += 4;
    LineItem item;
    item.picture = image;
    item.run.rect = pg::Rect{m_x, 0, w, h};
    item.ascent = h;
    m_line.push_back(std::move(item));
    m_x += w;
    m_space = false;
    m_margin = 0;
}

void HtmlFlow::flatText(const xmlNode* root, const Look& look)
{
    // Iterative: nesting this deep is followed without recursion.
    const xmlNode* n = root->children;
    while (n && n != root)
    {
        const std::string name = n->type == XML_ELEMENT_NODE ? lowerName(n) : std::string();
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE)
        {
            if (n->content)
                text(reinterpret_cast<const char*>(n->content), look);
        }
        else if (n->type == XML_ELEMENT_NODE && name != "script" && name != "style" && n->children)
        {
            n = n->children;
            continue;
        }
        while (n != root && !n->next)
            n = n->parent;
        if (n == root || !n)
            break;
        n = n->next;
    }
}

void HtmlFlow::children(const xmlNode* n, const Look& look, int depth)
{
    if (depth >= kMaxStyledDepth)
    {
        flatText(n, look);
        return;
    }
    for (const xmlNode* c = n->children; c; c = c->next)
    {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
        {
            if (c->content)
                text(reinterpret_cast<const char*>(c->content), look);
        }
        else if (c->type == XML_ELEMENT_NODE)
            element(c, look, depth + 1);
    }
}

void HtmlFlow::table(const xmlNode* n, const Look& look, int depth)
{
    // Rows of cells: each cell in the columns and rows it spans, each column
    // as wide as its content asks.
    std::vector<const xmlNode*> rows;
    for (const xmlNode* c = n->children; c; c = c->next)
    {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        const std::string name = lowerName(c);
        if (name == "tr")
            rows.push_back(c);
        else if (name == "thead" || name == "tbody" || name == "tfoot")
            for (const xmlNode* r = c->children; r; r = r->next)
                if (r->type == XML_ELEMENT_NODE && lowerName(r) == "tr")
                    rows.push_back(r);
    }
    // A cell takes the first column that no cell above reaches down into.
    // Its spans are cut to the table's rows ("rowspan" 0 reaches its last)
    // and a span never takes a table past kMaxSpannedColumns columns.
    constexpr size_t kMaxSpannedColumns = 1000;
    struct Cell
    {
        const xmlNode* node;
        size_t row, col, cols, rows;
    };
    std::vector<Cell> cells;
    std::vector<size_t> busyUntil; // each column's first row that no span from above takes
    for (size_t r = 0; r < rows.size(); ++r)
    {
        size_t col = 0;
        for (const xmlNode* c = rows[r]->children; c; c = c->next)
        {
            if (c->type != XML_ELEMENT_NODE || (lowerName(c) != "td" && lowerName(c) != "th"))
                continue;
            while (col < busyUntil.size() && busyUntil[col] > r)
                ++col;
            const size_t limit = std::max(kMaxSpannedColumns, col + 1) - col;
            const size_t cols = std::clamp<size_t>(spanAttribute(c, "colspan", 1), 1, limit);
            const size_t down = spanAttribute(c, "rowspan", 1);
            const size_t spanned = down == 0 ? rows.size() - r : std::clamp<size_t>(down, 1, rows.size() - r);
            if (busyUntil.size() < col + cols)
                busyUntil.resize(col + cols, 0);
            for (size_t k = col; k < col + cols; ++k)
                busyUntil[k] = std::max(busyUntil[k], r + spanned);
            cells.push_back(Cell{c, r, col, cols, spanned});
            col += cols;
        }
    }
    const size_t columns = busyUntil.size();
    blockBreak(4);
    if (columns == 0)
    {
        children(n, look, depth);
        blockBreak(4);
        return;
    }
    // Colours behind the table, a row and a cell, in that order (the outer
    // first); each placed once its height is known.
    auto reserve = [this](const xmlNode* e) -> std::optional<size_t> {
        const std::optional<Color> c = backgroundColor(e);
        if (!c)
            return std::nullopt;
        m_page.fills.push_back(WebFill{pg::Rect{}, *c});
        return m_page.fills.size() - 1;
    };
    auto place = [this](std::optional<size_t> fill, const pg::Rect& r) {
        if (fill)
            m_page.fills[*fill].rect = r;
    };
    // A border of one or more pixels frames each cell, as in a browser; a
    // border the table's or a cell's style asks for frames that box alone.
    const std::string borderText = trimmed(attribute(n, "border"));
    const bool framed = xmlHasProp(n, reinterpret_cast<const xmlChar*>("border")) &&
                        (borderText.empty() || std::atof(borderText.c_str()) > 0);
    // The room between a cell's edge and its content: the frame's pixel and
    // the table's "cellpadding"; two pixels when it gives none.
    const std::string paddingText = trimmed(attribute(n, "cellpadding"));
    const double padding = std::atof(paddingText.c_str());
    const double inset = paddingText.empty() || !(padding >= 0) ? 2 : (framed ? 1 : 0) + std::min(padding, 100.0);
    const double room = std::max(1.0, m_right - m_left);
    // The room between the cells and around them, the table's "cellspacing".
    // When it gives none: a browser's two pixels beside a cellpadding given,
    // else none (the two pixels of room above then stand for a browser's
    // spacing and padding together).
    const std::string spacingText = trimmed(attribute(n, "cellspacing"));
    const double spacingValue = std::atof(spacingText.c_str());
    const double spacing = spacingValue >= 1                              ? std::min(std::floor(spacingValue), 100.0)
                           : spacingText.empty() && !paddingText.empty() && padding >= 0 ? 2
                                                                                        : 0;
    const double gaps = spacing * double(columns + 1);
    const double columnsRoom = std::max(1.0, room - gaps);
    // A cell's look: the table's, its row's, a head's bold, its own.
    auto cellLook = [&](const Cell& c) {
        Look l = look;
        if (auto colour = textColor(rows[c.row]))
            l.color = *colour;
        applyFontStyle(rows[c.row], l);
        if (lowerName(c.node) == "th")
            l.bold = true;
        if (auto colour = textColor(c.node))
            l.color = *colour;
        applyFontStyle(c.node, l);
        return l;
    };
    // Each column as wide as its content asks, within the room there is:
    // its widest content when every column's fits, else its narrowest and a
    // share of what is left by what more its content would take. A cell
    // spanning columns widens them, by their widths, where they are too
    // narrow for it. A width a cell asks for is its column's wish, never
    // below the content's narrowest.
    // Tables inside tables are measured alike, however deep: each cell's
    // content is measured once (kept by the font cache), so a table n deep
    // is laid out n + 1 times, once in each measure around it.
    std::vector<double> narrowest(columns, 0), widest(columns, 0);
    {
        std::vector<std::tuple<size_t, double, double>> spanning;
        for (size_t k = 0; k < cells.size(); ++k)
        {
            const Cell& c = cells[k];
            auto [lo, hi] = contentWidths(c.node, cellLook(c), depth, m_fonts, m_sources);
            lo += 2 * inset, hi += 2 * inset;
            if (const std::optional<double> asked = cssLength(boxWidthText(c.node), room))
                hi = std::max(lo, *asked);
            if (c.cols == 1)
                narrowest[c.col] = std::max(narrowest[c.col], lo), widest[c.col] = std::max(widest[c.col], hi);
            else
                spanning.emplace_back(k, lo, hi);
        }
        // The narrower spans first, so that a wider one sees them.
        std::stable_sort(spanning.begin(), spanning.end(), [&](const auto& a, const auto& b) {
            return cells[std::get<0>(a)].cols < cells[std::get<0>(b)].cols;
        });
        for (const auto& [k, lo, hi] : spanning)
        {
            const Cell& c = cells[k];
            auto widen = [&](std::vector<double>& w, double want) {
                double have = 0, by = 0;
                for (size_t i = c.col; i < c.col + c.cols; ++i)
                    have += w[i], by += widest[i];
                if (want <= have)
                    return;
                for (size_t i = c.col; i < c.col + c.cols; ++i)
                    w[i] += (want - have) * (by > 0 ? widest[i] / by : 1.0 / double(c.cols));
            };
            widen(narrowest, lo);
            widen(widest, hi);
            for (size_t i = c.col; i < c.col + c.cols; ++i)
                widest[i] = std::max(widest[i], narrowest[i]);
        }
    }
    double least = 0, most = 0;
    for (size_t i = 0; i < columns; ++i)
        least += narrowest[i], most += widest[i];
    // A width the table asks for: pixels, or a share of the room; of it, the
    // columns take what the spacing leaves. A table of empty cells and no
    // room in them takes no width it does not ask for.
    const std::optional<double> asked = cssLength(boxWidthText(n), room);
    double tableWidth = asked ? std::clamp(*asked - gaps, 0.0, columnsRoom) : std::min(most, columnsRoom);
    tableWidth = std::max(tableWidth, std::min(least, columnsRoom));
    std::vector<double> widths(columns, tableWidth / double(columns));
    if (most > 0)
        for (size_t i = 0; i < columns; ++i)
        {
            if (tableWidth >= most)
                widths[i] = widest[i] + (tableWidth - most) * widest[i] / most;
            else if (tableWidth >= least && most > least)
                widths[i] = narrowest[i] + (tableWidth - least) * (widest[i] - narrowest[i]) / (most - least);
            else if (least > 0)
                widths[i] = tableWidth * narrowest[i] / least;
        }
    // Each edge on a whole pixel, so that the frames are drawn sharp: the
    // next one up, so that no content loses room it was measured with. Columns
    // at their content's widest are each rounded up (the table then grows by
    // less than a pixel a column, within the room), since the edges rounded
    // up in turn could take from a column what the one before it gained.
    const bool atWidest = most > 0 && !asked && tableWidth >= most;
    // Each column from lefts[i] to lefts[i + 1] less the spacing; the last
    // edge is the table's right.
    std::vector<double> lefts(columns + 1, m_left + spacing);
    double sum = m_left + spacing;
    for (size_t i = 0; i < columns; ++i)
    {
        sum += widths[i];
        const double edge = atWidest ? lefts[i] + std::ceil(widths[i] - 1e-6) : std::ceil(sum - 1e-6);
        const double limit = m_left + room - spacing * double(columns - i);
        lefts[i + 1] = std::clamp(edge, lefts[i], std::max(lefts[i], limit)) + spacing;
        sum += spacing;
    }
    tableWidth = lefts[columns] - m_left;
    m_tablesRight = std::max(m_tablesRight, lefts[columns]);
    m_tablesLeast = std::max(m_tablesLeast, least + gaps);
    auto frame = [this](const pg::Rect& box) {
        m_page.rules.push_back(pg::Rect{box.x, box.y, box.w, 1});
        m_page.rules.push_back(pg::Rect{box.x, box.y + box.h - 1, box.w, 1});
        m_page.rules.push_back(pg::Rect{box.x, box.y, 1, box.h});
        m_page.rules.push_back(pg::Rect{box.x + box.w - 1, box.y, 1, box.h});
    };
    const std::optional<size_t> tableFill = reserve(n);
    const double top = m_y;
    std::vector<double> rowTops(rows.size(), top), cellBottoms(cells.size(), top);
    // A row's colour lies behind the cells that begin in it, over all the
    // rows they span, and not behind a cell reaching into it from above
    // (as a browser paints it).
    std::vector<std::optional<size_t>> rowFills(cells.size()), cellFills(cells.size());
    // What each cell's content put on the page, so that it can move down in
    // its cell once the cell's height is known.
    struct Drawn
    {
        size_t runs[2], pictures[2], fills[2], rules[2];
    };
    std::vector<Drawn> drawn(cells.size());
    auto counts = [this](Drawn& d, int end) {
        d.runs[end] = m_page.runs.size(), d.pictures[end] = m_page.pictures.size();
        d.fills[end] = m_page.fills.size(), d.rules[end] = m_page.rules.size();
    };
    // The cells by the last row they span, in the order of the cells.
    std::vector<std::vector<size_t>> endingAt(rows.size());
    for (size_t k = 0; k < cells.size(); ++k)
        endingAt[cells[k].row + cells[k].rows - 1].push_back(k);
    size_t next = 0;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        m_y += spacing;
        rowTops[r] = m_y;
        const std::optional<Color> rowColour = backgroundColor(rows[r]);
        const std::string rowAlign = blockAlignText(rows[r]);
        for (; next < cells.size() && cells[next].row == r; ++next)
        {
            const Cell& c = cells[next];
            if (rowColour)
            {
                m_page.fills.push_back(WebFill{pg::Rect{}, *rowColour});
                rowFills[next] = m_page.fills.size() - 1;
            }
            cellFills[next] = reserve(c.node);
            const double left = lefts[c.col] + inset;
            HtmlFlow cell(m_page, m_fonts, m_sources, left, std::max(left + 1, lefts[c.col + c.cols] - spacing - inset),
                          m_y + inset);
            // A head cell is centred unless the cell or its row says otherwise.
            std::string align = blockAlignText(c.node);
            if (align.empty())
                align = rowAlign;
            const bool head = lowerName(c.node) == "th";
            cell.setAlign(align == "center" || align == "middle" || (align.empty() && head) ? Align::Center
                          : align == "right"                                             ? Align::Right
                                                                                         : Align::Left);
            counts(drawn[next], 0);
            cell.children(c.node, cellLook(c), depth + 1);
            cellBottoms[next] = cell.bottom() + inset;
            counts(drawn[next], 1);
        }
        // The row is as tall as its cells, and as the cells that end in it
        // after spanning rows above need.
        double bottom = m_y;
        for (size_t k : endingAt[r])
            bottom = std::max(bottom, cellBottoms[k]);
        m_y = bottom;
        for (size_t k : endingAt[r])
        {
            const Cell& c = cells[k];
            const pg::Rect box{lefts[c.col], rowTops[c.row], lefts[c.col + c.cols] - spacing - lefts[c.col],
                               bottom - rowTops[c.row]};
            place(rowFills[k], box);
            place(cellFills[k], box);
            if (framed || hasStyleBorder(c.node))
                frame(box);
            // A cell's content stands in the middle of its height unless the
            // cell or its row asks for its top or bottom.
            std::string valign = verticalAlignText(c.node);
            if (valign.empty())
                valign = verticalAlignText(rows[c.row]);
            const double spare = bottom - cellBottoms[k];
            const double down = valign == "top" || valign == "baseline" ? 0 : valign == "bottom" ? spare : spare / 2;
            if (down > 0)
            {
                const Drawn& d = drawn[k];
                for (size_t i = d.runs[0]; i < d.runs[1]; ++i)
                    m_page.runs[i].rect.y += down;
                for (size_t i = d.pictures[0]; i < d.pictures[1]; ++i)
                    m_page.pictures[i].rect.y += down;
                for (size_t i = d.fills[0]; i < d.fills[1]; ++i)
                    m_page.fills[i].rect.y += down;
                for (size_t i = d.rules[0]; i < d.rules[1]; ++i)
                    m_page.rules[i].y += down;
            }
        }
    }
    m_y += spacing;
    place(tableFill, pg::Rect{m_left, top, tableWidth, m_y - top});
    if (hasStyleBorder(n) && m_y > top)
        frame(pg::Rect{m_left, top, tableWidth, m_y - top});
    m_margin = 0;
    blockBreak(4);
}

std::pair<double, double> HtmlFlow::contentWidths(const xmlNode* n, const Look& look, int depth, FontCache& fonts,
                                                  const web_render::HtmlResources& sources)
{
    // Laid out aside once, as wide as the content goes: the right of its
    // words and pictures is the width with no line broken, and the widest
    // piece that no line can break (a word, the pieces of a word joined
    // across inline elements, a picture) the narrowest; a table inside asks
    // for its own width, and its columns' narrowest. Rules (a line across
    // the flow) ask for no width.
    const FontCache::MeasureKey key{n, look.bold, look.italic, look.mono, look.pre, look.size, depth};
    const auto known = fonts.measured.find(key);
    if (known != fonts.measured.end())
        return known->second;
    WebPage aside;
    HtmlFlow flow(aside, fonts, sources, 0, 1e6, 0);
    flow.m_keepPictureSize = true;
    flow.children(n, look, depth + 1);
    flow.bottom();
    double wide = 0, narrow = 0, pieceLeft = 0;
    for (const WebRun& r : aside.runs)
    {
        if (!r.joined)
            pieceLeft = r.rect.x;
        wide = std::max(wide, r.rect.x + r.rect.w);
        narrow = std::max(narrow, r.rect.x + r.rect.w - pieceLeft);
    }
    for (const WebPicture& p : aside.pictures)
    {
        wide = std::max(wide, p.rect.x + p.rect.w);
        narrow = std::max(narrow, p.rect.w);
    }
    wide = std::max(wide, flow.m_tablesRight);
    narrow = std::max(narrow, flow.m_tablesLeast);
    return fonts.measured[key] = {std::min(narrow, wide), wide};
}

void HtmlFlow::element(const xmlNode* n, Look look, int depth)
{
    const std::string name = lowerName(n);
    static const char* const skipped[] = {"head", "script", "style", "title", "template", "meta", "link", "base",
                                          "iframe", "object", "embed", "applet", "frameset", "frame"};
    for (const char* s : skipped)
        if (name == s)
            return;
    const std::optional<Color> ownColor = textColor(n);
    if (ownColor)
        look.color = *ownColor;
    applyFontStyle(n, look);
    // The alignment a block asks for holds for its lines (and its blocks').
    const std::string alignText = blockAlignText(n);
    const std::optional<Align> ownAlign = alignText == "center" || (alignText.empty() && name == "center")
                                              ? std::optional<Align>(Align::Center)
                                          : alignText == "right"                           ? std::optional<Align>(Align::Right)
                                          : alignText == "left" || alignText == "justify" ? std::optional<Align>(Align::Left)
                                                                                           : std::nullopt;
    const Align outerAlign = m_align;
    static const char* const blocks[] = {"html", "body", "div", "p", "section", "article", "header", "footer",
                                         "nav", "main", "aside", "form", "center", "address", "figure",
                                         "figcaption", "blockquote", "dl", "dt", "dd", "fieldset", "noscript"};
    if (name == "br")
    {
        endLine(true);
        return;
    }
    if (name == "hr")
    {
        blockBreak(8);
        m_page.rules.push_back(pg::Rect{m_left, m_y, m_right - m_left, 1});
        m_y += 1;
        m_margin = 0;
        blockBreak(8);
        return;
    }
    if (name == "img")
    {
        picture(n);
        return;
    }
    if (name == "table")
    {
        table(n, look, depth);
        return;
    }
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')
    {
        static const double sizes[] = {32, 24, 18.72, 16, 13.28, 10.72};
        look.size = sizes[name[1] - '1'];
        look.bold = true;
        applyFontStyle(n, look);
        blockBreak(look.size * 0.67);
        m_align = ownAlign.value_or(m_align);
        children(n, look, depth);
        endLine();
        m_align = outerAlign;
        blockBreak(look.size * 0.67);
        return;
    }
    if (name == "ul" || name == "ol" || name == "menu")
    {
        blockBreak(depth > 3 ? 0 : 16);
        const double oldLeft = m_left;
        const int oldNumber = m_listNumber;
        m_left = std::min(m_right - 1, m_left + 40);
        m_x = m_left;
        m_listNumber = name == "ol" ? 1 : 0;
        children(n, look, depth);
        endLine();
        m_left = oldLeft;
        m_x = m_left;
        m_listNumber = oldNumber;
        blockBreak(depth > 3 ? 0 : 16);
        return;
    }
    if (name == "li")
    {
        endLine();
        m_margin = 1;
        // The mark hangs left of the item's text.
        const Font& font = m_fonts.font(look);
        if (!font.isNull())
        {
            const std::u16string mark =
                m_listNumber > 0 ? utf16(std::to_string(m_listNumber++) + ".") : std::u16string(u"\u2022");
            const double w = TextDrawing::width(mark, font);
            LineItem item;
            item.run.text = mark;
            item.run.font = font;
            item.run.color = look.color;
            item.run.word = false;
            item.run.rect = pg::Rect{m_left - 6 - w, 0, w, font.lineHeight()};
            item.ascent = font.ascender();
            item.descent = font.lineHeight() - font.ascender();
            m_line.push_back(std::move(item));
        }
        m_x = m_left;
        m_space = false;
        children(n, look, depth);
        endLine();
        return;
    }
    if (name == "pre" || name == "listing" || name == "xmp" || name == "plaintext")
    {
        look.mono = true;
        look.pre = true;
        look.size = 13;
        blockBreak(13);
        children(n, look, depth);
        blockBreak(13);
        return;
    }
    if (name == "a")
    {
        const std::string href = attribute(n, "href");
        if (!href.empty())
        {
            look.link = utf16(href);
            look.underline = true;
            look.color = ownColor.value_or(Color{0, 0, 0.93, 1});
        }
        children(n, look, depth);
        return;
    }
    if (name == "b" || name == "strong")
        look.bold = true;
    else if (name == "i" || name == "em" || name == "cite" || name == "var" || name == "dfn")
        look.italic = true;
    else if (name == "code" || name == "tt" || name == "kbd" || name == "samp")
        look.mono = true, look.size = 13;
    else if (name == "u" || name == "ins")
        look.underline = true;
    else if (name == "small")
        look.size = std::max(6.0, look.size * 0.83);
    else if (name == "big")
        look.size = std::min(96.0, look.size * 1.2);
    else if (name == "th")
        look.bold = true;
    applyFontStyle(n, look);
    const std::optional<Color> background = backgroundColor(n);
    for (const char* b : blocks)
        if (name == b)
        {
            const double margin = name == "p" || name == "blockquote" || name == "dl" || name == "figure" ? 16 : 0;
            const double oldLeft = m_left, oldRight = m_right;
            if (name == "body" || name == "html")
            {
                // The page's colour, and the text colour of an old page's body.
                if (background)
                    m_page.background = *background;
                if (auto c = name == "body" && !ownColor ? htmlColor(attribute(n, "text")) : std::nullopt)
                    look.color = *c;
            }
            blockBreak(margin);
            std::optional<size_t> fill;
            const double top = m_y;
            if (background && name != "body" && name != "html")
            {
                m_page.fills.push_back(WebFill{pg::Rect{}, *background});
                fill = m_page.fills.size() - 1;
            }
            if (name == "blockquote" || name == "dd" || name == "figure")
            {
                m_left = std::min(m_right - 1, m_left + 40);
                if (name != "dd")
                    m_right = std::max(m_left + 1, m_right - 40);
                m_x = m_left;
            }
            m_align = ownAlign.value_or(m_align);
            children(n, look, depth);
            endLine();
            m_align = outerAlign;
            m_left = oldLeft, m_right = oldRight;
            if (fill)
                m_page.fills[*fill].rect = pg::Rect{m_left, top, m_right - m_left, m_y - top};
            m_x = m_left;
            blockBreak(margin);
            return;
        }
    // An inline element's background lies behind its words.
    if (background)
        look.highlight = background;
    children(n, look, depth);
}

// The page's style elements (for the screen, of CSS), in their order, into
// the sheet; the tree walked without recursion, however deep.
void addStyleSheets(const xmlNode* root, StyleSheet& sheet)
{
    const xmlNode* n = root;
    while (n)
    {
        if (n->type == XML_ELEMENT_NODE && lowerName(n) == "style")
        {
            const std::string type = lowered(trimmed(attribute(n, "type")));
            const std::string media = lowered(attribute(n, "media"));
            if ((type.empty() || type == "text/css") &&
                (media.empty() || media.find("screen") != std::string::npos || media.find("all") != std::string::npos))
            {
                xmlChar* text = xmlNodeGetContent(n);
                if (text)
                    sheet.add(reinterpret_cast<const char*>(text));
                xmlFree(text);
            }
        }
        else if (n->type == XML_ELEMENT_NODE && n->children)
        {
            n = n->children;
            continue;
        }
        while (n && n != root && !n->next)
            n = n->parent;
        if (!n || n == root)
            break;
        n = n->next;
    }
}

// The sheet the layout's look-ups see while it lasts.
struct SheetInUse
{
    explicit SheetInUse(const StyleSheet& sheet) : m_outer(t_sheet) { t_sheet = &sheet; }
    ~SheetInUse() { t_sheet = m_outer; }
    SheetInUse(const SheetInUse&) = delete;
    SheetInUse& operator=(const SheetInUse&) = delete;

private:
    const StyleSheet* m_outer;
};

} // namespace

namespace web_render {

WebPage layoutHtml(const unsigned char* data, size_t length, const std::string& folder, double width)
{
    HtmlResources sources;
    sources.folder = folder;
    return layoutHtml(data, length, sources, width);
}

WebPage layoutHtml(const unsigned char* data, size_t length, const HtmlResources& sources, double width)
{
    WebPage page;
    page.kind = WebPage::Kind::Html;
    page.width = width;
    if (!data || length > kMaxHtmlBytes || length > size_t(INT32_MAX))
        return layoutCannotShow(width, 0);
    initXmlOnce();
    // The encoding a saved page names, when libxml2 knows it; else the
    // page's own declaration or UTF-8.
    const char* encoding = nullptr;
    if (!sources.encoding.empty())
    {
        if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(sources.encoding.c_str()))
        {
            encoding = sources.encoding.c_str();
            xmlCharEncCloseFunc(handler);
        }
    }
    htmlDocPtr doc = htmlReadMemory(reinterpret_cast<const char*>(data), int(length), nullptr, encoding,
                                    HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                        HTML_PARSE_NOWARNING);
    FontCache fonts;
    const double margin = 8;
    HtmlFlow flow(page, fonts, sources, margin, std::max(margin + 1, width - margin), 0);
    if (doc)
    {
        if (const xmlNode* root = xmlDocGetRootElement(doc))
        {
            StyleSheet sheet;
            addStyleSheets(root, sheet);
            const SheetInUse inUse(sheet);
            flow.element(root, Look{}, 0);
        }
    }
    page.height = flow.bottom() + margin;
    if (doc)
        xmlFreeDoc(doc);
    return page;
}

} // namespace web_render

} // namespace pf
