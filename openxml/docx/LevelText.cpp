/*
 * Translates a list level's text in one pass each way, between "%" with a digit N and the single
 * character N - 1.
 */
#include "openxml/docx/LevelText.h"

namespace ORX { namespace ZavOFilter {

// Entries of positions beyond the last placeholder are left untouched, so the caller sets them
// beforehand. "%1.%2" gives the characters 0, '.', 1 and positions 1 and 3.
ORX::zvstring LevelTextFromFile(const ORX::zvstring& text, uint8_t (&positions)[9])
{
    ORX::zvstring out;
    out.reserve(text.size());
    uint32_t count = 0;
    size_t i = 0;
    while (i < text.size())
    {
        // A "%" that ends the text or precedes "0" or a letter is copied as itself.
        if (i + 1 < text.size() && text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
        {
            out.push_back(static_cast<unsigned short>(text[i + 1] - '1'));
            // Its place in the engine's text, where each placeholder is one
            // character (a .doc level's number positions count there).
            const size_t position = out.size();
            if (i + 2 < text.size() && (text[i + 2] == '.' || text[i + 2] == ')'))
            {
                out.push_back(text[i + 2]);
                i += 3;
            }
            else
                i += 2;
            // A tenth placeholder still enters the text but has no slot here; a place past 255 is
            // stored as 255 to fit the byte.
            if (count < 9)
                positions[count] = static_cast<uint8_t>(position > 255 ? 255 : position);
            ++count;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

ORX::zvstring LevelTextToFile(const unsigned short* text, uint32_t length)
{
    ORX::zvstring out;
    out.reserve(length);
    for (uint32_t i = 0; i < length; ++i)
    {
        if (text[i] <= 8)
        {
            out.push_back('%');
            out.push_back(static_cast<unsigned short>('1' + text[i]));
        }
        else
            out.push_back(text[i]);
    }
    return out;
}

} } // namespace ORX::ZavOFilter
