// zelvane pptx-parts FILE [--part presentation|viewProps|presProps]: prints
// the PresentationML parts of a .pptx as the recording builders receive them.
// The presentation part is the target of the package's officeDocument
// relationship, the others the targets of the presentation part's own
// relationships of their kinds. For each kind asked for (default: every
// kind, in that order) a heading line "part NAME" ("part none" when the
// package has no part of that kind), then one journal line per builder
// call. Everything is read before anything is printed, so bad input gives
// one error line naming the part and exit status 2.
#include "openxml/presentationml/echo/PmlParts.h"
#include "openxml/xlsx/XlsXArchive.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

using ORX::zvstring;
using namespace ORX::OfficeOpenXML;
using PptX::PML::PmlPartKind;

const PmlPartKind kPptxKinds[] = {PmlPartKind::Presentation, PmlPartKind::ViewProperties,
                                  PmlPartKind::PresentationProperties};

// True for an internal relationship whose type is the transitional or strict
// relationship type named by its last segment.
bool IsInternalRelationship(const MsoxRelationship& r, const char* segment)
{
    if (r.getTargetMode() != MsoxRelationship::Internal || !r.getType() || !r.getTarget())
        return false;
    const std::string type = ORX::ToUtf8(*r.getType());
    for (const char* base : {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
                             "http://purl.oclc.org/ooxml/officeDocument/relationships/"})
        if (type == std::string(base) + segment)
            return true;
    return false;
}

// The part (its path in the package, without the leading "/") that the first
// relationship of the kind in the list names, resolved against sourcePart and
// checked as a path inside the package; empty when there is none.
zvstring FindTarget(const MsoxRelationshipList& list, const char* segment, const zvstring& sourcePart)
{
    for (const MsoxRelationshipPtr& r : list)
        if (IsInternalRelationship(*r, segment))
            return ORX::XlsXFilter::XlsXArchive::ResolveTarget(sourcePart, *r->getTarget());
    return zvstring();
}

struct PartListing
{
    std::string heading;  // "part NAME" or "part none", with its line end
    std::string journal;
};

int runPptxParts(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane pptx-parts FILE [--part presentation|viewProps|presProps]";
    std::string path;
    std::vector<PmlPartKind> kinds;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--part" && i + 1 < args.size())
        {
            bool known = false;
            for (PmlPartKind kind : kPptxKinds)
                if (args[i + 1] == PptX::PML::PmlPartOption(kind))
                {
                    kinds.push_back(kind);
                    known = true;
                }
            if (!known)
                return zelvane::fail(usage);
            ++i;
        }
        else if (path.empty() && !args[i].empty() && args[i][0] != '-')
            path = args[i];
        else
            return zelvane::fail(usage);
    }
    if (path.empty())
        return zelvane::fail(usage);
    if (kinds.empty())
        kinds.assign(std::begin(kPptxKinds), std::end(kPptxKinds));

    FILE* source = zelvane::openInput(path);
    if (!source)
        return zelvane::kExitFailure;
    std::unique_ptr<FILE, int (*)(FILE*)> sourceHolder(source, std::fclose);
    try
    {
        ORX::minizip::ZipReader probe(source);
    }
    catch (const CsException&)
    {
        return zelvane::fail(path + ": not a zip");
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(path + ": out of memory");
    }
    std::rewind(source);

    MsXmlArchive package;
    std::string where = path + ": part /_rels/.rels";
    std::vector<PartListing> listings;
    try
    {
        package.InitReading(source);
        where = path;
        const zvstring presentation = FindTarget(package.m_packageRelationships,
                                                 PptX::PML::PmlPartRelationship(PmlPartKind::Presentation), zvstring());
        MsoxRelationshipList own;
        if (!presentation.empty())
        {
            const zvstring rels = ORX::XlsXFilter::XlsXArchive::RelationshipsPartOf(presentation);
            where = path + ": part /" + ORX::ToUtf8(rels);
            package.ReadRelsFile(rels, own);
        }
        for (PmlPartKind kind : kinds)
        {
            where = path;
            zvstring part = presentation;
            if (kind != PmlPartKind::Presentation && !presentation.empty())
                part = FindTarget(own, PptX::PML::PmlPartRelationship(kind), presentation);
            listings.emplace_back();
            if (part.empty())
            {
                listings.back().heading = "part none\n";
                continue;
            }
            const std::string name = "/" + ORX::ToUtf8(part);
            listings.back().heading = "part " + name + "\n";
            where = path + ": part " + name;
            ORX::minizip::ZipInputStream* stream = package.getReaderStream(part, false);
            if (!stream)
                return zelvane::fail(where + ": no such member");
            EchoContext context;
            EchoTree root;
            int32_t line = 0;
            try
            {
                PptX::PML::ReadPresentationMLPart(stream, kind, context, root, &line);
            }
            catch (const CsException& e)
            {
                return zelvane::fail(where + ": " + PptX::PML::DescribePresentationMLFailure(e, line));
            }
            listings.back().journal.swap(context.journal);
        }
    }
    catch (const CsException& e)
    {
        return zelvane::fail(where + ": cannot be read (" + std::to_string(e.m_code) + ")");
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(where + ": out of memory");
    }

    for (const PartListing& listing : listings)
    {
        std::fwrite(listing.heading.data(), 1, listing.heading.size(), stdout);
        std::fwrite(listing.journal.data(), 1, listing.journal.size(), stdout);
    }
    if (!zelvane::outputWritten())
        return zelvane::fail(path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptxParts({"pptx-parts", "FILE [--part presentation|viewProps|presProps]",
                                          "print the PresentationML parts of a .pptx as read", runPptxParts});

} // namespace
