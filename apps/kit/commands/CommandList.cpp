/*
 * Maps ids to commands and picks their icons from the image tables. The list owns its commands,
 * while each command points back weakly and uses that link to find its parent and siblings. One
 * instance sits in a static slot behind a mutex; the maps and tables themselves are not locked.
 * Call Reset() to let the commands go and empty the slot.
 */
#include "apps/kit/commands/CommandList.h"

#include <mutex>

#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/ImageTable.h"

namespace {
std::mutex& commandListLock()
{
    static std::mutex lock;
    return lock;
}
// Callers must hold commandListLock() while they read or change the slot.
pf::Ref<CommandList>& commandListShared()
{
    static pf::Ref<CommandList> shared;
    return shared;
}
} // namespace

// With no source image this table answers every cell with its white placeholder, which makes it
// the last resort for icons.
CommandList::CommandList() : m_default(pf::make<ImageTable>(nullptr, pf::Size{10, 10}))
{
    m_commands.reserve(10);
}

pf::Ref<CommandList> CommandList::create()
{
    std::lock_guard<std::mutex> hold(commandListLock());
    pf::Ref<CommandList> list = pf::make<CommandList>();
    commandListShared() = list;
    return list;
}

pf::Ref<CommandList> CommandList::sharedCommandList()
{
    std::lock_guard<std::mutex> hold(commandListLock());
    if (!commandListShared())
        commandListShared() = pf::make<CommandList>();
    return commandListShared();
}

uint32_t CommandList::addCommandWithCommandId(const pf::Ref<CommandController>& command, uint32_t id)
{
    if (!command)
        return id;
    if (id == kCommandNotFound)
        id = getNextIndex();
    // The list comes before the id: a group given its id looks its members up through the list to
    // name itself their parent. The list must be held by a pf::Ref for shared_from_this() to work.
    command->setCommandList(std::static_pointer_cast<CommandList>(shared_from_this()));
    command->setCommandControllerId(id);
    m_commands[id] = command;
    return id;
}

pf::Ref<CommandController> CommandList::getCommandByCommandId(uint32_t id) const
{
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

void CommandList::deleteCommandByCommandId(uint32_t id)
{
    m_commands.erase(id);
    for (const auto& entry : m_commands)
        if (entry.second->isGroupType())
            entry.second->deleteCommandByCommandId(id);
}

std::vector<uint32_t> CommandList::allCommands() const
{
    std::vector<uint32_t> ids;
    ids.reserve(m_commands.size());
    for (const auto& entry : m_commands)
        ids.push_back(entry.first);
    return ids;
}

pf::ImageRef CommandList::getIconByIndexWithState(_Position2D index, int state) const
{
    pf::ImageRef image;
    if (state == CommandController::kStateChecked)
    {
        // A table answers a cell outside its strip with a white image, not null, so the normal
        // table steps in only when the checked one is unset or cannot draw its item size.
        if (m_checked)
            image = m_checked->imageByIndex(index);
        if (!image && m_normal)
            image = m_normal->imageByIndex(index);
    }
    else if (state == CommandController::kStateNormal || state == CommandController::kStateDisabled)
    {
        if (m_normal)
            image = m_normal->imageByIndex(index);
    }
    return image ? image : m_default->imageByIndex(_Position2D{0, 0});
}

uint32_t CommandList::getNextIndex()
{
    // The not-found value marks a counter that has not started.
    if (m_nextIndex == kCommandNotFound)
        m_nextIndex = 1024;
    // With 1026 taken by a fixed id, successive calls give 1024, 1025 and 1027.
    while (m_nextIndex < kCommandNotFound && m_commands.count(m_nextIndex))
        ++m_nextIndex;
    return m_nextIndex++;
}

void CommandList::Reset()
{
    m_normal.reset();
    m_checked.reset();
    m_disabled.reset();
    // Commands may hold the last reference to objects that look the list
    // up while they go: empty the map before they are destroyed.
    std::unordered_map<uint32_t, pf::Ref<CommandController>> commands;
    // The local map is destroyed on return, after the lock below is released, so a dying object
    // may ask for the shared list without blocking on the mutex.
    commands.swap(m_commands);
    {
        std::lock_guard<std::mutex> hold(commandListLock());
        commandListShared().reset();
    }
}
