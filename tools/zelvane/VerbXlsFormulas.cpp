// zelvane xls-formulas FILE [--password P]: one line per formula cell of
// every sheet of an .xls workbook, in file order: the sheet index, the cell
// in A1 form, then each token of the cell's formula, a shared or array
// formula expanded for the cell: a short name and its value. A walk that
// ends early shows ?3001 (a token it does not know) or ?3002 (bytes that
// run out) there. With --password an RC4-protected workbook is deciphered
// in memory first; the password is never printed and is wiped after use.
#include "formats/excel/XlFormulaListing.h"
#include "formats/storage/SecureWipe.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/BinaryDecrypt.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int runXlsFormulas(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane xls-formulas FILE [--password P]";
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 1, usage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;

    std::string out;
    XlFormulaListResult result;
    auto each = [&out](const std::string& line) { out += line + "\n"; };
    try
    {
        if (password.given())
        {
            zelvane::BinaryDecryptResult d = zelvane::decryptBinaryDocument(f, password.units());
            std::fclose(f);
            f = nullptr;
            if (d.status == zelvane::BinaryDecryptStatus::WrongPassword)
                return zelvane::fail(path + ": wrong password");
            if (d.status != zelvane::BinaryDecryptStatus::Decrypted &&
                d.status != zelvane::BinaryDecryptStatus::NotEncrypted)
                return zelvane::fail(path + ": cannot decipher the workbook");
            if (d.status == zelvane::BinaryDecryptStatus::Decrypted)
            {
                auto it = d.workbook.empty() ? d.streams.end() : d.streams.find(d.workbook);
                if (it == d.streams.end())
                    return zelvane::fail(path + ": no workbook stream");
                SsrwOOVectorStream stream(std::vector<unsigned char>(it->second.begin(), it->second.end()));
                SecureWipe(it->second.data(), it->second.size());
                result = XlListFormulas(stream, each);
            }
            else
            {
                f = zelvane::openInput(path);
                if (!f)
                    return zelvane::kExitFailure;
            }
        }
        if (f)
        {
            SsrwOORootStorage root;
            try
            {
                root.openInStream(f, STG_READ);
            }
            catch (const CsException&)
            {
                std::fclose(f);
                return zelvane::fail(path + ": not a compound file");
            }
            const char* name = root.findChild("Workbook") == 1 ? "Workbook" : "Book";
            if (root.findChild(name) != 1)
            {
                root.close(true);
                std::fclose(f);
                return zelvane::fail(path + ": no workbook stream");
            }
            std::unique_ptr<SsrwOOStgStream> stream(root.openStream(name));
            result = XlListFormulas(*stream, each);
            stream->close(true);
            root.close(true);
            std::fclose(f);
            f = nullptr;
        }
    }
    catch (const CsException& e)
    {
        if (f)
            std::fclose(f);
        return zelvane::fail(path + ": damaged workbook (code " + std::to_string(e.m_code) + ")");
    }
    if (!result.complete)
    {
        if (result.code == -1)
            return zelvane::fail(path + ": encrypted workbook; give --password");
        return zelvane::fail(path + ": damaged record at offset " + std::to_string(result.offset) + " (code " +
                             std::to_string(result.code) + ")");
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerXlsFormulas({"xls-formulas", "FILE [--password P]",
                                            "list the formula tokens of every formula cell of an .xls workbook", runXlsFormulas});

} // namespace
