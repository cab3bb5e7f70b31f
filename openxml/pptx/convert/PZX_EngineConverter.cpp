/*
 * Runs the conversion in a fixed order: a provider reads the model in .ppt terms, the presentation
 * initializer works from it, then masters, slides and named shows are appended. Provider and
 * initializer are shared by these steps, so both exist before the first page is made. Named shows
 * come after the slides because they store ids read back from the appended pages. Progress travels
 * down as copies of the caller's divisor, whose steps are fractions of the step above.
 */
#include "openxml/pptx/convert/PZX_EngineConverter.h"

#include <boost/shared_ptr.hpp>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/GenericObject.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/convert/PptPresInfoProvider.h"
#include "openxml/pptx/convert/PptSlideInfoProvider.h"
#include "openxml/pptx/convert/PptSlideInitializer.h"
#include "openxml/pptx/convert/PptSlideJumps.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZEngine;

namespace {

class ConverterImpl : public PZX_EngineConverter
{
public:
    ConverterImpl(const PZX_Engine::PZX_Presentation& model, PZ_Presentation& presentation, ProgressDivisor& divisor,
                  std::vector<std::string>* warnings)
        : m_model(model), m_presentation(presentation), m_divisor(divisor), m_warnings(warnings)
    {
    }
    ~ConverterImpl() override
    {
        m_provider.reset();
        m_initializer.reset();
    }
    void Convert() override;

private:
    void PrvConvert(ProgressDivisor& divisor);
    void ConvertMasters(ProgressDivisor& divisor);
    void ConvertSlides(ProgressDivisor& divisor);
    void AppendNamedShows(uint32_t firstSlide);

