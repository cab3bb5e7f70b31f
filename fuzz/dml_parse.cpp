// Fuzz target: reading outside DrawingML through its one entry function,
// which walks the whole part and reads every DrawingML element it meets with
// the binding's recording builders.
#include "openxml/drawingml/echo/DmlPartReader.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/XmlBaseParser.h"
#include "fuzz/SeveralThreads.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read on one thread and on several, the same journal, error and line.
    zvfuzz::ExpectSameOnSeveralThreads(&DML::DrawMain::ReadDrawingMLPart, data, size);
    return 0;
}
