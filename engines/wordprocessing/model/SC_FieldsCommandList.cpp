/*
 * Recognizes page-number commands in a field's code and answers offset queries by scanning a
 * story's command runs from the first one. GetCommandIter is the lookup behind the two queries
 * that follow it, while the last two look only at commands of no characters. Scans that stop early
 * rely on the runs being in anchor order.
 */
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"

#include <string>

namespace ORX {
namespace SCEngine {

int32_t PageNumberCommand(const unsigned short* code, uint32_t length)
{
    std::string word;
    // A word cut off at 16 letters can match neither name, since the longer one has 8.
    for (uint32_t k = 0; k < length && word.size() < 16; ++k)
    {
        const unsigned short ch = code[k];
        if (ch == ' ' && word.empty())
            continue;
        // Anything but an ASCII letter ends the word: " page x" skips the first space, stops at
        // the second and gives 1.
        if (ch < 'A' || (ch > 'Z' && ch < 'a') || ch > 'z')
            break;
        word += static_cast<char>(ch >= 'a' ? ch - 'a' + 'A' : ch);
    }
    return word == "PAGE" ? 1 : word == "NUMPAGES" ? 2 : 0;
}

void SC_FieldsCommandList::GetCommandIter(uint32_t offset, iterator& out)
{
    out = end();
    for (iterator it = begin(); it != end(); ++it)
    {
        if ((*it)->NumChars() == 0)
            continue;
        // With commands of 3 characters at 5 and at 20, offset 12 lies in neither and yields the
        // one at 20.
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
    // Summed in 64 bits, so a start near the 32-bit maximum cannot wrap to a small limit.
    const uint64_t limit = static_cast<uint64_t>(start) + length;
    uint32_t count = 0;
    for (; it != end() && (*it)->Anchor() <= limit; ++it)
        if ((*it)->NumChars() != 0)
            ++count;
    return count;
}

int32_t SC_FieldsCommandList::GetEmptyResultCommand(uint32_t offset)
{
    for (iterator it = begin(); it != end() && (*it)->Anchor() <= offset; ++it)
        if ((*it)->Anchor() == offset && (*it)->NumChars() == 0)
            return static_cast<const SC_FieldsCommand&>(**it).GetCommandID();
    return 0;
}

uint32_t SC_FieldsCommandList::GetNextEmptyResultCommandPos(uint32_t offset)
{
    for (iterator it = begin(); it != end(); ++it)
        if ((*it)->Anchor() > offset && (*it)->NumChars() == 0)
            return (*it)->Anchor();
    return 0xFFFFFFFFu;
}

} // namespace SCEngine
} // namespace ORX
