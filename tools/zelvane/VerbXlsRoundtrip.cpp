// zelvane xls-roundtrip IN OUT [--password P]: reads the workbook IN and
// writes it back as OUT: every other stream of IN copied unchanged, the
// workbook's tables rewritten in record order, the groups the engine does
// not model (charts, drawings, pictures, page setup, protection, notes,
// pivot tables, validation ...) and records no group reads copied as they
// are; records that found no place after a group are kept at the end of
// their sheet and named in one warning line. An encrypted IN opened with
// its password is saved without encryption (with a warning). OUT is written
// beside itself and renamed into place only when complete. The password is
// never printed and is wiped after use.
#include "formats/excel/XlWorkbookRoundtrip.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WorkbookFailure.h"
#include "tools/zelvane/VerbPassword.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// "records kept at the end of their sheet: 0x0866 (2), 0x0867 (1)": each
// id once, in the order first met, with its count.
std::string describeUnplaced(const std::vector<uint16_t>& ids)
{
    std::vector<std::pair<uint16_t, unsigned>> counts;
    for (uint16_t id : ids)
    {
        auto it = std::find_if(counts.begin(), counts.end(), [id](const auto& c) { return c.first == id; });
        if (it == counts.end())
            counts.emplace_back(id, 1);
        else
            ++it->second;
    }
    std::string text = "records kept at the end of their sheet:";
    for (size_t i = 0; i < counts.size(); ++i)
    {
        char item[32];
        std::snprintf(item, sizeof item, "%s 0x%04X (%u)", i ? "," : "", counts[i].first, counts[i].second);
        text += item;
    }
    return text;
}

int runXlsRoundtrip(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xls-roundtrip IN OUT [--password P]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 2, usage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    const std::string& dest = files[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    int result = 0;
    int code = 0;
    bool outOfMemory = false;
    XlRoundtripResult what;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        try
        {
            result = XlRoundtripWorkbook(f, password.unitsOrNull(), out, &what);
            return result == 0;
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
    }, &failure);
    std::fclose(f);
    if (failure)
        return zelvane::failWrite(dest, failure);
    const std::string refusal = zelvane::passwordRefusal(path, result);
    if (!refusal.empty())
        return zelvane::fail(refusal);
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    switch (code)
    {
    case 0:
        break;
    case 1:
        return zelvane::fail(dest + ": cannot write");
    default:
        return zelvane::fail(zelvane::workbookFailure(path, code));
    }
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    if (what.wasEncrypted)
        std::fprintf(stderr, "zelvane: saved without password protection\n");
    if (!what.unplaced.empty())
        std::fprintf(stderr, "zelvane: %s\n", describeUnplaced(what.unplaced).c_str());
    return 0;
}

zelvane::VerbRegistrar registerXlsRoundtrip({"xls-roundtrip", "IN OUT [--password P]",
                                             "read a workbook and write it back, carrying what is not modelled", runXlsRoundtrip});

} // namespace
