/*
 * Commands that change the structure of a presentation: the children of a container, the slide
 * list and the picture store. Running one returns the command that undoes it. Insertions and
 * removals build their counterpart from the same index, while a reorder and a picture change turn
 * their own fields round and return themselves. Commands keep references to the container or
 * presentation, so these must outlive them.
 */
#include "engines/presentation/commands/StructureCommands.h"

#include "engines/presentation/commands/CommandOfKind.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/SetStyledTextCommand.h"
#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/objects/PZ_ObjectContainer.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {

InsertChildCommand::InsertChildCommand(PZ_ObjectContainer& container, PZ_Object* child, uint32_t index)
    : m_container(container), m_child(child), m_index(index)
{
}

InsertChildCommand::~InsertChildCommand()
{
    // A child never inserted is still this command's.
    delete m_child;
}

CommandPtr InsertChildCommand::execute()
{
    // Null after the first run: a further run inserts nothing and just hands out another removal
    // for the index.
    if (m_child)
    {
        m_container.InsertChild(*m_child, m_index);
        // Ownership passes to the container here; with the pointer still set, the destructor would
        // delete an object the container holds.
        m_child = nullptr;
    }
    return CommandPtr(new RemoveChildCommand(m_container, m_index));
}

RemoveChildCommand::RemoveChildCommand(PZ_ObjectContainer& container, uint32_t index)
    : m_container(container), m_index(index)
{
}

CommandPtr RemoveChildCommand::execute()
{
    PZ_Object* child = m_container.GiveUpChildOwnership(m_index);
    // The new command owns the detached child from here on, so dropping it unexecuted deletes the
    // child.
    return CommandPtr(new InsertChildCommand(m_container, child, m_index));
}

namespace {

// The object a centre, size, rotation or styled-text command changes; null
// for any other command.
const PZ_Object* changedObject(const Command<CommandVisitor>& command)
{
    // The target is known only as a capability, so the dynamic_cast crosses over to the PZ_Object
    // of the same instance, which can then be compared with a container's child.
    if (const auto* c = commandOfKind<PropertySetCommand<CenterProperty>, CommandVisitor>(command))
        return dynamic_cast<const PZ_Object*>(&c->target());
    if (const auto* c = commandOfKind<PropertySetCommand<SizeProperty>, CommandVisitor>(command))
        return dynamic_cast<const PZ_Object*>(&c->target());
    if (const auto* c = commandOfKind<PropertySetCommand<RotationProperty>, CommandVisitor>(command))
        return dynamic_cast<const PZ_Object*>(&c->target());
    if (const auto* c = commandOfKind<SetStyledTextCommand, CommandVisitor>(command))
        return dynamic_cast<const PZ_Object*>(&c->target());
    return nullptr;
}

} // namespace

bool RemoveChildCommand::canMerge(const Command<CommandVisitor>& other, bool otherFirst) const
{
    // Only a change made before the removal can be absorbed. The index is read against the
    // container as it stands at the call, so it means the child to be removed only while the
    // removal has not run; the bound keeps GetChild within the children.
    if (!otherFirst || m_index >= m_container.NumChildren())
        return false;
    const PZ_Object* changed = changedObject(other);
    // Compared by identity with the direct child: a change to something nested inside it does not
    // match.
    return changed && changed == m_container.GetChild(m_index);
}

bool RemoveChildCommand::tryMerge(const Command<CommandVisitor>& other, bool otherFirst)
{
    // The change vanishes with the child: nothing to keep.
    return canMerge(other, otherFirst);
}

ReorderChildCommand::ReorderChildCommand(PZ_ObjectContainer& container, uint32_t from, uint32_t to)
    : m_container(container), m_from(from), m_to(to)
{
}

CommandPtr ReorderChildCommand::execute()
{
    m_container.ReorderChild(m_from, m_to);
    // After a run the fields describe the way back: 0 to 2 becomes 2 to 0, and from() and to()
    // report that pair.
    const uint32_t from = m_from;
    m_from = m_to;
    m_to = from;
    return CommandPtr(this);
}

bool ReorderChildCommand::canMerge(const Command<CommandVisitor>& other, bool otherFirst) const
{
    const ReorderChildCommand* move = commandOfKind<ReorderChildCommand, CommandVisitor>(other);
    if (!move || &move->m_container != &m_container)
        return false;
    // The moves must meet at one index, so that both carry the same child. For a move 1 to 3, an
    // earlier 0 to 1 or a later 3 to 2 chains.
    return otherFirst ? move->m_to == m_from : move->m_from == m_to;
}

