#pragma once
// Bases of the many small records whose body is one value: a 16-bit word of
// which only bit 0 counts, one 16-bit number, one double, or nothing.
#include <cstdint>

#include "formats/excel/XlRecord.h"

// A 16-bit word of which only bit 0 is read and written.
class XlFlagRecord : public XlRecord
{
public:
    XlFlagRecord(short type, uint8_t initial) : XlRecord(type, 2, 9), flag(initial) {}
    XlFlagRecord(XlHeader& header, uint8_t initial) : XlRecord(header), flag(initial) {}

    uint8_t flag;
};

// One 16-bit value, kept widened; written as its low 16 bits.
class XlWordRecord : public XlRecord
{
public:
    XlWordRecord(short type, int32_t initial) : XlRecord(type, 2, 9), value(initial) {}
    XlWordRecord(XlHeader& header, int32_t initial) : XlRecord(header), value(initial) {}

    int32_t value;
};

// One IEEE double.
class XlDoubleRecord : public XlRecord
{
public:
    XlDoubleRecord(short type, double initial) : XlRecord(type, 8, 9), value(initial) {}
    XlDoubleRecord(XlHeader& header, double initial) : XlRecord(header), value(initial) {}

    double value;
};

// A record whose body is empty.
class XlEmptyRecord : public XlRecord
{
public:
    explicit XlEmptyRecord(short type) : XlRecord(type, 0, 9) {}
    explicit XlEmptyRecord(XlHeader& header) : XlRecord(header) {}
};

#define ZV_XL_VALUE_RECORD(Name, Base, Id, Initial)                                                             \
    class Name : public Base                                                                                   \
    {                                                                                                          \
    public:                                                                                                    \
        Name() : Base(Id, Initial) {}                                                                          \
        explicit Name(XlHeader& header) : Base(header, Initial) {}                                             \
        ~Name() override {}                                                                                    \
        bool accept(XlDataModelVisitor& visitor) override;                                                     \
    };

// Read-only classes: only the constructor from a header.
#define ZV_XL_READ_VALUE_RECORD(Name, Base, Initial)                                                            \
    class Name : public Base                                                                                   \
    {                                                                                                          \
    public:                                                                                                    \
        explicit Name(XlHeader& header) : Base(header, Initial) {}                                             \
        ~Name() override {}                                                                                    \
        bool accept(XlDataModelVisitor& visitor) override;                                                     \
    };

#define ZV_XL_EMPTY_RECORD(Name)                                                                               \
    class Name : public XlEmptyRecord                                                                          \
    {                                                                                                          \
    public:                                                                                                    \
        explicit Name(XlHeader& header) : XlEmptyRecord(header) {}                                             \
        ~Name() override {}                                                                                    \
        bool accept(XlDataModelVisitor& visitor) override;                                                     \
    };

// The accept of a record class: its own visit.
#define ZV_XL_ACCEPT(Name)                                                                                     \
    bool Name::accept(XlDataModelVisitor& visitor) { return visitor.visit(*this); }
