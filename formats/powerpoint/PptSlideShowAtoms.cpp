/*
 * Supplies the accept methods of the slide show atoms, their starting values, and the setters that
 * keep a speed in range and new slide ids at zero.
 */
#include "formats/powerpoint/PptSlideShowAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptSSSlideInfoAtom)
PPT_RECORD_ACCEPT(PptSSDocInfoAtom)
PPT_RECORD_ACCEPT(PptNamedShowSlidesAtom)
PPT_RECORD_ACCEPT(PptSlideViewInfoAtom)

void PptSSSlideInfoAtom::clearFields()
{
    m_slideTime = 0;
    m_soundId = 0;
    m_direction = 0;
    m_effectType = 0;
    m_flags = 0;
    m_speed = PptSlideTransSpeed_slow;
}

void PptSSSlideInfoAtom::setSpeed(PptSlideTransSpeedType speed)
{
    // Values on both sides of the range become fast: -1 and 3 are each stored as 2.
    m_speed = speed < PptSlideTransSpeed_slow || speed > PptSlideTransSpeed_fast ? PptSlideTransSpeed_fast : speed;
}

void PptSSDocInfoAtom::clearFields()
{
    m_penColour = PptColor();
    m_firstSlide = m_lastSlide = 0;
    m_autoAdvance = m_skipBuilds = false;
    m_rangeBits = m_browseBits = 0;
    m_skipNarration = m_loop = m_hideScrollBar = false;
}

void PptNamedShowSlidesAtom::setSlideIDCount(uint32_t count)
{
    // The old count must be read before the resize. Growing from 3 to 5 zeroes entries 3 and 4;
    // when shrinking, the loop does not run.
    const uint32_t old = m_ids.m_count;
    m_ids.resize(count);
    for (uint32_t i = old; i < count; ++i)
        m_ids.m_vector[i] = 0;
}
