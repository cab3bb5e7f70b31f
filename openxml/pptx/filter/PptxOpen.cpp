#include "openxml/pptx/filter/PptxOpen.h"

#include <cstdint>
#include <memory>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/PptxPresentationBuilders.h"
#include "openxml/pptx/filter/PptxSlideBuilders.h"
#include "openxml/pptx/filter/PptxViewBuilders.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace ORX {
namespace PZX_Filter {

using namespace OfficeOpenXML;
using namespace PZX_Engine;

namespace {

// True for an internal relationship whose type is the transitional or strict
// relationship type ending in the segment.
bool IsRelationship(const MsoxRelationship& r, const char* segment)
{
    if (r.getTargetMode() != MsoxRelationship::Internal || !r.getType() || !r.getTarget())
        return false;
    const std::string type = ToUtf8(*r.getType());
    for (const char* base : {"http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
                             "http://purl.oclc.org/ooxml/officeDocument/relationships/"})
        if (type == std::string(base) + segment)
            return true;
    return false;
}

// The part the first relationship of the kind names; empty when none.
zvstring FindTarget(const MsoxRelationshipList& list, const char* segment, const zvstring& sourcePart)
{
    for (const MsoxRelationshipPtr& r : list)
        if (IsRelationship(*r, segment))
            return ResolvePptxTarget(sourcePart, *r->getTarget());
    return zvstring();
}

// Parses the source from a root state of the kind holding the root builder.
template <class State, class RootBuilder>
void ParsePart(XmlByteSource* source, RootBuilder* builder)
{
    ChAutoPtr<XmlByteSource> heldSource(source);
    std::unique_ptr<RootBuilder> heldBuilder(builder);
    std::unique_ptr<State> state(new State(nullptr, nullptr));
    state->SetBuilder(heldBuilder.release());
    XmlBaseParser parser(state.release());
    parser.openSource(heldSource.releaseValue());
    parser.Parse();
}

// A copy of the divisor whose current and total are k times the original's;
// for k 0 or a product past 32 bits an unchanged copy (progress never wraps).
ProgressDivisor Scaled(const ProgressDivisor& divisor, uint64_t k)
{
    ProgressDivisor copy = divisor;
    if (k != 0 && uint64_t(divisor.m_current) * k <= UINT32_MAX && uint64_t(divisor.m_total) * k <= UINT32_MAX)
    {
        copy.m_current = static_cast<uint32_t>(divisor.m_current * k);
        copy.m_total = static_cast<uint32_t>(divisor.m_total * k);
    }
    return copy;
}

// Ends the probe of a document element.
struct DocumentElementSeen
{
};

// Records the local name of the document element and stops the parse.
class DocumentElementProbe : public ParsingState
{
public:
    explicit DocumentElementProbe(unsigned int& local) : ParsingState(nullptr, nullptr), m_local(local) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList&) override
    {
        m_local = name.GetLocalName();
        throw DocumentElementSeen();
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const zvstring&) override {}

private:
    unsigned int& m_local;
};

// True when the member's document element has the local name (the root
// states skip any other, which would leave the part's object empty without a
// word); a missing member passes (its read says so). Only the start of the
// member is parsed.
bool DocumentElementIs(MsXmlArchive& package, const zvstring& part, const char* local)
{
    minizip::ZipInputStream* stream = package.getReaderStream(part, false);
    if (!stream)
        return true;
    unsigned int seen = 0;
    try
    {
        ReadXmlPart(stream, new DocumentElementProbe(seen));
    }
    catch (const DocumentElementSeen&)
    {
    }
    return seen == PptxNameCode(local);
}

// The warning for a part read as empty.
std::string ForeignElement(const char* kind, const zvstring& part, const char* local)
{
    return std::string(kind) + " /" + ToUtf8(part) + ": document element is not " + local + ": read as empty";
}

} // namespace

unsigned int PptxNameCode(const char* ascii)
{
    std::vector<unsigned short> units;
    for (const char* c = ascii; *c; ++c)
        units.push_back(static_cast<unsigned char>(*c));
    return NameCode(units.data(), units.size());
}

