#include <gtest/gtest.h>

#include <string>

#include "engines/presentation/commands/CommandOfKind.h"
#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UiCommandDecorator.h"
#include "engines/presentation/model/UndoManager.h"

namespace undo_manager_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;
typedef ORX::Command<CommandVisitor> Cmd;
typedef Smart_ptr<Cmd> CmdPtr;

// Adds a step to a number and writes what it did to a log. Steps of the same
// target merge when mergeable is set: the other step is added to this one.
class AddStep : public Cmd
{
public:
    AddStep(int& value, std::string& log, int step, bool mergeable = false)
        : m_value(value), m_log(log), m_step(step), m_mergeable(mergeable)
    {
    }
    CmdPtr execute() override
    {
        m_value += m_step;
        m_log += (m_step < 0 ? "" : "+") + std::to_string(m_step);
        return CmdPtr(new AddStep(m_value, m_log, -m_step, m_mergeable));
    }
    bool canMerge(const Cmd& other, bool) const override
    {
        const AddStep* step = dynamic_cast<const AddStep*>(&other);
        return m_mergeable && step && &step->m_value == &m_value;
    }
    bool tryMerge(const Cmd& other, bool otherFirst) override
    {
        if (!canMerge(other, otherFirst))
            return false;
        m_step += static_cast<const AddStep&>(other).m_step;
        return true;
    }

private:
    int& m_value;
    std::string& m_log;
    int m_step;
    bool m_mergeable;
};

// A screen state that names itself in the log when shown.
class NamedState : public UiState
{
public:
    NamedState(std::string& log, const char* name) : m_log(log), m_name(name) {}
    void setAsCurrent() const override { m_log += std::string("[") + m_name + "]"; }

private:
    std::string& m_log;
    const char* m_name;
};

Smart_ptr<UiState> undoState(std::string& log, const char* name)
{
    return Smart_ptr<UiState>(new NamedState(log, name));
}

TEST(UndoManagerTest, OnlyTheLastFifteenOfSixteenEditsUndo)
{
    ORX::UndoManager<CommandVisitor> manager(15u);
    int value = 0;
    std::string log;
    for (int i = 1; i <= 16; ++i)
    {
        CmdPtr step(new AddStep(value, log, i));
        manager.doCommand(*step);
    }
    EXPECT_EQ(136, value);
    EXPECT_EQ(15u, manager.undoCount());
    while (manager.undo())
    {
    }
    EXPECT_EQ(1, value); // the first edit can no longer be undone
    EXPECT_EQ(15u, manager.redoCount());
    EXPECT_FALSE(manager.undo());
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(3, value);
}

TEST(UndoManagerTest, MergingEditsMakeOneStepUntilAnUndo)
{
    ORX::UndoManager<CommandVisitor> manager;
    int value = 0;
    std::string log;
    for (int step : {5, 7, 11})
    {
        CmdPtr command(new AddStep(value, log, step, true));
        manager.doCommand(*command);
    }
    EXPECT_EQ(1u, manager.undoCount());
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(0, value);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(23, value);
    // Right after an undo or redo nothing merges into the step before.
    CmdPtr after(new AddStep(value, log, 1, true));
    manager.doCommand(*after);
    EXPECT_EQ(2u, manager.undoCount());
    EXPECT_FALSE(manager.canRedo());
}

TEST(UndoManagerTest, AggregateRunsInOrderAndUndoesInReverse)
{
    int value = 0;
    std::string log;
    Smart_ptr<ORX::AggregateCommand<CommandVisitor>> aggregate(new ORX::AggregateCommand<CommandVisitor>);
    aggregate->add(CmdPtr(new AddStep(value, log, 1, true)));
    aggregate->add(CmdPtr(new AddStep(value, log, 2, true)));
    aggregate->add(CmdPtr(new AddStep(value, log, 3, true)));
    ORX::UndoManager<CommandVisitor> manager;
    manager.doCommand(*aggregate);
    CmdPtr again(new AddStep(value, log, 4, true));
    EXPECT_FALSE(aggregate->canMerge(*again, true));
    manager.doCommand(*again);
    EXPECT_EQ(2u, manager.undoCount()); // the aggregate never merges
    manager.undo();
    manager.undo();
    EXPECT_EQ("+1+2+3+4-4-3-2-1", log);
    EXPECT_EQ(0, value);
}

