#pragma once
// The WebDAV "If" request field (RFC 4918, section 10.4): untagged lists or
// lists tagged with the resource they apply to, each a conjunction of
// conditions, a condition being a state token (a lock token) or an entity
// tag in brackets, possibly negated by "Not". The lists are alternatives.
// The state tokens it holds are also the lock tokens the request submits.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class IfHeader
{
public:
    struct Condition
    {
        bool negated = false;
        bool isEntityTag = false;
        std::string value; // the state token without its angle brackets, or the entity tag as written
    };
    struct List
    {
        std::optional<std::string> tag; // the resource's URL as written, or none
        std::vector<Condition> conditions;
    };

    // The field read; none when it does not follow the grammar.
    static std::optional<IfHeader> parse(const std::string& text);

    const std::vector<List>& lists() const { return m_lists; }
    // Every state token, in order.
    std::vector<std::string> stateTokens() const;

    // True when at least one list holds. A list holds when its resource
    // (its tag, or the request's resource) is known to the caller and every
    // condition holds for it. resourceOf answers an identifier of the
    // resource for a tag (none for an untagged list gives the request's),
    // or an empty text for a resource that the request does not touch.
    // holds answers a condition for a resource.
    bool evaluate(const std::function<std::string(const std::optional<std::string>& tag)>& resourceOf,
                  const std::function<bool(const std::string& resource, const Condition& condition)>& holds) const;

    // Whether two lock tokens name the same lock: their UUIDs agree,
    // whether or not "opaquelocktoken:" stands in front (letter case of the
    // hexadecimal digits ignored).
    static bool sameLockToken(const std::string& a, const std::string& b);
    // The token without angle brackets, blanks and "opaquelocktoken:".
    static std::string bareLockToken(const std::string& token);

private:
    std::vector<List> m_lists;
};
