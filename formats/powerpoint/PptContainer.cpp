/*
 * Starts each container without a persist id: hasId answers false and getId -1 until setId is
 * called.
 */
#include "formats/powerpoint/PptContainer.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PptContainer::PptContainer(uint16_t type) : EshContainer(type), m_hasId(false), m_id(-1)
{
}

PptContainer::PptContainer(const EshHeader& header) : EshContainer(header), m_hasId(false), m_id(-1)
{
}

PPT_RECORD_ACCEPT(PptCommentContainer)
