#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_TableRowUpdateProps.h"
#include "engines/wordprocessing/undo/SC_Command.h"

namespace ORX {
namespace SCEngine {

class SC_AttributeRun;
class SC_Paragraph;
class SC_TableCell;
class SC_TableCellDescriptor;
class SC_TableRow;
typedef int32_t Story_t;

// Formatting commands. Runs hold indexes into the story's interning tables:
// a change clones the current properties, changes the clone, attaches it and
// points the run at the returned index.

// Applies a character update record to an attribute run.
class SC_MergeCharPropsCommand : public SC_Command
{
public:
    SC_MergeCharPropsCommand(Story_t story, const SC_CharUpdateProps& update,
                             const ORX::Smart_ptr<SC_AttributeRun>& run);
    ~SC_MergeCharPropsCommand() override;
    void Apply(Scribent_DOM& document) override;
    // Gives the run back the properties index and expandable flag it had,
    // so every attribute of its set survives, not only those a record holds.
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;
    // The run's attributes as Apply found them.
    const SC_CharUpdateProps& SavedRecord() const { return m_saved; }

private:
    void setQWProps(Scribent_DOM& document);

    Story_t m_story;
    SC_CharUpdateProps m_update;
    SC_CharUpdateProps m_saved;
    ORX::Smart_ptr<SC_AttributeRun> m_run;
    bool m_savedExpandable;
    uint32_t m_savedIndex;
};

// Applies a paragraph update record; undo and redo swap between the index
// the paragraph had when the command was made and the new one.
class SC_UpdateParagraphPropsCommand : public SC_Command
{
public:
    SC_UpdateParagraphPropsCommand(Story_t story, const SC_ParaUpdateProps& update,
                                   const ORX::Smart_ptr<SC_Paragraph>& paragraph);
    ~SC_UpdateParagraphPropsCommand() override;
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    Story_t m_story;
    SC_ParaUpdateProps m_update;
    ORX::Smart_ptr<SC_Paragraph> m_paragraph;
    uint32_t m_oldIndex;
    uint32_t m_newIndex;
};

// Sets the vertical-merge flags of named cells of a table row.
class SC_UpdateTableRowPropsCommand : public SC_Command
{
public:
    SC_UpdateTableRowPropsCommand(Story_t story, const SC_TableRowUpdateProps& update,
                                  const ORX::Smart_ptr<SC_TableRow>& row);
    ~SC_UpdateTableRowPropsCommand() override;
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    void setQWProps(Scribent_DOM& document, const SC_TableRowUpdateProps& record);

    Story_t m_story;
    SC_TableRowUpdateProps m_update;
    SC_TableRowUpdateProps m_saved;
    ORX::Smart_ptr<SC_TableRow> m_row;
};

// Gives a table cell another descriptor; undo puts the very same old one back.
class SC_UpdateTableCellPropsCommand : public SC_Command
{
public:
    SC_UpdateTableCellPropsCommand(Story_t story, const ORX::Smart_ptr<SC_TableCellDescriptor>& descriptor,
                                   const ORX::Smart_ptr<SC_TableCell>& cell);
    ~SC_UpdateTableCellPropsCommand() override;
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    [[maybe_unused]] Story_t m_story;
    ORX::Smart_ptr<SC_TableCellDescriptor> m_oldDescriptor;
    ORX::Smart_ptr<SC_TableCellDescriptor> m_newDescriptor;
    ORX::Smart_ptr<SC_TableCell> m_cell;
};

} // namespace SCEngine
} // namespace ORX