bool ReorderChildCommand::tryMerge(const Command<CommandVisitor>& other, bool otherFirst)
{
    if (!canMerge(other, otherFirst))
        return false;
    const ReorderChildCommand& move = *commandOfKind<ReorderChildCommand, CommandVisitor>(other);
    // The shared index drops out: 1 to 3 becomes 0 to 3 with an earlier 0 to 1, or 1 to 2 with a
    // later 3 to 2. Both ends may become equal, as with 0 to 1 then 1 to 0; the command stays.
    if (otherFirst)
        m_from = move.m_from;
    else
        m_to = move.m_to;
    return true;
}

InsertSlideCommand::InsertSlideCommand(const Smart_ptr<PZ_Slide>& slide, PZ_Presentation& presentation,
                                       uint32_t index)
    : m_slide(slide), m_presentation(presentation), m_index(index)
{
}

CommandPtr InsertSlideCommand::execute()
{
    m_presentation.InsertSlide(m_slide, m_index);
    return CommandPtr(new RemoveSlideCommand(m_presentation, m_index));
}

RemoveSlideCommand::RemoveSlideCommand(PZ_Presentation& presentation, uint32_t index)
    : m_presentation(presentation), m_index(index)
{
}

CommandPtr RemoveSlideCommand::execute()
{
    // Taken before the deletion, since the index no longer leads to this slide afterwards; the
    // reference keeps it alive for the inverse.
    Smart_ptr<PZ_Slide> slide = m_presentation.Slide(m_index);
    m_presentation.DeleteSlide(m_index);
    return CommandPtr(new InsertSlideCommand(slide, m_presentation, m_index));
}

RemoveSlideCommandByRefId::RemoveSlideCommandByRefId(PZ_Presentation& presentation, uint32_t refId)
    : m_presentation(presentation), m_refId(refId)
{
}

CommandPtr RemoveSlideCommandByRefId::execute()
{
    // Looked up at each run, so earlier steps of an aggregate may shift the slide. Numbers count
    // from 1 and 0 means not found: number 3 is index 2.
    const uint32_t number = m_presentation.FindSlideNumberByRefId(m_refId);
    if (number == 0)
        throw CsException(1005);
    // A local object is enough because its execute returns a separate insertion command, not
    // itself.
    RemoveSlideCommand removal(m_presentation, number - 1);
    return removal.execute();
}

SetImageCommand::SetImageCommand(PZ_Presentation& presentation, const Smart_ptr<PZ_ImageBase>& image, uint32_t id)
    : m_presentation(presentation), m_image(image), m_id(id)
{
}

SetImageCommand::~SetImageCommand() {}

CommandPtr SetImageCommand::execute()
{
    PZ_ImageList& store = m_presentation.GetImageList();
    // Fetched before the store changes. With an empty id, the first run stores the picture and
    // keeps null; the second then deletes the id and keeps the picture again.
    Smart_ptr<PZ_ImageBase> previous = store.GetImage(m_id);
    if (m_image)
        store.SetImage(m_image, m_id);
    else
        store.DeleteImage(m_id);
    m_image = previous;
    return CommandPtr(this);
}

CommandPtr createInsertChildCommand(PZ_Object* child, PZ_ObjectContainer& container, unsigned int index)
{
    return CommandPtr(new InsertChildCommand(container, child, index));
}

CommandPtr createRemoveChildCommand(PZ_ObjectContainer& container, unsigned int index)
{
    return CommandPtr(new RemoveChildCommand(container, index));
}

CommandPtr createReorderChildCommand(PZ_ObjectContainer& container, unsigned int from, unsigned int to)
{
    return CommandPtr(new ReorderChildCommand(container, from, to));
}

CommandPtr createInsertSlideCommand(const Smart_ptr<PZ_Slide>& slide, PZ_Presentation& presentation,
                                    unsigned int index)
{
    return CommandPtr(new InsertSlideCommand(slide, presentation, index));
}

CommandPtr createRemoveSlideCommandByRefId(PZ_Presentation& presentation, unsigned int refId)
{
    // The ref id is not checked here; an unknown one shows up when the command runs.
    return CommandPtr(new RemoveSlideCommandByRefId(presentation, refId));
}

CommandPtr createSetImageCommand(PZ_Presentation& presentation, const Smart_ptr<PZ_ImageBase>& image,
                                 unsigned int id)
{
    return CommandPtr(new SetImageCommand(presentation, image, id));
}

} // namespace PZEngine
} // namespace ORX
