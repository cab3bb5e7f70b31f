/*
 * Keeps the children handed to it and deletes them in removeAllChildren, which the destructor also
 * runs, so pointers from getChild are dead after either.
 */
#include "formats/powerpoint/PptObjectContainer.h"

PptObjectContainer::~PptObjectContainer()
{
    removeAllChildren();
}

void PptObjectContainer::addChild(EshObject* child)
{
    m_children.push_back(child);
}

EshObject* PptObjectContainer::getChild(uint32_t index) const
{
    return m_children[index];
}

void PptObjectContainer::removeAllChildren()
{
    for (uint32_t i = 0; i < m_children.m_count; ++i)
    {
        delete m_children.m_vector[i];
        m_children.m_vector[i] = nullptr;
    }
    m_children.resize(0);
}
