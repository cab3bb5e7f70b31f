/*
 * Keeps closed groups of calls on two stacks, one for undo and one for redo, with the newest at
 * the back, and the groups still being filled on a third list whose back is the innermost. A
 * registration lands in the innermost open group; closing that group merges it into its parent or,
 * at the outermost level, puts it on a stack chosen by whether an undo is running. undo() and
 * redo() share run(), which takes a group off one stack and gathers what its calls register into a
 * group for the other. Entries hold their targets weakly, so a target may die before its call is
 * due.
 */
#include "platform/controls/PfUndoManager.h"

#include "foundation/base/CsException.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"

namespace pf {

const char* const UndoManager::CheckpointNotification = "UndoManagerCheckpointNotification";
const char* const UndoManager::WillUndoChangeNotification = "UndoManagerWillUndoChangeNotification";
const char* const UndoManager::WillRedoChangeNotification = "UndoManagerWillRedoChangeNotification";
const char* const UndoManager::DidUndoChangeNotification = "UndoManagerDidUndoChangeNotification";
const char* const UndoManager::DidRedoChangeNotification = "UndoManagerDidRedoChangeNotification";
const char* const UndoManager::DidOpenUndoGroupNotification = "UndoManagerDidOpenUndoGroupNotification";
const char* const UndoManager::WillCloseUndoGroupNotification = "UndoManagerWillCloseUndoGroupNotification";

UndoManager::UndoManager()
{
    // The group an event opened closes at the end of the turn. The observer
    // holds no reference: the manager removes it when it goes.
    m_turnObserver = RunLoop::main().addTurnObserver([this] { endEventGroup(); });
}

UndoManager::~UndoManager()
{
    if (m_turnObserver >= 0)
        RunLoop::main().removeTurnObserver(m_turnObserver);
}

void UndoManager::post(const char* name)
{
    NotificationCenter::defaultCenter().post(name, this);
}

void UndoManager::beginUndoGrouping()
{
    // The group is pushed before the posts, so observers already see the new level in
    // groupingLevel(). Only a nested group posts a checkpoint here.
    m_open.push_back(std::make_shared<Group>());
    if (m_open.size() > 1)
        post(CheckpointNotification);
    post(DidOpenUndoGroupNotification);
}

void UndoManager::endUndoGrouping()
{
    if (m_open.empty())
        throw CsException(1004);
    // Both posts come before the pop, so observers can still register into or name the group that
    // is closing.
    post(CheckpointNotification);
    post(WillCloseUndoGroupNotification);
    GroupRef group = m_open.back();
    m_open.pop_back();
    if (m_open.empty())
        m_eventGroupOpen = false;
    closeInto(group);
}

void UndoManager::closeInto(GroupRef group)
{
    if (!m_open.empty())
    {
        // A nested group joins its parent, keeping its order.
        Group& parent = *m_open.back();
        // Entries are appended in registration order, so a later undo, walking backwards, reverses
        // the nested calls before the parent's earlier ones. Parent A, B with nested C, D becomes
        // A, B, C, D and runs D, C, B, A.
        for (Entry& e : group->entries)
            parent.entries.push_back(std::move(e));
        // A named nested group renames its parent; an unnamed one leaves the parent's name alone.
        if (!group->name.empty())
            parent.name = group->name;
        return;
    }
    if (group->entries.empty())
        return;
    if (m_undoing)
        m_redo.push_back(group);
    else
    {
        m_undo.push_back(group);
        trim();
    }
}

void UndoManager::trim()
{
    // The oldest groups sit at the front: with 5 groups and a limit of 3, the first 2 are erased.
    if (m_levels > 0 && m_undo.size() > m_levels)
        m_undo.erase(m_undo.begin(), m_undo.begin() + (m_undo.size() - m_levels));
}

void UndoManager::setLevelsOfUndo(size_t levels)
{
    m_levels = levels;
    trim();
    // The front of the redo stack holds what would be redone last. After undoing C, B and A it is
    // C, B, A, and a limit of 2 drops C.
    if (m_levels > 0 && m_redo.size() > m_levels)
        m_redo.erase(m_redo.begin(), m_redo.begin() + (m_redo.size() - m_levels));
}

void UndoManager::enableUndoRegistration()
{
    // Throws on an enable without a matching disable, so the count cannot fall below zero here.
    if (m_disabled == 0)
        throw CsException(1004);
    --m_disabled;
}

void UndoManager::registerUndoWithTarget(const Ref<Object>& target, Call call)
{
    // Checked before anything else, so an ignored registration neither opens a group nor clears
    // the redo stack.
    if (m_disabled > 0 || !target || !call)
        return;
    if (m_open.empty())
    {
        if (!m_groupsByEvent)
            throw CsException(1004);
        beginUndoGrouping();
        m_eventGroupOpen = true;
    }
    // Calls run by redo() register too; clearing then would lose the groups still waiting to be
    // redone.
    if (!m_undoing && !m_redoing)
        m_redo.clear();
    m_open.back()->entries.push_back(Entry{target, std::move(call)});
}

void UndoManager::endEventGroup()
{
    // With an explicit group still nested inside the event's group the level is 2 or more, and
    // nothing closes this time.
    if (m_eventGroupOpen && m_open.size() == 1)
        endUndoGrouping();
}

void UndoManager::removeAllActions()
{
    // Open groups are dropped as well, so an endUndoGrouping() that follows finds none and throws.
    m_undo.clear();
    m_redo.clear();
    m_open.clear();
    m_eventGroupOpen = false;
}

void UndoManager::removeAllActionsWithTarget(const Object* target)
{
    auto strip = [target](std::vector<GroupRef>& stack) {
        for (auto it = stack.begin(); it != stack.end();)
        {
            auto& entries = (*it)->entries;
            for (auto e = entries.begin(); e != entries.end();)
            {
                Ref<Object> t = e->target.lock();
                // Entries whose target has died are swept out of both stacks along the way.
                if (!t || t.get() == target)
                    e = entries.erase(e);
                else
                    ++e;
            }
            // A group left without entries goes too, so that no undo or redo step does nothing.
            it = entries.empty() ? stack.erase(it) : it + 1;
        }
    };
    strip(m_undo);
    strip(m_redo);
    // Open groups stay even when emptied, because their begin still awaits its end.
    for (GroupRef& g : m_open)
        for (auto e = g->entries.begin(); e != g->entries.end();)
            e = e->target.lock().get() == target ? g->entries.erase(e) : e + 1;
}

bool UndoManager::canUndo() const
{
    if (!m_undo.empty())
        return true;
    // The event's group counts because undo() closes it first, which makes it the top group.
    return m_eventGroupOpen && m_open.size() == 1 && !m_open.back()->entries.empty();
}

bool UndoManager::canRedo() const
{
    return !m_redo.empty();
}

void UndoManager::run(std::vector<GroupRef>& from, bool undoing)
{
    // The local reference keeps the group alive once it is off the stack, while its calls run.
    GroupRef group = from.back();
    from.pop_back();
    // The actions run inside a group of their own, which collects what they
    // register for the way back.
    beginUndoGrouping();
    // The name travels with the group, so an undone "Typing" is offered for redo as "Typing".
    m_open.back()->name = group->name;
    (undoing ? m_undoing : m_redoing) = true;
    for (auto it = group->entries.rbegin(); it != group->entries.rend(); ++it)
        if (Ref<Object> target = it->target.lock())
            it->call(*target);
    if (undoing)
    {
        // Registrations during undo go to the redo stack.
        GroupRef back = m_open.back();
        m_open.pop_back();
        m_undoing = true;
        // undo() lets no group stay open, so the collected group goes to the redo stack, or
        // nowhere when empty.
        closeInto(back);
        m_undoing = false;
    }
    else
    {
        GroupRef back = m_open.back();
        m_open.pop_back();
        m_redoing = false;
        if (!back->entries.empty())
        {
            m_undo.push_back(back);
            trim();
        }
    }
    m_undoing = false;
    m_redoing = false;
}

void UndoManager::undo()
{
    // Closing first turns what this turn has registered into the top group, the one undone below.
    endEventGroup();
    if (!m_open.empty())
        throw CsException(1004);
    if (m_undo.empty())
        return;
    post(CheckpointNotification);
    post(WillUndoChangeNotification);
    run(m_undo, true);
    post(DidUndoChangeNotification);
}

void UndoManager::redo()
{
    if (!m_open.empty())
        throw CsException(1004);
    if (m_redo.empty())
        return;
    post(CheckpointNotification);
    post(WillRedoChangeNotification);
    run(m_redo, false);
    post(DidRedoChangeNotification);
}

void UndoManager::undoNestedGroup()
{
    if (m_open.size() != 1)
        throw CsException(1004);
    GroupRef group = m_open.back();
    m_open.pop_back();
    m_eventGroupOpen = false;
    // While set, calls that register leave the redo stack untouched.
    m_undoing = true;
    for (auto it = group->entries.rbegin(); it != group->entries.rend(); ++it)
        if (Ref<Object> target = it->target.lock())
            it->call(*target);
    m_undoing = false;
}

void UndoManager::setActionName(const std::string& name)
{
    if (!m_open.empty())
        m_open.back()->name = name;
    else if (!m_undo.empty())
        m_undo.back()->name = name;
}

std::string UndoManager::undoActionName() const
{
    // Same condition as in canUndo(), so the name belongs to the group undo() would take.
    if (m_eventGroupOpen && m_open.size() == 1 && !m_open.back()->entries.empty())
        return m_open.back()->name;
    return m_undo.empty() ? std::string() : m_undo.back()->name;
}

std::string UndoManager::redoActionName() const
{
    return m_redo.empty() ? std::string() : m_redo.back()->name;
}

std::string UndoManager::undoMenuTitleForUndoActionName(const std::string& name)
{
    return name.empty() ? "Undo" : "Undo " + name;
}

std::string UndoManager::redoMenuTitleForUndoActionName(const std::string& name)
{
    return name.empty() ? "Redo" : "Redo " + name;
}

std::string UndoManager::undoMenuItemTitle() const
{
    return undoMenuTitleForUndoActionName(undoActionName());
}

std::string UndoManager::redoMenuItemTitle() const
{
    return redoMenuTitleForUndoActionName(redoActionName());
}

} // namespace pf
