#pragma once
#include <map>
#include <string>
#include <vector>

// One entry of the suite's own type table: an identifier with its tags per
// tag class (the first of a class being the preferred one), the types it
// conforms to and a description (empty: the platform describes the type).
class ZVCustomUniversalType
{
public:
    explicit ZVCustomUniversalType(std::string identifier) : m_identifier(std::move(identifier)) {}

    const std::string& identifier() const { return m_identifier; }
    const std::string& description() const { return m_description; }
    void setDescription(std::string description) { m_description = std::move(description); }
    const std::vector<std::string>& conformsToTypes() const { return m_conformsTo; }
    const std::map<std::string, std::vector<std::string>>& allTags() const { return m_tags; }

    // Appends the tag unless the class already holds an equal one.
    void addTag(const std::string& tag, const std::string& tagClass);
    // Moves (or puts) the tag at the front of the class's list.
    void setPreferredTag(const std::string& tag, const std::string& tagClass);
    // Empty when the class has no list.
    std::string preferredTagInClass(const std::string& tagClass) const;
    // Null when the class has no list.
    const std::vector<std::string>* tagsInClass(const std::string& tagClass) const;
    bool hasTag(const std::string& tag, const std::string& tagClass, bool caseInsensitive) const;
    // Appends the type unless the entry already conforms to it (its own
    // identifier included).
    void addConformsToType(const std::string& identifier);
    // Its own identifier, one of its list, or one a type of its list
    // conforms to through the shared table.
    bool conformsToType(const std::string& identifier) const;

private:
    std::string m_identifier;
    std::string m_description;
    std::vector<std::string> m_conformsTo;
    std::map<std::string, std::vector<std::string>> m_tags;
};
