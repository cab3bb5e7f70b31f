/*
 * Keeps one command's state and tells its observers of changes, and performs its action on a
 * weakly held delegate. Setters store the new value before they notify, and they walk a copy of
 * the observer array, so an observer may register or unregister while being called. Groups hold
 * only member ids; parents and siblings are looked up through the owning list, and without a list
 * those look-ups find nothing. The list must therefore be set before the id, because setting a
 * group's id is what links its members to it.
 */
#include "apps/kit/commands/CommandController.h"

#include <algorithm>

#include "apps/kit/commands/CommandList.h"

CommandController::CommandController(int type) : m_type(type)
{
    m_observers.reserve(3);
    if (isGroupType())
    {
        // Only group kinds get the array. The member methods test for its presence, not for the
        // type, and so do nothing on other kinds.
        m_members.emplace();
        m_members->reserve(3);
    }
}

void CommandController::setCommandControllerId(uint32_t id)
{
    m_id = id;
    if (!isGroupType())
        return;
    pf::Ref<CommandList> list = commandList();
    if (!list)
        return;
    const std::vector<uint32_t> members = *m_members;
    // Ids the list does not know yet are passed over. Adding a member later does not link it; the
    // group's id has to be set again for that.
    for (uint32_t member : members)
        if (pf::Ref<CommandController> c = list->getCommandByCommandId(member))
            c->setParentCommandControllerId(int(id));
}

void CommandController::setCaption(const std::optional<std::u16string>& caption)
{
    // Equal texts end here, so a caller passing caption() back never gets its text moved away
    // below. Two unset captions do not count as equal and are still announced.
    if (m_caption && caption && *m_caption == *caption)
        return;
    const std::optional<std::u16string> old = std::move(m_caption);
    m_caption = caption;
    // The copy holds references, so an observer unregistered during the walk stays alive and still
    // hears this change.
    const auto observers = m_observers;
    for (const auto& o : observers)
        if (o->responds("captionChanged:to:"))
            o->captionChangedTo(old, m_caption);
}

void CommandController::setDescription(const std::optional<std::u16string>& description)
{
    // As with the caption, only two set and equal texts are dropped; unset to unset goes through.
    if (m_description && description && *m_description == *description)
        return;
    const std::optional<std::u16string> old = std::move(m_description);
    m_description = description;
    const auto observers = m_observers;
    for (const auto& o : observers)
        if (o->responds("descriptionChanged:to:"))
            o->descriptionChangedTo(old, m_description);
}

_Position2D CommandController::iconIndex() const
{
    if (m_type == kTypeToggle && m_state == kStateChecked)
        return m_stickyIconIndex;
    return m_iconIndex;
}

void CommandController::setIconIndex(_Position2D index)
{
    if (index == m_iconIndex)
        return;
    const _Position2D old = m_iconIndex;
    m_iconIndex = index;
    const auto observers = m_observers;
    for (const auto& o : observers)
        if (o->responds("iconIndexChanged:to:"))
            o->iconIndexChangedTo(old, index);
}

// Selecting a member of an exclusive group first resets the member selected before, so observers
// hear the old one go 4 to 1 before this one goes 1 to 4. The nested call sets the normal state
// and thus does not enter the group branch again.
void CommandController::setState(int state)
{
    if (state == m_state)
        return;
    const int old = m_state;
    m_state = state;
    if (state == kStateSelected)
    {
        pf::Ref<CommandController> parent = parentCommandController();
        pf::Ref<CommandList> list = commandList();
        if (parent && parent->type() == kTypeExclusiveGroup && list && parent->allCommands())
        {
            // Copied because resetting a sibling calls its observers, which may edit the group's
            // members.
            const std::vector<uint32_t> members = *parent->allCommands();
            for (uint32_t id : members)
            {
                pf::Ref<CommandController> other = list->getCommandByCommandId(id);
                // This command already carries the selected state, so without the identity test it
                // could find and reset itself.
                if (other && other.get() != this && other->state() == kStateSelected)
                {
                    other->setState(kStateNormal);
                    // At most one other member is selected, so the search can end here.
                    break;
                }
            }
        }
    }
    const auto observers = m_observers;
    for (const auto& o : observers)
        if (o->responds("stateChanged:to:"))
            o->stateChangedTo(old, state);
    m_stateObservable.set(state);
}

