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

#include <memory>
#include <string>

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

} // namespace xltest