zvstring ResolvePptxTarget(const zvstring& sourcePart, const zvstring& target)
{
    zvstring joined;
    for (unsigned short c : target)
    {
        if (c == 0)
            throw CsException(1);
        joined.push_back(c == '\\' ? '/' : c);
    }
    if (!joined.empty() && joined[0] == '/')
        joined.erase(0, 1);
    else
    {
        const std::size_t slash = sourcePart.rfind('/');
        if (slash != zvstring::npos)
            joined.insert(0, sourcePart.substr(0, slash + 1));
    }
    std::vector<zvstring> segments;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = joined.find('/', start);
        const zvstring segment = joined.substr(start, end == zvstring::npos ? zvstring::npos : end - start);
        if (segment.size() == 2 && segment[0] == '.' && segment[1] == '.')
        {
            if (segments.empty())
                throw CsException(1);
            segments.pop_back();
        }
        else if (segment.empty() || (segment.size() == 1 && segment[0] == '.'))
        {
            // "a//b" and a trailing "/" name no part.
            if (segment.empty())
                throw CsException(1);
        }
        else
            segments.push_back(segment);
        if (end == zvstring::npos)
            break;
        start = end + 1;
    }
    if (segments.empty())
        throw CsException(1);
    zvstring part;
    for (const zvstring& segment : segments)
    {
        if (!part.empty())
            part.push_back('/');
        part += segment;
    }
    return part;
}

void ReadPptxViewProperties(XmlByteSource* source, PZX_Presentation& presentation)
{
    ParsePart<PptX::PML::viewPr_State, PptX::PML::iviewPr_Builder>(source, new viewPr_Builder(presentation));
}

namespace {

// Reads the slide-level parts in the package's order: masters with their
// layouts, notes masters, slides with their notes.
class PptxSlideReader
{
public:
    PptxSlideReader(PZX_Presentation& presentation, MsXmlArchive& package, std::vector<std::string>& warnings,
                    PptxPackageParts* parts)
        : m_presentation(presentation), m_package(package), m_warnings(warnings), m_parts(parts)
    {
    }

    void ReadMasters(const SlideInfoList& entries, const MsoxRelationshipList& rels, const zvstring& source,
                     const ProgressDivisor& quarter)
    {
        Repeats masterRepeats;
        ProgressDivisor perMaster = Scaled(quarter, entries.size());
        for (const boost::shared_ptr<SlideInfo>& entry : entries)
        {
            const zvstring part = EntryPart(*entry, rels, "slideMaster", source);
            if (part.empty() || masterRepeats.Again(part))
            {
                perMaster.increment(1);
                continue;
            }
            // A quarter after the master (its theme), three for its layouts.
            ProgressDivisor master4 = Scaled(perMaster, 4);
            boost::shared_ptr<PZX_SlideMaster> master(new PZX_SlideMaster);
            MsoxRelationshipList own;
            ReadRels(part, own);
            SlideInfoList layouts;
            Parse<PptX::PML::sldMaster_State, PptX::PML::isldMaster_Builder>(
                part, new slideMaster_Builder(*master, layouts), "slideMaster", "sldMaster");
            m_presentation.slideMasters.Append(master);
            Name(master.get(), part);
            master4.increment(1);
            ProgressDivisor perLayout = master4;
            perLayout.multiply(3);
            perLayout = Scaled(perLayout, layouts.size());
            Repeats layoutRepeats;
            for (const boost::shared_ptr<SlideInfo>& layoutEntry : layouts)
            {
                const zvstring layoutPart = EntryPart(*layoutEntry, own, "slideLayout", part);
                if (layoutPart.empty() || layoutRepeats.Again(layoutPart))
                {
                    perLayout.increment(1);
                    continue;
                }
                boost::shared_ptr<PZX_SlideLayout> layout(new PZX_SlideLayout(master.get()));
                Parse<PptX::PML::sldLayout_State, PptX::PML::isldLayout_Builder>(
                    layoutPart, new slideLayout_Builder(*layout), "slideLayout", "sldLayout");
                master->layouts.push_back(layout);
                m_layouts[layoutPart] = layout.get();
                Name(layout.get(), layoutPart);
                perLayout.increment(1);
            }
            layoutRepeats.Warn("slideLayout", m_warnings);
            master4.increment(3);
            perMaster.increment(1);
        }
        masterRepeats.Warn("slideMaster", m_warnings);
    }

    void ReadNotesMasters(const SlideInfoList& entries, const MsoxRelationshipList& rels, const zvstring& source,
                          const ProgressDivisor& quarter)
    {
        ProgressDivisor perMaster = Scaled(quarter, entries.size());
        for (const boost::shared_ptr<SlideInfo>& entry : entries)
        {
            const zvstring part = EntryPart(*entry, rels, "notesMaster", source);
            if (!part.empty())
                m_presentation.notesMasters.Append(NotesMaster(part));
            perMaster.increment(1);
        }
    }

