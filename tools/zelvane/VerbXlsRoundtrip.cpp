// zelvane xls-roundtrip IN OUT [--password P]: reads the workbook IN and
// writes it back as OUT: every other stream of IN copied unchanged, the
// workbook's tables rewritten in record order, charts, drawings and
// background pictures copied record by record. An encrypted IN opened with
// its password is saved without encryption (with a warning). OUT is written
// beside itself and renamed into place only when complete. The password is
// never printed and is wiped after use.
#include "formats/excel/XlWorkbookRoundtrip.h"
#include "formats/storage/SecureWipe.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/SaveBeside.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

struct Secret
{
    std::string utf8;
    ORX::zvstring units;
    bool given = false;
    ~Secret()
    {
        if (!utf8.empty())
            SecureWipe(&utf8[0], utf8.size());
        if (!units.empty())
            SecureWipe(&units[0], units.size() * sizeof(unsigned short));
    }
};

int run(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xls-roundtrip IN OUT [--password P]";
    std::vector<std::string> positional;
    Secret password;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--password")
        {
            if (i + 1 >= args.size() || password.given)
                return zelvane::fail(usage);
            password.utf8 = args[++i];
            password.given = true;
        }
        else
        {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2)
        return zelvane::fail(usage);
    const std::string& path = positional[0];
    const std::string& dest = positional[1];
    try
    {
        password.units = ORX::FromUtf8(password.utf8);
    }
    catch (const CsException&)
    {
        return zelvane::fail("the password is not valid UTF-8");
    }
    password.units.push_back(0);
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    int result = 0;
    int code = 0;
    bool outOfMemory = false;
    XlRoundtripResult what;
    const bool saved = zelvane::saveBeside(dest, [&](FILE* out) {
        try
        {
            result = XlRoundtripWorkbook(f, password.given ? password.units.data() : nullptr, out, &what);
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
    });
    std::fclose(f);
    if (result == -1)
        return zelvane::fail(path + ": password needed");
    if (result == -2)
        return zelvane::fail(path + ": wrong password");
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    switch (code)
    {
    case 0:
        break;
    case 8006:
        return zelvane::fail(path + ": unsupported encryption");
    case 8003:
        return zelvane::fail(path + ": not a BIFF8 workbook");
    case 8004:
        return zelvane::fail(path + ": no workbook stream");
    case 1:
        return zelvane::fail(dest + ": cannot write");
    default:
        return zelvane::fail(path + ": damaged workbook (error " + std::to_string(code) + ")");
    }
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    if (what.wasEncrypted)
        std::fprintf(stderr, "zelvane: saved without password protection\n");
    return 0;
}

zelvane::VerbRegistrar reg({"xls-roundtrip", "IN OUT [--password P]",
                            "read a workbook and write it back, carrying what is not modelled", run});

} // namespace
