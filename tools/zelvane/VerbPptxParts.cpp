// zelvane pptx-parts FILE [--part KIND [N]]: prints the PresentationML parts
// of a .pptx as the recording builders receive them. The presentation part is
// the target of the package's officeDocument relationship; the view and
// presentation properties, the table styles, the slide masters, the notes
// master and the slides are targets of the presentation part's relationships (masters and
// slides in the order of its id lists), the layouts of each master's (in the
// order of its layout list), the notes of each slide's. Without --part every
// kind is printed, in the order presentation, viewProps, presProps,
// tableStyles, slide, layout, master, notesMaster, notes; with it, that kind, or its N-th part
// (counted from 1). For each part a heading line "part NAME" ("part none"
// when there is no such part), then one journal line per builder call.
// Everything is read before anything is printed, so bad input gives one
// error line naming the part and exit status 2.
#include "openxml/presentationml/echo/PmlParts.h"
#include "openxml/xlsx/XlsXArchive.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace pptx_parts_verb {

using ORX::zvstring;
using namespace ORX::OfficeOpenXML;
using PptX::PML::PmlPartKind;

const PmlPartKind kPptxKinds[] = {PmlPartKind::Presentation, PmlPartKind::ViewProperties,
                                  PmlPartKind::PresentationProperties, PmlPartKind::TableStyles,
                                  PmlPartKind::Slide, PmlPartKind::SlideLayout, PmlPartKind::SlideMaster,
                                  PmlPartKind::NotesMaster, PmlPartKind::NotesSlide};

// One error line's text, thrown out of the reading.
struct PartFailure
{
    std::string message;
};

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

// The target of a relationship resolved against the folder of its source
// part (a package's parts point at their neighbours as
// "../slideLayouts/..."). One that climbs out of the package, or has an
// empty segment, a backslash or a NUL, throws CsException 1.
zvstring Target(const MsoxRelationship& r, const zvstring& sourcePart)
{
    return ORX::OfficeOpenXML::MsXmlArchive::ResolveRelativeTarget(sourcePart, *r.getTarget());
}

// The part that the first relationship of the kind names; empty when none.
zvstring FindTarget(const MsoxRelationshipList& list, const char* segment, const zvstring& sourcePart)
{
    for (const MsoxRelationshipPtr& r : list)
        if (IsInternalRelationship(*r, segment))
            return Target(*r, sourcePart);
    return zvstring();
}

// The part that the relationship of the id names when it is of the kind;
// empty otherwise.
zvstring TargetById(const MsoxRelationshipList& list, const zvstring& id, const char* segment,
                    const zvstring& sourcePart)
{
    for (const MsoxRelationshipPtr& r : list)
        if (r->getId() && *r->getId() == id)
            return IsInternalRelationship(*r, segment) ? Target(*r, sourcePart) : zvstring();
    return zvstring();
}

// The relationship ids of the entries of the list type in a part read (the
// lists of the document element, in document order).
std::vector<zvstring> EntryIds(const EchoTree& root, const char* listType, const char* entryType)
{
    std::vector<zvstring> ids;
    for (const EchoItem& document : root.Children())
        if (document.IsNode())
            for (const EchoItem& list : document.Node().Children())
                if (list.IsNode() && list.Node().type && std::strcmp(list.Node().type, listType) == 0)
                    for (const EchoItem& entry : list.Node().Children())
                        if (entry.IsNode() && entry.Node().type && std::strcmp(entry.Node().type, entryType) == 0)
                            for (const EchoItem& value : entry.Node().Values())
                                if (value.kind == kValueText)
                                {
                                    ids.push_back(value.Value().Text());
                                    break;
                                }
    return ids;
}

class PptxReading
{
public:
    PptxReading(const std::string& path, MsXmlArchive& package) : m_path(path), m_package(package) {}

    // Reads the part as the kind into its listing; keeps the tree when asked.
    std::string Read(const zvstring& part, PmlPartKind kind, EchoTree* keep = nullptr)
    {
        const std::string where = m_path + ": part /" + ORX::ToUtf8(part);
        ORX::minizip::ZipInputStream* stream = m_package.getReaderStream(part, false);
        if (!stream)
            throw PartFailure{where + ": no such member"};
        EchoContext context;
        EchoTree tree;
        int32_t line = 0;
        try
        {
            PptX::PML::ReadPresentationMLPart(stream, kind, context, keep ? *keep : tree, &line);
        }
        catch (const CsException& e)
        {
            throw PartFailure{where + ": " + PptX::PML::DescribePresentationMLFailure(e, line)};
        }
        return "part /" + ORX::ToUtf8(part) + "\n" + context.journal;
    }

    MsoxRelationshipList Relationships(const zvstring& part)
    {
        MsoxRelationshipList list;
        const zvstring rels = ORX::XlsXFilter::XlsXArchive::RelationshipsPartOf(part);
        try
        {
            m_package.ReadRelsFile(rels, list);
        }
        catch (const CsException& e)
        {
            throw PartFailure{m_path + ": part /" + ORX::ToUtf8(rels) + ": cannot be read (" +
                              std::to_string(e.m_code) + ")"};
        }
        return list;
    }

private:
    const std::string& m_path;
    MsXmlArchive& m_package;
};

