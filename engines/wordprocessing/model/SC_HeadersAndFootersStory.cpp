#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"

#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdTextRun.h"

namespace ORX {
namespace SCEngine {

SC_HeadersAndFootersStory::SC_HeadersAndFootersStory(Scribent_DOM& document, bool rightToLeft)
    : SC_Story(document, eHeaderText, rightToLeft), m_positions(new WrdCPTableHeaders())
{
}

SC_HeadersAndFootersStory::~SC_HeadersAndFootersStory() {}

uint16_t SC_HeadersAndFootersStory::GetNumberOfSections() const
{
    const uint32_t count = m_positions->cps.m_count;
    return count <= 5 ? 0 : static_cast<uint16_t>(count / 6 - 1);
}

uint32_t SC_HeadersAndFootersStory::piece(int32_t kind, uint16_t section, uint32_t& start) const
{
    const CPTableHeadersEnums k = static_cast<CPTableHeadersEnums>(kind);
    // Both throw 1005 for a section past the table.
    const int32_t first = m_positions->getStartCP(k, section);
    const int32_t length = m_positions->getNumberOfCharacters(k, section);
    start = 0;
    // The entries come from files: a decreasing pair or a piece beyond the
    // text is read as no piece rather than past the text.
    if (first < 0 || length <= 0)
        return 0;
    const uint64_t end = static_cast<uint64_t>(first) + static_cast<uint64_t>(length);
    if (end > GetDocText().GetNumChars())
        return 0;
    start = static_cast<uint32_t>(first);
    return static_cast<uint32_t>(length);
}

uint32_t SC_HeadersAndFootersStory::GetEvenPageHeader(uint16_t section, uint32_t& start) const
{
    return piece(eEvenPageHeader, section, start);
}

uint32_t SC_HeadersAndFootersStory::GetOddPageHeader(uint16_t section, uint32_t& start) const
{
    return piece(eOddPageHeader, section, start);
}

uint32_t SC_HeadersAndFootersStory::GetEvenPageFooter(uint16_t section, uint32_t& start) const
{
    return piece(eEvenPageFooter, section, start);
}

uint32_t SC_HeadersAndFootersStory::GetOddPageFooter(uint16_t section, uint32_t& start) const
{
    return piece(eOddPageFooter, section, start);
}

uint32_t SC_HeadersAndFootersStory::GetFirstPageHeader(uint16_t section, uint32_t& start) const
{
    return piece(eFirstPageHeader, section, start);
}

uint32_t SC_HeadersAndFootersStory::GetFirstPageFooter(uint16_t section, uint32_t& start) const
{
    return piece(eFirstPageFooter, section, start);
}

void SC_HeadersAndFootersStory::Reset()
{
    SC_Story::Reset();
    m_positions->cps.resize(0);
}

void SC_HeadersAndFootersStory::CreateNewStory()
{
    Reset();
    SC_Story::CreateNewStory();
}

bool SC_HeadersAndFootersStory::CreateFirstSectionPieces(uint32_t sections)
{
    if (m_positions->cps.m_count != 0 || GetDocText().GetNumChars() > 1)
        return false;
    // The blank story's mark and its properties stay the header's.
    if (GetDocText().GetNumChars() == 0)
        SC_Story::CreateNewStory();
    const unsigned short marks[2] = {0x2029, 0x2029};
    GetDocText().AppendText(marks, 2);
    ParagraphList().AddParagraph(ORX::Smart_ptr<SC_Paragraph>(new SC_Paragraph(1, 1)));
    ParagraphList().AddParagraph(ORX::Smart_ptr<SC_Paragraph>(new SC_Paragraph(2, 1)));
    ORX::Smart_ptr<SC_AttributeRun> run(new SC_AttributeRun(1, 2));
    run->SetExpandable(true);
    RunList().AddAttributeRun(run);
    // Six empty separator pieces; even header [0,0), default header [0,1),
    // even footer [1,1), default footer [1,2), first-page pieces empty; six
    // empty pieces for each later section; the end of the last piece and the
    // end of the story after its closing mark.
    static const int32_t kFirst[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2};
    for (int32_t cp : kFirst)
        m_positions->cps.push_back(cp);
    for (uint32_t s = 1; s < sections && s < 0xFFFF; ++s)
        for (int i = 0; i < 6; ++i)
            m_positions->cps.push_back(2);
    m_positions->cps.push_back(2);
    m_positions->cps.push_back(3);
    return true;
}

void SC_HeadersAndFootersStory::UpdateInsert(uint32_t offset, uint32_t count)
{
    for (uint32_t i = 0; i < m_positions->cps.m_count; ++i)
    {
        int32_t& cp = m_positions->cps[i];
        if (cp > 0 && static_cast<uint32_t>(cp) > offset)
            cp = static_cast<int32_t>(static_cast<uint32_t>(cp) + count);
    }
}

void SC_HeadersAndFootersStory::UpdateDelete(uint32_t offset, uint32_t count)
{
    for (uint32_t i = 0; i < m_positions->cps.m_count; ++i)
    {
        int32_t& cp = m_positions->cps[i];
        // An entry inside the removed range closes on its start: pieces
        // never overlap and no entry goes below it.
        if (cp > 0 && static_cast<uint32_t>(cp) > offset)
            cp = static_cast<uint32_t>(cp) - offset >= count ? static_cast<int32_t>(static_cast<uint32_t>(cp) - count)
                                                             : static_cast<int32_t>(offset);
    }
}

} // namespace SCEngine
} // namespace ORX
