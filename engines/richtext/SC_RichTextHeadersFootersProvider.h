#pragma once
#include "engines/richtext/SC_RichTextProvider.h"

namespace ORX {
namespace SCEngine {
class SC_HeadersAndFootersStory;
}
namespace RTEngine {

// One header or footer of one section: a window into the headers-and-footers
// story found through one of the story's getters. The window is read afresh
// on every call. Field marks and codes are reported hidden (the story keeps
// them as text; their stored results are shown).
class SC_RichTextHeadersFootersProvider : public SC_RichTextProvider
{
public:
    typedef uint32_t (ORX::SCEngine::SC_HeadersAndFootersStory::*Getter)(uint16_t, uint32_t&) const;

    SC_RichTextHeadersFootersProvider(ORX::SCEngine::Scribent_DOM& document, Getter getter, unsigned section);

    unsigned Section() const { return m_section; }

protected:
    uint32_t GetText(uint32_t& start) const override;

private:
    Getter m_getter;
    unsigned m_section;
};

} // namespace RTEngine
} // namespace ORX
