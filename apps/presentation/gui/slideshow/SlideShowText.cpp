/*
 * Looks a text up by its key in the viewer's resources, then fills its numbers in one pass from
 * left to right.
 */
#include "apps/presentation/gui/slideshow/SlideShowText.h"

#include "apps/presentation/core/PrezmoViewerRes.h"

namespace slide_show_text {

std::u16string fillNumbers(const std::u16string& format, std::initializer_list<int> numbers)
{
    std::u16string out;
    auto next = numbers.begin();
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == u'%' && i + 1 < format.size())
        {
            if (format[i + 1] == u'%')
            {
                out += u'%';
                ++i;
                continue;
            }
            // With no number left, the percent sign and the letter are copied like other
            // characters: "%d of %d" with {3} gives "3 of %d".
            if (format[i + 1] == u'd' && next != numbers.end())
            {
                const std::string digits = std::to_string(*next++);
                out.append(digits.begin(), digits.end());
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::u16string localized(const std::u16string& key, std::initializer_list<int> numbers)
{
    return fillNumbers(PrezmoLocalizedString(key), numbers);
}

} // namespace slide_show_text
