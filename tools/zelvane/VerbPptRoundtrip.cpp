// zelvane ppt-roundtrip IN OUT: loads the .ppt IN through the .ppt filter
// and saves it as OUT: the document, pages, pictures and sounds from the
// model, every other record of IN transcribed and its other streams copied.
// OUT is written beside itself and renamed into place only when complete
// (OUT may be IN); the model is then reconnected to OUT and every picture
// and sound fetched again from it. Prints "slides N pictures P sounds S".
// Bad input: one line on stderr naming the code, exit 2.
#include "engines/presentation/ppt/PptRoundTrip.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/PresentationFailure.h"
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kPptRoundtripUsage[] = "usage: zelvane ppt-roundtrip IN OUT";

int runPptRoundtrip(const std::vector<std::string>& args)
{
    if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' || args[1][0] == '-')
        return zelvane::fail(kPptRoundtripUsage);
    // A .pptx is never saved: refused before anything is read or written.
    if (zelvane::isPptxInput(args[0]))
        return zelvane::fail(zelvane::pptxReadOnly(args[0]));
    FILE* in = zelvane::openInput(args[0]);
    if (!in)
        return zelvane::kExitFailure;
    std::string error, counts;
    FILE* written = nullptr;
    ORX::SaveFailure failure;
    try
    {
        std::unique_ptr<ORX::PptFilter::PptRoundTrip> trip(new ORX::PptFilter::PptRoundTrip(in));
        trip->saveAs(args[1], &failure);
        written = std::fopen(args[1].c_str(), "rb");
        if (!written)
            throw CsException(1);
        trip->reconnect(written);
        counts = "slides " + std::to_string(trip->slides()) + " pictures " + std::to_string(trip->pictures()) +
                 " sounds " + std::to_string(trip->sounds()) + "\n";
    }
    catch (const CsException& e)
    {
        error = zelvane::presentationFailure(args[0], e.m_code, "save");
    }
    if (written)
        std::fclose(written);
    std::fclose(in);
    if (failure)
        return zelvane::failWrite(args[1], failure);
    if (!error.empty())
        return zelvane::fail(error);
    std::fwrite(counts.data(), 1, counts.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the counts");
    return 0;
}

zelvane::VerbRegistrar registerPptRoundtrip({"ppt-roundtrip", "IN OUT", "load a .ppt and save it through the presentation model", runPptRoundtrip});

} // namespace
