#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CommandStack.h"
#include "engines/wordprocessing/undo/SC_CommandStackMonitor.h"
#include "engines/wordprocessing/undo/SC_CompoundCommand.h"
#include "engines/wordprocessing/undo/SC_DocEvent.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/undo/SC_Transaction.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/base/CsException.h"

namespace command_stack_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

typedef std::vector<std::string> Log;

// Writes "<name>+" on apply, "<name>-" on undo and "<name>*" on redo; throws
// CsException(7) from the step named in throwOn ('+', '-' or '*').
class RecordingCommand : public SC_Command
{
public:
    RecordingCommand(Log& log, const std::string& name, char throwOn = 0) : m_log(log), m_name(name), m_throwOn(throwOn)
    {
    }
    void Apply(Scribent_DOM&) override { step('+'); }
    void Undo(Scribent_DOM&) override { step('-'); }
    void Redo(Scribent_DOM&) override { step('*'); }

private:
    void step(char c)
    {
        if (c == m_throwOn)
            throw CsException(7);
        m_log.push_back(m_name + c);
    }
    Log& m_log;
    std::string m_name;
    char m_throwOn;
};

Smart_ptr<SC_Command> cmd(Log& log, const std::string& name, char throwOn = 0)
{
    return Smart_ptr<SC_Command>(new RecordingCommand(log, name, throwOn));
}

// An event naming what produced it.
class NamedEvent : public SC_DocEvent
{
public:
    explicit NamedEvent(const std::string& name) : name(name) {}
    void Accept(SC_DocEventVisitor&) override {}
    std::string name;
};

// A context double: events "apply <tag>", "undo <tag>" and "redo <tag>";
// it never merges.
class TagContext : public SC_EditContext
{
public:
    explicit TagContext(const std::string& tag) : m_tag(tag) {}
    Smart_ptr<SC_DocEvent> ApplyContext() override { return Smart_ptr<SC_DocEvent>(new NamedEvent("apply " + m_tag)); }
    Smart_ptr<SC_DocEvent> UndoContext() override { return Smart_ptr<SC_DocEvent>(new NamedEvent("undo " + m_tag)); }
    Smart_ptr<SC_DocEvent> RedoContext() override { return Smart_ptr<SC_DocEvent>(new NamedEvent("redo " + m_tag)); }
    bool Accept(SC_EditContextVisitor&) override { return false; }

private:
    std::string m_tag;
};

Smart_ptr<SC_EditContext> ctx(const std::string& tag)
{
    return Smart_ptr<SC_EditContext>(new TagContext(tag));
}

struct EventLogger : SC_iDocumentObserver
{
    explicit EventLogger(Log& log) : log(log) {}
    void EventReceived(SC_DocEvent& event) override { log.push_back(static_cast<NamedEvent&>(event).name); }
    Log& log;
};

struct CountingStackObserver : SC_CommandMonitorStackObserver
{
    void Push(Smart_ptr<SC_CommandPackage>) override { ++pushes; }
    void Reset() override { ++resets; }
    int pushes = 0;
    int resets = 0;
};

std::unique_ptr<Scribent_DOM> newDocument()
{
    SC_StyleNames* names = new SC_StyleNames();
    names->normalStyleName().append("Normal");
    std::unique_ptr<Scribent_DOM> doc(new Scribent_DOM(names, false));
    doc->CreateNewDocument();
    return doc;
}

Smart_ptr<SC_CommandPackage> package()
{
    return Smart_ptr<SC_CommandPackage>(
        new SC_CommandPackage(Smart_ptr<SC_CompoundCommand>(new SC_CompoundCommand()), Smart_ptr<SC_iUiMomento>(),
                              Smart_ptr<SC_EditContext>()));
}

std::string join(const Log& log)
{
    std::string s;
    for (const std::string& e : log)
        s += (s.empty() ? "" : " ") + e;
    return s;
}

} // namespace

