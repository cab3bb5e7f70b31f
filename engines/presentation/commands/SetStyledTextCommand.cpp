#include "engines/presentation/commands/SetStyledTextCommand.h"

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"

namespace ORX {
namespace PZEngine {

RichTextSetCommand::RichTextSetCommand(PZ_Slide& slide, const PZ_Presentation& presentation,
                                       const PZ_RichText& text)
    : m_slide(slide), m_presentation(presentation), m_prototype(text.Clone())
{
    m_stored = capture(*m_prototype);
}

RichTextSetCommand::~RichTextSetCommand() {}

RichTextSetCommand::Stored RichTextSetCommand::capture(const PZ_RichText& text) const
{
    Stored out;
    text.GetFields(out.numbers, out.links);
    text.GetMetaFields(out.others);
    out.chars.reset(new PptTextCharsAtom);
    out.style.reset(text.MergeTextChanges(*out.chars, m_presentation.FontTable(),
                                          m_presentation.GetColorSchemeOrEmpty(m_slide), false));
    return out;
}

void RichTextSetCommand::TakeFontsMadeFrom(uint32_t from)
{
    m_fontsFrom = from;
    m_fontsMade.clear();
    const PZ_FontTable& fonts = m_presentation.FontTable();
    for (uint32_t i = from; i < fonts.FontCount(); ++i)
        m_fontsMade.push_back(fonts.GetFontName(i));
}

Smart_ptr<Command<CommandVisitor>> RichTextSetCommand::execute()
{
    PZ_Presentation& fonts = const_cast<PZ_Presentation&>(m_presentation);
    // The edited text's fonts back at their places before its runs name them.
    if (m_settingEdited && !m_fontsMade.empty() && fonts.FontTable().FontCount() == m_fontsFrom)
        for (const CsString& name : m_fontsMade)
            fonts.AddFont(name);
    std::unique_ptr<PZ_RichText> text(m_prototype->CreateNew());
    Get(*text);
    Stored current = capture(*text);

    // The stored text rebuilt, its slide numbers as the slide has them now.
    const PptColorSchemeAtom& scheme = m_presentation.GetColorSchemeOrEmpty(m_slide);
    const TTextMode mode = static_cast<TTextMode>(0);
    text->Reset();
    text->Insert(static_cast<int>(text->DocumentLength()), m_stored.chars->m_text);
    if (m_stored.style)
    {
        text->ApplyParaFormat(0, *m_stored.style, scheme, mode);
        text->ApplyCharFormat(0, *m_stored.style, m_presentation.FontTable(), scheme, mode);
    }
    text->InsertSlideNumberFields(
        m_stored.numbers, static_cast<int>(m_presentation.FindSlideNumberByRefId(m_slide.GetPersistRef())), 0);
    text->InsertUrlFields(m_stored.links, 0);
    text->InsertMetaFields(m_stored.others, 0);
    // Writing a text makes the hyperlink entries its new links need; the
    // text the last execution replaced comes back without those it made,
    // so that undoing leaves the presentation's records as they were. Only
    // when none has been made since: another edit's entries stay.
    PZ_Presentation& presentation = const_cast<PZ_Presentation&>(m_presentation);
    const size_t before = presentation.HyperlinksMade();
    const bool takeBack = m_madeTo > m_madeFrom && before == m_madeTo;
    Set(*text);
    if (takeBack && presentation.HyperlinksMade() == before)
    {
        presentation.RemoveHyperlinksMadeAfter(m_madeFrom);
        m_madeFrom = m_madeTo = presentation.HyperlinksMade();
    }
    else
    {
        m_madeFrom = before;
        m_madeTo = presentation.HyperlinksMade();
    }

    // The former text back: the fonts only the edited one used go.
    if (!m_settingEdited && !m_fontsMade.empty() &&
        fonts.FontTable().FontCount() == m_fontsFrom + m_fontsMade.size())
        fonts.RemoveFontsAfter(m_fontsFrom);
    m_settingEdited = !m_settingEdited;

    m_stored = std::move(current);
    return Smart_ptr<Command<CommandVisitor>>(this);
}

SetStyledTextCommand::SetStyledTextCommand(StyledTextable& target, PZ_Slide& slide,
                                           const PZ_Presentation& presentation, const PZ_RichText& text)
    : RichTextSetCommand(slide, presentation, text), m_target(target)
{
}

void SetStyledTextCommand::Get(PZ_RichText& text) const
{
    m_target.GetText(text, m_slide, m_presentation, static_cast<TTextMode>(0));
}

void SetStyledTextCommand::Set(const PZ_RichText& text)
{
    m_target.SetText(text, m_slide, m_presentation);
}

Smart_ptr<Command<CommandVisitor>> createSetTextCommand(StyledTextable& target, PZ_Slide& slide,
                                                        const PZ_Presentation& presentation, const PZ_RichText& text)
{
    return Smart_ptr<Command<CommandVisitor>>(new SetStyledTextCommand(target, slide, presentation, text));
}

} // namespace PZEngine
} // namespace ORX