TEST(UndoManagerTest, DecoratorShowsTheStateAfterThenBefore)
{
    int value = 0;
    std::string log;
    Smart_ptr<UiCommandDecorator> decorator(new UiCommandDecorator(
        CmdPtr(new AddStep(value, log, 2)), undoState(log, "before"), undoState(log, "after")));
    CmdPtr inverse = decorator->execute();
    EXPECT_EQ(decorator.get(), inverse.get());
    CmdPtr back = inverse->execute();
    EXPECT_EQ(decorator.get(), back.get());
    EXPECT_EQ("+2[after]-2[before]", log);
    EXPECT_EQ(0, value);
}

TEST(UndoManagerTest, MergedDecoratorsKeepTheFirstStateBefore)
{
    int value = 0;
    std::string log;
    ORX::UndoManager<CommandVisitor> manager;
    const char* names[][2] = {{"s0", "s1"}, {"s1", "s2"}, {"s2", "s3"}};
    for (auto& pair : names)
    {
        CmdPtr decorator(new UiCommandDecorator(CmdPtr(new AddStep(value, log, 1, true)),
                                                undoState(log, pair[0]), undoState(log, pair[1])));
        manager.doCommand(*decorator);
    }
    EXPECT_EQ(1u, manager.undoCount());
    log.clear();
    manager.undo();
    EXPECT_EQ("-3[s0]", log);
    manager.redo();
    EXPECT_EQ("-3[s0]+3[s3]", log);

    // Never merges with a decorator of a command that cannot merge, or when
    // the other took effect after it.
    UiCommandDecorator plain(CmdPtr(new AddStep(value, log, 1)), undoState(log, "a"), undoState(log, "b"));
    Smart_ptr<UiCommandDecorator> other(new UiCommandDecorator(CmdPtr(new AddStep(value, log, 1)),
                                                               undoState(log, "c"), undoState(log, "d")));
    EXPECT_FALSE(plain.canMerge(*other, true));
    UiCommandDecorator mergeable(CmdPtr(new AddStep(value, log, 1, true)), undoState(log, "a"),
                                 undoState(log, "b"));
    Smart_ptr<UiCommandDecorator> mergeableOther(new UiCommandDecorator(
        CmdPtr(new AddStep(value, log, 1, true)), undoState(log, "c"), undoState(log, "d")));
    EXPECT_FALSE(mergeable.tryMerge(*mergeableOther, false));
    EXPECT_EQ(&*mergeableOther, mergeable.getCompatibleCommand(*mergeableOther, true));
    ASSERT_TRUE(mergeable.tryMerge(*mergeableOther, true));
    EXPECT_EQ(mergeableOther->stateBefore(), mergeable.stateBefore());
    EXPECT_NE(mergeableOther->stateAfter(), mergeable.stateAfter());
    EXPECT_EQ(nullptr, mergeable.getCompatibleCommand(AddStep(value, log, 1, true), true));
}

// Counts the generic visits: the decorator's overload forwards to it unless
// overridden.
struct GenericCounter : CommandVisitor
{
    int generic = 0;
    using CommandVisitor::visit;
    void visit(const ORX::Command<CommandVisitor>&) override { ++generic; }
};

TEST(UndoManagerTest, VisitorsForwardToTheGenericVisit)
{
    int value = 0;
    std::string log;
    Smart_ptr<UiCommandDecorator> decorator(new UiCommandDecorator(CmdPtr(new AddStep(value, log, 1)),
                                                                   Smart_ptr<UiState>(), Smart_ptr<UiState>()));
    GenericCounter counter;
    decorator->accept(counter);
    decorator->command()->accept(counter);
    EXPECT_EQ(2, counter.generic);

    EXPECT_EQ(decorator.get(), (ORX::commandOfKind<UiCommandDecorator, CommandVisitor>(*decorator)));
    EXPECT_EQ(nullptr,
              (ORX::commandOfKind<UiCommandDecorator, CommandVisitor>(*decorator->command())));
}

} // namespace undo_manager_test
