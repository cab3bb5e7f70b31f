#include "engines/richtext/SC_RichTextHeadersFootersProvider.h"

#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"

using namespace ORX::SCEngine;

namespace ORX {
namespace RTEngine {

SC_RichTextHeadersFootersProvider::SC_RichTextHeadersFootersProvider(Scribent_DOM& document, Getter getter,
                                                                     unsigned section)
    : SC_RichTextProvider(document, 1), m_getter(getter), m_section(section)
{
}

uint32_t SC_RichTextHeadersFootersProvider::GetText(uint32_t& start) const
{
    start = 0;
    const SC_HeadersAndFootersStory& story = Document().HeadersAndFootersStory();
    // The story's table can shrink under a provider kept by the selector: a
    // section it no longer has reads as an empty text.
    if (m_section >= story.GetNumberOfSections())
        return 0;
    try
    {
        uint32_t length = (story.*m_getter)(static_cast<uint16_t>(m_section), start);
        // A header or footer of a file ends with an empty paragraph that
        // is not shown (its guard): the text ends at the mark before it.
        if (length >= 2)
        {
            const SC_DocumentText& text = Document().GetStory(Story()).GetDocText();
            const uint32_t end = start + length;
            if (end <= text.GetNumChars() && text.GetChar(end - 1) == 0x2029 &&
                text.GetChar(end - 2) == 0x2029)
                --length;
        }
        return length;
    }
    catch (const CsException&)
    {
        start = 0;
        return 0;
    }
}

} // namespace RTEngine
} // namespace ORX
