/*
 * Keeps the tags and parent types of one entry and works out its conformance with the help of the
 * shared table. The order of tags carries meaning, because the front one is the preferred one.
 * Conformance goes back and forth with ZVUniversalTypes: an entry asks the table about its
 * parents, and the table may ask the parents' own entries in turn.
 */
#include "apps/shell/types/ZVCustomUniversalType.h"

#include "apps/shell/types/ZVUniversalTypes.h"

#include <algorithm>
#include <strings.h>

void ZVCustomUniversalType::addTag(const std::string& tag, const std::string& tagClass)
{
    std::vector<std::string>& tags = m_tags[tagClass];
    if (std::find(tags.begin(), tags.end(), tag) == tags.end())
        tags.push_back(tag);
}

void ZVCustomUniversalType::setPreferredTag(const std::string& tag, const std::string& tagClass)
{
    std::vector<std::string>& tags = m_tags[tagClass];
    // Erasing an equal tag first avoids a duplicate: with doc, docx in the list, preferring docx
    // gives docx, doc.
    tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
    tags.insert(tags.begin(), tag);
}

std::string ZVCustomUniversalType::preferredTagInClass(const std::string& tagClass) const
{
    const std::vector<std::string>* tags = tagsInClass(tagClass);
    return tags && !tags->empty() ? tags->front() : std::string();
}

const std::vector<std::string>* ZVCustomUniversalType::tagsInClass(const std::string& tagClass) const
{
    // Uses find, not the subscript, so asking about an unused class does not create an empty list.
    auto it = m_tags.find(tagClass);
    return it == m_tags.end() ? nullptr : &it->second;
}

bool ZVCustomUniversalType::hasTag(const std::string& tag, const std::string& tagClass, bool caseInsensitive) const
{
    const std::vector<std::string>* tags = tagsInClass(tagClass);
    if (!tags)
        return false;
    for (const std::string& t : *tags)
        if (caseInsensitive ? ::strcasecmp(t.c_str(), tag.c_str()) == 0 : t == tag)
            return true;
    return false;
}

void ZVCustomUniversalType::addConformsToType(const std::string& identifier)
{
    if (!conformsToType(identifier))
        m_conformsTo.push_back(identifier);
}

bool ZVCustomUniversalType::conformsToType(const std::string& identifier) const
{
    if (identifier.empty())
        return false;
    const ZVUniversalTypes& table = ZVUniversalTypes::sharedTypes();
    if (table.universalTypeIsEqualToType(m_identifier, identifier))
        return true;
    if (std::find(m_conformsTo.begin(), m_conformsTo.end(), identifier) != m_conformsTo.end())
        return true;
    // A parent that differs from the identifier in ASCII case alone slips past the exact search
    // above and is matched here, since the table ignores case.
    for (const std::string& parent : m_conformsTo)
        if (table.universalTypeConformsToType(parent, identifier))
            return true;
    return false;
}
