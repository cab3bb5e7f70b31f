/*
 * Frees a macro tree from the root down, each storage deleting its own children.
 */
#include "formats/common/OcMacros.h"

OcMacros::OcStorageOrStream::~OcStorageOrStream() {}

OcMacros::OcStorage::~OcStorage()
{
    for (uint32_t i = 0; i < m_children.m_count; ++i)
    {
        delete m_children.m_vector[i];
        m_children.m_vector[i] = nullptr;
    }
    m_children.m_count = 0;
}

OcMacros::OcStream::~OcStream() {}

OcMacros::~OcMacros()
{
    delete m_pRoot;
}

void OcMacros::setRoot(OcStorage* root)
{
    // Without this test, setting the current root again would delete it.
    if (root == m_pRoot)
        return;
    delete m_pRoot;
    m_pRoot = root;
}
