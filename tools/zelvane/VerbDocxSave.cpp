// zelvane docx-save IN OUT [--password P]: IN (a .docx, .dotx, .docm or
// .dotm, saved over its own package; a .doc, a .txt or "new", saved over the
// blank package) written as OUT, whose extension picks the kind. OUT is
// made beside its place and renamed into it when complete, so a failure
// leaves it untouched with one error line; warnings go to stderr.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "openxml/docx/SCRXFilter.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <memory>

namespace {

using ORX::SCEngine::Scribent_DOM;
using ORX::OfficeOpenXML::DocxKind;

int runDocxSave(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane docx-save IN OUT [--password P]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 2, usage, files, password))
        return zelvane::kExitFailure;
    const std::string& in = files[0];
    const std::string& out = files[1];
    DocxKind kind = DocxKind::Document;
    if (!ORX::ZavOFilter::SCRXFilter::KindOfPath(out.c_str(), kind))
        return zelvane::fail(out + ": not a .docx, .dotx, .docm or .dotm name");
    std::unique_ptr<Scribent_DOM> document = zelvane::openWordInput(in, password);
    if (!document)
        return zelvane::kExitFailure;
    return zelvane::saveWordOutput(*document, in, out, password);
}

zelvane::VerbRegistrar registerDocxSave({"docx-save", "IN OUT [--password P]",
                                         "save a document (.docx, .doc, .txt or new) as a .docx package",
                                         runDocxSave});

} // namespace
