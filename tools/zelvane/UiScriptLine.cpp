/*
 * Splits a script line into words and reads them as numbers, texts, colours and choices, and
 * formats values for the logs. splitScriptWords marks a quoted text by a leading quote mark, and
 * the readers rely on that mark to tell texts from bare words. The readers take words through
 * next(), accept() or flag(), which move the shared position on, so the order of the calls is the
 * order of the words. Failures end in a UiScriptError that carries the line number.
 */
#include "tools/zelvane/UiScriptLine.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "platform/controls/PfControl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zelvane {

namespace {
constexpr double kMaxCoordinate = 1e6;
} // namespace

// Whole numbers go through long long, which also turns -0.0 into 0. Others are rounded and
// trimmed: 2.5 becomes 2.500 and then 2.5, while 1.9996 becomes 2.000 and then 2.
std::string scriptNumber(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A small negative number rounds to zero but keeps its sign: -0.0001 gives -0.000, which is
    // trimmed to -0.
    return s == "-0" ? "0" : s;
}

std::string scriptQuoted(const std::u16string& text)
{
    // Scripts and tree dumps quote texts alike.
    return pf::quotedForDump(text);
}

// Walks the line once. Quoted texts have their escapes resolved here and are stored as UTF-8
// bytes; whether the bytes are valid is checked later, in ScriptLine::text. An empty text is kept
// as a word holding just the quote mark.
std::vector<std::string> splitScriptWords(const std::string& line, int number)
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
        // Only at the start of a line: after a first word, # is an ordinary character, so a colour
        // may begin with it.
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
                // A backslash at the end of the line leaves closed false, so the missing quote is
                // reported below.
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
                    // A surrogate half has no UTF-8 form of its own, so characters above U+FFFF
                    // must stand in the script as themselves.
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
        // A quote mark ends a bare word even without a space, so KEY="text" makes two words.
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '"')
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}


void ScriptLine::error(const std::string& message) const
{
    throw UiScriptError(line, message);
}

std::string ScriptLine::next(const char* what)
{
    if (!more())
        error(std::string("missing ") + what);
    return words[pos++];
}
// For optional words: a word that does not match stays in place for the next reader. A quoted text
// never matches a bare word, because of its leading mark.
bool ScriptLine::accept(const char* word)
{
    if (more() && words[pos] == word)
    {
        ++pos;
        return true;
    }
    return false;
}
double ScriptLine::number(const char* what)
{
    const std::string w = next(what);
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    // The whole word must be used up, so 12px fails; strtod also reads inf and nan, which isfinite
    // refuses.
    if (w.empty() || w[0] == '"' || !end || *end || !std::isfinite(v))
        error("bad number '" + w + "'");
    if (std::fabs(v) > kMaxCoordinate)
        error("number out of range '" + w + "'");
    return v;
}
int ScriptLine::integer(const char* what, int low, int high)
{
    const std::string w = next(what);
    char* end = nullptr;
    // Base 0 takes the C prefixes: 0x10 is 16 and 010 is 8.
    const long v = std::strtol(w.c_str(), &end, 0);
    if (w.empty() || !end || *end)
        error("bad number '" + w + "'");
    if (v < low || v > high)
        error(std::string(what) + " out of range '" + w + "'");
    return int(v);
}
// Reads through options, which must be set by then; it is null by default.
double ScriptLine::side(const char* what)
{
    const double v = number(what);
    if (v < 0)
        error(std::string("negative ") + what);
    if (v > options->maxSide)
        error(std::string(what) + " above " + std::to_string(long(options->maxSide)));
    return v;
}
pg::Rect ScriptLine::rect()
{
    // One statement for each read keeps the script's order: x, y, width, height.
    pg::Rect r;
    r.x = number("x");
    r.y = number("y");
    r.w = side("width");
    r.h = side("height");
    return r;
}
std::u16string ScriptLine::text()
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
        // Turns the decoder's exception into a script error, so the caller learns the line.
        error("text is not UTF-8");
    }
}
pf::Color ScriptLine::colour()
{
    const std::string w = next("colour");
    pf::Color c;
    if (!pf::Color::parse(w, c))
        error("bad colour '" + w + "'");
    return c;
}
bool ScriptLine::flag()
{
    if (!more())
        return true;
    const std::string& w = words[pos];
    if (w == "yes" || w == "on" || w == "1" || w == "true")
        return ++pos, true;
    if (w == "no" || w == "off" || w == "0" || w == "false")
        return ++pos, false;
    // A word that is no yes or no is left in place and the flag counts as given: in "vertical
    // bullets 2", vertical is yes and bullets is read next.
    return true;
}

pg::Point ScriptLine::point()
{
    const double x = number("x");
    return pg::Point{x, number("y")};
}

// Both ends are allowed: 0 and 3600 pass.
double ScriptLine::seconds(const char* what)
{
    const std::string w = next(what);
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    if (w.empty() || w[0] == '"' || !end || *end || !std::isfinite(v))
        error("bad number '" + w + "'");
    if (v < 0)
        error(std::string("negative ") + what);
    if (v > 3600)
        error(std::string(what) + " over one hour");
    return v;
}

std::string ScriptLine::name(const char* what)
{
    const std::string w = next(what);
    if (w.empty() || w[0] == '"')
        error(std::string("bad ") + what + " '" + w + "'");
    return w;
}

// Callers branch on the index, so the order of the names is part of each call. The list built on
// the way serves the message alone, as in: bad format 'x' (char, para).
int ScriptLine::choice(const char* what, std::initializer_list<const char*> names)
{
    const std::string w = next(what);
    int i = 0;
    std::string all;
    for (const char* n : names)
    {
        if (w == n)
            return i;
        all += (i ? ", " : "") + std::string(n);
        ++i;
    }
    error(std::string("bad ") + what + " '" + w + "' (" + all + ")");
}

} // namespace zelvane
