#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/kit/commands/Position2D.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfImage.h"

class CommandController;
class CommandList;

// What toolbars and bars hear from a command they show. Every method is
// optional: it is sent only when responds() names it.
class CommandControllerObserver
{
public:
    virtual ~CommandControllerObserver() = default;
    // "willFireWithSender:", "firedWithSender:", "stateChanged:to:",
    // "iconIndexChanged:to:", "captionChanged:to:", "descriptionChanged:to:".
    virtual bool responds(const char* /*selector*/) const { return false; }
    virtual void willFireWithSender(pf::Object* /*sender*/) {}
    virtual void firedWithSender(pf::Object* /*sender*/) {}
    virtual void stateChangedTo(int /*oldState*/, int /*newState*/) {}
    virtual void iconIndexChangedTo(_Position2D /*oldIndex*/, _Position2D /*newIndex*/) {}
    virtual void captionChangedTo(const std::optional<std::u16string>& /*oldCaption*/,
                                  const std::optional<std::u16string>& /*newCaption*/) {}
    virtual void descriptionChangedTo(const std::optional<std::u16string>& /*oldDescription*/,
                                      const std::optional<std::u16string>& /*newDescription*/) {}
};

// One button's command: its kind, state, texts, icon cells and action.
class CommandController : public pf::Object
{
public:
    enum Type
    {
        kTypePlain = 1,          // firing performs the action
        kTypeToggle = 2,         // firing flips the state between 1 and 2
        kTypeGroup = 3,          // ordered member ids, a nested bar
        kTypeExclusiveGroup = 4, // members of which at most one is selected
    };
    enum State
    {
        kStateNormal = 1,
        kStateChecked = 2,
        kStateDisabled = 3,
        kStateSelected = 4, // the selected member of an exclusive group
    };

    // The action: called on the delegate with the sender and, when the
    // command has one, its argument (else null).
    using Selector = std::function<void(pf::Object& delegate, pf::Object* sender, pf::Object* argument)>;
    template <class T> static Selector selector(void (T::*member)(pf::Object* sender))
    {
        return [member](pf::Object& d, pf::Object* sender, pf::Object*) { (static_cast<T&>(d).*member)(sender); };
    }
    template <class T> static Selector selector(void (T::*member)(pf::Object* sender, pf::Object* argument))
    {
        return [member](pf::Object& d, pf::Object* sender, pf::Object* argument) {
            (static_cast<T&>(d).*member)(sender, argument);
        };
    }

    explicit CommandController(int type);

    int type() const { return m_type; }
    bool isGroupType() const { return m_type == kTypeGroup || m_type == kTypeExclusiveGroup; }

    uint32_t commandControllerId() const { return m_id; }
    // For a group, also names this id as the parent of every member the
    // list holds (so members are added to the list before their group).
    void setCommandControllerId(uint32_t id);

    const std::optional<std::u16string>& caption() const { return m_caption; }
    void setCaption(const std::optional<std::u16string>& caption);
    const std::optional<std::u16string>& description() const { return m_description; }
    void setDescription(const std::optional<std::u16string>& description);

    // The sticky cell for a checked toggle, else the stored one.
    _Position2D iconIndex() const;
    void setIconIndex(_Position2D index);
    _Position2D stickyIconIndex() const { return m_stickyIconIndex; }
    void setStickyIconIndex(_Position2D index) { m_stickyIconIndex = index; }

    int state() const { return m_state; }
    void setState(int state);
    // Heard on every change made by setState (not by firing a toggle), on
    // the thread that made it.
    pf::Observable<int>& stateObservable() { return m_stateObservable; }

    const pf::Weak<pf::Object>& delegate() const { return m_delegate; }
    void setDelegate(const pf::Weak<pf::Object>& delegate) { m_delegate = delegate; }
    const Selector& selector() const { return m_selector; }
    void setSelector(Selector selector) { m_selector = std::move(selector); }
    const pf::Ref<pf::Object>& argument() const { return m_argument; }
    void setArgument(const pf::Ref<pf::Object>& argument) { m_argument = argument; }

    // The list holding the command. Not retained: the list retains its
    // commands, and with counted references a command retaining its list
    // would keep both alive forever.
    pf::Ref<CommandList> commandList() const { return m_commandList.lock(); }
    void setCommandList(const pf::Ref<CommandList>& list) { m_commandList = list; }

    const pf::Ref<pf::Object>& appPresentationID() const { return m_appPresentationID; }
    void setAppPresentationID(const pf::Ref<pf::Object>& tag) { m_appPresentationID = tag; }
    uint32_t priority() const { return m_priority; }
    void setPriority(uint32_t p) { m_priority = p; }
    bool bTop() const { return m_bTop; }
    void setBTop(bool top) { m_bTop = top; }
    int uiStyle() const { return m_uiStyle; }
    void setUiStyle(int style) { m_uiStyle = style; }
    int parentCommandControllerId() const { return m_parentId; }
    void setParentCommandControllerId(int id) { m_parentId = id; }
    float width() const { return m_width; }
    void setWidth(float w) { m_width = w; }
    bool dismissPopoverOnButtonPressed() const { return m_dismissPopover; }
    void setDismissPopoverOnButtonPressed(bool d) { m_dismissPopover = d; }

    // The icon the list's tables give for the stored cell and the state.
    pf::ImageRef getIcon() const;

    void registerObserver(const pf::Ref<CommandControllerObserver>& observer);
    void unregisterObserver(const CommandControllerObserver* observer);
    const std::vector<pf::Ref<CommandControllerObserver>>& observers() const { return m_observers; }

    // Does nothing while disabled; a toggle flips its state first, then
    // will-fire, the action, fired.
    void fireWithSender(pf::Object* sender);

    // Members of a group (nothing for other kinds: an index outside the
    // members reads as 0 and changes nothing).
    void addCommand(uint32_t id);
    void setCommandAtIndex(uint32_t id, uint32_t index);
    uint32_t getCommandAtIndex(uint32_t index) const;
    void deleteCommandAtIndex(uint32_t index);
    void deleteCommandByCommandId(uint32_t id);
    uint32_t commandCount() const;
    // The member array itself; null for a command that is no group.
    std::vector<uint32_t>* allCommands() { return m_members ? &*m_members : nullptr; }

    // The group listing this command, found in its list; null when none.
    pf::Ref<CommandController> parentCommandController() const;

private:
    int m_type;
    uint32_t m_id = 0;
    std::optional<std::u16string> m_caption;
    std::optional<std::u16string> m_description;
    _Position2D m_iconIndex;
    _Position2D m_stickyIconIndex;
    int m_state = kStateNormal;
    pf::Observable<int> m_stateObservable{kStateNormal};
    pf::Weak<pf::Object> m_delegate;
    Selector m_selector;
    pf::Ref<pf::Object> m_argument;
    std::vector<pf::Ref<CommandControllerObserver>> m_observers;
    std::optional<std::vector<uint32_t>> m_members;
    pf::Weak<CommandList> m_commandList;
    pf::Ref<pf::Object> m_appPresentationID;
    uint32_t m_priority = 0;
    bool m_bTop = false;
    int m_uiStyle = 0;
    int m_parentId = -1;
    float m_width = 0;
    bool m_dismissPopover = true;
};
