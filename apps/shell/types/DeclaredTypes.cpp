/*
 * Turns the static table of type declarations into an in-memory store on first use and answers
 * questions about tags, conformance and descriptions from it. Each row's tag lists are kept twice:
 * lower-cased for matching and as declared for handing back. Tag queries scan the rows in table
 * order, while identifier queries go through an index keyed by the lower-cased identifier. The
 * store is constant once built, so the query functions share it without a lock.
 */
#include "apps/shell/types/DeclaredTypes.h"

#include "apps/shell/types/ZVTypeConstants.h"

#include <map>
#include <set>

namespace {

// Folds A to Z alone and leaves other bytes as they are, so the result does not depend on the
// locale and UTF-8 sequences stay intact.
std::string lower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// Drops empty items: "" gives an empty list and "a,,b" gives a and b. Spaces stay part of an item,
// and the list must not be null.
std::vector<std::string> split(const char* list)
{
    std::vector<std::string> out;
    std::string item;
    for (const char* p = list; ; ++p)
    {
        // The terminator is treated like a comma so that the last item is stored before the loop
        // ends.
        if (*p == ',' || *p == '\0')
        {
            if (!item.empty())
                out.push_back(item);
            item.clear();
            if (*p == '\0')
                break;
        }
        else
            item += *p;
    }
    return out;
}

struct Declared
{
    std::string identifier;
    std::vector<std::string> extensions; // lower case
    std::vector<std::string> mimeTypes;  // lower case
    std::vector<std::string> extensionsAsDeclared;
    std::vector<std::string> mimeTypesAsDeclared;
    std::vector<std::string> conformsTo;
    std::string description;
};

struct Store
{
    std::vector<Declared> types;
    // Holds positions, not pointers, because the vector reallocates while it grows. If two rows
    // share an identifier, the later one wins here, though both stay in the vector for tag scans.
    std::map<std::string, size_t> byIdentifier; // lower-case identifier

    Store()
    {
        for (size_t i = 0; i < kDeclaredTypeRowCount; ++i)
        {
            const DeclaredTypeRow& r = kDeclaredTypeRows[i];
            Declared d;
            d.identifier = r.identifier;
            d.extensionsAsDeclared = split(r.extensions);
            d.mimeTypesAsDeclared = split(r.mimeTypes);
            for (const std::string& e : d.extensionsAsDeclared)
                d.extensions.push_back(lower(e));
            for (const std::string& m : d.mimeTypesAsDeclared)
                d.mimeTypes.push_back(lower(m));
            d.conformsTo = split(r.conformsTo);
            d.description = r.description;
            // The current size is the position the row is about to take, so this has to run before
            // the push_back.
            byIdentifier[lower(d.identifier)] = types.size();
            types.push_back(std::move(d));
        }
    }

    const Declared* find(const std::string& identifier) const
    {
        auto it = byIdentifier.find(lower(identifier));
        return it == byIdentifier.end() ? nullptr : &types[it->second];
    }
};

const Store& store()
{
    // Built on the first call; the language makes concurrent first callers wait for that one
    // initialization.
    static const Store s;
    return s;
}

// Null stands for a tag class other than the two known ones; both callers treat it like a type
// without tags.
const std::vector<std::string>* tagsOf(const Declared& d, const std::string& tagClass, bool asDeclared)
{
    if (tagClass == kUTTagClassFilenameExtension)
        return asDeclared ? &d.extensionsAsDeclared : &d.extensions;
    if (tagClass == kUTTagClassMIMEType)
        return asDeclared ? &d.mimeTypesAsDeclared : &d.mimeTypes;
    return nullptr;
}

// The tag must already be lower case, since it is compared byte for byte with the folded list.
bool carries(const Declared& d, const std::string& tagClass, const std::string& lowerTag)
{
    const std::vector<std::string>* tags = tagsOf(d, tagClass, false);
    if (!tags)
        return false;
    for (const std::string& t : *tags)
        if (t == lowerTag)
            return true;
    return false;
}

} // namespace

namespace DeclaredTypes {

std::string preferredIdentifierForTag(const std::string& tagClass, const std::string& tag, const std::string& to)
{
    const std::vector<std::string> all = allIdentifiersForTag(tagClass, tag, to);
    return all.empty() ? std::string() : all.front();
}

std::vector<std::string> allIdentifiersForTag(const std::string& tagClass, const std::string& tag,
                                              const std::string& to)
{
    std::vector<std::string> out;
    if (tag.empty())
        return out;
    const std::string wanted = lower(tag);
    // The tag is tested first, so the graph walk is spent on matching rows alone. Results keep
    // table order, which is what makes the front one the preferred identifier.
    for (const Declared& d : store().types)
        if (carries(d, tagClass, wanted) && (to.empty() || conformsTo(d.identifier, to)))
            out.push_back(d.identifier);
    return out;
}

std::string preferredTagWithClass(const std::string& identifier, const std::string& tagClass)
{
    const Declared* d = store().find(identifier);
    if (!d)
        return std::string();
    // Takes the list as declared, so the tag comes back in its declared spelling.
    const std::vector<std::string>* tags = tagsOf(*d, tagClass, true);
    return tags && !tags->empty() ? tags->front() : std::string();
}

bool conformsTo(const std::string& identifier, const std::string& to)
{
    if (identifier.empty() || to.empty())
        return false;
    if (equal(identifier, to))
        return true;
    // Declarations form a graph; each type is visited once.
    std::set<std::string> seen;
    std::vector<std::string> pending{lower(identifier)};
    const std::string target = lower(to);
    while (!pending.empty())
    {
        const std::string current = pending.back();
        pending.pop_back();
        if (!seen.insert(current).second)
            continue;
        const Declared* d = store().find(current);
        if (!d)
            continue;
        for (const std::string& parent : d->conformsTo)
        {
            // Parents are compared before they are looked up, so an undeclared parent can still be
            // the target. If A names B and no row declares B, A conforms to B, but the walk goes
            // no further from there.
            const std::string p = lower(parent);
            if (p == target)
                return true;
            pending.push_back(p);
        }
    }
    return false;
}

bool equal(const std::string& a, const std::string& b)
{
    // Testing one side is enough: an empty b cannot equal a non-empty a.
    return !a.empty() && lower(a) == lower(b);
}

std::string description(const std::string& identifier)
{
    const Declared* d = store().find(identifier);
    return d ? d->description : std::string();
}

bool isDeclared(const std::string& identifier)
{
    return store().find(identifier) != nullptr;
}

} // namespace DeclaredTypes
