// zelvane dml-echo FILE [MEMBER]: reads an XML part (FILE itself, or the
// member MEMBER of the package FILE) with the DrawingML binding's recording
// builders and writes every element it read that the binding can write back
// through the writers: for each, the line "# /path/of/names" and then the
// element on one line, with the namespace declarations it needs. Everything
// is written before anything is printed, so bad input gives one error line.
#include "openxml/drawingml/echo/DmlPartReader.h"

#include "tools/zelvane/DmlPartVerb.h"
#include "tools/zelvane/Verb.h"

namespace {

int runDmlEcho(const std::vector<std::string>& args)
{
    return zelvane::runDmlPartVerb("dml-echo", args, DML::DrawMain::EchoDrawingMLPart);
}

zelvane::VerbRegistrar registerDmlEcho({"dml-echo", "FILE [MEMBER]",
                                        "write back, through the DrawingML writers, what the binding reads from an XML part", runDmlEcho});

} // namespace
