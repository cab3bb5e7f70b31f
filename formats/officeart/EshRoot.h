#pragma once
#include <cstdint>

#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshObject.h"
#include "foundation/containers/ChVector.h"

// The root of one drawing tree (type id 1): a list of owned child headers
// like a container's, without a record header of its own. It keeps the plain
// object's getChildInstance (always CsException 1005) and accept.
class EshRoot : public EshObject
{
public:
    enum : uint16_t { Type = 1 };

    EshRoot();
    ~EshRoot() override;

    uint32_t getNumChildren() const override { return m_children.m_count; }
    uint16_t getChildType(uint32_t index) const override;
    uint8_t getChildVersion(uint32_t index) const override;
    bool isAtom() const override { return false; }
    // Appends default headers up to n children or deletes those from n on.
    virtual void setNumChildren(uint32_t n);
    // Header i; CsException 1005 past the end.
    virtual EshHeader* getChildHeader(int32_t index);

    // Grows the list to n children when it is shorter.
    void reserveChildren(uint32_t n);
    // Both grow the list to index + 1 children first.
    void setChildType(uint32_t index, uint16_t recordType);
    void setChildVersion(uint32_t index, uint16_t version);
    void appendChild(const EshObject& object);
    void appendChild(const EshHeader& header);
    // Appends the header (version, 0, type, 0, 0); returns the new length.
    uint32_t appendChild(uint16_t type, uint16_t version);
    void removeChildren();

private:
    EshRoot(const EshRoot&) = delete;
    EshRoot& operator=(const EshRoot&) = delete;

    ChVector<EshHeader*> m_children;
};
