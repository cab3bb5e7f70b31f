// zelvane wml-echo IN OUT: reads the main document, the numbering part and
// the extended properties of a word-processing package through the
// WordprocessingML states and writes them back through the writers into a
// copy of the package (every other member as stored); for a lone XML part (a
// main document, a numbering part or extended properties), OUT is the part
// written back. OUT is made beside its place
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

#include <cstdio>
#include <memory>
#include <new>

namespace {

using ORX::zvstring;
using namespace ORX::OfficeOpenXML;

struct EchoFailure
{
    std::string message;
};

// Reads the part as the kind and writes it back into written; false when its
// document element is not the kind's.
bool EchoPart(XmlByteSource* source, ZavO::WML::WmlPartKind kind, const std::string& shown, std::string& written)
{
    int32_t line = 0;
    try
    {
        return ZavO::WML::EchoWordprocessingMLPart(source, kind, written, &line);
    }
    catch (const CsException& e)
    {
        if (e.m_code == 1 && line > 0)
            throw EchoFailure{shown + ": cannot be read at line " + std::to_string(line)};
        throw EchoFailure{shown + ": cannot be read"};
    }
}

// Writes a member written back into the package's working folder, from
// which the package update takes it; the others are copied as stored.
void Replace(MsXmlArchive& package, const zvstring& member, const std::string& written)
{
    const zvstring fullPath = package.WorkingFolderPath() + member;
    package.ensurePathExists(fullPath);
    if (written.size() > 0x7FFFFFFFu)
        throw std::bad_alloc();
    package.WriteFile(fullPath, written.data(), static_cast<int>(written.size()));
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
            // A lone part, a main document or a numbering part: what is not
            // XML says so by its first bytes.
            bool echoed = false;
            for (ZavO::WML::WmlPartKind kind : {ZavO::WML::WmlPartKind::Document, ZavO::WML::WmlPartKind::Numbering,
                                                ZavO::WML::WmlPartKind::Properties})
            {
                std::rewind(f);
                if ((echoed = EchoPart(new zelvane::FileByteSource(f), kind, path, written)))
                    break;
            }
            if (!echoed)
                throw EchoFailure{path + ": not a main document part"};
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
            if (!EchoPart(new XmlZipMemberSource(stream), ZavO::WML::WmlPartKind::Document, ORX::ToUtf8(parts.document),
                          written))
                throw EchoFailure{ORX::ToUtf8(parts.document) + ": not a main document part"};
            Replace(package, parts.document, written);
            // The numbering part too, when there is one of its kind.
            ORX::minizip::ZipInputStream* numbering =
                parts.numbering.empty() ? nullptr : package.getReaderStream(parts.numbering, false);
            std::string list;
            if (numbering && EchoPart(new XmlZipMemberSource(numbering), ZavO::WML::WmlPartKind::Numbering,
                                      ORX::ToUtf8(parts.numbering), list))
                Replace(package, parts.numbering, list);
            // And the extended properties, found through the package's relationship.
            ORX::minizip::ZipInputStream* properties =
                parts.properties.empty() ? nullptr : package.getReaderStream(parts.properties, false);
            // Properties that cannot be read are carried as stored: they are
            // never the reason a document cannot be written back.
            std::string app;
            try
            {
                if (properties && EchoPart(new XmlZipMemberSource(properties), ZavO::WML::WmlPartKind::Properties,
                                           ORX::ToUtf8(parts.properties), app))
                    Replace(package, parts.properties, app);
            }
            catch (const EchoFailure& e)
            {
                std::fprintf(stderr, "zelvane: %s; kept as it is\n", e.message.c_str());
            }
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
                                        "read the main document, numbering and extended properties of a .docx "
                                        "package (or a lone part) and write them back through the "
                                        "WordprocessingML writers",
                                        runWmlEcho});

} // namespace
