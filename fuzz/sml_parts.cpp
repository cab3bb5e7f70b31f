// Fuzz target: the input read as each SpreadsheetML part (workbook, styles,
// shared strings, worksheet) through the recording builders (ReadSpreadsheetMLPart),
// written back through the tree generators and read again. What comes back
// must be stable: the written part reads without error, and reading and
// writing it once more gives the same journal and the same bytes, the second
// writing done with every run of repeated children cut into small batches
// written on other threads. (The first reading may differ from the second:
// repeated leaves, unknown elements and layout white space are not written
// back.)
#include "openxml/spreadsheetml/echo/SmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/ParallelRun.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstdint>
#include <string>

using namespace ORX::OfficeOpenXML;
using XlsX::SML::SmlPartKind;

namespace {

// Reads the bytes; false when they are refused. A refusal must leave no builder alive.
bool Read(const void* data, size_t size, SmlPartKind kind, EchoContext& context, EchoTree& root)
{
    try
    {
        XlsX::SML::ReadSpreadsheetMLPart(new XmlMemorySource(data, size), kind, context, root);
    }
    catch (CsException&)
    {
        if (context.liveBuilders != 0)
            __builtin_trap();
        return false;
    }
    if (context.liveBuilders != 0)
        __builtin_trap();
    return true;
}

// One kind: read, written back, read and written again.
void RoundTrip(const uint8_t* data, size_t size, SmlPartKind kind)
{
    EchoContext first;
    EchoTree firstRoot;
    if (!Read(data, size, kind, first, firstRoot))
        return;
    const std::string once = XlsX::SML::WriteSpreadsheetMLPart(kind, firstRoot);
    EchoContext second;
    EchoTree secondRoot;
    if (!Read(once.data(), once.size(), kind, second, secondRoot))
        __builtin_trap();
    ParallelRunSettings parallel;
    parallel.threads = 2;
    parallel.serialChildren = 1;
    parallel.batchBytes = 64;
    const std::string twice = XlsX::SML::WriteSpreadsheetMLPart(kind, secondRoot, &parallel);
    EchoContext third;
    EchoTree thirdRoot;
    if (!Read(twice.data(), twice.size(), kind, third, thirdRoot) || third.journal != second.journal || twice != once)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RoundTrip(data, size, SmlPartKind::Workbook);
    RoundTrip(data, size, SmlPartKind::Styles);
    RoundTrip(data, size, SmlPartKind::SharedStrings);
    RoundTrip(data, size, SmlPartKind::Worksheet);
    return 0;
}
