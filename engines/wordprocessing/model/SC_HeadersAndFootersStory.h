#pragma once
#include <cstdint>
#include <memory>

#include "engines/wordprocessing/model/SC_Story.h"

class WrdCPTableHeaders;

namespace ORX {
namespace SCEngine {

// The story holding every header and footer one after another, with the
// table of offsets that divides it: six leading entries, then six per
// section (even header, odd header, even footer, odd footer, first header,
// first footer), then one closing entry.
class SC_HeadersAndFootersStory : public SC_Story
{
public:
    SC_HeadersAndFootersStory(Scribent_DOM& document, bool rightToLeft);
    ~SC_HeadersAndFootersStory();

    WrdCPTableHeaders& PositionTable() { return *m_positions; }
    const WrdCPTableHeaders& PositionTable() const { return *m_positions; }

    // 0 for a table of 5 entries or fewer, else entries ÷ 6 − 1.
    uint16_t GetNumberOfSections() const;
    // Each stores the start of that piece of the section (from 0) and returns
    // its number of characters. A section past the table throws
    // CsException(1005); a piece whose entries decrease or lie beyond the
    // story's text reads as empty at 0.
    uint32_t GetEvenPageHeader(uint16_t section, uint32_t& start) const;
    uint32_t GetOddPageHeader(uint16_t section, uint32_t& start) const;
    uint32_t GetEvenPageFooter(uint16_t section, uint32_t& start) const;
    uint32_t GetOddPageFooter(uint16_t section, uint32_t& start) const;
    uint32_t GetFirstPageHeader(uint16_t section, uint32_t& start) const;
    uint32_t GetFirstPageFooter(uint16_t section, uint32_t& start) const;

    // The story's Reset, and the position table emptied.
    void Reset();
    void CreateNewStory();
    // A story with no pieces (a blank document's) made ready for a header and
    // a footer: the first section's default header and default footer as one
    // empty paragraph each, then the closing paragraph, so that text put at
    // offset 0 lands in the header and at offset 1 in the footer; the other
    // sections of a document of `sections` get empty pieces (they show the
    // first one's). A story that is already divided, or that holds more than
    // one paragraph mark, is left as it is; returns true when the pieces
    // were made.
    bool CreateFirstSectionPieces(uint32_t sections);
    // Moves every entry greater than offset by count (UpdateDelete: back,
    // an entry inside the removed range to offset).
    void UpdateInsert(uint32_t offset, uint32_t count);
    void UpdateDelete(uint32_t offset, uint32_t count);

private:
    uint32_t piece(int32_t kind, uint16_t section, uint32_t& start) const;

    std::unique_ptr<WrdCPTableHeaders> m_positions;
};

} // namespace SCEngine
} // namespace ORX
