// Fuzz target: the edit script runner of zelvane doc-edit. The input is a
// script run on a blank document, as the verb runs it; a bad line ends the
// run. After every script the document must still keep its run structure.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/DocEditScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 14))
        return 0;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = zelvane::newBlankDocument();
    try {
        zelvane::runEditScript(*doc, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const zelvane::EditScriptError&) {
    } catch (const CsException&) {
    }
    doc->Validate();
    return 0;
}
