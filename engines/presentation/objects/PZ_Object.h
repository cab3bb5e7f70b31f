#pragma once
#include <cstdint>
#include <vector>

#include "engines/presentation/objects/PZ_ObjectContainer.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"

class EshObject;

namespace ORX {
namespace PZEngine {

class ObjectVisitor;
class ConstObjectVisitor;

// An object on a slide: it wraps one record of the presentation's record
// model, owns an ordered list of child objects (for a shape, its client
// records) and may own a retriever of its binary data (picture or sound
// bytes still in the source file). Shared through Smart_ptr.
class PZ_Object : public ChAutoPointable, public RefCount, public PZ_ObjectContainer
{
public:
    // Fetches an object's binary data on demand.
    class BinaryDataRetriever
    {
    public:
        virtual ~BinaryDataRetriever() {}
        // A new[] buffer the caller frees with delete[]; size in: the number
        // of bytes wanted (0: all), out: the number of bytes given.
        virtual unsigned char* getBuffer(uint32_t& size) const = 0;
    };

    PZ_Object();
    // Deletes the retriever, then drops the children in list order.
    ~PZ_Object() override;
    PZ_Object(const PZ_Object&) = delete;
    PZ_Object& operator=(const PZ_Object&) = delete;

    virtual EshObject* getEshObject() = 0;
    const EshObject* getEshObject() const { return const_cast<PZ_Object*>(this)->getEshObject(); }
    virtual void accept(ObjectVisitor& visitor) = 0;
    virtual void accept(ConstObjectVisitor& visitor) const = 0;

    // The record's type: a .ppt record type, or for OfficeArt semantic
    // objects their object kind (1 to 28). Every lookup by type uses it.
    uint32_t GetShapeType() const;

    // Deletes the retriever held so far and takes the new one (null allowed).
    void takeBinaryDataRetriever(BinaryDataRetriever* retriever);
    const BinaryDataRetriever* getBinaryDataRetriever() const { return m_retriever; }

    // The object whose child list holds this one; null for a top-level
    // object or one on a slide.
    PZ_Object* getParent() const { return m_parent; }
    bool hasOwner() const { return m_owned; }

    using PZ_ObjectContainer::DeleteChild;
    using PZ_ObjectContainer::GetChild;

    uint32_t NumChildren() const override;
    void InsertChild(PZ_Object& object, uint32_t index) override;
    void DeleteChild(uint32_t index) override;
    PZ_Object* GiveUpChildOwnership(uint32_t index) override;
    PZ_Object* GetChild(uint32_t index) override;
    const PZ_Object* GetChild(uint32_t index) const override;

private:
    friend class PZ_ObjectContainer;

    std::vector<PZ_Object*> m_children;
    BinaryDataRetriever* m_retriever;
    PZ_Object* m_parent;
    bool m_owned;
};

} // namespace PZEngine
} // namespace ORX
