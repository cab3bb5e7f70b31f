#pragma once

#include "engines/presentation/objects/PZ_Object.h"

namespace ORX {
namespace PZEngine {

// Carries one record (OfficeArt or PowerPoint) that has no richer class
// through the model unchanged; it has no capability. Owns the record.
class GenericObject : public PZ_Object
{
public:
    explicit GenericObject(EshObject& record) : m_record(&record) {}
    ~GenericObject() override;

    using PZ_Object::getEshObject;
    EshObject* getEshObject() override { return m_record; }
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;

private:
    EshObject* m_record;
};

} // namespace PZEngine
} // namespace ORX
