#pragma once
#include <cstdint>

#include "formats/officeart/EshObject.h"
#include "foundation/containers/ChVector.h"

// A container record whose children have been read in full, held in memory
// so that it can outlive the file's lazy reading. It owns its children, in
// the order they were added. Callers ask each child for its own type: the
// child accessors inherited from EshObject throw CsException 1005.
class PptObjectContainer : public EshObject
{
public:
    explicit PptObjectContainer(uint16_t type) : EshObject(type), m_children(10) {}
    ~PptObjectContainer() override;
    PptObjectContainer(const PptObjectContainer&) = delete;
    PptObjectContainer& operator=(const PptObjectContainer&) = delete;

    uint32_t getNumChildren() const override { return m_children.m_count; }
    bool isAtom() const override { return false; }

    // Appends the child and takes it over.
    void addChild(EshObject* child);
    // CsException 1005 for an index at or past the count.
    EshObject* getChild(uint32_t index) const;
    // Deletes every child that is not null; the count becomes 0.
    void removeAllChildren();

private:
    ChVector<EshObject*> m_children;
};
