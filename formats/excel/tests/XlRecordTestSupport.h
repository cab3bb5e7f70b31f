#pragma once
// Helpers of the Excel record tests that go through the visitors: one record
// read from its bytes, written to bytes, and the texts it holds.
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xltest {

// The bytes the writer visitor makes of one record.
inline Bytes written(XlRecord& r)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    r.accept(w);
    return out.bytes();
}

// One record read through the factory and its visit, an EOF record after it;
// the visit must consume exactly the record.
inline std::unique_ptr<XlRecord> readOne(const Bytes& recordBytes, unsigned char version = 9)
{
    const Bytes source = join({recordBytes, record(0x000A, {})});
    SsrwOOVectorStream in(source);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, version);
    std::unique_ptr<XlRecord> r(XlRecordFactory::createRecord(h));
    r->accept(p);
    EXPECT_EQ(recordBytes.size(), in.getPos());
    return r;
}

template <class T>
T& as(std::unique_ptr<XlRecord>& r)
{
    T* t = dynamic_cast<T*>(r.get());
    if (!t)
        throw CsException(1004);
    return *t;
}

// Texts of the tests are ASCII: one char per code unit.
inline std::string textOf(const OcText& t)
{
    std::string out;
    for (uint32_t i = 0; i < t.m_length; ++i)
        out += static_cast<char>(t.getCharacter(i));
    return out;
}

inline std::string textOf(const XlString* s)
{
    return s ? textOf(s->text) : std::string();
}

inline Bytes bytesOf(std::initializer_list<unsigned> v)
{
    Bytes b;
    for (unsigned x : v)
        b.push_back(static_cast<unsigned char>(x));
    return b;
}

inline Bytes le16s(std::initializer_list<unsigned> v)
{
    Bytes b;
    for (unsigned x : v)
        put16(b, x);
    return b;
}

inline Bytes le32s(std::initializer_list<uint32_t> v)
{
    Bytes b;
    for (uint32_t x : v)
        put32(b, x);
    return b;
}

inline Bytes dbl(double d)
{
    Bytes b(8);
    std::memcpy(b.data(), &d, 8);
    return b;
}

// 8-bit characters.
inline Bytes ascii(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A counted 8-bit string: count, option byte 0, characters.
inline Bytes counted(const std::string& s)
{
    return join({le16s({static_cast<unsigned>(s.size())}), bytesOf({0}), ascii(s)});
}

// One record read, checked and written back: the bytes equal the body, or
// the expected bytes when given.
struct RoundTrip
{
    const char* what;
    unsigned id;
    Bytes body;
    std::optional<Bytes> written; // none: the body itself
    std::function<void(std::unique_ptr<XlRecord>&)> check;
};

inline void runRoundTrips(const std::vector<RoundTrip>& cases)
{
    for (const RoundTrip& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<XlRecord> r;
        const int code = codeOf([&] { r = readOne(record(c.id, c.body)); });
        ASSERT_EQ(0, code);
        ASSERT_NE(nullptr, r);
        EXPECT_STRNE("XlGenericRecord", XlRecordFactory::createdClassName(static_cast<short>(c.id), 0));
        if (c.check)
        {
            EXPECT_EQ(0, codeOf([&] { c.check(r); }));
        }
        Bytes out;
        EXPECT_EQ(0, codeOf([&] { out = written(*r); }));
        EXPECT_EQ(record(c.id, c.written ? *c.written : c.body), out);
    }
}

} // namespace xltest
