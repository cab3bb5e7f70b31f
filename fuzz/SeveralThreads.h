#pragma once
// For the fuzz targets of the XML readers: a part read on one thread and the
// same part cut into many small chunks read on two workers must give the
// same result; any difference stops the run.
#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstddef>

#include <cstdint>
#include <string>

namespace zvfuzz {

// read() returns everything the reading gave (its output, its error and
// line) as one text.
template <class Read>
void ExpectSameOnSeveralThreads(Read read)
{
    using ORX::OfficeOpenXML::XmlBaseParser;
    const XmlBaseParser::ParallelLimits saved = XmlBaseParser::GetParallelLimits();
    XmlBaseParser::SetParallelLimits({SIZE_MAX, 0, 0});
    const std::string one = read();
    XmlBaseParser::SetParallelLimits({0, 61, 2});
    const std::string several = read();
    XmlBaseParser::SetParallelLimits(saved);
    if (one != several)
        __builtin_trap();
}

// The same for an entry that reads a part from a source into a text,
// giving the line where it stopped (the DrawingML readers).
inline void ExpectSameOnSeveralThreads(void (*entry)(ORX::OfficeOpenXML::XmlByteSource*, std::string&, int32_t*),
                                       const uint8_t* data, size_t size)
{
    ExpectSameOnSeveralThreads([&]() {
        std::string out;
        int32_t line = 0;
        try
        {
            entry(new ORX::OfficeOpenXML::XmlMemorySource(data, size), out, &line);
        }
        catch (CsException& e)
        {
            out += "\nerror " + std::to_string(e.m_code) + " line " + std::to_string(line);
        }
        return out;
    });
}

} // namespace zvfuzz