    bool m_converted = false;
    const PZX_Engine::PZX_Presentation& m_model;
    PZ_Presentation& m_presentation;
    ProgressDivisor& m_divisor;
    std::vector<std::string>* m_warnings;
    boost::shared_ptr<PptPresentationInitializer> m_initializer;
    boost::shared_ptr<PptPresInfoProviderImpl> m_provider;
};

// A copy of the divisor whose steps are 1/n of one step of the original.
ProgressDivisor share(const ProgressDivisor& divisor, uint32_t n)
{
    // Scaling both numbers keeps the progress reached and makes the steps finer: 2 of 5 shared by
    // 4 becomes 8 of 20, where one step is a quarter of the old one. The caller's divisor is not
    // changed.
    ProgressDivisor part = divisor;
    part.m_current *= n;
    part.m_total *= n;
    return part;
}

void ConverterImpl::Convert()
{
    // A second call would append every page again.
    if (m_converted)
        return;
    boost::shared_ptr<PptSlideIdGenerator> generator(new PptSlideIdGeneratorImpl(m_presentation));
    ProgressDivisor quarters = share(m_divisor, 4);
    m_provider = PptPresInfoProviderImpl::Create(m_model, generator, quarters);
    generator.reset();
    quarters.increment(1);
    // The initializer is built on *m_provider, so the provider has to be complete first.
    m_initializer.reset(new PptPresentationInitializer(m_presentation, *m_provider));
    quarters.multiply(3);
    PrvConvert(quarters);
    // The pages carry their drawn ids + 0x100: the counters move past them,
    // so that a slide added later never takes the id of a converted one.
    m_presentation.setMaxIndexes();
    quarters.increment(1);
    m_converted = true;
}

void ConverterImpl::PrvConvert(ProgressDivisor& divisor)
{
    m_initializer->InitPresentation();
    ProgressDivisor parts = share(divisor, 4);
    ConvertMasters(parts);
    parts.increment(1);
    parts.multiply(3);
    // Converted slides go behind those already present, so model slide i ends up at firstSlide +
    // i. The count has to be read before ConvertSlides appends.
    const uint32_t firstSlide = m_presentation.SlideCount();
    ConvertSlides(parts);
    AppendNamedShows(firstSlide);
    parts.increment(1);
}

const uint16_t kNamedShowsType = 0x0410;
const uint16_t kNamedShowType = 0x0411;
const uint16_t kSlideShowDocInfoType = 0x0401;
const uint16_t kEndDocumentType = 0x03EA;

// Wraps the record in an object and hangs it under the parent. Ownership moves along: held frees
// the record if the wrapper can't be built, then the wrapper has it, and after AppendChild the
// parent keeps the wrapper. The returned pointer serves to add children; the caller must not
// delete it.
PZ_Object* appendRecord(PZ_Object& parent, EshObject* record)
{
    std::unique_ptr<EshObject> held(record);
    std::unique_ptr<PZ_Object> object(new GenericObject(*held));
    held.release();
    parent.AppendChild(*object);
    return object.release();
}

// The package's custom shows as the document's named shows: each its name
// and the ids of its slides, after the slide show's settings (the place
// the format gives the list), in place of a list the blank had.
void ConverterImpl::AppendNamedShows(uint32_t firstSlide)
{
    PZ_Object* document = m_presentation.GetDocument();
    if (!document || m_model.customShows.empty())
        return;
    std::unique_ptr<PZ_Object> shows(new GenericObject(*new PptContainer(kNamedShowsType)));
    for (const PZX_Engine::PZX_CustomShow& show : m_model.customShows)
    {
        PZ_Object* named = appendRecord(*shows, new PptContainer(kNamedShowType));
        PptCString* name = new PptCString;
        name->m_text = Utils::StrConv(show.name);
        appendRecord(*named, name);
        std::vector<uint32_t> ids;
        // A show names its slides by part. A part that matches no model slide is left out, and a
        // slide named twice is entered twice. With one slide present beforehand, firstSlide is 1
        // and model slide 2 is engine slide 3.
        for (const zvstring& part : show.slides)
            for (uint32_t i = 0; i < m_model.slides.GetCount(); ++i)
                if (m_model.slides.Get(i).part == part && firstSlide + i < m_presentation.SlideCount())
                {
                    ids.push_back(m_presentation.Slide(firstSlide + i)->GetSlideId());
                    break;
                }
        PptNamedShowSlidesAtom* slides = new PptNamedShowSlidesAtom;
        slides->setSlideIDCount(static_cast<uint32_t>(ids.size()));
        for (uint32_t i = 0; i < ids.size(); ++i)
            slides->setSlideIDAt(i, ids[i]);
        appendRecord(*named, slides);
    }
    // The child count also stands for "no place found yet". Children A, settings, B, end give 2,
    // right behind the settings; A, B, end give 2 as well, before the end record; with neither,
    // the list goes last.
    uint32_t at = document->NumChildren();
    for (uint32_t i = 0; i < document->NumChildren(); ++i)
    {
        const uint16_t type = document->GetChild(i)->GetShapeType();
        if (type == kNamedShowsType)
        {
            // The old list's index becomes the new one's place. The loop has to stop here, since
            // the deletion shifts the children behind it.
            document->DeleteChild(i);
            at = i;
            break;
        }
        if (type == kSlideShowDocInfoType)
            at = i + 1;
        else if (type == kEndDocumentType && at == document->NumChildren())
            at = i;
    }
    document->InsertChild(*shows, at);
    // The document holds the list now; freeing it here too would delete it twice.
    shows.release();
}

void ConverterImpl::ConvertMasters(ProgressDivisor& divisor)
{
    const uint32_t n = m_provider->GetMasterInfoProvidersCount();
    ProgressDivisor each = share(divisor, n);
    for (uint32_t i = 0; i < n; ++i)
    {
        const PptMasterInfoProvider& provider = m_provider->GetMasterInfoProvider(i);
        Smart_ptr<PZ_MasterSlide> master(PZ_MasterSlide::NewL());
        // The engine's masters are the file's layouts, numbered from 1 in
        // the order of their masters.
        PptMasterSlideInitializer initializer(*m_initializer, *master, provider);
        initializer.SetWarnings({m_warnings, "layout " + std::to_string(i + 1)});
        initializer.InitMaster();
        // The master joins the presentation once it is filled, so a failure in InitMaster leaves
        // no half-made one there.
        m_presentation.appendMasterSlide(master);
        each.increment(1);
    }
}

void ConverterImpl::ConvertSlides(ProgressDivisor& divisor)
{
    const uint32_t n = m_provider->GetSlidesCount();
    ProgressDivisor each = share(divisor, n);
    // The number passed is that of the first converted slide, counted from 1: with one slide
    // present it is 2. It has to be taken before the loop appends.
    PptSlideJumps jumps(m_model, m_presentation.SlideCount() + 1);
    for (uint32_t i = 0; i < n; ++i)
    {
        const PptSlideInfoProvider& provider = m_provider->GetSlideInfoProvider(i);
        Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
        PptSlideInitializer initializer(m_presentation, *slide, provider);
        // The slides share one jumps object, since a link may lead to a slide that is not made
        // yet.
        initializer.SetSlideJumps(&jumps);
        initializer.SetWarnings({m_warnings, "slide " + std::to_string(i + 1)});
        initializer.InitSlide();
        // A slide without a notes provider gets no notes page. Notes pages are numbered by their
        // slide in the warnings, so "notes page 3" belongs to slide 3.
        if (const PptNotesInfoProvider* notesProvider = provider.GetNotesInfoProvider())
        {
            Smart_ptr<PZ_Notes> notes(new PZ_Notes());
            PptNotesInitializer notesInitializer(*notes, *notesProvider, false, &m_presentation.GetImageList());
            notesInitializer.SetWarnings({m_warnings, "notes page " + std::to_string(i + 1)});
            notesInitializer.InitNotes();
            slide->SetNoteSlide(notes);
        }
        m_presentation.appendSlide(slide);
        each.increment(1);
    }
    // Every slide is in: the links to slides get their entries.
    jumps.Resolve(m_presentation);
}

} // namespace

std::unique_ptr<PZX_EngineConverter> PZX_EngineConverter::Create(const PZX_Engine::PZX_Presentation& model,
                                                                 PZ_Presentation& presentation,
                                                                 ProgressDivisor& divisor,
                                                                 std::vector<std::string>* warnings)
{
    return std::unique_ptr<PZX_EngineConverter>(new ConverterImpl(model, presentation, divisor, warnings));
}

void PptSlideIdGeneratorImpl::GeneratePptSlideId(uint32_t& id, uint32_t& reference) const
{
    id = m_presentation.GetNextSlideId();
    reference = m_presentation.GetNextSlideRef();
}

} // namespace PZX_Engine_Conv
} // namespace ORX
