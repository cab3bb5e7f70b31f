#pragma once

#include "engines/presentation/objects/PZ_Object.h"

template <class T>
class EshIterator;

namespace ORX {
namespace PZEngine {

// Stands for records left unread in the source file, reached through an
// iterator that it owns; its record is the one the iterator stands on at the
// moment of asking. It has no capability.
class FileProxy : public PZ_Object
{
public:
    explicit FileProxy(EshIterator<EshObject>* iterator) : m_iterator(iterator) {}
    ~FileProxy() override;

    using PZ_Object::getEshObject;
    EshObject* getEshObject() override;
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;

    EshIterator<EshObject>* getObjIterator() const { return m_iterator; }

private:
    EshIterator<EshObject>* m_iterator;
};

} // namespace PZEngine
} // namespace ORX
