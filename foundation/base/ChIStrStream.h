#pragma once
#include "foundation/base/ChIStream.h"

#include <memory>

// A ChIStream over its own copy of a block of memory. It behaves as a
// standard input stream: reaching the end sets the end and failure states,
// and a failure is sticky (seeking does not clear it).
class ChIStrStream : public ChIStream
{
public:
    ChIStrStream(const unsigned char* bytes, uint32_t count);
    ~ChIStrStream() override;

    bool eof() override;
    int32_t getc_() override;
    bool seek(int32_t offset, int32_t whence) override;
    int32_t read(void* buffer, int32_t count) override;
    int32_t gcount() override;

private:
    ChIStrStream(const ChIStrStream&) = delete;
    ChIStrStream& operator=(const ChIStrStream&) = delete;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
