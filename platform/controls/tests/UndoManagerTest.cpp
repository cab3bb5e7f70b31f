// The undo manager: groups by event and explicit, undo and redo with their
// notifications, levels, action names and counted disabling.
#include "foundation/base/CsException.h"
#include "platform/controls/PfUndoManager.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"

#include <gtest/gtest.h>

namespace undo_test {

// A number whose changes register their own undo.
class Counter : public pf::Object
{
public:
    explicit Counter(pf::UndoManager& m) : manager(m) {}
    void set(int v)
    {
        const int old = value;
        auto self = std::static_pointer_cast<Counter>(shared_from_this());
        manager.registerUndoWithTarget(self, [old](pf::Object& t) { static_cast<Counter&>(t).set(old); });
        value = v;
    }
    pf::UndoManager& manager;
    int value = 0;
};

class UndoManagerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        manager = pf::make<pf::UndoManager>();
        counter = pf::make<Counter>(*manager);
        for (const char* name : {pf::UndoManager::CheckpointNotification, pf::UndoManager::WillUndoChangeNotification,
                                 pf::UndoManager::DidUndoChangeNotification, pf::UndoManager::WillRedoChangeNotification,
                                 pf::UndoManager::DidRedoChangeNotification})
            tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                name, manager.get(), [this](const pf::Notification& n) { heard += n.name + ";"; }));
    }
    void TearDown() override
    {
        for (const auto& t : tokens)
            pf::NotificationCenter::defaultCenter().removeObserver(t);
        counter.reset();
        manager.reset();
        pf::Clock::install(nullptr);
    }
    // Ends the run-loop turn, which closes the group the event opened.
    void turn() { pf::RunLoop::main().runOnce(); }

    pf::VirtualClock clock;
    pf::Ref<pf::UndoManager> manager;
    pf::Ref<Counter> counter;
    std::vector<pf::NotificationCenter::TokenRef> tokens;
    std::string heard;
};

TEST_F(UndoManagerTest, OneGroupPerRunLoopTurn)
{
    counter->set(1);
    counter->set(2);
    EXPECT_EQ(1, manager->groupingLevel());
    turn();
    EXPECT_EQ(0, manager->groupingLevel());
    counter->set(3);
    turn();
    manager->undo();
    EXPECT_EQ(2, counter->value);
    manager->undo();
    EXPECT_EQ(0, counter->value);
    EXPECT_FALSE(manager->canUndo());
    manager->redo();
    EXPECT_EQ(2, counter->value);
    manager->redo();
    EXPECT_EQ(3, counter->value);
    EXPECT_FALSE(manager->canRedo());
    manager->undo();
    EXPECT_EQ(2, counter->value);
    // A new change clears what could be redone.
    counter->set(7);
    EXPECT_FALSE(manager->canRedo());
    // Undo closes the open event group first.
    manager->undo();
    EXPECT_EQ(2, counter->value);
}

TEST_F(UndoManagerTest, ExplicitGroupsNestIntoOne)
{
    manager->setGroupsByEvent(false);
    EXPECT_THROW(counter->set(5), CsException); // no group open
    manager->beginUndoGrouping();
    counter->set(1);
    manager->beginUndoGrouping();
    counter->set(2);
    manager->setActionName("Typing");
    manager->endUndoGrouping();
    EXPECT_THROW(manager->undo(), CsException); // a group is still open
    manager->endUndoGrouping();
    EXPECT_THROW(manager->endUndoGrouping(), CsException);
    // An empty group leaves no undo step.
    manager->beginUndoGrouping();
    manager->endUndoGrouping();
    EXPECT_EQ("Typing", manager->undoActionName());
    EXPECT_EQ("Undo Typing", manager->undoMenuItemTitle());
    EXPECT_EQ("Redo", manager->redoMenuItemTitle());
    heard.clear();
    manager->undo();
    EXPECT_EQ(0, counter->value); // the value before the groups: undone last first
    EXPECT_EQ("Redo Typing", manager->redoMenuItemTitle());
    EXPECT_FALSE(manager->canUndo());
    EXPECT_EQ("UndoManagerCheckpointNotification;UndoManagerWillUndoChangeNotification;"
              "UndoManagerDidUndoChangeNotification;",
              heard);
    heard.clear();
    manager->redo();
    EXPECT_EQ(2, counter->value);
    EXPECT_EQ("UndoManagerCheckpointNotification;UndoManagerWillRedoChangeNotification;"
              "UndoManagerDidRedoChangeNotification;",
              heard);
    EXPECT_EQ("Typing", manager->undoActionName());
}

TEST_F(UndoManagerTest, LevelsDisablingAndRemoval)
{
    manager->setLevelsOfUndo(2);
    for (int v = 1; v <= 4; ++v)
    {
        counter->set(v);
        turn();
    }
    manager->undo();
    manager->undo();
    EXPECT_FALSE(manager->canUndo()); // the two oldest steps were dropped
    EXPECT_EQ(2, counter->value);
    manager->redo();
    manager->redo();
    EXPECT_EQ(4, counter->value);

    // Registration is disabled until as many enables as disables.
    manager->removeAllActions();
    manager->disableUndoRegistration();
    manager->disableUndoRegistration();
    counter->set(5);
    manager->enableUndoRegistration();
    EXPECT_FALSE(manager->isUndoRegistrationEnabled());
    counter->set(6);
    manager->enableUndoRegistration();
    EXPECT_TRUE(manager->isUndoRegistrationEnabled());
    EXPECT_THROW(manager->enableUndoRegistration(), CsException);
    turn();
    EXPECT_FALSE(manager->canUndo());
    counter->set(7);
    turn();
    EXPECT_TRUE(manager->canUndo());

    // Actions of a target that is removed, or gone, are not run.
    manager->removeAllActionsWithTarget(counter.get());
    EXPECT_FALSE(manager->canUndo());
    counter->set(8);
    turn();
    auto other = pf::make<Counter>(*manager);
    other->set(1);
    turn();
    other.reset();
    manager->undo(); // the gone counter's step: nothing to run
    EXPECT_EQ(8, counter->value);
    manager->undo();
    EXPECT_EQ(7, counter->value);
}

} // namespace undo_test
