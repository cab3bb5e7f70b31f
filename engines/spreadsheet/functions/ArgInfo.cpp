/*
 * Tells how many arguments a function may take. A table describes each descriptor as up to three
 * groups; ArgInfoList copies its row into a vector closed by an end marker, and the walks of
 * ArgInfo run over that vector with a pointer to the current group and one to the next.
 * ArgInfoListRegistry builds one list for each descriptor and owns them all.
 */
#include "engines/spreadsheet/functions/ArgInfo.h"

#include <memory>

namespace ORX {
namespace TB_Engine {

namespace {

struct Group
{
    int32_t type;
    uint16_t minArgs;
    uint16_t maxArgs;
    bool optional;
};

struct Description
{
    unsigned count;
    Group groups[3];
};

// The index is the numeric value of the descriptor, so rows must keep the order of that enum. A
// group whose minimum and maximum differ stands last in its row, which validateArgs depends on.
const Description kDescriptions[ArgInfoList::kDescriptorCount] = {
    {0, {}},
    {1, {{1, 1, 1, false}}},
    {1, {{1, 2, 2, false}}},
    {1, {{1, 3, 3, false}}},
    {1, {{1, 4, 4, false}}},
    {1, {{1, 1, 2, false}}},
    {1, {{1, 2, 3, false}}},
    {1, {{1, 2, 5, false}}},
    {1, {{1, 3, 5, false}}},
    {1, {{1, 3, 6, false}}},
    {1, {{1, 4, 5, false}}},
    {1, {{1, 4, 6, false}}},
    {1, {{2, 1, 1, false}}},
    {2, {{2, 1, 1, false}, {1, 1, 1, false}}},
    {2, {{2, 1, 1, false}, {1, 1, 1, true}}},
    {2, {{1, 1, 1, false}, {2, 1, 2, false}}},
    {2, {{2, 1, 1, false}, {1, 1, 3, false}}},
    {3, {{1, 1, 1, false}, {2, 1, 1, false}, {1, 1, 2, false}}},
    {1, {{2, 1, 30, false}}},
    {2, {{1, 1, 1, false}, {2, 1, 29, false}}},
    // A reference that may be left out (ROW, COLUMN); three or four values
    // (SUBSTITUTE).
    {1, {{2, 1, 1, true}}},
    {1, {{1, 3, 4, false}}},
};

const ArgInfo kEndMarker = {ArgInfo::kEnd, 0, 0, false};

} // namespace

// The walks are loops over the groups; each step reads the group and the
// element after it, exactly as a recursive walk would.
int ArgInfo::getMinArgs(const ArgInfo* next) const
{
    int sum = 0;
    for (const ArgInfo* g = this;; g = next++)
    {
        // An optional group ends the sum, so nothing after it counts as required. One required
        // argument and one optional give a minimum of 1 here and a maximum of 2 in getMaxArgs.
        if (g->optional || g->isEnd())
            return sum;
        if (next->isEnd())
            return sum + g->minArgs;
        sum += g->minArgs;
    }
}

int ArgInfo::getMaxArgs(const ArgInfo* next) const
{
    int sum = 0;
    for (const ArgInfo* g = this;; g = next++)
    {
        if (g->isEnd())
            return sum;
        if (next->isEnd())
            return sum + g->maxArgs;
        sum += g->maxArgs;
    }
}

// Checks the number of arguments only, not their types. Each group is filled up to maxArgs before
// the next begins. For groups of 1, 1 and 1 to 2, three arguments end in the last group with taken
// at 1 and pass; two end there with 0 and fail.
bool ArgInfo::validateArgs(const ArgInfo* next, ArgIterator::Position first, ArgIterator::Position last,
                           unsigned taken) const
{
    const ArgInfo* g = this;
    for (;;)
    {
        // All groups are used up, so an argument left over means too many.
        if (g->isEnd())
            return first == last;
        if (first == last)
        {
            if (g->optional)
                return true;
            if (taken < g->minArgs)
                return false;
            // The current group has enough, so the list is complete only if no group follows.
            return next->isEnd();
        }
        ++first;
        if (taken + 1 < g->maxArgs)
        {
            ++taken;
        }
        else
        {
            g = next;
            // The end marker is always last: stay on it.
            if (!g->isEnd())
                ++next;
            taken = 0;
        }
    }
}

ArgInfoList::ArgInfoList(ArgDescriptor descriptor)
{
    const int index = static_cast<int>(descriptor);
    // Descriptor 0 and values outside the table end up alike: minimum and maximum are 0 and only
    // an empty argument list is valid.
    if (index > 0 && index < kDescriptorCount)
    {
        const Description& d = kDescriptions[index];
        for (unsigned i = 0; i < d.count; ++i)
            m_groups.push_back({d.groups[i].type, d.groups[i].minArgs, d.groups[i].maxArgs, d.groups[i].optional});
    }
    else
    {
        // No group: two end markers, so the walks always have an element
        // after the one they start at.
        m_groups.push_back(kEndMarker);
    }
    m_groups.push_back(kEndMarker);
}

int ArgInfoList::getMinArgs() const
{
    // Element 1 exists for each list, because the constructor stores at least two elements.
    return m_groups[0].getMinArgs(&m_groups[1]);
}

int ArgInfoList::getMaxArgs() const
{
    return m_groups[0].getMaxArgs(&m_groups[1]);
}

bool ArgInfoList::validateArgs(ArgIterator args) const
{
    return m_groups[0].validateArgs(&m_groups[1], args.begin(), args.end(), 0);
}

ArgInfoListRegistry::ArgInfoListRegistry()
{
    for (int d = ArgInfoList::kDescriptorCount - 1; d >= 0; --d)
    {
        const auto descriptor = static_cast<ArgInfoList::ArgDescriptor>(d);
        registerArgInfoList(descriptor, new ArgInfoList(descriptor));
    }
}

ArgInfoListRegistry::~ArgInfoListRegistry()
{
    for (auto& entry : m_lists)
        delete entry.second;
    m_lists.clear();
}

// Takes ownership at once. If the descriptor is already registered, the first list stays and the
// new one is deleted.
void ArgInfoListRegistry::registerArgInfoList(ArgInfoList::ArgDescriptor descriptor, ArgInfoList* list)
{
    std::unique_ptr<ArgInfoList> owned(list);
    if (!list || m_lists.count(descriptor))
        return;
    m_lists.emplace(descriptor, list);
    // Given up only after the map holds the pointer, so the list is freed if emplace throws.
    owned.release();
}

// The registry keeps ownership of the list returned; null means the descriptor is not registered.
const ArgInfoList* ArgInfoListRegistry::find(ArgInfoList::ArgDescriptor descriptor) const
{
    const auto it = m_lists.find(descriptor);
    return it != m_lists.end() ? it->second : nullptr;
}

} // namespace TB_Engine
} // namespace ORX
