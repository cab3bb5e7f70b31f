/*
 * Reads an If field in one pass from left to right and then tests it. The parsing helpers share
 * one index and move it past what they consume; the first departure from the grammar ends the
 * parse, so a caller gets a complete header or none. evaluate walks the stored lists and leaves to
 * its two callbacks what a resource is and whether a condition holds. Parsed tokens keep their
 * scheme, so comparing them goes through sameLockToken.
 */
#include "apps/wifi-server/dav/IfHeader.h"

#include <cctype>

namespace {

bool ifBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void skipBlanks(const std::string& t, size_t& i)
{
    while (i < t.size() && ifBlank(t[i]))
        ++i;
}

// The text up to the closing character (not included); false when it is
// missing or the text holds a character that cannot be inside.
bool readUntil(const std::string& t, size_t& i, char close, std::string& out)
{
    const size_t end = t.find(close, i);
    if (end == std::string::npos)
        return false;
    out = t.substr(i, end - i);
    for (char c : out)
        if (c == '<' || c == '(' || c == ')' || static_cast<unsigned char>(c) < 0x20)
            return false;
    i = end + 1;
    return true;
}

std::string ifLowered(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::optional<IfHeader> IfHeader::parse(const std::string& text)
{
    IfHeader header;
    // Stays set from one list to the next: a tag followed by two lists applies to both, until
    // another tag replaces it.
    std::optional<std::string> tag;
    bool tagged = false, untagged = false;
    size_t i = 0;
    skipBlanks(text, i);
    if (i == text.size())
        return std::nullopt;
    while (true) {
        skipBlanks(text, i);
        if (i == text.size())
            break;
        if (text[i] == '<') {
            // A resource tag: the lists after it apply to that resource.
            ++i;
            std::string url;
            // After a list without a tag, a tag is refused, so one header never mixes the two
            // forms. The reverse cannot occur, since a list after the first tag inherits one.
            if (!readUntil(text, i, '>', url) || url.empty() || untagged)
                return std::nullopt;
            tag = url;
            tagged = true;
            skipBlanks(text, i);
            if (i == text.size() || text[i] != '(')
                return std::nullopt;
            continue;
        }
        if (text[i] != '(')
            return std::nullopt;
        if (!tagged)
            untagged = true;
        ++i;
        List list;
        list.tag = tag;
        while (true) {
            skipBlanks(text, i);
            if (i == text.size())
                return std::nullopt;
            if (text[i] == ')') {
                ++i;
                break;
            }
            Condition c;
            // Three spellings are taken; another one, such as "nOt", ends in the refusal below.
            if (text.compare(i, 3, "Not") == 0 || text.compare(i, 3, "not") == 0 || text.compare(i, 3, "NOT") == 0) {
                c.negated = true;
                i += 3;
                skipBlanks(text, i);
                if (i == text.size())
                    return std::nullopt;
            }
            if (text[i] == '<') {
                ++i;
                if (!readUntil(text, i, '>', c.value) || c.value.empty())
                    return std::nullopt;
            } else if (text[i] == '[') {
                ++i;
                c.isEntityTag = true;
                if (!readUntil(text, i, ']', c.value) || c.value.empty())
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
            list.conditions.push_back(std::move(c));
        }
        // An empty list would hold for any known resource in evaluate, since it has no condition
        // that could fail.
        if (list.conditions.empty())
            return std::nullopt;
        header.m_lists.push_back(std::move(list));
    }
    if (header.m_lists.empty())
        return std::nullopt;
    return header;
}

std::vector<std::string> IfHeader::stateTokens() const
{
    std::vector<std::string> tokens;
    for (const List& l : m_lists)
        for (const Condition& c : l.conditions)
            if (!c.isEntityTag)
                tokens.push_back(c.value);
    return tokens;
}

bool IfHeader::evaluate(const std::function<std::string(const std::optional<std::string>& tag)>& resourceOf,
                        const std::function<bool(const std::string& resource, const Condition& condition)>& holds) const
{
    for (const List& l : m_lists) {
        const std::string resource = resourceOf(l.tag);
        // A skipped list does not count as holding: when all are skipped, the answer is false.
        if (resource.empty())
            continue;
        bool all = true;
        // Equal values mean failure: a plain condition that does not hold gives false == false, a
        // "Not" condition that does hold gives true == true.
        for (const Condition& c : l.conditions)
            if (holds(resource, c) == c.negated) {
                all = false;
                break;
            }
        if (all)
            return true;
    }
    return false;
}

std::string IfHeader::bareLockToken(const std::string& token)
{
    size_t b = 0, e = token.size();
    while (b < e && (ifBlank(token[b]) || token[b] == '<' || token[b] == '('))
        ++b;
    while (e > b && (ifBlank(token[e - 1]) || token[e - 1] == '>' || token[e - 1] == ')'))
        --e;
    std::string t = token.substr(b, e - b);
    static const std::string scheme = "opaquelocktoken:";
    // substr clips at the token's end, so a token shorter than the scheme just compares unequal.
    // The scheme matches in any letter case: "OpaqueLockToken:AB-1" becomes "AB-1".
    if (ifLowered(t.substr(0, scheme.size())) == scheme)
        t.erase(0, scheme.size());
    return t;
}

bool IfHeader::sameLockToken(const std::string& a, const std::string& b)
{
    const std::string x = bareLockToken(a), y = bareLockToken(b);
    // An empty token matches nothing, not even another empty one.
    return !x.empty() && ifLowered(x) == ifLowered(y);
}
