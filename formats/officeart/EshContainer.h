#pragma once
#include <cstdint>

#include "formats/officeart/EshRecord.h"
#include "foundation/containers/ChVector.h"

// A container record (version 15). It never holds child objects, only copies
// of its children's headers in stream order; a child is read on demand into
// an object made by the factory.
class EshContainer : public EshRecord
{
public:
    explicit EshContainer(uint16_t type);
    explicit EshContainer(const EshHeader& header);
    ~EshContainer() override;

    uint32_t getNumChildren() const override { return m_children.m_count; }
    uint16_t getChildType(uint32_t index) const override;
    uint8_t getChildVersion(uint32_t index) const override;
    int16_t getChildInstance(uint32_t index) const override;
    bool isAtom() const override { return false; }
    bool accept(EshVisitor& visitor) override;
    EshHeader* getChildHeader(int32_t index) override;

    // Header list, children and all, copied from other.
    virtual EshContainer& operator=(const EshContainer& other);
    // Sets the record type of header i; CsException 1005 past the end.
    virtual void setChildType(uint32_t index, uint32_t recordType);

    void addChild(const EshHeader& header);
    // Appends the object's own record header when it is an OfficeArt record,
    // otherwise a header carrying only its type id.
    void addChild(const EshObject& object);
    void removeChild(uint32_t index);
    void removeChildren();
    // The first header with this record type and, unless instance is -1, this
    // instance; null when there is none.
    EshHeader* getHeaderOfType(uint16_t recordType, int16_t instance) const;
    EshHeader* getHeaderOfType(uint16_t recordType) const { return getHeaderOfType(recordType, -1); }

private:
    EshContainer(const EshContainer&) = delete;

    ChVector<EshHeader*> m_children;
};

// The header an object contributes to a child list (shared with the root).
EshHeader EshChildHeaderOf(const EshObject& object);
