#pragma once
#include <memory>
#include <vector>

#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/UndoManager.h"
#include "engines/presentation/text/PZ_RichText.h"
#include "foundation/base/CsString.h"

class PptStyleTextPropertyAtom;
class PptTextCharsAtom;

namespace ORX {
namespace PZEngine {

class PZ_Presentation;
class PZ_Slide;
class StyledTextable;

// Gives a text a new rich text. The text is kept in record form
// (characters, style record, field lists); executing the command puts it in
// place and keeps the text it replaced the same way, so the command is its
// own inverse.
class RichTextSetCommand : public Command<CommandVisitor>
{
public:
    RichTextSetCommand(PZ_Slide& slide, const PZ_Presentation& presentation, const PZ_RichText& text);
    ~RichTextSetCommand() override;
    Smart_ptr<Command<CommandVisitor>> execute() override;

    // Reads the target's current text into the text given.
    virtual void Get(PZ_RichText& text) const = 0;
    // Gives the target the text.
    virtual void Set(const PZ_RichText& text) = 0;

    // The fonts the recorded edit added to the presentation, from index
    // from to the table's end as it stands now: an execution that puts the
    // former text back takes them out of the presentation again (while no
    // font was added since), the next one puts them back first.
    void TakeFontsMadeFrom(uint32_t from);

protected:
    PZ_Slide& m_slide;
    const PZ_Presentation& m_presentation;

private:
    // The text in record form: characters, style (may be null), fields.
    struct Stored
    {
        std::unique_ptr<PptTextCharsAtom> chars;
        std::unique_ptr<PptStyleTextPropertyAtom> style;
        std::vector<int> numbers;
        std::vector<UrlInfoT> links;
        std::vector<MetaFieldT> others;
    };
    Stored capture(const PZ_RichText& text) const;

    std::unique_ptr<PZ_RichText> m_prototype;
    Stored m_stored;
    // The hyperlink entries the last execution made for the text's links
    // (the presentation's count of made entries before and after it): the
    // next execution, which puts the former text back, takes them back.
    size_t m_madeFrom = 0, m_madeTo = 0;
    // TakeFontsMadeFrom's fonts by name, and whether the next execution
    // puts the edited text (the one given) in place.
    uint32_t m_fontsFrom = 0;
    std::vector<CsString> m_fontsMade;
    bool m_settingEdited = true;
};

// The rich text of a shape's styled-text capability.
class SetStyledTextCommand : public RichTextSetCommand
{
public:
    SetStyledTextCommand(StyledTextable& target, PZ_Slide& slide, const PZ_Presentation& presentation,
                         const PZ_RichText& text);
    void Get(PZ_RichText& text) const override;
    void Set(const PZ_RichText& text) override;
    void accept(CommandVisitor& visitor) const override { visitor.visit(*this); }

    const StyledTextable& target() const { return m_target; }

private:
    StyledTextable& m_target;
};

Smart_ptr<Command<CommandVisitor>> createSetTextCommand(StyledTextable& target, PZ_Slide& slide,
                                                        const PZ_Presentation& presentation, const PZ_RichText& text);

} // namespace PZEngine
} // namespace ORX
