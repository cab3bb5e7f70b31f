/*
 * Keeps and queries two maps that give package parts their content types. Edits touch the
 * overrides alone and compare text exactly, whereas ContentTypeOf falls back from an exact
 * override to one differing in case, and then to the default for the extension. A failed lookup
 * gives an empty string.
 */
#include "foundation/package/ContentTypes.h"

ContentTypes::ContentTypes() {}

ContentTypes::~ContentTypes()
{
    overrides.clear();
    defaults.clear();
}

bool ContentTypes::InsertOverride(const ORX::zvstring& partName, const ORX::zvstring& contentType)
{
    overrides[partName] = contentType;
    return true;
}

bool ContentTypes::DeleteOverrideByPartName(const ORX::zvstring& contentType)
{
    for (Table::iterator it = overrides.begin(); it != overrides.end(); ++it)
        if (it->second == contentType)
        {
            // Erasing invalidates the iterator, so the loop has to be left at once.
            overrides.erase(it);
            return true;
        }
    return false;
}

bool ContentTypes::DeleteOverrideByContentType(const ORX::zvstring& partName)
{
    return overrides.erase(partName) != 0;
}

ORX::zvstring ContentTypes::GetPartnameFromOverrides(const ORX::zvstring& contentType) const
{
    for (const Table::value_type& entry : overrides)
        if (entry.second == contentType)
            return entry.first;
    return ORX::zvstring();
}

namespace {

// Folds A to Z alone; other letters must match unit for unit.
bool EqualIgnoringAsciiCase(const ORX::zvstring& a, const ORX::zvstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        unsigned short x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned short>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned short>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

ORX::zvstring ContentTypes::ContentTypeOf(const ORX::zvstring& partName) const
{
    const Table::const_iterator exact = overrides.find(partName);
    if (exact != overrides.end())
        return exact->second;
    // A linear scan, needed because the map orders by exact units. If several keys differ just in
    // case, the first in key order wins.
    for (const Table::value_type& entry : overrides)
        if (EqualIgnoringAsciiCase(entry.first, partName))
            return entry.second;
    // The extension is what follows the last dot of the last segment.
    const size_t slash = partName.find_last_of(static_cast<unsigned short>('/'));
    const size_t dot = partName.find_last_of(static_cast<unsigned short>('.'));
    // A dot before the last slash belongs to a folder: "/a.b/c" has no extension.
    if (dot == ORX::zvstring::npos || (slash != ORX::zvstring::npos && dot < slash))
        return ORX::zvstring();
    const ORX::zvstring extension = partName.substr(dot + 1);
    for (const Table::value_type& entry : defaults)
        if (EqualIgnoringAsciiCase(entry.first, extension))
            return entry.second;
    return ORX::zvstring();
}