    void ReadSlides(const SlideInfoList& entries, const MsoxRelationshipList& rels, const zvstring& source,
                    const ProgressDivisor& quarter)
    {
        Repeats slideRepeats;
        ProgressDivisor perSlide = Scaled(quarter, entries.size());
        for (const boost::shared_ptr<SlideInfo>& entry : entries)
        {
            const zvstring part = EntryPart(*entry, rels, "slide", source);
            if (part.empty() || slideRepeats.Again(part))
            {
                perSlide.increment(1);
                continue;
            }
            MsoxRelationshipList own;
            ReadRels(part, own);
            const zvstring layoutPart = FindTarget(own, "slideLayout", part);
            if (layoutPart.empty())
                throw CsException(23554);
            const auto layout = m_layouts.find(layoutPart);
            if (layout == m_layouts.end())
                throw CsException(23555);
            boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(layout->second));
            Parse<PptX::PML::sld_State, PptX::PML::isld_Builder>(part, new slide_Builder(*slide), "slide", "sld");
            m_presentation.slides.Append(slide);
            Name(slide.get(), part);
            const zvstring notesPart = FindTarget(own, "notesSlide", part);
            if (!notesPart.empty())
                slide->notes = Notes(notesPart, *slide);
            perSlide.increment(1);
        }
        slideRepeats.Warn("slide", m_warnings);
    }

private:
    // Parts an id list names more than once: read at their first entry, the
    // later entries skipped with one warning per part (a damaged list that
    // names one slide 100,000 times is read as fast as a sound one).
    class Repeats
    {
    public:
        bool Again(const zvstring& part)
        {
            auto inserted = m_counts.insert(std::make_pair(part, 0u));
            if (inserted.second)
                m_order.push_back(part);
            return inserted.first->second++ != 0;
        }
        void Warn(const char* kind, std::vector<std::string>& warnings) const
        {
            for (const zvstring& part : m_order)
            {
                const unsigned more = m_counts.at(part) - 1;
                if (more)
                    warnings.push_back(std::string(kind) + " /" + ToUtf8(part) + " listed " + std::to_string(more) +
                                       " more time" + (more == 1 ? "" : "s") + ": read once");
            }
        }

    private:
        std::map<zvstring, unsigned> m_counts;
        std::vector<zvstring> m_order;
    };

    // The part an id-list entry names; empty, with a warning, when its r:id
    // names no relationship of the kind or the package lacks the part.
    zvstring EntryPart(const SlideInfo& entry, const MsoxRelationshipList& rels, const char* kind,
                       const zvstring& source)
    {
        zvstring part;
        for (const MsoxRelationshipPtr& r : rels)
            if (r->getId() && *r->getId() == entry.rid && IsRelationship(*r, kind))
            {
                part = ResolvePptxTarget(source, *r->getTarget());
                break;
            }
        if (part.empty())
            m_warnings.push_back(std::string(kind) + " " + ToUtf8(entry.rid) + " names no part");
        else if (!Exists(part))
        {
            m_warnings.push_back(std::string(kind) + " " + ToUtf8(entry.rid) + " names /" + ToUtf8(part) +
                                 ", which the package lacks");
            part.clear();
        }
        return part;
    }

    bool Exists(const zvstring& part)
    {
        minizip::ZipInputStream* stream = m_package.getReaderStream(part, false);
        if (!stream)
            return false;
        delete stream;
        return true;
    }

    void ReadRels(const zvstring& part, MsoxRelationshipList& list)
    {
        m_package.ReadRelsFile(MsXmlArchive::RelationshipsPartOf(part), list);
    }

    template <class State, class RootBuilder>
    void Parse(const zvstring& part, RootBuilder* builder, const char* kind, const char* local)
    {
        std::unique_ptr<RootBuilder> held(builder);
        if (!DocumentElementIs(m_package, part, local))
        {
            m_warnings.push_back(ForeignElement(kind, part, local));
            return;
        }
        minizip::ZipInputStream* stream = m_package.getReaderStream(part, false);
        if (!stream)
            throw CsException(27649);
        ParsePart<State, RootBuilder>(new XmlZipMemberSource(stream), held.release());
    }

