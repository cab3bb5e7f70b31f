/*
 * Builds the shape defaults so that both property groups work over the same inherited m_data, and
 * forwards visitors to visitObject.
 */
#include "formats/officeart/EshShapeDefaults.h"

#include "formats/officeart/EshVisitObject.h"

EshShapeDefaults::EshShapeDefaults()
    : EshShapeBase(Type), m_properties(EshBackgroundPropertiesImpl::Kind, &m_data),
      m_imageData(EshShapeDefaultsImageData::Kind, &m_data)
{
}

EshShapeDefaults::~EshShapeDefaults() {}

bool EshShapeDefaults::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}
