// zelvane xls-save IN OUT [--password P] [--recalc]: opens IN as xls-open
// does, recalculates only with --recalc (else the loaded cached values are
// written) and saves the engine's workbook as OUT with IN as the source:
// what the engine does not model comes over from IN. OUT is written beside
// itself and renamed into place only when complete (OUT may be IN). The
// output is never encrypted: an IN protected by a password of its own is
// saved with a warning. The password is never printed and is wiped after
// use.
#include "engines/spreadsheet/xls/XlsSave.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WorkbookFailure.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

int run(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xls-save IN OUT [--password P] [--recalc]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool recalc = false;
    if (!zelvane::readFilesAndPassword(args, 2, usage, files, password, {{"--recalc", &recalc}}))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string& dest = files[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    ORX::XlsFilter::XlsSaveResult result;
    int code = 0;
    bool outOfMemory = false;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        try
        {
            ORX::XlsFilter::XlsSaveWorkbook(f, password.units(), out, recalc, result);
            return result.status == 0;
        }
        catch (const CsException& e)
        {
            code = e.m_code ? e.m_code : -3;
        }
        catch (const std::bad_alloc&)
        {
            outOfMemory = true;
        }
        return false;
    });
    std::fclose(f);
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    switch (code)
    {
    case 0:
        break;
    case -46:
        return zelvane::fail(path + ": cannot open the source again");
    case 1:
        return zelvane::fail(dest + ": cannot write");
    default:
        return zelvane::fail(zelvane::workbookFailure(path, code));
    }
    if (result.status == -1)
        return zelvane::fail(path + ": a password is needed (--password P)");
    if (result.status == -2)
        return zelvane::fail(path + ": wrong password");
    if (result.status != 0)
        return zelvane::fail(path + ": cannot open (error " + std::to_string(result.status) + ")");
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    for (const ORX::zvstring& w : result.warnings)
        std::fprintf(stderr, "zelvane: %s\n", ORX::ToUtf8(w.data(), w.size()).c_str());
    return 0;
}

const zelvane::VerbRegistrar registrar({"xls-save", "IN OUT [--password P] [--recalc]",
                                        "open a workbook into the engine and save it as .xls", run});

} // namespace
