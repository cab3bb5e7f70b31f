#pragma once
#include <cstdint>

// A record the document's persist directory can refer to. The reader sets
// the persist id right after reading a record whose offset the directory
// maps; nothing clears it. Records are deleted through their OfficeArt base,
// never through this interface.
class PptReferenceable
{
public:
    virtual bool hasId() const = 0;
    virtual void setId(int32_t id) = 0;
    virtual int32_t getId() const = 0;

protected:
    ~PptReferenceable() = default;
};
