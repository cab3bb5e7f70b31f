#pragma once
// Argument descriptions: how many arguments a worksheet function accepts,
// as a list of argument groups, each with its own minimum and maximum and
// whether the whole group may be left out.
#include <cstdint>
#include <map>
#include <vector>

#include "engines/spreadsheet/functions/FunctionRegistry.h"

namespace ORX {
namespace TB_Engine {

struct ArgInfo
{
    enum
    {
        kEnd = -1,
        kValues = 1,
        kReferences = 2
    };

    int32_t type;
    uint16_t minArgs;
    uint16_t maxArgs;
    bool optional;

    bool isEnd() const { return type == kEnd; }
    // The walks below start at a group and take the element after it; the
    // list always ends with an end marker.
    int getMinArgs(const ArgInfo* next) const;
    int getMaxArgs(const ArgInfo* next) const;
    bool validateArgs(const ArgInfo* next, ArgIterator::Position first, ArgIterator::Position last,
                      unsigned taken) const;
};

class ArgInfoList
{
public:
    enum ArgDescriptor : int
    {
        kDescriptorCount = 22
    };

    explicit ArgInfoList(ArgDescriptor descriptor);

    int getMinArgs() const;
    int getMaxArgs() const;
    bool validateArgs(ArgIterator args) const;
    const std::vector<ArgInfo>& groups() const { return m_groups; }

private:
    std::vector<ArgInfo> m_groups;
};

class ArgInfoListRegistry
{
public:
    // Registers the descriptions 0 to 21.
    ArgInfoListRegistry();
    ~ArgInfoListRegistry();
    ArgInfoListRegistry(const ArgInfoListRegistry&) = delete;
    ArgInfoListRegistry& operator=(const ArgInfoListRegistry&) = delete;

    // Takes the list when the descriptor is free; otherwise deletes it.
    void registerArgInfoList(ArgInfoList::ArgDescriptor descriptor, ArgInfoList* list);
    // Null for a descriptor that was never registered.
    const ArgInfoList* find(ArgInfoList::ArgDescriptor descriptor) const;

private:
    std::map<ArgInfoList::ArgDescriptor, ArgInfoList*> m_lists;
};

} // namespace TB_Engine
} // namespace ORX
