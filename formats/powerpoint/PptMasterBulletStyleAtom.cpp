/*
 * Keeps a growing list of heap copies of bullet styles, indexed by level. Styles enter only
 * through addBulletStyle, which assignment also uses, and leave through cleanup, so a pointer or
 * reference to a style is dead once cleanup or an assignment has run.
 */
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptBulletStyle.h"

PptMasterBulletStyleAtom::PptMasterBulletStyleAtom() : PptAtom(RecordType, 0), m_spare(0), m_styles(10)
{
}

PptMasterBulletStyleAtom::PptMasterBulletStyleAtom(const EshHeader& header)
    : PptAtom(header), m_spare(0), m_styles(10)
{
}

PptMasterBulletStyleAtom::~PptMasterBulletStyleAtom()
{
    cleanup();
}

PPT_RECORD_ACCEPT(PptMasterBulletStyleAtom)

PptMasterBulletStyleAtom& PptMasterBulletStyleAtom::operator=(const PptMasterBulletStyleAtom& other)
{
    // Deleting the styles first would delete the source's own styles.
    if (this == &other)
        return *this;
    cleanup();
    PptAtom::operator=(other);
    m_spare = other.m_spare;
    for (uint32_t i = 0; i < other.m_styles.m_count; ++i)
        addBulletStyle(*other.m_styles.at(i));
    return *this;
}

const PptBulletStyle* PptMasterBulletStyleAtom::getBulletStyle(int16_t level) const
{
    // Only levels past the end give null. Level -1 skips this test, becomes 0xFFFFFFFF in the cast
    // below and fails in at().
    if (level >= 0 && static_cast<uint32_t>(level) >= m_styles.m_count)
        return nullptr;
    return m_styles.at(static_cast<uint32_t>(static_cast<int32_t>(level)));
}

PptBulletStyle& PptMasterBulletStyleAtom::getBulletStyleReference(int16_t level)
{
    return *m_styles.at(static_cast<uint32_t>(static_cast<int32_t>(level)));
}

void PptMasterBulletStyleAtom::addBulletStyle(const PptBulletStyle& style)
{
    PptBulletStyle* copy = new PptBulletStyle();
    *copy = style;
    try
    {
        m_styles.push_back(copy);
    }
    catch (...)
    {
        // The list did not take the pointer, so the copy would leak here.
        delete copy;
        throw;
    }
}

void PptMasterBulletStyleAtom::cleanup()
{
    for (uint32_t i = 0; i < m_styles.m_count; ++i)
    {
        delete m_styles.at(i);
        m_styles.at(i) = nullptr;
    }
    // Without this reset getLevelCount would go on counting the slots that now hold null.
    m_styles.m_count = 0;
}
