#include "formats/officeart/EshBSE.h"

#include "formats/officeart/EshVisitObject.h"

EshBSE::~EshBSE()
{
    delete m_blip;
    delete[] m_name;
}

bool EshBSE::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

void EshBSE::takeBlipName(uint16_t* name)
{
    if (name == m_name)
        return;
    delete[] m_name;
    m_name = name;
}

void EshBSE::takeBlip(EshBlip* blip)
{
    if (blip == m_blip)
        return;
    delete m_blip;
    m_blip = blip;
}
