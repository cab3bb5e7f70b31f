#pragma once
#include <cstdint>

#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UndoManager.h"

namespace ORX {
namespace PZEngine {

class PZ_ImageBase;
class PZ_Object;
class PZ_ObjectContainer;
class PZ_Presentation;
class PZ_Slide;

typedef Smart_ptr<Command<CommandVisitor>> CommandPtr;

// Puts a child into a container at an index. The command owns the child
// until it is inserted; one dropped before that deletes it.
class InsertChildCommand : public Command<CommandVisitor>
{
public:
    InsertChildCommand(PZ_ObjectContainer& container, PZ_Object* child, uint32_t index);
    ~InsertChildCommand() override;
    CommandPtr execute() override;

private:
    PZ_ObjectContainer& m_container;
    PZ_Object* m_child;
    uint32_t m_index;
};

// Takes the child at an index out of its container. The inverse puts the
// very same object back.
class RemoveChildCommand : public Command<CommandVisitor>
{
public:
    RemoveChildCommand(PZ_ObjectContainer& container, uint32_t index);
    CommandPtr execute() override;
    // Changes of the child now at the index that came first (its centre,
    // size, rotation or text) vanish with it: they merge without a change.
    bool tryMerge(const Command<CommandVisitor>& other, bool otherFirst) override;
    bool canMerge(const Command<CommandVisitor>& other, bool otherFirst) const override;

private:
    PZ_ObjectContainer& m_container;
    uint32_t m_index;
};

// Moves a child of a container from one index to another; executing it
// swaps the two, so it is its own inverse.
class ReorderChildCommand : public Command<CommandVisitor>
{
public:
    ReorderChildCommand(PZ_ObjectContainer& container, uint32_t from, uint32_t to);
    CommandPtr execute() override;
    // Two moves of one container merge when they chain.
    bool tryMerge(const Command<CommandVisitor>& other, bool otherFirst) override;
    bool canMerge(const Command<CommandVisitor>& other, bool otherFirst) const override;
    void accept(CommandVisitor& visitor) const override { visitor.visit(*this); }

    const PZ_ObjectContainer& container() const { return m_container; }
    uint32_t from() const { return m_from; }
    uint32_t to() const { return m_to; }

private:
    PZ_ObjectContainer& m_container;
    uint32_t m_from;
    uint32_t m_to;
};

// Puts a slide into the slide list at an index.
class InsertSlideCommand : public Command<CommandVisitor>
{
public:
    InsertSlideCommand(const Smart_ptr<PZ_Slide>& slide, PZ_Presentation& presentation, uint32_t index);
    CommandPtr execute() override;

private:
    Smart_ptr<PZ_Slide> m_slide;
    PZ_Presentation& m_presentation;
    uint32_t m_index;
};

// Takes the slide at an index out of the slide list (the inverse of an
// insertion).
class RemoveSlideCommand : public Command<CommandVisitor>
{
public:
    RemoveSlideCommand(PZ_Presentation& presentation, uint32_t index);
    CommandPtr execute() override;

private:
    PZ_Presentation& m_presentation;
    uint32_t m_index;
};

// Takes the slide with a ref id out of the slide list. CsException 1005,
// and nothing changed, when no slide has the id.
class RemoveSlideCommandByRefId : public Command<CommandVisitor>
{
public:
    RemoveSlideCommandByRefId(PZ_Presentation& presentation, uint32_t refId);
    CommandPtr execute() override;

private:
    PZ_Presentation& m_presentation;
    uint32_t m_refId;
};

// Puts a picture under an id of the picture store (a null one removes the
// id); it keeps the picture it replaced, so it is its own inverse.
class SetImageCommand : public Command<CommandVisitor>
{
public:
    SetImageCommand(PZ_Presentation& presentation, const Smart_ptr<PZ_ImageBase>& image, uint32_t id);
    ~SetImageCommand() override;
    CommandPtr execute() override;

private:
    PZ_Presentation& m_presentation;
    Smart_ptr<PZ_ImageBase> m_image;
    uint32_t m_id;
};

// The command takes the child.
CommandPtr createInsertChildCommand(PZ_Object* child, PZ_ObjectContainer& container, unsigned int index);
CommandPtr createRemoveChildCommand(PZ_ObjectContainer& container, unsigned int index);
CommandPtr createReorderChildCommand(PZ_ObjectContainer& container, unsigned int from, unsigned int to);
CommandPtr createInsertSlideCommand(const Smart_ptr<PZ_Slide>& slide, PZ_Presentation& presentation,
                                    unsigned int index);
CommandPtr createRemoveSlideCommandByRefId(PZ_Presentation& presentation, unsigned int refId);
CommandPtr createSetImageCommand(PZ_Presentation& presentation, const Smart_ptr<PZ_ImageBase>& image,
                                 unsigned int id);

} // namespace PZEngine
} // namespace ORX
