#pragma once

#include "engines/presentation/objects/PZ_Object.h"
#include "formats/officeart/EshObject.h"
#include "formats/powerpoint/PptDataModelVisitor.h"

namespace ORX {
namespace PZEngine {

// Tells whether a record is of the PowerPoint record class T: accepting it
// on a record keeps the record's address when it is one.
template <class T>
class PptRecordCatcher : public PptDataModelVisitor
{
public:
    using PptDataModelVisitor::visit;
    bool visit(T& record) override
    {
        m_record = &record;
        return true;
    }

    T* m_record = nullptr;
};

// The record of a child object as a T, or null.
template <class T>
T* recordOf(const PZ_Object& child)
{
    EshObject* record = const_cast<PZ_Object&>(child).getEshObject();
    if (!record)
        return nullptr;
    PptRecordCatcher<T> catcher;
    record->accept(catcher);
    return catcher.m_record;
}

} // namespace PZEngine
} // namespace ORX