// Apply and redo run in the order added, undo in reverse, and an inner
// compound command replays at its place; adding applies nothing.
TEST(SC_CompoundCommand, ReplayOrders)
{
    std::unique_ptr<Scribent_DOM> doc = newDocument();
    Log log;
    Smart_ptr<SC_CompoundCommand> inner(new SC_CompoundCommand());
    inner->AddCommand(cmd(log, "X"));
    inner->AddCommand(cmd(log, "Y"));
    SC_CompoundCommand outer;
    outer.AddCommand(cmd(log, "A"));
    outer.AddCommand(inner);
    outer.AddCommand(cmd(log, "C"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(3u, outer.Count());

    struct Case
    {
        void (SC_CompoundCommand::*step)(Scribent_DOM&);
        const char* expected;
    } cases[] = {
        {&SC_CompoundCommand::Apply, "A+ X+ Y+ C+"},
        {&SC_CompoundCommand::Undo, "C- Y- X- A-"},
        {&SC_CompoundCommand::Redo, "A* X* Y* C*"},
    };
    for (const Case& c : cases)
    {
        log.clear();
        (outer.*c.step)(*doc);
        EXPECT_EQ(c.expected, join(log));
    }
}

// Each row pushes, undoes and redoes on a stack of the given depth, then
// checks size, position, redo and which package is on top (pushed packages
// are numbered from 1; 0 is an empty Top).
TEST(SC_CommandStack, PushUndoRedoCases)
{
    struct Case
    {
        const char* name;
        uint32_t depth;
        const char* ops; // 'p' push, 'u' undo, 'r' redo, 'x' reset
        uint32_t size;
        uint32_t position;
        bool canRedo;
        int top;
    } cases[] = {
        {"fifteen pushes are kept", 15, "ppppppppppppppp", 15, 15, false, 15},
        {"the sixteenth drops the first", 15, "pppppppppppppppp", 15, 15, false, 16},
        {"fifteen undos after sixteen pushes reach the second",
         15, "ppppppppppppppppuuuuuuuuuuuuuu", 15, 1, true, 2},
        {"undo past the oldest does nothing", 15, "ppppppppppppppppuuuuuuuuuuuuuuuuu", 15, 0, true, 0},
        {"undo twice then push discards both", 15, "ppppuup", 3, 3, false, 5},
        {"redo after undo", 15, "pppuur", 3, 2, true, 2},
        {"redo with nothing undone does nothing", 15, "ppr", 2, 2, false, 2},
        {"depth 0 never drops", 0, "pppppppppppppppppppppppppppppp", 30, 30, false, 30},
        {"top after undoing everything is empty", 15, "ppuu", 2, 0, true, 0},
        {"reset empties", 15, "pppux", 0, 0, false, 0},
        {"depth 1 keeps the newest", 1, "ppp", 1, 1, false, 3},
    };
    for (const Case& c : cases)
    {
        SC_CommandStack stack(c.depth);
        std::vector<Smart_ptr<SC_CommandPackage>> pushed;
        for (const char* op = c.ops; *op; ++op)
        {
            switch (*op)
            {
            case 'p':
                pushed.push_back(package());
                stack.Push(pushed.back());
                break;
            case 'u': stack.Undo(); break;
            case 'r': stack.Redo(); break;
            case 'x': stack.Reset(); break;
            }
        }
        EXPECT_EQ(c.size, stack.Size()) << c.name;
        EXPECT_EQ(c.position, stack.Position()) << c.name;
        EXPECT_EQ(c.canRedo, stack.CanRedo()) << c.name;
        Smart_ptr<SC_CommandPackage> top = stack.Top();
        if (c.top == 0)
            EXPECT_FALSE(top) << c.name;
        else
            EXPECT_EQ(pushed[c.top - 1].get(), top.get()) << c.name;
    }
}

// Random operations on stacks of depth 15 and 0 agree with a plain
// vector-and-position model at every step.
TEST(SC_CommandStack, AgreesWithReferenceModel)
{
    for (uint32_t depth : {15u, 0u})
    {
        std::mt19937 random(20261215);
        SC_CommandStack stack(depth);
        std::vector<Smart_ptr<SC_CommandPackage>> model;
        size_t position = 0;
        for (int i = 0; i < 5000; ++i)
        {
            const unsigned op = random() % 100;
            if (op < 45)
            {
                Smart_ptr<SC_CommandPackage> p = package();
                stack.Push(p);
                model.resize(position);
                if (depth != 0 && model.size() == depth)
                    model.erase(model.begin());
                model.push_back(p);
                position = model.size();
            }
            else if (op < 75)
            {
                Smart_ptr<SC_CommandPackage> p = stack.Undo();
                if (position == 0)
                    ASSERT_FALSE(p) << i;
                else
                    ASSERT_EQ(model[--position].get(), p.get()) << i;
            }
            else if (op < 99)
            {
                Smart_ptr<SC_CommandPackage> p = stack.Redo();
                if (position == model.size())
                    ASSERT_FALSE(p) << i;
                else
                    ASSERT_EQ(model[position++].get(), p.get()) << i;
            }
            else
            {
                stack.Reset();
                model.clear();
                position = 0;
            }
            ASSERT_EQ(model.size(), stack.Size()) << i;
            ASSERT_EQ(position, stack.Position()) << i;
            ASSERT_EQ(position < model.size(), stack.CanRedo()) << i;
            ASSERT_EQ(position == 0 ? nullptr : model[position - 1].get(), stack.Top().get()) << i;
        }
    }
}

// The monitor makes its stack on first use, counts undone steps in Size,
// and tells its observer once per push and once per reset, also when the
// history was already empty.
TEST(SC_CommandStackMonitor, ObserverAndLazyStack)
{
    std::unique_ptr<Scribent_DOM> doc = newDocument();
    SC_CommandStackMonitor monitor(*doc, 15);
    EXPECT_EQ(0u, monitor.Size());
    EXPECT_FALSE(monitor.CanUndo());
    SC_CommandStack* stack = monitor.command_stack();
    ASSERT_NE(nullptr, stack);
    EXPECT_EQ(stack, monitor.command_stack());
    EXPECT_EQ(15u, stack->Depth());

    CountingStackObserver* counts = new CountingStackObserver();
    Smart_ptr<SC_CommandMonitorStackObserver> observer(counts);
    monitor.SetObserver(observer);
    monitor.Reset();
    EXPECT_EQ(1, counts->resets);
    monitor.Push(package());
    monitor.Push(package());
    EXPECT_EQ(2, counts->pushes);
    monitor.Undo();
    EXPECT_EQ(2u, monitor.Size());
    EXPECT_TRUE(monitor.CanUndo());
    EXPECT_TRUE(monitor.CanRedo());
    monitor.Reset();
    monitor.Reset();
    EXPECT_EQ(3, counts->resets);
    EXPECT_EQ(0u, monitor.Size());
    monitor.SetObserver(Smart_ptr<SC_CommandMonitorStackObserver>());
    monitor.Push(package());
    EXPECT_EQ(2, counts->pushes);
}

// Each row drives the document's transaction manager with a script and
// checks the commands' log, the events and the history. Script: 'o' open with
// a context, 'O' open without one, a capital letter adds that command ('!'
// after it: its Apply throws), 'c' close with commit, 'n' close without,
// 'b' roll back, 'u' undo, 'r' redo.
TEST(SC_TransactionManager, Scripts)
{
    struct Case
    {
        const char* name;
        const char* script;
        const char* commands;
        const char* events;
        bool canUndo;
        bool open;
    } cases[] = {
        {"commit then undo and redo", "oABcur", "A+ B+ B- A- A* B*", "apply 1 undo 1 redo 1", true, false},
        {"rollback undoes last first", "oABb", "A+ B+ B- A-", "", false, false},
        {"open while open rolls back", "oAoBc", "A+ A- B+", "apply 2", true, false},
        {"command without a transaction is dropped", "AoBcA", "B+", "apply 1", true, false},
        {"commit without commands", "oc", "", "", false, false},
        {"close without commit keeps the changes", "oAn", "A+", "", false, false},
        {"commit without an edit context records nothing", "OAc", "A+", "", false, false},
        {"a throwing command is not kept", "oAB!", "A+", "", false, true},
        {"the next open rolls the earlier commands back", "oAB!oCc", "A+ A- C+", "apply 2", true, false},
        {"close and rollback with nothing open", "cnb", "", "", false, false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc = newDocument();
        Log commands, events;
        EventLogger logger(events);
        doc->AddDocumentObserver(&logger);
        SC_TransactionManager& tm = doc->GetTransactionManager();
        int opened = 0;
        for (const char* s = c.script; *s; ++s)
        {
            const char op = *s;
            if (op >= 'A' && op <= 'Z' && op != 'O')
            {
                const bool throws = s[1] == '!';
                try
                {
                    tm.AddCommand(cmd(commands, std::string(1, op), throws ? '+' : 0));
                    EXPECT_FALSE(throws) << c.name;
                }
                catch (const CsException& e)
                {
                    EXPECT_TRUE(throws) << c.name;
                    EXPECT_EQ(7, e.m_code);
                }
                if (throws)
                    ++s;
                continue;
            }
            switch (op)
            {
            case 'o': tm.OpenTransaction(ctx(std::to_string(++opened))); break;
            case 'O': ++opened; tm.OpenTransaction(Smart_ptr<SC_EditContext>()); break;
            case 'c': tm.CloseTransaction(true); break;
            case 'n': tm.CloseTransaction(false); break;
            case 'b': tm.RollbackTransaction(); break;
            case 'u': doc->Undo(); break;
            case 'r': doc->Redo(); break;
            }
        }
        EXPECT_EQ(c.commands, join(commands)) << c.name;
        EXPECT_EQ(c.events, join(events)) << c.name;
        EXPECT_EQ(c.canUndo, doc->CanUndo()) << c.name;
        EXPECT_EQ(c.open, tm.HasOpenTransaction()) << c.name;
        doc->RemoveDocumentObserver(&logger);
    }
}

// Loading fills the model with no step and no event; saving changes the
// model while writing and the rollback restores it.
TEST(SC_TransactionManager, LoadingAndSavingPatterns)
{
    std::unique_ptr<Scribent_DOM> doc = newDocument();
    Log commands, events;
    EventLogger logger(events);
    doc->AddDocumentObserver(&logger);
    CountingStackObserver* counts = new CountingStackObserver();
    doc->SetCommandStackObserver(Smart_ptr<SC_CommandMonitorStackObserver>(counts));
    SC_TransactionManager& tm = doc->GetTransactionManager();
    // A fake filter adds its commands to whatever transaction is open.
    auto filter = [&](const char* names) {
        for (const char* n = names; *n; ++n)
            tm.AddCommand(cmd(commands, std::string(1, *n)));
    };

    tm.OpenTransaction(Smart_ptr<SC_EditContext>());
    filter("LM");
    tm.CloseTransaction(false);
    EXPECT_EQ("L+ M+", join(commands));
    EXPECT_FALSE(doc->CanUndo());

    commands.clear();
    tm.OpenTransaction(Smart_ptr<SC_EditContext>());
    filter("ST");
    tm.RollbackTransaction();
    EXPECT_EQ("S+ T+ T- S-", join(commands));
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_FALSE(tm.HasOpenTransaction());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(0, counts->pushes);
    doc->RemoveDocumentObserver(&logger);
}

// The before-edit snapshot is taken when the transaction opens and kept in
// the step; the after-edit one after the observers were told. Undo restores
// the after-edit snapshot before the commands and the event, then the
// before-edit one; redo the reverse.
TEST(Scribent_DOM, SnapshotOrderAroundEditUndoAndRedo)
{
    std::unique_ptr<Scribent_DOM> doc = newDocument();
    Log log;
    zvwp::RecordingMomentoFactory factory(log);
    doc->SetMomentoFactory(&factory);
    EventLogger logger(log);
    doc->AddDocumentObserver(&logger);
    CountingStackObserver* counts = new CountingStackObserver();
    doc->SetCommandStackObserver(Smart_ptr<SC_CommandMonitorStackObserver>(counts));
    SC_TransactionManager& tm = doc->GetTransactionManager();

    tm.OpenTransaction(ctx("1"));
    tm.AddCommand(cmd(log, "A"));
    tm.CloseTransaction(true);
    EXPECT_EQ("take 1 A+ apply 1 take 2", join(log));
    EXPECT_EQ(1, counts->pushes);
    Smart_ptr<SC_CommandPackage> top = doc->CommandStackMonitor().Top();
    ASSERT_TRUE(top);
    EXPECT_EQ(1, zvwp::SnapshotId(top->GetBeforeEditSnapshot()));
    EXPECT_EQ(2, zvwp::SnapshotId(top->GetAfterEditSnapshot()));

    log.clear();
    doc->Undo();
    EXPECT_EQ("restore 2 A- undo 1 restore 1", join(log));
    log.clear();
    doc->Redo();
    EXPECT_EQ("restore 1 A* redo 1 restore 2", join(log));

    // Without a factory the snapshots are empty and restoring one is a no-op.
    doc->SetMomentoFactory(nullptr);
    EXPECT_FALSE(doc->getSnapshot());
    log.clear();
    doc->applySnapshot(Smart_ptr<SC_iUiMomento>());
    EXPECT_TRUE(log.empty());
    doc->RemoveDocumentObserver(&logger);
}

// A command failing while a step is undone or redone empties the history
// (the observer is told) and the failure reaches the caller.
TEST(Scribent_DOM, ReplayFailureEmptiesTheHistory)
{
    for (char failing : {'-', '*'})
    {
        std::unique_ptr<Scribent_DOM> doc = newDocument();
        Log log;
        CountingStackObserver* counts = new CountingStackObserver();
        doc->SetCommandStackObserver(Smart_ptr<SC_CommandMonitorStackObserver>(counts));
        SC_TransactionManager& tm = doc->GetTransactionManager();
        tm.OpenTransaction(ctx("1"));
        tm.AddCommand(cmd(log, "A"));
        tm.CloseTransaction(true);
        tm.OpenTransaction(ctx("2"));
        tm.AddCommand(cmd(log, "B"));
        tm.AddCommand(cmd(log, "C", failing));
        tm.CloseTransaction(true);
        if (failing == '*')
            doc->Undo();
        EXPECT_THROW(failing == '-' ? doc->Undo() : doc->Redo(), CsException) << failing;
        EXPECT_FALSE(doc->CanUndo());
        EXPECT_FALSE(doc->CanRedo());
        EXPECT_EQ(0u, doc->CommandStackMonitor().Size());
        EXPECT_EQ(1, counts->resets) << failing;
    }
}

}  // namespace command_stack_test
