/*
 * Runs a script's clipboard and loupe commands and makes a view that copies its text and pastes.
 * The commands take their words from the shared ScriptLine, so the order of the reads is the
 * grammar, and a bad word throws through ScriptLine::error. The save command and the view's copy
 * meet in copyRichText, the load command and the view's paste in logPaste, so both ways log alike.
 * A loupe lives in Impl from one command to the next, until it is hidden, replaced or removed by
 * the destructor.
 */
#include "tools/zelvane/UiScriptKitText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/kit/text/Magnifier.h"
#include "platform/controls/PfMenuController.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfPasteboard.h"
#include "platform/ui/PfView.h"
#include "platform/ui/PfWindow.h"
#include "tools/zelvane/UiScriptLine.h"

namespace zelvane {

namespace {

// A bool key's value: 1, 0, true, false, yes, no.
bool boolValue(ScriptLine& line, const std::string& key, const std::string& v)
{
    if (v == "1" || v == "true" || v == "yes")
        return true;
    if (v == "0" || v == "false" || v == "no")
        return false;
    // error does not return, so no value is needed after it. Words that flag() takes, such as on
    // and off, are refused here.
    line.error("bad value '" + v + "' for " + key + " (true or false)");
}

// Reads a whole decimal number from low to high, both included. The base is 10, so 0x10 is refused
// here, though ScriptLine::integer takes it as 16.
long long integerValue(ScriptLine& line, const std::string& key, const std::string& v, long long low, long long high)
{
    // strtoll sets errno on overflow but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    const long long n = v.empty() ? 0 : std::strtoll(v.c_str(), &end, 10);
    // The empty test must come first: strtoll is not called for an empty value and end is still
    // null. The test of end refuses a tail, as in 12x.
    if (v.empty() || errno != 0 || *end != '\0' || n < low || n > high)
        line.error("bad value '" + v + "' for " + key + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    return n;
}

// KEY=VALUE, or KEY= followed by a quoted text for a string key.
struct KeyValue
{
    std::string key, value;
    // Set when the value came from the quoted word after KEY=, which then stands just before
    // line.pos.
    bool quoted = false;
};

// Splits one word at its first equals sign, so the value may hold others: a=b=c gives key a and
// value b=c. The key must not be empty.
KeyValue keyValue(ScriptLine& line)
{
    const std::string w = line.next("KEY=VALUE");
    const size_t eq = w.find('=');
    if (w.empty() || w[0] == '"' || eq == std::string::npos || eq == 0)
        line.error("KEY=VALUE expected, not '" + w + "'");
    KeyValue kv{w.substr(0, eq), w.substr(eq + 1)};
    // splitScriptWords ends a bare word at a quote mark, so KEY="some text" arrives as two words,
    // KEY= and the text with its leading mark. The second word is taken here whatever type the key
    // has.
    if (kv.value.empty() && line.more() && !line.words[line.pos].empty() && line.words[line.pos][0] == '"')
    {
        kv.value = line.words[line.pos++].substr(1);
        kv.quoted = true;
    }
    return kv;
}

// Gives the text of a string key. KEY= with no quoted text after it gives an empty text, not an
// absent one, and "absent" in quotes is an ordinary text.
std::optional<std::u16string> stringValue(ScriptLine& line, const KeyValue& kv)
{
    // A bare word "absent" leaves the string out of the record.
    if (!kv.quoted && kv.value == "absent")
        return std::nullopt;
    // Steps back onto the quoted word that keyValue took, so that text() reads it again and checks
    // its UTF-8. This works only while nothing else was read in between.
    line.pos -= kv.quoted ? 1 : 0;
    if (kv.quoted)
        return line.text();
    // Widening byte by byte is right for ASCII alone. Whether char is signed or not, a byte from
    // 0x80 up becomes a unit of at least 0x80, so the loop below catches it.
    std::u16string s(kv.value.begin(), kv.value.end());
    for (char16_t c : s)
        if (c >= 0x80)
            line.error("a text other than ASCII goes in double quotes: " + kv.key + "= \"...\"");
    return s;
}

// Compares the key with the name of each field in the list and calls the set_ method of the one
// that matches. False means that no name matched and nothing was set.
template <class F> bool setCharKey(ScriptLine& line, F& f, const KeyValue& kv)
{
#define ZV_SET_B(n)                                                                                                 \
    if (kv.key == #n)                                                                                              \
        return f.set_##n(boolValue(line, kv.key, kv.value)), true;
// The bounds are those of the target type, here and for the signed fields below, so the casts lose
// nothing.
#define ZV_SET_U(n)                                                                                                 \
    if (kv.key == #n)                                                                                              \
        return f.set_##n(uint32_t(integerValue(line, kv.key, kv.value, 0, 0xFFFFFFFFll))), true;
#define ZV_SET_I(n)                                                                                                 \
    if (kv.key == #n)                                                                                              \
        return f.set_##n(int32_t(integerValue(line, kv.key, kv.value, -0x80000000ll, 0x7FFFFFFFll))), true;
#define ZV_SET_S(n)                                                                                                 \
    if (kv.key == #n)                                                                                              \
        return f.set_##n(stringValue(line, kv)), true;
    ZV_CLIP_CHAR_FIELDS(ZV_SET_B, ZV_SET_U, ZV_SET_I, ZV_SET_S)
    return false;
}

// Works as setCharKey does and shares its macros, which is why they are undefined only after this
// function. The field list takes a fifth macro, and those fields are read as bools too.
template <class F> bool setParaKey(ScriptLine& line, F& f, const KeyValue& kv)
{
    ZV_CLIP_PARA_FIELDS(ZV_SET_B, ZV_SET_U, ZV_SET_I, ZV_SET_S, ZV_SET_B)
    return false;
#undef ZV_SET_B
#undef ZV_SET_U
#undef ZV_SET_I
#undef ZV_SET_S
}

// The keys of a format that differ from a new record's, with its range.
template <class F> std::string formatLine(const char* kind, const F& f)
{
    std::string out = std::string("clip ") + kind + " " + std::to_string(f.StartPos()) + " " +
                      std::to_string(f.NumChars());
    // The new record's keys are matched by position, so keys() must list them in the same order
    // for both records.
    const auto plain = F().keys();
    const auto keys = f.keys();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (keys[i].first == "startPos" || keys[i].first == "numChars")
            continue;
        if (i < plain.size() && plain[i] == keys[i])
            continue;
        out += " " + keys[i].first + "=" + keys[i].second;
    }
    return out;
}

// Seconds since 1970 of noon, local time, of YYYY-MM-DD.
double dateValue(ScriptLine& line)
{
    const std::string w = line.next("date");
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The length test refuses short forms such as 2024-1-5. A fourth conversion would mean that
    // characters were left after the day.
    if (w.size() != 10 || std::sscanf(w.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || y < 1583 || m < 1 ||
        m > 12 || d < 1 || d > 31)
        line.error("bad date '" + w + "' (YYYY-MM-DD, from 1583)");
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    // Leaves it to mktime to find out whether summer time holds on that day.
    t.tm_isdst = -1;
    const std::time_t s = std::mktime(&t);
    // mktime carries a day that the month lacks into the next month: 2023-02-30 passes the range
    // test but comes back as 2 March, and 2 is not 30.
    if (s == std::time_t(-1) || t.tm_mday != d)
        line.error("bad date '" + w + "'");
    return double(s);
}

// Copies the rich text as an editor does and logs what went out.
void copyRichText(const pf::Ref<ClipRichTextBase>& rich, const ScriptKitText::Log& log)
{
    Clipboard board;
    board.SetRichText(rich);
    board.Save();
    log("clip saved " + scriptQuoted(rich->text()) + ", " + std::to_string(rich->ParagraphCount()) +
        " paragraph and " + std::to_string(rich->CharRunsCount()) + " character formats; pasteboard " +
        scriptQuoted(pf::Pasteboard::general().string()) +
        (Clipboard::isInternalBoardValid() ? " with the board" : " as plain text"));
}

// Logs what a paste would insert.
void logPaste(const ScriptKitText::Log& log)
{
    pf::Ref<Clipboard> board = Clipboard::Load();
    if (!board)
    {
        log("clip load: nothing to paste");
        return;
    }
    const pf::Ref<ClipRichTextBase>& rich = board->RichText();
    if (!rich)
    {
        log("clip load: no rich text (the board file is missing)");
        return;
    }
    log("clip load " + scriptQuoted(rich->text()) + " from " +
        (Clipboard::isInternalBoardValid() ? "the board" : "plain text"));
    for (const auto& f : rich->paraFormats())
        log(formatLine("para", *f));
    for (const auto& f : rich->charFormats())
        log(formatLine("char", *f));
}

// A view holding a text that copies it (one paragraph format over it) and
// pastes through the kit's clipboard when it is the first responder, as
// the editors' text views do: Ctrl+C, Ctrl+V and the edit menu.
class ClipView : public pf::View, public pf::ActionResponder
{
public:
    const char* className() const override { return "ClipView"; }
    std::u16string text;
    ScriptKitText::Log log;

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, pf::Object*) const override
    {
        if (action == "copy")
            return !text.empty();
        if (action == "paste")
            return Clipboard::isPasteAvailable();
        return false;
    }
    bool performAction(const std::string& action, pf::Object* sender) override
    {
        // Past this test the action is either copy or paste, so the else below means paste.
        if (!canPerformAction(action, sender))
            return false;
        if (action == "copy")
        {
            auto rich = pf::make<ClipRichTextBase>(text);
            auto para = pf::make<ClipParaFormat>();
            para->setRange({0, uint32_t(text.size())});
            rich->ApplyParaFormat(para);
            copyRichText(rich, log);
        }
        else
            logPaste(log);
        return true;
    }
    bool performKeyCommand(const std::string& key, unsigned modifiers) override
    {
        // The edit shortcuts get the first try; a key that they do not take goes on to the base
        // view.
        if (pf::performEditShortcut(*this, key, modifiers))
            return true;
        return pf::View::performKeyCommand(key, modifiers);
    }
};

} // namespace

// The state kept between commands. The line is held by reference, so it must outlive this object.
struct ScriptKitText::Impl
{
    ScriptLine& line;
    Log log;
    pf::Ref<Magnifier> loupe;
    pg::Point loupeTouch;
    // Weak, so that a loupe does not keep its view alive; centreFor fails the line when the view
    // is gone.
    pf::Weak<pf::View> loupeView;

    Impl(ScriptLine& l, Log lg) : line(l), log(std::move(lg)) {}

    // Reads the text and then the format groups, and copies last, so a bad word leaves the
    // clipboard as it was. After "Hello", the words char 0 2 KEY=1 para 0 5 apply one character
    // format to 2 units and one paragraph format to 5.
    void save()
    {
        auto rich = pf::make<ClipRichTextBase>(line.text());
        while (line.more())
        {
            const int kind = line.choice("format", {"char", "para"});
            const uint32_t start = uint32_t(line.integer("start", 0, 0x7FFFFFFF));
            const uint32_t count = uint32_t(line.integer("count", 0, 0x7FFFFFFF));
            if (kind == 0)
            {
                auto f = pf::make<ClipCharFormat>();
                f->setRange({start, count});
                f->setHasValidProps(true);
                // A bare char or para starts the next group. A quoted one does not, as its word
                // keeps the leading quote mark.
                while (line.more() && line.words[line.pos] != "char" && line.words[line.pos] != "para")
                {
                    const KeyValue kv = keyValue(line);
                    if (!setCharKey(line, *f, kv))
                        line.error("unknown character format key '" + kv.key + "'");
                }
                rich->ApplyCharFormat(f);
            }
            else
            {
                auto f = pf::make<ClipParaFormat>();
                f->setRange({start, count});
                while (line.more() && line.words[line.pos] != "char" && line.words[line.pos] != "para")
                {
                    const KeyValue kv = keyValue(line);
                    if (!setParaKey(line, *f, kv))
                        line.error("unknown paragraph format key '" + kv.key + "'");
                }
                rich->ApplyParaFormat(f);
            }
        }
        copyRichText(rich, log);
    }

    void load()
    {
        if (line.more())
            line.error("unexpected '" + line.words[line.pos] + "'");
        logPaste(log);
    }

    pg::Point centreFor(pg::Point touch) const
    {
        // The loupe's centre: the touch moved by the offset, on the screen.
        pf::Ref<pf::View> view = loupeView.lock();
        if (!view)
            line.error("the loupe's view is gone");
        return view->layer().convertPointTo(loupe->applyDelta(touch), nullptr);
    }

    // Reads the whole line before it touches a loupe already shown, so a bad word leaves that one
    // in place.
    void show(const ViewOf& viewOf)
    {
        const bool selection = line.choice("loupe kind", {"caret", "selection"}) == 1;
        const std::string id = line.name("view");
        pf::View& view = viewOf(id);
        const pg::Point touch = line.point();
        double angle = 0;
        // The options come in any order and a repeated one replaces the earlier value; any other
        // word fails in choice.
        while (line.more())
        {
            const int option = line.choice("loupe option", {"angle", "date"});
            if (option == 0)
                angle = line.number("angle");
            else
            {
                const double date = dateValue(line);
                auto* clock = dynamic_cast<pf::VirtualClock*>(&pf::Clock::current());
                if (!clock)
                    line.error("a date needs the virtual clock of ui-snapshot");
                clock->setWallDate(date);
            }
        }
        if (loupe)
            hide();
        // The skins come from the shared resource bundle.
        if (!gSharedResBundle)
            ZVLoadSharedResBundle();
        loupe = Magnifier::createWithViewLayerForSelectionRotateAngle(view.layerRef(), selection, float(angle));
        // centreFor uses both loupe and loupeView, so they must be set before the call below.
        loupeView = std::static_pointer_cast<pf::View>(view.shared_from_this());
        loupeTouch = touch;
        const pg::Point centre = centreFor(touch);
        loupe->setNewPosViewPoint(centre, touch);
        log("loupe " + std::string(selection ? "selection" : "caret") + " " + loupe->magnifierSkinName() + " " +
            scriptNumber(loupe->magnifierWidth()) + " x " + scriptNumber(loupe->magnifierHeight()) + " at " +
            scriptNumber(centre.x) + " " + scriptNumber(centre.y) + (loupe->shouldBeMirroredByY() ? " mirrored" : ""));
    }

    // Needs a loupe, which both callers test for.
    void hide()
    {
        loupe->hideAndRemove();
        loupe.reset();
        loupeView.reset();
        log("loupe hidden");
    }
};

ScriptKitText::ScriptKitText(ScriptLine& line, Log log) : m_impl(std::make_unique<Impl>(line, std::move(log))) {}

pf::Ref<pf::View> ScriptKitText::makeClipView()
{
    auto v = pf::make<ClipView>();
    v->text = m_impl->line.text();
    // The view gets its own copy of the log function, so it can still log after this object is
    // gone.
    v->log = m_impl->log;
    return v;
}

ScriptKitText::~ScriptKitText()
{
    // Removes a loupe that is still shown; unlike hide(), this writes no log line.
    if (m_impl->loupe)
        m_impl->loupe->hideAndRemove();
}

void ScriptKitText::clip()
{
    Impl& d = *m_impl;
    const int sub = d.line.choice("clip command", {"save", "load"});
    if (sub == 0)
        d.save();
    else
        d.load();
}

void ScriptKitText::loupe(const ViewOf& viewOf)
{
    Impl& d = *m_impl;
    const int sub = d.line.choice("loupe command", {"caret", "selection", "move", "hide"});
    if (sub <= 1)
    {
        // Puts the word back, since show() reads it again to tell caret from selection.
        --d.line.pos;
        d.show(viewOf);
        return;
    }
    // Move and hide act on a loupe already shown, so the code below may use it without another
    // test.
    if (!d.loupe)
        d.line.error("no loupe: 'kit loupe caret|selection VIEW X Y' first");
    if (sub == 2)
    {
        const pg::Point touch = d.line.point();
        // The end of the line is checked before the loupe moves, so a line with extra words
        // changes nothing.
        if (d.line.more())
            d.line.error("unexpected '" + d.line.words[d.line.pos] + "'");
        d.loupeTouch = touch;
        const pg::Point centre = d.centreFor(touch);
        d.loupe->setNewPosViewPoint(centre, touch);
        d.log("loupe moved to " + scriptNumber(centre.x) + " " + scriptNumber(centre.y));
        return;
    }
    if (d.line.more())
        d.line.error("unexpected '" + d.line.words[d.line.pos] + "'");
    d.hide();
}

} // namespace zelvane
