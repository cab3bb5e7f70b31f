#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_RunLists.h"

namespace ORX {
namespace SCEngine {

// A field command over a span of a story: a run with its command identifier.
class SC_FieldsCommand : public SC_BaseRun
{
public:
    SC_FieldsCommand(uint32_t anchor, uint32_t numChars, int32_t commandId)
        : SC_BaseRun(anchor, numChars), m_commandId(commandId)
    {
    }
    SC_FieldsCommand* Clone() const override { return new SC_FieldsCommand(*this); }
    int32_t GetCommandID() const { return m_commandId; }

private:
    int32_t m_commandId;
};

// The command of a field that numbers the pages, by the first word of its
// code (any case, after leading spaces): 1 for PAGE, 2 for NUMPAGES, 0 for
// any other.
int32_t PageNumberCommand(const unsigned short* code, uint32_t length);

// A story's field commands, for the layout's queries. Nothing in the engine
// adds commands yet, so every document's list is empty and the queries
// answer accordingly.
class SC_FieldsCommandList : public SC_TypedRunList<SC_FieldsCommand>
{
public:
    virtual ~SC_FieldsCommandList() {}
    void AddCommand(const ORX::Smart_ptr<SC_FieldsCommand>& command) { InsertRun(command); }

    // The command containing offset, else the first one after it, else end().
    void GetCommandIter(uint32_t offset, iterator& out);
    // The anchor of the command GetCommandIter finds; 0 when none.
    uint32_t GetFirstCommandPosAfterTextOffset(uint32_t offset);
    // The command GetCommandIter finds; empty when none.
    ORX::Smart_ptr<SC_FieldsCommand> GetCommandData(uint32_t offset);
    // 0 when no command contains start; else the commands from that one up to,
    // not including, the first whose anchor is after start + length.
    uint32_t GetCommandsCountInRangle(uint32_t start, uint32_t length);
    // A field whose stored result is empty has a command of no characters
    // at the offset just after the field: its number is shown before the
    // text there. The queries above pass such commands over.
    // The command identifier of one at offset; 0 when none.
    int32_t GetEmptyResultCommand(uint32_t offset);
    // The first offset after offset where one stands; 0xFFFFFFFF when none.
    uint32_t GetNextEmptyResultCommandPos(uint32_t offset);
};

} // namespace SCEngine
} // namespace ORX