pf::ImageRef CommandController::getIcon() const
{
    pf::Ref<CommandList> list = commandList();
    // Passes the stored cell, not iconIndex(): the sticky cell plays no part, and a checked look
    // comes from the list's checked table.
    return list ? list->getIconByIndexWithState(m_iconIndex, m_state) : nullptr;
}

void CommandController::registerObserver(const pf::Ref<CommandControllerObserver>& observer)
{
    // An observer registered twice would hear everything twice. The stored reference keeps it
    // alive until it is unregistered.
    if (!observer || std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
        return;
    m_observers.push_back(observer);
}

void CommandController::unregisterObserver(const CommandControllerObserver* observer)
{
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
                           [observer](const pf::Ref<CommandControllerObserver>& o) { return o.get() == observer; });
    if (it != m_observers.end())
        m_observers.erase(it);
}

// The command must itself be held by a pf::Ref, since it takes a reference to itself for the
// length of the call.
void CommandController::fireWithSender(pf::Object* sender)
{
    if (m_state == kStateDisabled)
        return;
    // Kept alive through the action, which may drop the command from its list.
    pf::Ref<CommandController> self = std::static_pointer_cast<CommandController>(shared_from_this());
    // The flip is written directly, so no state change is announced, but the action and observers
    // already see the new state. A selected toggle keeps its state.
    if (m_type == kTypeToggle)
    {
        if (m_state == kStateNormal)
            m_state = kStateChecked;
        else if (m_state == kStateChecked)
            m_state = kStateNormal;
    }
    // One copy serves both passes, so whoever hears will-fire also hears fired, even if the action
    // unregisters it.
    const auto observers = m_observers;
    for (const auto& o : observers)
        if (o->responds("willFireWithSender:"))
            o->willFireWithSender(sender);
    // The locked reference keeps the delegate alive during the action. With no action or no
    // delegate, the observers are still told.
    if (m_selector)
        if (pf::Ref<pf::Object> target = m_delegate.lock())
        {
            // Held here because the action may replace the command's argument while using the
            // pointer.
            const pf::Ref<pf::Object> argument = m_argument;
            m_selector(*target, sender, argument.get());
        }
    for (const auto& o : observers)
        if (o->responds("firedWithSender:"))
            o->firedWithSender(sender);
}

void CommandController::addCommand(uint32_t id)
{
    if (m_members)
        m_members->push_back(id);
}

void CommandController::setCommandAtIndex(uint32_t id, uint32_t index)
{
    if (!m_members)
        return;
    // An index past the end leaves no gap: index 40 on three members stores the id at index 3.
    if (index < m_members->size())
        (*m_members)[index] = id;
    else
        m_members->push_back(id);
}

uint32_t CommandController::getCommandAtIndex(uint32_t index) const
{
    // A stored separator reads the same as an index outside the members; commandCount() tells them
    // apart.
    return m_members && index < m_members->size() ? (*m_members)[index] : SEPARATOR_ID;
}

void CommandController::deleteCommandAtIndex(uint32_t index)
{
    if (m_members && index < m_members->size())
        m_members->erase(m_members->begin() + index);
}

void CommandController::deleteCommandByCommandId(uint32_t id)
{
    if (!m_members)
        return;
    // Takes out the first occurrence only: 7, 1024, 7 becomes 1024, 7.
    auto it = std::find(m_members->begin(), m_members->end(), id);
    if (it != m_members->end())
        m_members->erase(it);
}

uint32_t CommandController::commandCount() const
{
    return m_members ? uint32_t(m_members->size()) : 0;
}

pf::Ref<CommandController> CommandController::parentCommandController() const
{
    // -1 marks a command without a parent. A parent id whose group has left the list also gives
    // null.
    if (m_parentId == -1)
        return nullptr;
    pf::Ref<CommandList> list = commandList();
    return list ? list->getCommandByCommandId(uint32_t(m_parentId)) : nullptr;
}
