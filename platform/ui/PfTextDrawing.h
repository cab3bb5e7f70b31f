#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfGeometry.h"

namespace pf {

enum class LineBreakMode
{
    WordWrap,
    CharacterWrap,
    Clip,
    TruncateHead,
    TruncateTail,
    TruncateMiddle,
};

enum class TextAlignment
{
    Left,
    Center,
    Right,
};

// Measures and draws UTF-16 text in lines: paragraphs end at line feeds;
// word wrapping breaks where ICU's line break iterator allows (a word wider
// than the line is broken between characters); character wrapping between
// any two characters. The truncating modes and clipping keep a paragraph on
// one line when one line is allowed; with more lines they wrap by words and
// the last line holds the rest, truncated with "…" (head, tail, middle) or
// clipped. Measurements are fractional points.
class TextDrawing
{
public:
    struct Line
    {
        std::u16string text;
        double width = 0;
    };
    // Lines of the text in the width (infinite: no wrapping); maxLines 0 is
    // no limit.
    static std::vector<Line> layout(const std::u16string& text, const Font& font, double width, LineBreakMode mode,
                                    int maxLines);
    // The size of the lines: widest line by lines x line height.
    static Size measure(const std::u16string& text, const Font& font, double width, LineBreakMode mode,
                        int maxLines = 0);
    // The lines one paragraph (no line feeds) wraps into by words in the
    // width, as [begin, end) offsets covering it in order (one empty piece
    // for an empty paragraph); a line keeps its trailing spaces.
    static std::vector<std::pair<size_t, size_t>> wrapParagraph(const std::u16string& paragraph, const Font& font,
                                                               double width);
    // Single-line width.
    static double width(const std::u16string& text, const Font& font);
    // Draws the lines from the top of r (a context whose y points down),
    // as many as fit its height (at least one); answers the size drawn.
    static Size draw(pg::Context& context, const std::u16string& text, const pg::Rect& r, const Font& font,
                     const Color& color, LineBreakMode mode, TextAlignment alignment, int maxLines = 0);
    // The size to draw one line in the width: whole-point sizes from the
    // font's size down to minSize, the first whose line fits; else minSize.
    static double fittingFontSize(const std::u16string& text, const Font& font, double width, double minSize);
};

} // namespace pf
