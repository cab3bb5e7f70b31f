#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"

class EshVisitor;

// Every object of the drawing model: OfficeArt records (type id = record
// type, 0xF000 to 0xF122) and the semantic objects built from record groups
// (small type ids). An object without children answers the child accessors
// with CsException 1005.
class EshObject : public ChAutoPointable
{
public:
    enum : uint32_t { NoIndex = 0xFFFFFFFFu };

    explicit EshObject(uint16_t type) : m_type(type) {}
    ~EshObject() override {}

    virtual uint16_t getType() const { return m_type; }
    virtual void setType(uint16_t type) { m_type = type; }
    virtual uint32_t getNumChildren() const { return 0; }
    virtual uint16_t getChildType(uint32_t index) const;
    virtual uint8_t getChildVersion(uint32_t index) const;
    virtual int16_t getChildInstance(uint32_t index) const;
    // The first index from start on whose child has this record type and,
    // unless instance is -1, this instance; NoIndex when there is none.
    virtual uint32_t getChildIndex(uint32_t start, uint16_t recordType, int16_t instance) const;
    virtual bool isAtom() const { return true; }
    virtual bool isContainer() const { return !isAtom(); }
    virtual bool accept(EshVisitor& visitor);

    // Whether the type id is an OfficeArt record type.
    bool isEscher() const;

protected:
    EshObject(const EshObject&) = default;
    EshObject& operator=(const EshObject&) = default;

private:
    uint16_t m_type;
};
