/*
 * Assigns a run's length and property set member by member.
 */
#include "formats/powerpoint/PptCharRun.h"

PptCharRun& PptCharRun::operator=(const PptCharRun& other)
{
    m_length = other.m_length;
    m_properties = other.m_properties;
    return *this;
}
