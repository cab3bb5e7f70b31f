// zelvane docx-save IN OUT [--password P]: IN (a .docx, .dotx, .docm or
// .dotm, saved over its own package; a .doc, a .txt or "new", saved over the
// blank package) written as OUT, whose extension picks the kind. OUT is
// made beside its place and renamed into it when complete, so a failure
// leaves it untouched with one error line; warnings go to stderr.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/SCRXFilter.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <new>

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
    DocxKind inKind = DocxKind::Document;
    const bool package = in != "new" && ORX::ZavOFilter::SCRXFilter::KindOfPath(in.c_str(), inKind);
    std::unique_ptr<Scribent_DOM> document;
    if (package)
    {
        FILE* f = zelvane::openInput(in);
        if (!f)
            return zelvane::kExitFailure;
        int status = 0, code = 0;
        try
        {
            document = ORX::ZavOFilter::DocxLoad(f, password.units(), status);
        }
        catch (const CsException& e)
        {
            code = e.m_code ? e.m_code : -3;
        }
        catch (const std::bad_alloc&)
        {
            code = -3;
        }
        std::fclose(f);
        if (code == -20 || code == 27648)
            return zelvane::fail(in + ": not a .docx, .dotx, .docm or .dotm file");
        if (code == 1006)
            return zelvane::fail(in + ": no main document (1006)");
        if (code != 0)
            return zelvane::fail(in + ": damaged document (error " + std::to_string(code) + ")");
        if (status == -1)
            return zelvane::fail(in + ": password needed");
        if (status == -2)
            return zelvane::fail(in + ": wrong password");
        if (status != 0)
            return zelvane::fail(in + ": unsupported encryption");
    }
    else
    {
        document = zelvane::openWordInput(in, password);
        if (!document)
            return zelvane::kExitFailure;
    }
    std::vector<std::string> warnings;
    int code = 0;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(out, [&](FILE* dest) {
        try
        {
            ORX::ZavOFilter::DocxSave(*document, dest, package ? in : std::string(), password.units(), kind,
                                      &warnings);
            return true;
        }
        catch (const CsException& e)
        {
            code = std::ferror(dest) ? -1 : e.m_code ? e.m_code : -3;
        }
        catch (const std::bad_alloc&)
        {
            code = -3;
        }
        return false;
    }, &failure);
    if (failure)
        return zelvane::failWrite(out, failure);
    if (!saved || code != 0)
        return zelvane::fail(out + ": cannot write (error " + std::to_string(code) + ")");
    for (const std::string& w : warnings)
        std::fprintf(stderr, "%s\n", w.c_str());
    return 0;
}

zelvane::VerbRegistrar registerDocxSave({"docx-save", "IN OUT [--password P]",
                                         "save a document (.docx, .doc, .txt or new) as a .docx package",
                                         runDocxSave});

} // namespace
