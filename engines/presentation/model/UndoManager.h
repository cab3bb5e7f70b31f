#pragma once
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/Smart_ptr.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace ORX {

// An undoable edit. Executing it makes the change and returns the command
// that undoes it (its inverse). Commands are shared through Smart_ptr.
template <class Visitor>
class Command : public RefCount
{
public:
    virtual ~Command() {}

    virtual Smart_ptr<Command<Visitor>> execute() = 0;
    // Absorbs the other command into this one and answers true, or answers
    // false and changes nothing. The flag is true when the other command
    // takes effect before this one.
    virtual bool tryMerge(const Command<Visitor>& /*other*/, bool /*otherFirst*/) { return false; }
    // Whether tryMerge with the same arguments would succeed.
    virtual bool canMerge(const Command<Visitor>& /*other*/, bool /*otherFirst*/) const { return false; }
    // Lets a visitor tell the command's kind apart; a plain command takes the
    // visitor's generic visit.
    virtual void accept(Visitor& visitor) const { visitor.visit(*this); }
};

// Several commands run as one. Executing it runs each in list order and puts
// each one's inverse in its place, then reverses the list: the aggregate has
// become its own inverse, undoing the earlier commands in reverse order.
template <class Visitor>
class AggregateCommand : public Command<Visitor>
{
public:
    typedef Smart_ptr<Command<Visitor>> CommandPtr;

    void add(const CommandPtr& command) { m_commands.push_back(command); }
    const std::vector<CommandPtr>& commands() const { return m_commands; }
    bool empty() const { return m_commands.empty(); }

    CommandPtr execute() override
    {
        for (CommandPtr& command : m_commands)
            command = command->execute();
        std::reverse(m_commands.begin(), m_commands.end());
        return CommandPtr(this);
    }

protected:
    std::vector<CommandPtr> m_commands;
};

// An aggregate whose steps may merge with a neighbouring command through its
// first (other command first) or last (other command after) sub-command.
template <class Visitor>
class SerialAggregateCommand : public AggregateCommand<Visitor>
{
public:
    bool tryMerge(const Command<Visitor>& other, bool otherFirst) override
    {
        if (this->m_commands.empty())
            return false;
        return otherFirst ? this->m_commands.front()->tryMerge(other, true)
                          : this->m_commands.back()->tryMerge(other, false);
    }
    bool canMerge(const Command<Visitor>& other, bool otherFirst) const override
    {
        if (this->m_commands.empty())
            return false;
        return otherFirst ? this->m_commands.front()->canMerge(other, true)
                          : this->m_commands.back()->canMerge(other, false);
    }
};

// Told whenever the undo lists change.
class UndoManagerStackObserver
{
public:
    virtual ~UndoManagerStackObserver() {}
    virtual void Reset() = 0;
    virtual void Store() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
};

// Undo and redo lists of command inverses, oldest first. A new command's
// inverse is first offered to the last undo step, so that a series of small
// edits of one thing undoes in one step.
template <class Visitor>
class UndoManager
{
public:
    typedef Smart_ptr<Command<Visitor>> CommandPtr;

    explicit UndoManager(const ObjectOrNothing<unsigned int>& limit = ObjectOrNothing<unsigned int>())
        : m_observer(nullptr), m_limit(limit), m_changeCount(0), m_mergeAllowed(false)
    {
    }
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    ~UndoManager()
    {
        if (m_observer)
            m_observer->Reset();
        delete m_observer;
    }

    // Runs the command and records its inverse. A command that throws records
    // nothing and leaves both lists as they were.
    void doCommand(Command<Visitor>& command)
    {
        CommandPtr inverse = command.execute();
        if (!inverse)
            return;
        if (!(m_mergeAllowed && !m_undo.empty() && m_undo.back()->tryMerge(*inverse, true)))
        {
            m_undo.push_back(inverse);
            ++m_changeCount;
            if (m_observer)
                m_observer->Store();
            enforceUndoLimit();
        }
        m_redo.clear();
        m_mergeAllowed = true;
    }

    // Undoes the last step; false (and nothing done) when there is none.
    bool undo()
    {
        if (m_undo.empty())
            return false;
        CommandPtr inverse = m_undo.back()->execute();
        m_undo.pop_back();
        if (inverse)
            m_redo.push_back(inverse);
        m_mergeAllowed = false;
        if (m_observer)
            m_observer->Undo();
        return true;
    }

    // Redoes the last undone step; false (and nothing done) when there is none.
    bool redo()
    {
        if (m_redo.empty())
            return false;
        CommandPtr inverse = m_redo.back()->execute();
        m_redo.pop_back();
        if (inverse)
        {
            m_undo.push_back(inverse);
            enforceUndoLimit();
        }
        m_mergeAllowed = false;
        if (m_observer)
            m_observer->Redo();
        return true;
    }

    // Drops the oldest undo steps beyond the limit; the redo list has none.
    void enforceUndoLimit()
    {
        if (const unsigned int* limit = m_limit.get())
            while (m_undo.size() > *limit)
                m_undo.pop_front();
    }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    size_t undoCount() const { return m_undo.size(); }
    size_t redoCount() const { return m_redo.size(); }
    const ObjectOrNothing<unsigned int>& limit() const { return m_limit; }
    // Moves once for every step recorded by doCommand.
    uint32_t changeCount() const { return m_changeCount; }

    bool mergeAllowed() const { return m_mergeAllowed; }
    void setMergeAllowed(bool allowed) { m_mergeAllowed = allowed; }

    // Takes ownership of the observer (replacing and deleting any previous one).
    void setObserver(UndoManagerStackObserver* observer)
    {
        if (observer == m_observer)
            return;
        delete m_observer;
        m_observer = observer;
    }

private:
    std::deque<CommandPtr> m_undo;
    std::deque<CommandPtr> m_redo;
    UndoManagerStackObserver* m_observer;
    ObjectOrNothing<unsigned int> m_limit;
    uint32_t m_changeCount;
    bool m_mergeAllowed;
};

} // namespace ORX
