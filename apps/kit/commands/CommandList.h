#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "apps/kit/commands/Position2D.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfImage.h"

class CommandController;
class ImageTable;

// The commands of every toolbar and bar by id, and the image tables their
// icons come from. One list is shared; main thread only, except that making
// the shared list is serialised.
class CommandList : public pf::Object
{
public:
    // The shared list, made on first use.
    static pf::Ref<CommandList> sharedCommandList();
    // A new list, which becomes the shared one.
    static pf::Ref<CommandList> create();

    // Stores the command under id (kCommandNotFound: a free automatic id),
    // replacing one stored there; returns the id used.
    uint32_t addCommandWithCommandId(const pf::Ref<CommandController>& command, uint32_t id);
    pf::Ref<CommandController> getCommandByCommandId(uint32_t id) const;
    // Removes the command and its id from every group's members.
    void deleteCommandByCommandId(uint32_t id);
    std::vector<uint32_t> allCommands() const;
    // Checked state: the checked table's cell, else the normal table's;
    // normal and disabled: the normal table's; otherwise, and where those
    // give nothing, the default table's first cell (white, 10 x 10).
    pf::ImageRef getIconByIndexWithState(_Position2D index, int state) const;
    // Automatic ids start at 1024 and skip ids in use.
    uint32_t getNextIndex();
    // Drops the tables and the commands and forgets the shared list.
    void Reset();

    const pf::Ref<ImageTable>& normalImageTable() const { return m_normal; }
    void setNormalImageTable(const pf::Ref<ImageTable>& t) { m_normal = t; }
    const pf::Ref<ImageTable>& checkedImageTable() const { return m_checked; }
    void setCheckedImageTable(const pf::Ref<ImageTable>& t) { m_checked = t; }
    const pf::Ref<ImageTable>& disabledImageTable() const { return m_disabled; }
    void setDisabledImageTable(const pf::Ref<ImageTable>& t) { m_disabled = t; }
    const pf::Ref<ImageTable>& defaultImageTable() const { return m_default; }

    CommandList(); // use create() or sharedCommandList()

private:
    std::unordered_map<uint32_t, pf::Ref<CommandController>> m_commands;
    uint32_t m_nextIndex = kCommandNotFound;
    pf::Ref<ImageTable> m_normal, m_checked, m_disabled, m_default;
};
