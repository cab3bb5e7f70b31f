/*
 * Opens .pptx and .ppsx packages as engine presentations and chooses the filter for a path. A load
 * first fills the presentation with a blank one through the .ppt filter, then reads the package
 * into an open-XML model, and finally converts that model on top of the blank. CheckRestrictions
 * must run before LoadFile for an encrypted package, because it replaces the caller's file with
 * the decrypted one. The same scan for a modify verifier serves both CheckRestrictions and
 * ModifyAllowed.
 */
#include "openxml/pptx/filter/PzmXFilter.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engines/presentation/ppt/PptFilter.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/filter/PptxBlankPresentation.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace ORX {
namespace PZX_Filter {

using OfficeOpenXML::MsXmlArchive;
using OfficeOpenXML::XmlName;

namespace {

const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// True when the path's extension (after its last ".") is one of the texts,
// in any letter case.
bool HasExtension(const char* path, std::initializer_list<const char*> extensions)
{
    // Searches the whole path, not just the file name: "deck.PPTX" yields "PPTX" and can match,
    // while "x.pptx/readme" yields "pptx/readme" and matches nothing. A null path counts as having
    // no extension.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return false;
    for (const char* e : extensions)
        if (BASE::stricmp(dot + 1, e) == 0)
            return true;
    return false;
}

// Notes whether a PresentationML modifyVerifier element occurs.
class ModifyVerifierProbe : public OfficeOpenXML::ParsingState
{
public:
    // The answer goes into the caller's variable, because the probe itself is handed to
    // ReadXmlPart and is not asked afterwards.
    explicit ModifyVerifierProbe(bool& found) : ParsingState(nullptr, nullptr), m_found(found) {}
    void Initialize(const XmlName&, const OfficeOpenXML::AttributeList&) override {}
    void StartElement(const XmlName& name, const OfficeOpenXML::AttributeList&) override
    {
        // Names are compared as number codes, worked out once on first use. Both namespaces are
        // needed, since a package may be written in the transitional or the strict form of the
        // format.
        static const unsigned int transitional = PptxNameCode("http://schemas.openxmlformats.org/presentationml/2006/main"),
                                  strict = PptxNameCode("http://purl.oclc.org/ooxml/presentationml/main"),
                                  element = PptxNameCode("modifyVerifier");
        // The flag is only ever set, so elements that follow cannot undo a match.
        if (name.GetLocalName() == element && (name.GetNamespace() == transitional || name.GetNamespace() == strict))
            m_found = true;
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const zvstring&) override {}

private:
    bool& m_found;
};

} // namespace

void PZMProgressAdapter::updateProgress(double fraction)
{
    // Thins out the reports. After 0.25 is sent as 25 the threshold is 0.251, so 0.2505 is
    // dropped; if 0.2505 comes a second time it is sent, because it equals the last fraction.
    if (fraction >= m_threshold || fraction == m_last)
    {
        // The cast cuts off the decimals: 0.999 is sent as 99. Neighbouring reports can therefore
        // carry the same percentage.
        m_progress.Update(static_cast<unsigned int>(fraction * 100));
        m_threshold = fraction + 0.001;
    }
    // Recorded for dropped fractions too; otherwise a repeat of a dropped one could not be
    // recognised.
    m_last = fraction;
}

PzmXFilter::PzmXFilter() : m_pptFilter(PptFilter::PptFilter::NewPptL()) {}

PzmXFilter::~PzmXFilter() {}

PzmXFilter* PzmXFilter::NewPptxL()
{
    return new PzmXFilter;
}

bool PzmXFilter::isFileSupported(const char* path)
{
    if (!BASE::IsPackageFile(path))
        return false;
    return HasExtension(path, {"pptx", "ppsx"});
}

void PzmXFilter::LoadFile(FILE* file, PZEngine::PZ_Presentation& presentation, iPZMFilterProgress& progress,
                          bool& passwordNeeded)
{
    passwordNeeded = false;
    // The blank load reports nothing.
    class EmptyProgress : public ProgressUpdater, public iPZMFilterProgress
    {
    public:
        void updateProgress(double) override {}
        void Update(unsigned int) override {}
        ProgressUpdater& getProgressUpdate() override { return *this; }
        void Warn(const CsString&) override {}
    } empty;
    // Must come before the conversion, which builds on the blank's content. If reading the package
    // fails afterwards, the presentation is left holding the blank.
    LoadBlankFileToPptDom(presentation, empty);

    PZMProgressAdapter adapter(progress);
    ProgressDivisor divisor = {&adapter, 1, 0, 4};
    // 4 is not divisible by 3: the weight becomes 3, so the read's quarter
    // steps end at 3 of 4.
    divisor.multiply(3);
    std::vector<std::string> warnings;
    const auto report = [&progress](const std::vector<std::string>& list) {
        for (const std::string& w : list)
        {
            CsString line;
            line.append(w.c_str());
            progress.Warn(line);
        }
    };
    // When the read throws, the warnings gathered so far are not passed on; only the exception
    // reaches the caller.
    std::unique_ptr<PZX_Engine::PZX_Presentation> model = LoadFileToPptxDom(file, divisor, warnings);
    report(warnings);
    divisor.increment(1);
    // The conversion owns the last quarter; its warnings follow the read's.
    divisor.m_current *= 3;
    // Scaling both numbers keeps the fraction: 3 of 4 becomes 9 of 12, still 75 %, with 3 units
    // left for the conversion to divide.
    divisor.m_total *= 3;
    // The list is used again, so without this the read's warnings would be reported twice.
    warnings.clear();
    ConvertPptxDomToPptDom(presentation, model, divisor, warnings);
    report(warnings);
    divisor.increment(1);
    // Sent directly and not through the adapter, whose threshold could hold back the final report.
    progress.Update(100);
}

Smart_ptr<PZEngine::iPZMFilter::Reconnector> PzmXFilter::SaveFile(FILE*, FILE*, PZEngine::PZ_Presentation&,
                                                                  iPZMFilterProgress&)
{
    // Writing nothing and reporting success would let the caller put an
    // empty file in place of the user's presentation.
    throw CsException(23560);
}

int PzmXFilter::CheckRestrictions(FILE** file, bool& writeReserved, bool& readOnlyRecommended)
{
    writeReserved = false;
    readOnlyRecommended = false;
    if (!file || !*file)
        throw CsException(1003);
    // A result other than 0 ends the check here with both flags false; the package is not searched
    // for a verifier.
    if (const int r = BASE::OpenPackageForReading(file, GetOpenPassword()))
        return r;
    // Uses *file again and not a copy taken earlier, since the call above may have put another
    // file there.
    writeReserved = PptxHasModifyVerifier(*file);
    return 0;
}

bool PzmXFilter::ModifyAllowed(FILE* file, const zvstring&)
{
    if (!file)
        return false;
    // A file that cannot be read as a package is answered with false, not with an exception. Only
    // CsException is caught; others pass through.
    try
    {
        return !PptxHasModifyVerifier(file);
    }
    catch (const CsException&)
    {
        return false;
    }
}

void PzmXFilter::LoadBlankFileToPptDom(PZEngine::PZ_Presentation& presentation, iPZMFilterProgress& progress)
{
    // A copy of our own, read through a file in memory: no temporary file,
    // and two filters share nothing. The blank holds nothing the .ppt
    // reader leaves in the file to read later (pictures, sounds, fonts,
    // opaque payloads), so the file may close when the load ends.
    std::size_t size = 0;
    const unsigned char* bytes = BlankPresentation(size);
    std::vector<unsigned char> copy(bytes, bytes + size);
    // Declared after the buffer on purpose: locals are destroyed in reverse order, so the stream
    // is closed before the bytes it reads from are freed.
    std::unique_ptr<FILE, int (*)(FILE*)> file(fmemopen(copy.data(), copy.size(), "rb"), &std::fclose);
    if (!file)
        throw CsException(1);
    bool passwordNeeded = false;
    m_pptFilter->LoadFile(file.get(), presentation, progress, passwordNeeded);
}

std::unique_ptr<PZX_Engine::PZX_Presentation> PzmXFilter::LoadFileToPptxDom(FILE* file, ProgressDivisor& divisor,
                                                                            std::vector<std::string>& warnings)
{
    std::unique_ptr<PZX_Engine::PZX_Presentation> model(new PZX_Engine::PZX_Presentation);
    // The file may have been read before, by the verifier check for example, so its position
    // cannot be relied on.
    std::fseek(file, 0, SEEK_SET);
    ReadPptxPackage(file, *model, warnings, nullptr, &divisor);
    return model;
}

void PzmXFilter::ConvertPptxDomToPptDom(PZEngine::PZ_Presentation& presentation,
                                        std::unique_ptr<PZX_Engine::PZX_Presentation>& model, ProgressDivisor& divisor,
                                        std::vector<std::string>& warnings)
{
    // LoadFileToPptxDom is virtual, so an override could return no model. The model is passed by
    // reference and stays owned by LoadFile.
    if (!model)
        throw CsException(1003);
    std::unique_ptr<PZX_Engine_Conv::PZX_EngineConverter> converter =
        PZX_Engine_Conv::PZX_EngineConverter::Create(*model, presentation, divisor, &warnings);
    converter->Convert();
}

bool PptxHasModifyVerifier(FILE* file)
{
    bool found = false;
    MsXmlArchive package;
    std::fseek(file, 0, SEEK_SET);
    package.InitReading(file);
    zvstring main;
    for (const OfficeOpenXML::MsoxRelationshipPtr& r : package.m_packageRelationships)
    {
        // An external target lies outside the package and cannot be its presentation part; entries
        // without a type or target are passed over as well.
        if (r->getTargetMode() != OfficeOpenXML::MsoxRelationship::Internal || !r->getType() || !r->getTarget())
            continue;
        const std::string type = ToUtf8(*r->getType());
        if (type == "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" ||
            type == "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument")
        {
            // Package relationships belong to no part, so the target is resolved with an empty
            // source name. The first match ends the search.
            main = ResolvePptxTarget(zvstring(), *r->getTarget());
            break;
        }
    }
    if (!main.empty())
        if (minizip::ZipInputStream* stream = package.getReaderStream(main, false))
            OfficeOpenXML::ReadXmlPart(stream, new ModifyVerifierProbe(found));
    std::fseek(file, 0, SEEK_SET);
    return found;
}

PZEngine::iPZMFilter* CreatePresentationFilter(const char* path)
{
    if (PzmXFilter::isFileSupported(path))
        return PzmXFilter::NewPptxL();
    unsigned char head[8] = {};
    // Content and extension must both fit. A zip package named deck.ppt fails the test above by
    // its extension and this one by its first bytes, so it ends in the exception.
    if (path && !BASE::IsShortFile(path, head, 8) && std::memcmp(head, kCompound, sizeof head) == 0 &&
        HasExtension(path, {"ppt", "pps", "pot"}))
        return PptFilter::PptFilter::NewPptL();
    throw CsException(1006);
}

} // namespace PZX_Filter
} // namespace ORX
