#include "engines/wordprocessing/model/SC_FieldsCommandList.h"

namespace ORX {
namespace SCEngine {

void SC_FieldsCommandList::GetCommandIter(uint32_t offset, iterator& out)
{
    out = end();
    for (iterator it = begin(); it != end(); ++it)
    {
        if ((*it)->Contains(offset) || (*it)->Anchor() > offset)
        {
            out = it;
            return;
        }
    }
}

uint32_t SC_FieldsCommandList::GetFirstCommandPosAfterTextOffset(uint32_t offset)
{
    iterator it;
    GetCommandIter(offset, it);
    return it == end() ? 0 : (*it)->Anchor();
}

ORX::Smart_ptr<SC_FieldsCommand> SC_FieldsCommandList::GetCommandData(uint32_t offset)
{
    iterator it;
    GetCommandIter(offset, it);
    return RunAt(it);
}

uint32_t SC_FieldsCommandList::GetCommandsCountInRangle(uint32_t start, uint32_t length)
{
    iterator it = begin();
    while (it != end() && !(*it)->Contains(start))
        ++it;
    if (it == end())
        return 0;
    const uint64_t limit = static_cast<uint64_t>(start) + length;
    uint32_t count = 0;
    for (; it != end() && (*it)->Anchor() <= limit; ++it)
        ++count;
    return count;
}

} // namespace SCEngine
} // namespace ORX
