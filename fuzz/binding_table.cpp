// Fuzz target: the parser states of generated bindings, over the generator's
// sample binding read with its recording builders. The first byte chooses
// whether extension lists are recorded and whether luminance effects are
// refused, so that capture and skipping through null getters are exercised
// next to every value kind, value leaves and repeated children.
#include "openxml/codegen/tests/SampleStates.h"
#include "openxml/codegen/tests/echo/SampleEcho.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <cstdint>

using namespace ORX::OfficeOpenXML;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    EchoContext context;
    if (data[0] & 1)
        context.captureTypes.insert("CT_OfficeArtExtensionList");
    if (data[0] & 2)
        context.refusedGetters.insert("GetlumBuilder");
    EchoTree tree;
    try
    {
        ReadXmlPart(new XmlMemorySource(data + 1, size - 1),
                    new EchoRootState(context, tree, ZvSample::Bind::CT_Sample_State::Type,
                                      ZvSample::Bind::NewEchoBuilder));
    }
    catch (CsException&)
    {
    }
    if (context.liveBuilders != 0)
        __builtin_trap();
    return 0;
}
