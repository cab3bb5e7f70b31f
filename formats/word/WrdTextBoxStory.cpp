#include "formats/word/WrdTextBoxStory.h"

#include "foundation/base/CsException.h"

void WrdTextBoxStoryTable::setNumberOfTextBoxStories(uint16_t n)
{
    cleanup();
    if (n)
        m_pStories = new WrdTextBoxStory[n];
    m_count = n;
}

WrdTextBoxStory& WrdTextBoxStoryTable::getTextBoxStory(uint16_t i)
{
    if (i >= m_count)
        throw CsException(1005);
    return m_pStories[i];
}

const WrdTextBoxStory& WrdTextBoxStoryTable::getTextBoxStory(uint16_t i) const
{
    if (i >= m_count)
        throw CsException(1005);
    return m_pStories[i];
}

void WrdTextBoxStoryTable::cleanup()
{
    delete[] m_pStories;
    m_pStories = nullptr;
    m_count = 0;
}
