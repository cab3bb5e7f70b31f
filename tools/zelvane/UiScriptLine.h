#pragma once
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfColor.h"
#include "tools/zelvane/UiScript.h"

namespace zelvane {

// The words of the UI script line being run and how commands read them:
// each reader takes the next word or throws UiScriptError for the line.
struct ScriptLine
{
    std::vector<std::string> words;
    size_t pos = 0;
    int line = 0;
    const UiScriptOptions* options = nullptr;

    [[noreturn]] void error(const std::string& message) const;
    bool more() const { return pos < words.size(); }
    std::string next(const char* what);
    // Takes the word when it is the next one.
    bool accept(const char* word);
    // A finite number within a million.
    double number(const char* what);
    int integer(const char* what, int low, int high);
    // A width or height: not negative, not above the options' largest side.
    double side(const char* what);
    pg::Rect rect();
    pg::Point point();
    // 0 to 3600.
    double seconds(const char* what);
    // A text in double quotes.
    std::u16string text();
    pf::Color colour();
    // An optional yes|no (on, off, 1, 0, true, false); absent: yes.
    bool flag();
    // A bare word naming something (not a text, not empty).
    std::string name(const char* what);
    // One of the names in the list; its index.
    int choice(const char* what, std::initializer_list<const char*> names);
};

// Splits a line into words: bare words and quoted texts (kept with a
// leading quote mark so that they are told apart).
std::vector<std::string> splitScriptWords(const std::string& line, int number);

// A number as the logs print it: whole numbers without a point, others
// with at most three decimals.
std::string scriptNumber(double v);
// A text as the logs print it: in quotes, escaped as scripts write them.
std::string scriptQuoted(const std::u16string& text);

} // namespace zelvane
