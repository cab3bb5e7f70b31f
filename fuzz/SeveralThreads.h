#pragma once
// For the fuzz targets of the XML readers: a part read on one thread and the
// same part cut into many small chunks read on two workers must give the
// same result; any difference stops the run.
#include "foundation/xml/XmlBaseParser.h"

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

} // namespace zvfuzz