// The listings of the kinds asked for (all when `only` is null), each kind's
// N-th part alone when `number` is not 0.
std::string ReadParts(PptxReading& reading, MsXmlArchive& package, const PmlPartKind* only, unsigned number)
{
    const zvstring presentation = FindTarget(
        package.m_packageRelationships, PptX::PML::PmlPartRelationship(PmlPartKind::Presentation), zvstring());
    const auto wanted = [only](PmlPartKind kind) { return !only || *only == kind; };
    std::string out;
    // The listing of one kind: its parts (or the N-th alone), or "part none".
    const auto list = [&](PmlPartKind kind, const std::vector<zvstring>& parts) {
        if (!wanted(kind))
            return;
        std::string listed;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!parts[i].empty() && (number == 0 || number == i + 1))
                listed += reading.Read(parts[i], kind);
        out += listed.empty() ? "part none\n" : listed;
    };
    if (presentation.empty())
    {
        for (PmlPartKind kind : kPptxKinds)
            list(kind, {});
        return out;
    }
    const MsoxRelationshipList own = reading.Relationships(presentation);
    EchoTree tree;
    const std::string presentationListing = reading.Read(presentation, PmlPartKind::Presentation, &tree);
    if (wanted(PmlPartKind::Presentation))
        out += number <= 1 ? presentationListing : "part none\n";
    for (PmlPartKind kind :
         {PmlPartKind::ViewProperties, PmlPartKind::PresentationProperties, PmlPartKind::TableStyles})
    {
        const zvstring part = FindTarget(own, PptX::PML::PmlPartRelationship(kind), presentation);
        list(kind, part.empty() ? std::vector<zvstring>() : std::vector<zvstring>{part});
    }
    const auto targets = [&](const char* listType, const char* entryType, PmlPartKind kind) {
        std::vector<zvstring> parts;
        for (const zvstring& id : EntryIds(tree, listType, entryType))
            parts.push_back(TargetById(own, id, PptX::PML::PmlPartRelationship(kind), presentation));
        return parts;
    };
    const std::vector<zvstring> slides = targets("CT_SlideIdList", "CT_SlideIdListEntry", PmlPartKind::Slide);
    const std::vector<zvstring> masters =
        targets("CT_SlideMasterIdList", "CT_SlideMasterIdListEntry", PmlPartKind::SlideMaster);
    const std::vector<zvstring> notesMasters =
        targets("CT_NotesMasterIdList", "CT_NotesMasterIdListEntry", PmlPartKind::NotesMaster);
    list(PmlPartKind::Slide, slides);
    // The layouts of each master, in the order of its layout list.
    if (wanted(PmlPartKind::SlideLayout))
    {
        std::vector<zvstring> layouts;
        for (const zvstring& master : masters)
        {
            if (master.empty())
                continue;
            EchoTree masterTree;
            reading.Read(master, PmlPartKind::SlideMaster, &masterTree);
            const MsoxRelationshipList rels = reading.Relationships(master);
            for (const zvstring& id : EntryIds(masterTree, "CT_SlideLayoutIdList", "CT_SlideLayoutIdListEntry"))
                layouts.push_back(
                    TargetById(rels, id, PptX::PML::PmlPartRelationship(PmlPartKind::SlideLayout), master));
        }
        list(PmlPartKind::SlideLayout, layouts);
    }
    list(PmlPartKind::SlideMaster, masters);
    list(PmlPartKind::NotesMaster, notesMasters);
    // The notes of each slide that has them, in slide order.
    if (wanted(PmlPartKind::NotesSlide))
    {
        std::vector<zvstring> notes;
        for (const zvstring& slide : slides)
            if (!slide.empty())
            {
                const zvstring part = FindTarget(reading.Relationships(slide),
                                                 PptX::PML::PmlPartRelationship(PmlPartKind::NotesSlide), slide);
                if (!part.empty())
                    notes.push_back(part);
            }
        list(PmlPartKind::NotesSlide, notes);
    }
    return out;
}

int runPptxParts(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane pptx-parts FILE [--part presentation|viewProps|presProps|tableStyles|slide [N]|"
                        "layout [N]|master [N]|notesMaster|notes [N]]";
    std::string path;
    bool chosen = false;
    PmlPartKind only = PmlPartKind::Presentation;
    unsigned number = 0;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--part" && i + 1 < args.size() && !chosen)
        {
            for (PmlPartKind kind : kPptxKinds)
                if (args[i + 1] == PptX::PML::PmlPartOption(kind))
                {
                    only = kind;
                    chosen = true;
                }
            if (!chosen)
                return zelvane::fail(usage);
            ++i;
            if (i + 1 < args.size() && !args[i + 1].empty() &&
                args[i + 1].find_first_not_of("0123456789") == std::string::npos)
            {
                const unsigned long n = std::strtoul(args[i + 1].c_str(), nullptr, 10);
                if (n == 0 || n > 1000000)
                    return zelvane::fail(usage);
                number = static_cast<unsigned>(n);
                ++i;
            }
        }
        else if (path.empty() && !args[i].empty() && args[i][0] != '-')
            path = args[i];
        else
            return zelvane::fail(usage);
    }
    if (path.empty())
        return zelvane::fail(usage);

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
    std::string listing;
    try
    {
        try
        {
            package.InitReading(source);
        }
        catch (const CsException& e)
        {
            throw PartFailure{path + ": part /_rels/.rels: cannot be read (" + std::to_string(e.m_code) + ")"};
        }
        PptxReading reading(path, package);
        listing = ReadParts(reading, package, chosen ? &only : nullptr, number);
    }
    catch (const PartFailure& failure)
    {
        return zelvane::fail(failure.message);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(path + ": cannot be read (" + std::to_string(e.m_code) + ")");
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(path + ": out of memory");
    }
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    if (!zelvane::outputWritten())
        return zelvane::fail(path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptxParts(
    {"pptx-parts",
     "FILE [--part presentation|viewProps|presProps|tableStyles|slide [N]|layout [N]|master [N]|notesMaster|"
     "notes [N]]",
     "print the PresentationML parts of a .pptx as read", runPptxParts});

} // namespace pptx_parts_verb
