/*
 * Asks the owned iterator for its record on every call, giving null when there is no iterator, and
 * hands visitors the proxy itself, not that record.
 */
#include "engines/presentation/objects/FileProxy.h"

#include "engines/presentation/objects/ObjectVisitor.h"
#include "formats/officeart/EshIterator.h"

namespace ORX {
namespace PZEngine {

FileProxy::~FileProxy()
{
    delete m_iterator;
    m_iterator = nullptr;
}

EshObject* FileProxy::getEshObject()
{
    return m_iterator ? m_iterator->getObject() : nullptr;
}

void FileProxy::accept(ObjectVisitor& visitor)
{
    visitor.visit(*this);
}

void FileProxy::accept(ConstObjectVisitor& visitor) const
{
    visitor.visit(*this);
}

} // namespace PZEngine
} // namespace ORX
