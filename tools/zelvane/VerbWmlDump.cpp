// zelvane wml-dump FILE [MEMBER]: prints what the WordprocessingML binding
// reads, builder call by call. For a word-processing package without MEMBER:
// the main document (found by the package's office-document relationship),
// then the styles and numbering parts (by the main part's relationships) and
// the extended properties (by the package's relationship), each as the line
// "part /NAME" followed by its journal, or "part none KIND" when the package
// has no such part. The extended properties' element is captured whole, as
// the .docx reader keeps it, and written after its journal on one line. With MEMBER, or for a lone XML file,
// that part, read by the root its document element names, or as the one type
// that reads that element wherever it stands (a fragment such as <w:pPr>).
// Everything is read before anything is printed, so bad input gives one
// error line and exit status 2.
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/DmlPartVerb.h"
#include "tools/zelvane/Verb.h"

#include <memory>
#include <new>

namespace {

using ORX::zvstring;
using namespace ORX::OfficeOpenXML;
using ZavO::WML::WmlPartKind;

// Why a part could not be read, as the error line says it.
struct PartFailure
{
    std::string message;
};

std::string Describe(const CsException& e, int32_t line)
{
    if (e.m_code != 1)
        return "cannot be read (" + std::to_string(e.m_code) + ")";
    if (line > 0)
        return "cannot be read at line " + std::to_string(line);
    return "cannot be read";
}

// Reads a part of the kind, or of any kind, from the source into the output;
// the extended properties are captured whole, as the .docx reader keeps
// them, and shown after the journal on one line.
void ReadInto(XmlByteSource* source, const std::string& shown, const WmlPartKind* kind, std::string& out)
{
    EchoContext context;
    context.captureTypes.insert("CT_Properties");
    EchoTree root;
    int32_t line = 0;
    try
    {
        if (kind)
            ZavO::WML::ReadWordprocessingMLPart(source, *kind, context, root, &line);
        else if (!ZavO::WML::ReadWordprocessingMLAny(source, context, root, &line))
            throw PartFailure{shown + ": not a part the WordprocessingML binding reads"};
    }
    catch (const CsException& e)
    {
        throw PartFailure{shown + ": " + Describe(e, line)};
    }
    out += context.journal;
    for (const EchoItem& element : root.Children())
        if (element.IsNode() && element.Node().Captured())
            out += ZavO::WML::CapturedElementText(element.Node().name, *element.Node().Captured()) + "\n";
}

// The whole package: main document, styles, numbering.
void DumpPackage(FILE* f, const std::string& path, std::string& out)
{
    MsXmlArchive package;
    try
    {
        package.InitReading(f);
    }
    catch (const CsException&)
    {
        throw PartFailure{path + ": not a zip package"};
    }
    ZavO::WML::WmlPackageParts parts;
    try
    {
        parts = ZavO::WML::LocateWordprocessingMLParts(package);
    }
    catch (const CsException&)
    {
        throw PartFailure{path + ": a relationship target lies outside the package"};
    }
    if (parts.document.empty())
        throw PartFailure{path + ": no main document part"};
    const struct
    {
        WmlPartKind kind;
        const zvstring* member;
    } wanted[] = {{WmlPartKind::Document, &parts.document},
                  {WmlPartKind::Styles, &parts.styles},
                  {WmlPartKind::Numbering, &parts.numbering},
                  {WmlPartKind::Properties, &parts.properties}};
    for (const auto& w : wanted)
    {
        if (w.member->empty())
        {
            out += std::string("part none ") + ZavO::WML::WmlPartElement(w.kind) + "\n";
            continue;
        }
        const std::string name = ORX::ToUtf8(*w.member);
        ORX::minizip::ZipInputStream* stream = nullptr;
        try
        {
            stream = package.getReaderStream(*w.member, false);
        }
        catch (const CsException& e)
        {
            throw PartFailure{name + ": " + Describe(e, 0)};
        }
        if (!stream)
        {
            // A relationship to a part the package lacks: the main document
            // must be there, the others count as absent.
            if (w.kind == WmlPartKind::Document)
                throw PartFailure{path + ": no main document part"};
            out += std::string("part none ") + ZavO::WML::WmlPartElement(w.kind) + "\n";
            continue;
        }
        out += "part /" + name + "\n";
        ReadInto(new XmlZipMemberSource(stream), name, &w.kind, out);
    }
}

int runWmlDump(const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2)
        return zelvane::fail("usage: zelvane wml-dump FILE [MEMBER]");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    std::string out;
    std::string error;
    try
    {
        // A zip package, or else a lone XML file.
        bool zip = true;
        try
        {
            ORX::minizip::ZipReader probe(f);
        }
        catch (const CsException&)
        {
            zip = false;
        }
        std::rewind(f);
        if (args.size() == 2)
        {
            if (!zip)
                throw PartFailure{path + ": not a zip package"};
            ORX::minizip::ZipReader reader(f);
            ORX::minizip::ZipInputStream* stream = nullptr;
            try
            {
                stream = reader.OpenMember(ORX::FromUtf8(args[1]), false);
            }
            catch (const CsException&)
            {
            }
            if (!stream)
                throw PartFailure{args[1] + ": no such member"};
            ReadInto(new XmlZipMemberSource(stream), args[1], nullptr, out);
        }
        else if (zip)
            DumpPackage(f, path, out);
        else
            ReadInto(new zelvane::FileByteSource(f), path, nullptr, out);
    }
    catch (const PartFailure& e)
    {
        error = e.message;
    }
    catch (const CsException& e)
    {
        error = path + ": " + Describe(e, 0);
    }
    catch (const std::bad_alloc&)
    {
        error = path + ": out of memory";
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0 ||
        std::ferror(stdout))
        return zelvane::fail(path + ": cannot write the output");
    return 0;
}

zelvane::VerbRegistrar registerWmlDump({"wml-dump", "FILE [MEMBER]",
                                        "print what the WordprocessingML binding reads from a .docx package or an "
                                        "XML part, builder call by call",
                                        runWmlDump});

} // namespace
