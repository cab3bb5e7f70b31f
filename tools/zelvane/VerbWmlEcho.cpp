// zelvane wml-echo IN OUT: reads the main document of a word-processing
// package through the WordprocessingML states and writes it back through the
// writers into a copy of the package (every other member as stored); for a
// lone XML part, OUT is the part written back. OUT is made beside its place
// and renamed into it, so bad input leaves it untouched with one error line.
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/DmlPartVerb.h"
#include "tools/zelvane/Verb.h"

#include <memory>
#include <new>

namespace {

using ORX::zvstring;
using namespace ORX::OfficeOpenXML;

struct EchoFailure
{
    std::string message;
};

// Reads the part and writes it back into written.
void EchoPart(XmlByteSource* source, const std::string& shown, std::string& written)
{
    int32_t line = 0;
    try
    {
        if (!ZavO::WML::EchoWordprocessingMLDocument(source, written, &line))
            throw EchoFailure{shown + ": not a main document part"};
    }
    catch (const CsException& e)
    {
        if (e.m_code == 1 && line > 0)
            throw EchoFailure{shown + ": cannot be read at line " + std::to_string(line)};
        throw EchoFailure{shown + ": cannot be read"};
    }
}

int runWmlEcho(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return zelvane::fail("usage: zelvane wml-echo IN OUT");
    const std::string& path = args[0];
    const std::string& out = args[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::unique_ptr<FILE, int (*)(FILE*)> held(f, std::fclose);
    std::string written;
    MsXmlArchive package;
    bool zip = true;
    try
    {
        try
        {
            ORX::minizip::ZipReader probe(f);
        }
        catch (const CsException&)
        {
            zip = false;
        }
        std::rewind(f);
        if (!zip)
        {
            // A lone part: what is not XML says so by its first bytes.
            EchoPart(new zelvane::FileByteSource(f), path, written);
        }
        else
        {
            try
            {
                package.InitReading(f);
            }
            catch (const CsException&)
            {
                throw EchoFailure{path + ": not a zip package"};
            }
            ZavO::WML::WmlPackageParts parts;
            try
            {
                parts = ZavO::WML::LocateWordprocessingMLParts(package);
            }
            catch (const CsException&)
            {
                throw EchoFailure{path + ": a relationship target lies outside the package"};
            }
            ORX::minizip::ZipInputStream* stream =
                parts.document.empty() ? nullptr : package.getReaderStream(parts.document, false);
            if (!stream)
                throw EchoFailure{path + ": no main document part"};
            EchoPart(new XmlZipMemberSource(stream), ORX::ToUtf8(parts.document), written);
            // The new member goes through the working folder; the others are
            // copied as stored.
            const zvstring fullPath = package.WorkingFolderPath() + parts.document;
            package.ensurePathExists(fullPath);
            if (written.size() > 0x7FFFFFFFu)
                throw std::bad_alloc();
            package.WriteFile(fullPath, written.data(), static_cast<int>(written.size()));
        }
    }
    catch (const EchoFailure& e)
    {
        return zelvane::fail(e.message);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(path + ": cannot be read (" + std::to_string(e.m_code) + ")");
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(path + ": out of memory");
    }
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(out, [&](FILE* dest) {
        if (!zip)
            return std::fwrite(written.data(), 1, written.size(), dest) == written.size();
        try
        {
            std::rewind(f);
            package.UpdateIntoDest(f, dest);
            return true;
        }
        catch (const CsException&)
        {
            return false;
        }
    }, &failure);
    if (failure)
        return zelvane::failWrite(out, failure);
    if (!saved)
        return zelvane::fail(out + ": cannot write the package");
    return 0;
}

zelvane::VerbRegistrar registerWmlEcho({"wml-echo", "IN OUT",
                                        "read the main document of a .docx package (or a lone part) and write it "
                                        "back through the WordprocessingML writers",
                                        runWmlEcho});

} // namespace
