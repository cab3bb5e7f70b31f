/*
 * Works out the effective formatting of story text and reduces a range to a single set of
 * properties. The single-offset ResolveChars combines the run, the paragraph and the style at that
 * offset, and also reports how many characters the answer covers. The range overload steps from
 * piece to piece by those lengths and merges what it finds, while ResolvePara does the same
 * paragraph by paragraph. In both, the first result is the base, and the merge functions then
 * weaken it wherever a later one disagrees. No state is kept here between calls, but the run lists
 * remember their last look-up, so moving forward through a range is cheap.
 */
#include "engines/wordprocessing/model/SC_RunResolver.h"

#include <algorithm>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdStyleSheet.h"

namespace ORX {
namespace SCEngine {

namespace {

// One stretch of text with uniform formatting, as found from a given offset. A length of 0 means
// the walk cannot advance from there, and properties stays empty when the offset is past the text.
struct Piece
{
    ORX::Smart_ptr<SC_CharacterProperties> properties;
    uint32_t length = 0;
    bool inserted = false;
    bool deleted = false;
};

Piece resolveAt(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    Piece piece;
    SC_RunResolver::ResolveChars(document, story, offset, piece.properties, piece.length, piece.inserted,
                                 piece.deleted);
    return piece;
}

// A copy with the document's defaults filled in; default properties when
// nothing could be resolved.
ORX::Smart_ptr<SC_CharacterProperties> withDefaults(const Scribent_DOM& document,
                                                    const ORX::Smart_ptr<SC_CharacterProperties>& properties)
{
    // The defaults go into a clone, so the object the resolver handed out keeps its unset values.
    ORX::Smart_ptr<SC_CharacterProperties> copy(properties ? properties->Clone() : new SC_CharacterProperties());
    SC_RunResolver::setCharDefaults(document, *copy);
    return copy;
}

// Yields an object the caller may change: without a style table it is a copy of the stored
// properties, never the stored object itself.
ORX::Smart_ptr<SC_ParagraphProperties> resolvedParagraph(Scribent_DOM& document, Story_t story,
                                                         const SC_Paragraph& paragraph)
{
    const SC_ParagraphProperties* stored = SC_ParaPropsRetriever::GetProperties(document, story, paragraph);
    const SC_StyleTable* styles = document.GetStyleTable();
    return styles ? styles->Resolve2(*stored, document.ListData(),
                                     SC_TablePropsRetriever::GetCellStyleAt(document, story, paragraph.Anchor()))
                  : ORX::Smart_ptr<SC_ParagraphProperties>(new SC_ParagraphProperties(*stored));
}

} // namespace

void SC_RunResolver::ResolveChars(Scribent_DOM& document, Story_t story, uint32_t offset,
                                  ORX::Smart_ptr<SC_CharacterProperties>& properties, uint32_t& length,
                                  bool& inserted, bool& deleted)
{
    SC_Story& s = document.GetStory(story);
    length = 0;
    inserted = false;
    deleted = false;
    // Past the text the length stays 0 and properties is left as the caller passed it.
    if (offset >= s.GetDocText().GetNumChars())
        return;
    ORX::Smart_ptr<SC_Paragraph> paragraph = s.ParagraphList().GetParagraphFromTextOffset(offset);
    ORX::Smart_ptr<SC_AttributeRun> run = s.RunList().GetAttributeRunFromTextOffset(offset);
    // With no paragraph this is 0, which also forces the length of a found run to 0 and so ends a
    // caller's walk.
    const uint32_t toParagraphEnd = paragraph ? paragraph->EndPos() - offset : 0;
    const SC_ParagraphProperties* stored =
        paragraph ? SC_ParaPropsRetriever::GetProperties(document, story, *paragraph) : nullptr;
    const uint32_t paragraphStyle = stored ? stored->GetBaseStyleIndex() : 0;
    // A cell's text resolves against its table's style too.
    uint32_t styleIndex = paragraphStyle;
    if (stored && stored->IsInTable())
        styleIndex = SC_StyleTable::CellStyleKey(
            paragraphStyle, SC_TablePropsRetriever::GetCellStyleAt(document, story, offset));
    if (run)
    {
        // A piece stops at the nearer of run end and paragraph end, since the next paragraph may
        // bring another style. At offset 25, with the run ending at 40 and the paragraph at 30,
        // the length is min(15, 5) = 5.
        length = std::min(run->EndPos() - offset, toParagraphEnd);
        const ORX::Smart_ptr<SC_CharacterProperties>& original =
            SC_CharPropsRetriever::GetResolvedOrig(document, story, *run, styleIndex);
        // No style marks a revision: "opposite of the style" marks it too.
        auto marked = [](PropsModifier_t v) { return v == kPropsOn || v == kPropsOppositeOfBase; };
        inserted = marked(original->getRevisionMark());
        deleted = marked(original->getRevisionMarkDelete());
        properties = SC_CharPropsRetriever::GetResolvedProperties(document, story, *run, styleIndex);
        return;
    }
    const SC_StyleTable* styles = document.GetStyleTable();
    if (paragraph && styles)
    {
        // No run covers this offset, so the paragraph style's own character properties apply up to
        // the next run or the paragraph end. At offset 10, with the next run at 14 and the
        // paragraph ending at 30, the length is 4.
        ORX::Smart_ptr<SC_AttributeRun> next = s.RunList().GetAttributeRunAfterTextOffset(offset);
        length = next ? std::min(next->Anchor() - offset, toParagraphEnd) : toParagraphEnd;
        const ORX::Smart_ptr<SC_CharacterProperties> own = styles->GetStyleFromIndex(paragraphStyle)->GetCharacterProperties();
        properties = styles->Resolve(*own, own->GetStyleIndex());
        return;
    }
    // Text that no run describes (a model broken by a damaged file).
    properties = ORX::Smart_ptr<SC_CharacterProperties>(new SC_CharacterProperties());
}

// Text marked deleted does not influence the result unless the walk finds nothing else: then the
// last deleted piece read supplies it. An empty range still resolves the piece at its lower end.
void SC_RunResolver::ResolveChars(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                                  ORX::Smart_ptr<SC_CharacterProperties>& properties)
{
    const uint32_t upper = range.Upper();
    uint32_t position = range.Lower();
    Piece piece = resolveAt(document, story, position);
    position += piece.length;
    // Looks for the first piece not marked deleted, because the base of the merge is never
    // replaced later.
    while (piece.deleted && piece.length > 0 && position < upper)
    {
        piece = resolveAt(document, story, position);
        position += piece.length;
    }
    properties = withDefaults(document, piece.properties);
    // A zero length would leave position where it is, so the walk ends with what it has; the same
    // test inside the loop below keeps it from spinning.
    if (piece.length == 0)
        return;
    while (position < upper)
    {
        piece = resolveAt(document, story, position);
        if (piece.length == 0)
            break;
        position += piece.length;
        // Both sides carry the defaults before they are compared, so an unset font colour and an
        // explicitly stored default colour count as equal.
        if (!piece.deleted)
            mergeCharProps(*properties, *withDefaults(document, piece.properties));
    }
}

// When no paragraph contains the lower end, properties is left untouched.
void SC_RunResolver::ResolvePara(Scribent_DOM& document, Story_t story, const SC_CursorRange& range,
                                 ORX::Smart_ptr<SC_ParagraphProperties>& properties)
{
    SC_ParagraphList& paragraphs = document.GetStory(story).ParagraphList();
    SC_ParagraphList::iterator it = paragraphs.GetRunIterAtTextOffset(range.Lower());
    if (it == paragraphs.end())
        return;
    // Resolution hands back a new object: it is the result to change.
    properties = resolvedParagraph(document, story, *SC_ParagraphList::RunAt(it, paragraphs.end()));
    setParaDefaults(*properties);
    for (++it; it != paragraphs.end() && (*it)->Anchor() <= range.Upper(); ++it)
        mergeParaProps(*properties,
                       *resolvedParagraph(document, story, *SC_ParagraphList::RunAt(it, paragraphs.end())));
}

// Fills only what is not overridden. Without a style table the font index falls back to 0.
void SC_RunResolver::setCharDefaults(const Scribent_DOM& document, SC_CharacterProperties& properties)
{
    if (!properties.FontTableIndexOverridden())
    {
        const SC_StyleTable* styles = document.GetStyleTable();
        properties.SetFontTableIndex(styles ? styles->getVeltrixObject()->defaultAsciiFont : 0);
    }
    if (!properties.FontColorOverridden())
        properties.SetFontColor(SC_Color(0, 0, 0, 255));
}

void SC_RunResolver::setParaDefaults(SC_ParagraphProperties& properties)
{
    if (!properties.JustificationOverridden())
        properties.SetJustification(0);
}

// Narrows result to what other shares with it. For bold, italic, underline and strikethrough, off
// wins: once a piece turns one off, no later piece turns it on again.
void SC_RunResolver::mergeCharProps(SC_CharacterProperties& result, const SC_CharacterProperties& other)
{
    if (other.GetBold() == kPropsOff)
        result.SetBold(kPropsOff);
    if (other.GetItalic() == kPropsOff)
        result.SetItalic(kPropsOff);
    if (!other.GetUnderlined())
        result.SetUnderlined(kPropsOff);
    if (other.GetStrikethrough() == kPropsOff)
        result.SetStrikethrough(kPropsOff);
    if (other.GetSuperSubscript() == 0)
        result.SetSuperSubscript(0);
    // Height 0 stands for differing sizes, and it persists: merging 24, 28, 24 gives 0 at the
    // second piece, and the third differs from 0, so it stays 0.
    if (other.GetFontHeight() != result.GetFontHeight())
        result.SetFontHeight(0);
    if (other.GetFontTableIndex() != result.GetFontTableIndex())
        result.ClearFontTableIndex();
    if (other.GetStyleIndex() != result.GetStyleIndex())
        result.ClearStyleIndex();
    if (other.GetHighlighted() != result.GetHighlighted())
        result.ClearHighlighted();
    if (other.GetHighlight() != result.GetHighlight())
        result.ClearHighlight();
    if (other.GetFontColor() != result.GetFontColor())
        result.ClearFontColor();
}

void SC_RunResolver::mergeParaProps(SC_ParagraphProperties& result, const SC_ParagraphProperties& other)
{
    if (other.GetJustification() != result.GetJustification())
        result.ClearJustification();
    // Levels are compared only when both paragraphs agree on being in a list; otherwise level and
    // list reference are both dropped.
    if (other.IsInList() != result.IsInList())
    {
        result.ClearListLevel();
        result.ClearListFormatOverrideIndex();
    }
    else if (other.GetListLevel() != result.GetListLevel())
        result.SetListLevel(0);
    if (other.GetSpaceBefore() != result.GetSpaceBefore())
        result.SetSpaceBefore(0);
    if (other.GetSpaceAfter() != result.GetSpaceAfter())
        result.SetSpaceAfter(0);
    // Amounts are comparable only under the same method, so differing methods clear the whole line
    // spacing and differing amounts clear just the amount.
    if (other.LineSpacingMethod() != result.LineSpacingMethod())
        result.ClearLineSpacing();
    else if (other.GetLineSpacing() != result.GetLineSpacing())
        result.ClearLineSpacingAmount();
    if (other.GetBaseStyleIndex() != result.GetBaseStyleIndex())
        result.ClearBaseStyleIndex();
}

} // namespace SCEngine
} // namespace ORX
