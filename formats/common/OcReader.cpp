/*
 * Hands out the factory pointer last set, never deleting it, and reads no document properties.
 */
#include "formats/common/OcReader.h"

OcReader::~OcReader() {}

void OcReader::read(OcDocumentProperties&) {}

EshObjectFactory* OcReader::getEscherObjectFactory() const
{
    return m_pEscherObjectFactory;
}

void OcReader::setEscherObjectFactory(EshObjectFactory* factory)
{
    m_pEscherObjectFactory = factory;
}
