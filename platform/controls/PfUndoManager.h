#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"

namespace pf {

// Undo and redo stacks of groups of registered actions. While grouping by
// event (the default), the first registration outside any group opens one
// that closes at the end of the run-loop turn. Undoing a group runs its
// actions last first; what they register meanwhile forms the redo group
// (and the other way round). A new registration outside undo and redo
// clears the redo stack. Empty groups are dropped when they close.
class UndoManager : public Object
{
public:
    // Notifications, posted with the manager as the object.
    static const char* const CheckpointNotification;
    static const char* const WillUndoChangeNotification;
    static const char* const WillRedoChangeNotification;
    static const char* const DidUndoChangeNotification;
    static const char* const DidRedoChangeNotification;
    static const char* const DidOpenUndoGroupNotification;
    static const char* const WillCloseUndoGroupNotification;

    UndoManager();
    ~UndoManager() override;

    using Call = std::function<void(Object& target)>;
    // Runs call on the target when undone; nothing when the target is gone
    // by then. Ignored while registration is disabled.
    void registerUndoWithTarget(const Ref<Object>& target, Call call);
    void removeAllActions();
    void removeAllActionsWithTarget(const Object* target);

    void beginUndoGrouping();
    // Throws CsException 1004 when no group is open.
    void endUndoGrouping();
    int groupingLevel() const { return int(m_open.size()); }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool g) { m_groupsByEvent = g; }

    // How many groups the undo stack keeps (0: no limit); the oldest go.
    size_t levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(size_t levels);

    // Counted: registration is enabled again after as many enables as
    // there were disables.
    void disableUndoRegistration() { ++m_disabled; }
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    bool canUndo() const;
    bool canRedo() const;
    // How many groups can be undone and redone.
    size_t undoCount() const { return m_undo.size(); }
    size_t redoCount() const { return m_redo.size(); }
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }
    // Closes the group made by the event if one is open, then undoes the
    // top group. Throws CsException 1004 when an explicit group is open.
    void undo();
    void redo();
    // Undoes the actions of the open group (level 1) without making redo.
    void undoNestedGroup();

    // Names the open group (or, with none open, the last one closed).
    void setActionName(const std::string& name);
    std::string undoActionName() const;
    std::string redoActionName() const;
    // "Undo" / "Redo" followed by the name when there is one.
    std::string undoMenuItemTitle() const;
    std::string redoMenuItemTitle() const;
    static std::string undoMenuTitleForUndoActionName(const std::string& name);
    static std::string redoMenuTitleForUndoActionName(const std::string& name);

    // Closes the group the event opened; what the end of each run-loop turn
    // does.
    void endEventGroup();

private:
    struct Entry
    {
        Weak<Object> target;
        Call call;
    };
    struct Group
    {
        std::vector<Entry> entries;
        std::string name;
    };
    using GroupRef = std::shared_ptr<Group>;
    void closeInto(GroupRef group);
    void run(std::vector<GroupRef>& from, bool undoing);
    void post(const char* name);
    void trim();

    std::vector<GroupRef> m_undo;
    std::vector<GroupRef> m_redo;
    std::vector<GroupRef> m_open;
    bool m_eventGroupOpen = false;
    bool m_groupsByEvent = true;
    size_t m_levels = 0;
    int m_disabled = 0;
    bool m_undoing = false;
    bool m_redoing = false;
    int m_turnObserver = -1;
};

} // namespace pf
