#pragma once
// Shape text between the shape being edited and the suite's rich-text
// clipboard (shared with the word processor: paragraph breaks U+2029, line
// breaks U+2028, one format per paragraph and per piece of a character run
// within a paragraph). Copy, cut's deletion, paste over the selection, and
// the clipboard text's length and characters.
#include <cstdint>

#include <boost/shared_ptr.hpp>

class ClipRichTextBase;

namespace ORX {
namespace PZEngine {
class Prezmo_DOM;
class ZV_PPT_RichText;
}
namespace PZ_App {

class PrezmoShapeController;

class ClipboardHandler
{
public:
    // The shape's selected range to the clipboard; nothing for an empty one.
    static void CopyToClipboard(PZEngine::Prezmo_DOM& dom, PrezmoShapeController* shape);
    // A copied rich text (changed on the way) to the clipboard.
    static void doTextCopy(PZEngine::Prezmo_DOM& dom, boost::shared_ptr<PZEngine::ZV_PPT_RichText> text);
    static void DeleteSelected(PrezmoShapeController* shape);
    // The clipboard's text in place of the selected range; nothing for an
    // empty clipboard.
    static void PasteFromClipboard(PZEngine::Prezmo_DOM& dom, PrezmoShapeController* shape);
    // The presentation's rich text of a clipboard text: its runs are cut to
    // the text's length and cover it (clipboard files are outside data).
    static boost::shared_ptr<PZEngine::ZV_PPT_RichText>
    createPptRichTextFromClipboard(PZEngine::Prezmo_DOM& dom, PrezmoShapeController* shape, ClipRichTextBase* clip);
    static unsigned int GetClipboardTextLength();
    // 0 for an index outside the text.
    static uint16_t GetClipboardSymbolByIndex(int index);

private:
    ClipboardHandler() = delete;
};

} // namespace PZ_App
} // namespace ORX
