#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/base/CsException.h"

// Records whose bodies are kept as a fixed row of bytes or of 32-bit values,
// read and written field by field without naming the fields. The field count
// belongs to the class, never to the record's length: bytes of a longer body
// are the atom's rest and a shorter body is the reader's concern. Fields
// start at 0; an index at or past the count throws CsException 1005.

class PptBPTUnknownAtom : public PptAtom
{
public:
    explicit PptBPTUnknownAtom(uint16_t type) : PptAtom(type, 0) {}
    explicit PptBPTUnknownAtom(const EshHeader& header) : PptAtom(header) {}
    ~PptBPTUnknownAtom() override;
    bool accept(EshVisitor& visitor) override;

    virtual uint32_t getFieldCount() const = 0;
    virtual uint8_t getField(uint32_t index) const = 0;
    virtual void setField(uint32_t index, uint8_t value) = 0;

protected:
    PptBPTUnknownAtom(const PptBPTUnknownAtom&) = default;
    PptBPTUnknownAtom& operator=(const PptBPTUnknownAtom&) = default;
};

// A byte atom of one record type with Length bytes. Visitors see it as a
// PptBPTUnknownAtom.
template <uint16_t Type, uint32_t Length>
class PptBPTUnknownAtomTempl : public PptBPTUnknownAtom
{
public:
    enum : uint16_t { RecordType = Type };

    PptBPTUnknownAtomTempl() : PptBPTUnknownAtom(Type), m_data() {}
    explicit PptBPTUnknownAtomTempl(const EshHeader& header) : PptBPTUnknownAtom(header), m_data() {}
    PptBPTUnknownAtomTempl& operator=(const PptBPTUnknownAtomTempl& other)
    {
        PptAtom::operator=(other);
        for (uint32_t i = 0; i < Length; ++i)
            m_data[i] = other.m_data[i];
        return *this;
    }

    uint32_t getFieldCount() const override { return Length; }
    uint8_t getField(uint32_t index) const override
    {
        if (index >= Length)
            throw CsException(1005);
        return m_data[index];
    }
    void setField(uint32_t index, uint8_t value) override
    {
        if (index >= Length)
            throw CsException(1005);
        m_data[index] = value;
    }

private:
    uint8_t m_data[Length];
};

class PptBPTUnknownAnimAtom : public PptAtom
{
public:
    explicit PptBPTUnknownAnimAtom(uint16_t type) : PptAtom(type, 0) {}
    explicit PptBPTUnknownAnimAtom(const EshHeader& header) : PptAtom(header) {}
    ~PptBPTUnknownAnimAtom() override;
    bool accept(EshVisitor& visitor) override;

    virtual uint32_t getFieldCount() const = 0;
    virtual uint32_t getField(uint32_t index) const = 0;
    virtual void setField(uint32_t index, uint32_t value) = 0;

protected:
    PptBPTUnknownAnimAtom(const PptBPTUnknownAnimAtom&) = default;
    PptBPTUnknownAnimAtom& operator=(const PptBPTUnknownAnimAtom&) = default;
};

// An animation atom of one record type with Count 32-bit values. Visitors see
// it as a PptBPTUnknownAnimAtom.
template <uint16_t Type, uint32_t Count>
class PptBPTUnknownAnimAtomTempl : public PptBPTUnknownAnimAtom
{
public:
    enum : uint16_t { RecordType = Type };

    PptBPTUnknownAnimAtomTempl() : PptBPTUnknownAnimAtom(Type), m_data() {}
    explicit PptBPTUnknownAnimAtomTempl(const EshHeader& header) : PptBPTUnknownAnimAtom(header), m_data() {}
    PptBPTUnknownAnimAtomTempl& operator=(const PptBPTUnknownAnimAtomTempl& other)
    {
        PptAtom::operator=(other);
        for (uint32_t i = 0; i < Count; ++i)
            m_data[i] = other.m_data[i];
        return *this;
    }

    uint32_t getFieldCount() const override { return Count; }
    uint32_t getField(uint32_t index) const override
    {
        if (index >= Count)
            throw CsException(1005);
        return m_data[index];
    }
    void setField(uint32_t index, uint32_t value) override
    {
        if (index >= Count)
            throw CsException(1005);
        m_data[index] = value;
    }

private:
    uint32_t m_data[Count];
};

// The eleven opaque record types.
typedef PptBPTUnknownAtomTempl<0x040D, 8> PptGridSpacing10Atom;
typedef PptBPTUnknownAtomTempl<0x2B01, 4> PptVisualPageAtom;
typedef PptBPTUnknownAtomTempl<0x2EE5, 8> PptCommentIndex10Atom;
typedef PptBPTUnknownAtomTempl<0x2EE6, 8> PptLinkedShape10Atom;
typedef PptBPTUnknownAtomTempl<0x2EE7, 8> PptLinkedSlide10Atom;
typedef PptBPTUnknownAtomTempl<0x2EEA, 4> PptSlideFlags10Atom;
typedef PptBPTUnknownAtomTempl<0x2EEB, 8> PptSlideTime10Atom;
typedef PptBPTUnknownAnimAtomTempl<0xF128, 4> PptTimeConditionAtom;
typedef PptBPTUnknownAnimAtomTempl<0xF13B, 2> PptTimeCommandBehaviorAtom;
typedef PptBPTUnknownAnimAtomTempl<0xF140, 5> PptTimeIterateDataAtom;
typedef PptBPTUnknownAnimAtomTempl<0xF141, 5> PptTimeSequenceDataAtom;
