/*
 * Keeps the objects added to the root and deletes them with it. The header list of the base class
 * grows only on request, so the two lists can differ in length and an index into one need not fit
 * the other.
 */
#include "formats/word/WrdEshRoot.h"

#include "foundation/base/CsException.h"

WrdEshRoot::WrdEshRoot() : m_contentKind(eEshNone), m_children(10) {}

WrdEshRoot::~WrdEshRoot()
{
    for (uint32_t i = 0; i < m_children.m_count; ++i)
        delete m_children[i];
    m_children.resize(0);
}

EshObject* WrdEshRoot::getChild(uint32_t index) const
{
    return index < m_children.m_count ? m_children[index] : nullptr;
}

void WrdEshRoot::addChild(EshObject* object, bool header)
{
    if (!object)
        throw CsException(1004);
    try {
        m_children.push_back(object);
    } catch (...) {
        // The caller has already given the object up, so a failed push_back must delete it here.
        delete object;
        throw;
    }
    if (header)
        appendChild(object->getType(), 0);
}
