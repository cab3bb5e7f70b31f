// zelvane xls-from-csv CSV OUT: a new workbook of one sheet "Sheet1" whose
// cells come from the comma-separated text CSV (UTF-8): numbers as numbers,
// other text as shared strings, empty fields left out, everything else at a
// new workbook's defaults. At most 65536 rows and 256 columns of values. OUT
// is written beside itself and renamed into place only when complete.
#include "formats/excel/XlCsvSheet.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

const char* limitText(XlCsvSheet::Status status)
{
    return status == XlCsvSheet::kTooManyRows ? "more than 65536 rows" : "more than 256 columns";
}

int runXlsFromCsv(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return zelvane::fail("usage: zelvane xls-from-csv CSV OUT");
    const std::string& path = args[0];
    const std::string& dest = args[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;

    std::unique_ptr<XlCsvSheet> sheet(new XlCsvSheet());
    std::vector<char> buffer(1 << 16);
    XlCsvSheet::Status status = XlCsvSheet::kOk;
    bool readError = false;
    try
    {
        for (;;)
        {
            const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
            if (n > 0)
                status = sheet->feed(buffer.data(), n);
            if (status != XlCsvSheet::kOk || n < buffer.size())
                break;
        }
        readError = std::ferror(f) != 0;
        if (status == XlCsvSheet::kOk && !readError)
            status = sheet->finish();
    }
    catch (const std::bad_alloc&)
    {
        std::fclose(f);
        return zelvane::fail(path + ": too large");
    }
    std::fclose(f);
    if (readError)
        return zelvane::fail(path + ": cannot read");
    if (status != XlCsvSheet::kOk)
        return zelvane::fail(path + ": " + limitText(status));

    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* out) {
        try
        {
            sheet->writeWorkbook(out);
            return true;
        }
        catch (const CsException&)
        {
            return false;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }, &failure);
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    return 0;
}

zelvane::VerbRegistrar registerXlsFromCsv({"xls-from-csv", "CSV OUT", "write a new workbook whose one sheet holds a CSV's values", runXlsFromCsv});

} // namespace
