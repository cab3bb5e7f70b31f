/*
 * Maintains a ruler's indents, mask and owned tab stops. The indent setters write a value and its
 * mask bit together, whereas addTab and clearTabs leave the mask alone, so the tab-stop bit has to
 * be set separately. Assignment and destruction both free the stops through clearTabs.
 */
#include "formats/powerpoint/PptTextRulerAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptParaProperty.h"

PptTextRulerAtom::PptTextRulerAtom() : PptAtom(RecordType, 0), m_mask(0), m_defaultTab(0), m_tabs(10)
{
    init();
}

PptTextRulerAtom::PptTextRulerAtom(const EshHeader& header) : PptAtom(header), m_mask(0), m_defaultTab(0), m_tabs(10)
{
    init();
}

PptTextRulerAtom::~PptTextRulerAtom()
{
    clearTabs();
}

PPT_RECORD_ACCEPT(PptTextRulerAtom)

PptTextRulerAtom& PptTextRulerAtom::operator=(const PptTextRulerAtom& other)
{
    if (this == &other)
        return *this;
    // The old stops must go first, because addTab appends to whatever the list holds.
    clearTabs();
    PptAtom::operator=(other);
    for (uint32_t i = 0; i < other.m_tabs.m_count; ++i)
        addTab(*other.m_tabs.m_vector[i]);
    for (uint32_t i = 0; i < LevelCount; ++i)
    {
        m_leftIndent[i] = other.m_leftIndent[i];
        m_firstLine[i] = other.m_firstLine[i];
    }
    m_mask = other.m_mask;
    m_defaultTab = other.m_defaultTab;
    return *this;
}

void PptTextRulerAtom::init()
{
    for (uint32_t i = 0; i < LevelCount; ++i)
        m_leftIndent[i] = m_firstLine[i] = 0;
}

void PptTextRulerAtom::setIndent(int16_t level, uint16_t value)
{
    if (level < 0 || level >= static_cast<int16_t>(LevelCount))
        return;
    m_leftIndent[level] = value;
    // Level 0 sets 0x8 and level 4 sets 0x80, just below the first-line bits, which run from 0x100
    // to 0x1000.
    m_mask |= 1u << (level + 3);
}

void PptTextRulerAtom::setFirstLine(int16_t level, uint16_t value)
{
    if (level < 0 || level >= static_cast<int16_t>(LevelCount))
        return;
    m_firstLine[level] = value;
    m_mask |= 1u << (level + 8);
}

PptTab* PptTextRulerAtom::getTab(int16_t index) const
{
    if (index < 0 || index >= static_cast<int16_t>(m_tabs.m_count))
        return nullptr;
    return m_tabs.m_vector[index];
}

void PptTextRulerAtom::addTab(const PptTab& tab)
{
    PptTab* copy = new PptTab(tab);
    try
    {
        m_tabs.push_back(copy);
    }
    catch (...)
    {
        // Until push_back succeeds the list does not own the copy, so it is freed here before the
        // exception travels on.
        delete copy;
        throw;
    }
}

void PptTextRulerAtom::clearTabs()
{
    for (uint32_t i = 0; i < m_tabs.m_count; ++i)
        delete m_tabs.m_vector[i];
    // With the count at 0, the deleted pointers are out of reach and a later call frees nothing
    // twice.
    m_tabs.m_count = 0;
}
