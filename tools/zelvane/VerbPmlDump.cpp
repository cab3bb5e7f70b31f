// zelvane pml-dump FILE [MEMBER]: reads one PresentationML part (FILE itself,
// or the member MEMBER of the package FILE) through the root that its
// document element names (presentation, presentationPr, viewPr, sldMaster,
// sldLayout, notesMaster, sld, notes, or a tblStyleLst table-style list) and
// prints the recording builders' journal as pptx-parts prints a part's;
// another document element gives the line "skipped document element NAME".
// The whole journal is made before anything is printed, so bad input gives
// one error line and nothing else.
#include "openxml/presentationml/echo/PmlParts.h"

#include "foundation/xml/EchoTree.h"
#include "tools/zelvane/DmlPartVerb.h"
#include "tools/zelvane/Verb.h"

namespace pml_dump_verb {

void ReadPmlDocument(ORX::OfficeOpenXML::XmlByteSource* source, std::string& out, int32_t* errorLine)
{
    ORX::OfficeOpenXML::EchoContext context;
    ORX::OfficeOpenXML::EchoTree root;
    std::string skipped;
    PptX::PML::ReadPresentationMLDocument(source, context, root, skipped, errorLine);
    out = skipped.empty() ? context.journal : "skipped document element " + skipped + "\n";
}

int runPmlDump(const std::vector<std::string>& args)
{
    return zelvane::runDmlPartVerb("pml-dump", args, ReadPmlDocument);
}

zelvane::VerbRegistrar registerPmlDump({"pml-dump", "FILE [MEMBER]",
                                        "print what the PresentationML binding reads from a part, builder call by call",
                                        runPmlDump});

} // namespace pml_dump_verb
