#pragma once
#include <cstdint>

#include "engines/wordprocessing/undo/SC_Command.h"

class WrdListLevelFormat;

namespace ORX {
namespace SCEngine {

typedef int32_t Story_t;

// Recomputes the story's list numbering when the step is undone. Added
// before the commands that change list membership or levels, so that undo,
// running backwards, recomputes once the change is unmade.
class SC_UpdateListItemDataOnUndo : public SC_Command
{
public:
    explicit SC_UpdateListItemDataOnUndo(Story_t story) : m_story(story) {}
    void Apply(Scribent_DOM&) override {}
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM&) override {}

private:
    Story_t m_story;
};

// Recomputes the story's list numbering on apply and redo; added after the
// commands that change the lists.
class SC_UpdateListItemDataOnApplyRedo : public SC_Command
{
public:
    explicit SC_UpdateListItemDataOnApplyRedo(Story_t story) : m_story(story) {}
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM&) override {}
    void Redo(Scribent_DOM& document) override { Apply(document); }

private:
    Story_t m_story;
};

// Creates the default list definition (bulleted or numbered, nine levels)
// at the front of the document's list formats and appends an override for
// it. Undo keeps the list: paragraphs may still name it.
class SC_CreateDefaultListStyleCommand : public SC_Command
{
public:
    explicit SC_CreateDefaultListStyleCommand(bool numbered) : m_numbered(numbered) {}
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM&) override {}
    void Redo(Scribent_DOM& document) override { Apply(document); }

    static void initDefaultListLevelFormat(WrdListLevelFormat& level, uint8_t index, uint16_t symbolFont,
                                           unsigned short bullet, bool numbered);

private:
    bool m_numbered;
};

} // namespace SCEngine
} // namespace ORX
