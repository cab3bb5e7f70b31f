#pragma once
// The word processor's clipboard commands over the kit's rich-text
// clipboard, on the main text: copy, cut, paste and delete of the word
// view's selection, and the steps they are built from.
//
// A paste reads records another program may have written (the pasteboard
// is shared), so PasteRichText checks them before it edits: the text's
// line ends become paragraph marks and other control characters go; every
// format is clipped to the text (one wholly outside is dropped); a base
// style or list the document lacks is dropped (the text keeps the
// target's); font names longer than 31 units, and new font names past
// 4,096 in one paste, are dropped; font heights are held to 20-32,760
// twips. Paragraphs follow the pasted paragraph marks whatever the formats
// say, so the document's paragraphs always end with their marks.
//
// The board carries text and formats only; the pictures of a copied range
// (in the line or floating) stay in this process beside it, their bytes
// copied, and a paste of that same board puts them in at their places as
// pictures of the target document, in the paste's one undoable step.
#include <cstdint>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "foundation/engine/Smart_ptr.h"
#include "platform/runtime/PfObject.h"

class ClipRichTextBase;

namespace ORX {
namespace SCEngine {
class SC_CharacterProperties;
class SC_ParagraphProperties;
class Scribent_DOM;
typedef int32_t Story_t;
} // namespace SCEngine
namespace SC_App {

class ScribentWordView;

class ClipboardHandler
{
public:
    static constexpr uint32_t kMaxFontNameLength = 31;
    static constexpr uint32_t kMaxNewFontsPerPaste = 4096;
    static constexpr uint32_t kMinFontHeight = 20;
    static constexpr uint32_t kMaxFontHeight = 32760;

    static void CopyToClipboard(SCEngine::Scribent_DOM& document, ScribentWordView& view);
    static void CutToClipboard(SCEngine::Scribent_DOM& document, ScribentWordView& view);
    static void DeleteSelected(SCEngine::Scribent_DOM& document, ScribentWordView& view);
    static void PasteFromClipboard(SCEngine::Scribent_DOM& document, ScribentWordView& view);

    // The rich text of a range (its control characters removed as the
    // clipboard keeps them); null when the range holds no characters.
    static pf::Ref<ClipRichTextBase> CopyRichText(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                                                  const SCEngine::SC_CursorRange& range);
    // CopyRichText put on the clipboard.
    static void doTextCopy(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                           const SCEngine::SC_CursorRange& range);
    // Replaces the range (its ends held inside the story, before its last
    // paragraph mark) by the checked rich text as one undoable step. False
    // when nothing was pasted: no text after the checks, or the edit failed
    // and was rolled back.
    static bool PasteRichText(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                              SCEngine::SC_CursorRange range, const ClipRichTextBase& text);
};

} // namespace SC_App

namespace Scribent_Symbian {

class ClipboardUtils
{
public:
    // The effective character properties at offset and how far they hold.
    static ORX::Smart_ptr<SCEngine::SC_CharacterProperties> ResolveCharacterProperties(SCEngine::Scribent_DOM& document,
                                                                                      SCEngine::Story_t story,
                                                                                      uint32_t offset, uint32_t& length);
    // The paragraph properties at offset resolved through the styles and the
    // lists, null when no paragraph holds it; in a table, whether the
    // paragraph begins its cell and ends its row.
    static ORX::Smart_ptr<SCEngine::SC_ParagraphProperties>
    ResolveParagraphProperties(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t offset,
                               bool& firstInCell, bool& lastInRow);
};

} // namespace Scribent_Symbian
} // namespace ORX