    // Each notes-master part is read once; every owner shares it.
    boost::shared_ptr<PZX_NotesMaster> NotesMaster(const zvstring& part)
    {
        const auto cached = m_notesMasters.find(part);
        if (cached != m_notesMasters.end())
            return cached->second;
        boost::shared_ptr<PZX_NotesMaster> master(new PZX_NotesMaster);
        Parse<PptX::PML::notesMaster_State, PptX::PML::inotesMaster_Builder>(part, new notesMaster_Builder(*master),
                                                                            "notesMaster", "notesMaster");
        m_notesMasters[part] = master;
        Name(master.get(), part);
        return master;
    }

    boost::shared_ptr<PZX_SlideNotes> Notes(const zvstring& part, PZX_Slide& slide)
    {
        MsoxRelationshipList own;
        ReadRels(part, own);
        const zvstring masterPart = FindTarget(own, "notesMaster", part);
        if (masterPart.empty())
            throw CsException(23556);
        if (!Exists(masterPart))
            throw CsException(23557);
        const bool listed = m_notesMasters.count(masterPart) != 0;
        boost::shared_ptr<PZX_NotesMaster> master = NotesMaster(masterPart);
        // Notes point up to their notes master, which the presentation
        // keeps alive: one its list did not name joins the list.
        if (!listed)
            m_presentation.notesMasters.Append(master);
        boost::shared_ptr<PZX_SlideNotes> notes(new PZX_SlideNotes(master.get(), &slide));
        notes->showMasterSp = true;
        notes->showMasterPhAnim = true;
        Parse<PptX::PML::notes_State, PptX::PML::inotes_Builder>(part, new notes_Builder(*notes), "notes", "notes");
        Name(notes.get(), part);
        return notes;
    }

    void Name(const PZX_CommonSlide* slide, const zvstring& part)
    {
        if (m_parts)
            m_parts->names[slide] = part;
    }

    PZX_Presentation& m_presentation;
    MsXmlArchive& m_package;
    std::vector<std::string>& m_warnings;
    PptxPackageParts* m_parts;
    std::map<zvstring, PZX_SlideLayout*> m_layouts;
    std::map<zvstring, boost::shared_ptr<PZX_NotesMaster>> m_notesMasters;
};

} // namespace

void ReadPptxPackage(FILE* file, PZX_Presentation& presentation, std::vector<std::string>& warnings,
                     PptxPackageParts* parts, const ProgressDivisor* divisor)
{
    const ProgressDivisor read = divisor ? *divisor : ProgressDivisor{nullptr, 1, 0, 1};
    // Quarters of the read: the presentation-level parts (in 28ths of the
    // read), the masters, the notes masters, the slides.
    ProgressDivisor quarters = Scaled(read, 4);
    ProgressDivisor presentationLevel = Scaled(quarters, 7);
    presentationLevel.increment(1);
    MsXmlArchive package;
    package.InitReading(file);
    const zvstring main = FindTarget(package.m_packageRelationships, "officeDocument", zvstring());
    if (main.empty())
        throw CsException(23553);
    PptXPresentationBuilder builder(presentation, package);
    if (DocumentElementIs(package, main, "presentation"))
        builder.BuildPresentation(main);
    else
        warnings.push_back(ForeignElement("presentation", main, "presentation"));
    presentationLevel.increment(1);
    const MsoxRelationshipList& own = builder.GetRelationships();

    // The properties parts: a failure leaves their settings at the defaults.
    try
    {
        const zvstring props = FindTarget(own, "presProps", main);
        if (!props.empty())
            builder.BuildPresentationProps(props);
    }
    catch (const CsException& e)
    {
        presentation.props.showPr.reset();
        warnings.push_back("presentation properties ignored: " + std::to_string(e.m_code));
    }
    presentationLevel.increment(1);
    try
    {
        const zvstring view = FindTarget(own, "viewProps", main);
        if (!view.empty())
            builder.BuildPresentationView(view);
    }
    catch (const CsException& e)
    {
        presentation.GetViewProps() = PZX_PresentationViewProps();
        warnings.push_back("view properties ignored: " + std::to_string(e.m_code));
    }
    presentationLevel.increment(3);
    quarters.increment(1);

    PptxSlideReader reader(presentation, package, warnings, parts);
    if (parts)
        parts->presentation = main;
    reader.ReadMasters(builder.GetMasters(), own, main, quarters);
    quarters.increment(1);
    reader.ReadNotesMasters(builder.GetNotesMasters(), own, main, quarters);
    quarters.increment(1);
    reader.ReadSlides(builder.GetSlides(), own, main, quarters);
    quarters.increment(1);
}

} // namespace PZX_Filter
} // namespace ORX
