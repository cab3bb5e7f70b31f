#pragma once
#include <cstdint>

#include "engines/wordprocessing/undo/SC_Command.h"

namespace ORX {
namespace SCEngine {

class SC_BaseRun;
class SC_BaseRunList;
class SC_PictureAccessorKey;
class SC_PictureData;

// Commands over one run list (owned by a story or the document, outliving
// the command). Each Undo expects the list exactly as its Apply or Redo left
// it. Offsets change through SetTextOffsets2, so objects that mirror a run
// (sections, bookmarks) follow.

// Inserts the run before the first run ending after its end.
class SC_InsertRunCommand : public SC_Command
{
public:
    SC_InsertRunCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run);
    ~SC_InsertRunCommand() override;
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    SC_BaseRunList& m_list;
    ORX::Smart_ptr<SC_BaseRun> m_run;
};

// Removes the run, keeping its place; a picture run whose key the
// document's accessor no longer reads the given picture data by comes back
// on undo as a new picture run over that data.
class SC_RemoveRunCommand : public SC_Command
{
public:
    SC_RemoveRunCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run,
                        const ORX::Smart_ptr<SC_PictureData>& pictureData);
    ~SC_RemoveRunCommand() override;
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    SC_BaseRunList& m_list;
    ORX::Smart_ptr<SC_BaseRun> m_run;
    // Whether the document's accessor reads the captured bytes by the key.
    bool readsCaptured(Scribent_DOM& document, const SC_PictureAccessorKey& key);

    ORX::Smart_ptr<SC_PictureData> m_pictureData;
    uint32_t m_index;
    bool m_removed;
};

// Splits the run at a text offset: the run keeps the first part, a clone made
// on the first Apply (and reused by every Redo) takes the rest.
class SC_SplitRunCommand : public SC_Command
{
public:
    SC_SplitRunCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run, uint32_t splitOffset);
    ~SC_SplitRunCommand() override;
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;
    const ORX::Smart_ptr<SC_BaseRun>& NewRun() const { return m_newRun; }

private:
    void split();

    SC_BaseRunList& m_list;
    ORX::Smart_ptr<SC_BaseRun> m_run;
    ORX::Smart_ptr<SC_BaseRun> m_newRun;
    uint32_t m_splitOffset;
};

// Gives the run new offsets; each execution swaps them with the run's own,
// so undo and redo are the same step.
class SC_ChangeRunOffsetsCommand : public SC_Command
{
public:
    SC_ChangeRunOffsetsCommand(const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list, uint32_t anchor,
                               int32_t numChars);
    ~SC_ChangeRunOffsetsCommand() override;
    void Apply(Scribent_DOM&) override { swap(); }
    void Undo(Scribent_DOM&) override { swap(); }
    void Redo(Scribent_DOM&) override { swap(); }

private:
    void swap();

    ORX::Smart_ptr<SC_BaseRun> m_run;
    SC_BaseRunList& m_list;
    uint32_t m_anchor;
    int32_t m_numChars;
};

// Grows (or, with a negative delta, shrinks) the run's length.
class SC_ExpandRunOffsetsCommand : public SC_Command
{
public:
    SC_ExpandRunOffsetsCommand(const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list, int32_t delta);
    ~SC_ExpandRunOffsetsCommand() override;
    void Apply(Scribent_DOM&) override { expand(m_delta); }
    void Undo(Scribent_DOM&) override { expand(-m_delta); }
    void Redo(Scribent_DOM&) override { expand(m_delta); }

private:
    void expand(int32_t delta);

    ORX::Smart_ptr<SC_BaseRun> m_run;
    SC_BaseRunList& m_list;
    int32_t m_delta;
};

// Moves the run's anchor by delta.
class SC_MoveRunOffsetsCommand : public SC_Command
{
public:
    SC_MoveRunOffsetsCommand(const ORX::Smart_ptr<SC_BaseRun>& run, SC_BaseRunList& list, int32_t delta);
    ~SC_MoveRunOffsetsCommand() override;
    void Apply(Scribent_DOM&) override { move(m_delta); }
    void Undo(Scribent_DOM&) override { move(-m_delta); }
    void Redo(Scribent_DOM&) override { move(m_delta); }

private:
    void move(int32_t delta);

    int32_t m_delta;
    ORX::Smart_ptr<SC_BaseRun> m_run;
    SC_BaseRunList& m_list;
};

// Moves the run and every later run of its list by delta, in one step.
class SC_MoveOffsetsAfterCommand : public SC_Command
{
public:
    SC_MoveOffsetsAfterCommand(SC_BaseRunList& list, const ORX::Smart_ptr<SC_BaseRun>& run, int32_t delta);
    ~SC_MoveOffsetsAfterCommand() override;
    void Apply(Scribent_DOM&) override { move(m_delta); }
    void Undo(Scribent_DOM&) override { move(-m_delta); }
    void Redo(Scribent_DOM&) override { move(m_delta); }

private:
    void move(int32_t delta);

    int32_t m_delta;
    ORX::Smart_ptr<SC_BaseRun> m_run;
    SC_BaseRunList& m_list;
};

} // namespace SCEngine
} // namespace ORX
