/*
 * Copies and merges the records of one shape-like container by value. The copy constructor and the
 * assignment each list all six members, so a new member has to be added to both.
 */
#include "formats/officeart/EshContentData.h"

EshContentData::EshContentData() : m_primary(EshOpt::PrimaryType), m_tertiary(EshOpt::TertiaryType) {}

EshContentData::EshContentData(const EshContentData& other)
    : m_primary(other.m_primary), m_tertiary(other.m_tertiary), m_sp(other.m_sp), m_bounds(other.m_bounds),
      m_childAnchorForm(other.m_childAnchorForm), m_childAnchorRest(other.m_childAnchorRest)
{
}

EshContentData& EshContentData::operator=(const EshContentData& other)
{
    if (this != &other)
    {
        m_primary = other.m_primary;
        m_tertiary = other.m_tertiary;
        m_sp = other.m_sp;
        m_bounds = other.m_bounds;
        m_childAnchorForm = other.m_childAnchorForm;
        m_childAnchorRest = other.m_childAnchorRest;
    }
    return *this;
}

void EshContentData::merge(const EshContentData& other)
{
    // Merging with itself has nothing to add, and returning early avoids reading a table while it
    // is being changed.
    if (this == &other)
        return;
    m_primary.merge(other.m_primary);
    m_tertiary.merge(other.m_tertiary);
}
