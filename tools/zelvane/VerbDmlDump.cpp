// zelvane dml-dump FILE [MEMBER]: reads an XML part (FILE itself, or the
// member MEMBER of the package FILE) with the DrawingML binding's recording
// builders and prints, for each element that the binding reads wherever it
// stands, the line "# /path/of/names" and then the journal of every builder
// call. The whole dump is made before anything is printed, so bad input gives
// one error line and nothing else.
#include "openxml/drawingml/echo/DmlPartReader.h"

#include "tools/zelvane/DmlPartVerb.h"
#include "tools/zelvane/Verb.h"

namespace {

int runDmlDump(const std::vector<std::string>& args)
{
    return zelvane::runDmlPartVerb("dml-dump", args, DML::DrawMain::ReadDrawingMLPart);
}

zelvane::VerbRegistrar registerDmlDump({"dml-dump", "FILE [MEMBER]",
                                        "print what the DrawingML binding reads from an XML part, builder call by call", runDmlDump});

} // namespace
