#pragma once
// Helpers of the OfficeArt record tests: a little-endian byte builder, a
// capture of the drawing log, and reading one record through the parser.
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshRecord.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/ChLog.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

struct ByteBuilder
{
    Bytes b;

    ByteBuilder& u8(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    ByteBuilder& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    ByteBuilder& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    ByteBuilder& bytes(const Bytes& v)
    {
        b.insert(b.end(), v.begin(), v.end());
        return *this;
    }
    ByteBuilder& fill(uint32_t n, unsigned char v)
    {
        b.insert(b.end(), n, v);
        return *this;
    }
    ByteBuilder& header(uint32_t version, uint32_t instance, uint32_t type, uint32_t length)
    {
        return u16((instance << 4) | version).u16(type).u32(length);
    }
    // A whole record: header with the body's length, then the body.
    ByteBuilder& record(uint32_t version, uint32_t instance, uint32_t type, const Bytes& body)
    {
        return header(version, instance, type, static_cast<uint32_t>(body.size())).bytes(body);
    }
};

// Points the log at a temporary file for the life of the object.
class LogCapture
{
public:
    LogCapture() : m_saved(g_pFile), m_file(std::tmpfile()) { g_pFile = m_file; }
    ~LogCapture()
    {
        g_pFile = m_saved;
        if (m_file)
            std::fclose(m_file);
    }
    std::string text() const
    {
        std::string out;
        if (!m_file)
            return out;
        std::fflush(m_file);
        std::rewind(m_file);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            out.append(buf, n);
        std::fseek(m_file, 0, SEEK_END);
        return out;
    }
    int count(const std::string& needle) const
    {
        const std::string t = text();
        int n = 0;
        for (size_t p = t.find(needle); p != std::string::npos; p = t.find(needle, p + 1))
            ++n;
        return n;
    }
    int resyncs() const { return count("ERROR:   Esher Record Length NOT as expected!\n"); }

private:
    FILE* m_saved;
    FILE* m_file;
};

// Reads the record at the start of the bytes: header, object by the factory
// (keeping unlisted atoms), payload. Null when the factory makes nothing.
// endPos receives where the stream stood afterwards.
inline std::unique_ptr<EshRecord> parseOne(const Bytes& bytes, uint32_t* endPos = nullptr)
{
    void* buffer = const_cast<unsigned char*>(bytes.data());
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    EshObjectFactory factory(true);
    EshParserVisitor parser(&stream, factory);
    EshHeader header;
    parser.visit(header, -1);
    std::unique_ptr<EshRecord> record(factory.createRecord(header.m_recordType, header.m_version));
    if (record)
    {
        record->setHeader(header);
        record->accept(parser);
    }
    if (endPos)
        *endPos = stream.getPos();
    return record;
}

template <class T>
std::unique_ptr<T> parseAs(const Bytes& bytes, uint32_t* endPos = nullptr)
{
    std::unique_ptr<EshRecord> r = parseOne(bytes, endPos);
    T* t = dynamic_cast<T*>(r.get());
    if (t)
        r.release();
    return std::unique_ptr<T>(t);
}
