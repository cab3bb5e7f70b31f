#include "engines/richtext/FootnoteArea.h"

#include <algorithm>
#include <cmath>

#include "engines/richtext/ZV_Font.h"
#include "engines/richtext/ZV_iTwipsPixelsMapper.h"

namespace ORX {
namespace RTEngine {

namespace {

// A note longer than this many lines never fits a page: the rest is not
// laid out (a page cuts it off anyway).
const size_t kMaxNoteLines = 200;

} // namespace

FootnoteLines LayOutFootnote(const ZV_Footnote& note, int width, ZV_FontFactory& fonts,
                             const ZV_iTwipsPixelsMapper& mapper)
{
    FootnoteLines out;
    ZV_FontSpec noteFace;
    noteFace.typeface = note.font.typeface;
    noteFace.size = kFootnoteFontSize;
    ORX::Smart_ptr<ZV_Font> font = fonts.getFont(noteFace);
    if (!font)
        return out;
    const double twipsPerPixel = mapper.HorizontalPixelsToTwips(1000, false) / 1000.0;
    const auto twips = [twipsPerPixel](double pixels) {
        const double v = pixels * twipsPerPixel;
        return v > 0 && v < 1e9 ? static_cast<int>(std::lround(v)) : 0;
    };
    out.lineHeight = std::max(1, twips(font->ExactLineHeight()));
    out.ascent = twips(font->ExactAscent());
    out.number = note.number;
    double numberPixels = 0;
    if (!note.number.empty())
    {
        ZV_FontSpec small = noteFace;
        if (note.raised)
            small.size = kFootnoteFontSize * kFootnoteRaisedSize / 100;
        ORX::Smart_ptr<ZV_Font> numberFont = note.raised ? fonts.getFont(small) : font;
        if (numberFont)
            numberPixels = numberFont->ExactWidth(note.number.data(), static_cast<int>(note.number.size()));
        out.numberWidth = twips(numberPixels);
    }
    out.shown = note.text;
    const std::basic_string<unsigned short>& s = out.shown;
    const double full = std::max(1, width) / twipsPerPixel;
    double room = std::max(1.0, full - numberPixels);
    size_t begin = 0;
    while (begin < s.size() && out.lines.size() < kMaxNoteLines)
    {
        size_t end = s.find(static_cast<unsigned short>(0x0D), begin);
        if (end == std::basic_string<unsigned short>::npos)
            end = s.size();
        // The paragraph's lines: as many words as fit, a word wider than the
        // whole width cut where the width ends.
        size_t at = begin;
        do
        {
            size_t fit = at;
            for (size_t next = at; next < end;)
            {
                size_t word = s.find(static_cast<unsigned short>(0x20), next);
                word = word == std::basic_string<unsigned short>::npos || word > end ? end : word;
                if (font->ExactWidth(s.data() + at, static_cast<int>(word - at)) > room)
                    break;
                fit = word;
                next = word + 1;
            }
            if (fit == at && at < end)
            {
                double left = 0;
                const int n = font->ExactTextCount(s.data() + at, static_cast<int>(end - at), room, left);
                fit = at + static_cast<size_t>(std::max(1, std::min(n, static_cast<int>(end - at))));
            }
            out.lines.emplace_back(at, fit);
            room = full;
            at = fit;
            while (at < end && s[at] == 0x20)
                ++at;
        } while (at < end && out.lines.size() < kMaxNoteLines);
        begin = end + 1;
    }
    return out;
}

} // namespace RTEngine
} // namespace ORX
