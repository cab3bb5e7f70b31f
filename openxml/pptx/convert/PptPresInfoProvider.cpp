/*
 * Builds the .ppt view of a presentation model in one pass and then serves it through plain
 * getters. Create runs Init, which converts the sizes, sets up the font builder and default text
 * style, then walks masters with their layouts, and slides with their notes. Text styles are
 * resolved only after all of these exist, and the pictures are wrapped last. The steps share one
 * font builder, whose theme is switched before each page's shapes are built, and a map that
 * carries placeholders from layouts to slides. Both are dropped when Init ends.
 */
#include "openxml/pptx/convert/PptPresInfoProvider.h"

#include <algorithm>
#include <cstdint>

#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "formats/officeart/EshBlip.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PptFontInfoProvider.h"
#include "openxml/pptx/convert/PptSlideInfoProvider.h"
#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/convert/ShapeMerger.h"
#include "openxml/pptx/model/PZX_EngineUtils.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "platform/graphics/PgImage.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

// Tests the four-byte TIFF signature: II with 42 low byte first, or MM with 42 high byte first.
// Null or shorter data is rejected before a byte is read.
bool IsTiff(const PZ_Utils::Buf& bytes)
{
    const unsigned char* d = bytes.GetData();
    return d && bytes.GetSize() >= 4 &&
           ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
            (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

} // namespace

PptImageInfoProviderImpl::PptImageInfoProviderImpl(const PZX_Engine::PZX_PictureData& picture) : m_picture(&picture)
{
    // Only a picture of unknown type is probed; one with a declared type keeps it whatever its
    // bytes are. The picture is held by pointer, so the model's picture must outlive this object.
    if (picture.type != PZX_Engine::PZX_PictureData::unknown || !picture.data || !IsTiff(*picture.data))
        return;
    // A TIFF that does not decode stays a picture of no known kind.
    if (const pg::ImageRef image = pg::Image::fromTiff(picture.data->GetData(), picture.data->GetSize()))
    {
        std::vector<uint8_t> png = image->toPng();
        // GetImageData passes the size on as 32 bits. A larger PNG is not kept, and the picture
        // then stays of unknown type with its original bytes.
        if (png.size() <= UINT32_MAX)
            m_png.assign(png.begin(), png.end());
    }
}

// Prefers m_png just as GetImageType does, so bytes and type describe the same picture; change the
// two together. A picture without data yields a Buf nothing was copied into, not null.
std::unique_ptr<PZ_Utils::Buf> PptImageInfoProviderImpl::GetImageData() const
{
    std::unique_ptr<PZ_Utils::Buf> copy(new PZ_Utils::Buf);
    if (!m_png.empty())
        copy->Copy(m_png.data(), static_cast<uint32_t>(m_png.size()));
    else if (m_picture->data)
        copy->Copy(m_picture->data->GetData(), m_picture->data->GetSize());
    return copy;
}

EshBlipTypeEnums PptImageInfoProviderImpl::GetImageType() const
{
    if (!m_png.empty())
        return EshBlipType_png;
    switch (m_picture->type)
    {
    case PZX_Engine::PZX_PictureData::png:
    case PZX_Engine::PZX_PictureData::gif:
        return EshBlipType_png;
    case PZX_Engine::PZX_PictureData::jpeg:
        return EshBlipType_jpeg;
    case PZX_Engine::PZX_PictureData::emf:
        return EshBlipType_emf;
    case PZX_Engine::PZX_PictureData::wmf:
        return EshBlipType_wmf;
    case PZX_Engine::PZX_PictureData::bmp:
        return EshBlipType_dib;
    default:
        return EshBlipType_unknown;
    }
}

boost::shared_ptr<PptPresInfoProviderImpl> PptPresInfoProviderImpl::Create(
    const PZX_Engine::PZX_Presentation& model, const boost::shared_ptr<PptSlideIdGenerator>& generator,
    ProgressDivisor& divisor)
{
    // The constructor alone leaves the font collection and default text style null, and their
    // getters dereference them, so a provider is usable only after Init.
    boost::shared_ptr<PptPresInfoProviderImpl> provider(new PptPresInfoProviderImpl(model, generator));
    provider->Init(divisor);
    return provider;
}

// The master builder receives this object while the members declared after m_masterBuilder are not
// yet constructed, so its constructor must not use them.
PptPresInfoProviderImpl::PptPresInfoProviderImpl(const PZX_Engine::PZX_Presentation& model,
                                                 const boost::shared_ptr<PptSlideIdGenerator>& generator)
    : m_model(model), m_generator(generator), m_masterBuilder(new PptMasterInfoProvidersBuilder(*this)),
      m_slideSize(0, 0), m_notesSize(0, 0)
{
}

// Defined here because the header only forward-declares the types that the smart pointers own, and
// unique_ptr needs the complete type to delete it.
PptPresInfoProviderImpl::~PptPresInfoProviderImpl() = default;

int32_t PptPresInfoProviderImpl::GetFirstSlideNum() const
{
    return m_model.firstSlideNum;
}

const PZX_Engine::PZX_PresentationShowProps* PptPresInfoProviderImpl::GetShowProps() const
{
    return m_model.props.showPr.get();
}

const PptSlideInfoProvider& PptPresInfoProviderImpl::GetSlideInfoProvider(uint32_t index) const
{
    return *m_slides[index];
}

const PptMasterInfoProvider& PptPresInfoProviderImpl::GetMasterInfoProvider(uint32_t index) const
{
    return *m_masters[index];
}

const PptFontCollectionInfoProvider& PptPresInfoProviderImpl::GetFontCollInfoProvider() const
{
    return *m_fonts;
}

const PptMasterTextStyleInfoProvider& PptPresInfoProviderImpl::GetDefaultTextStyle() const
{
    return *m_defaultTextStyle;
}

void PptPresInfoProviderImpl::AppendMasterInfoProviderImpl(const boost::shared_ptr<PptMasterInfoProviderImpl>& master)
{
    m_masters.push_back(master);
}

// Multiplies before dividing to keep precision: 9144000 EMU (10 inches) gives 5760. One master
// unit is 1587.5 EMU, so 1587 gives 0 and 1588 gives 1.
uint64_t PptPresInfoProviderImpl::ConvertSize(uint64_t emu)
{
    return emu * 576 / 914400;
}

void PptPresInfoProviderImpl::CalcSlideSize()
{
    // Going through 32 unsigned bits keeps the product in ConvertSize far below the 64-bit limit.
    const uint64_t cx = static_cast<uint32_t>(m_model.sldSz.cx.Get());
    const uint64_t cy = static_cast<uint32_t>(m_model.sldSz.cy.Get());
    m_slideSize = CsPoint<long>(static_cast<long>(ConvertSize(cx)), static_cast<long>(ConvertSize(cy)));
    // The notes size is read whole (up to the schema's limit): in master
    // units it stays within what a record's 32-bit size can hold.
    const auto notes = [](uint64_t emu) {
        // Clamped before the cast, since long has only 32 bits on some platforms.
        return static_cast<long>(std::min<uint64_t>(ConvertSize(emu), 0x7FFFFFFF));
    };
    m_notesSize = CsPoint<long>(notes(m_model.notesSz.cx), notes(m_model.notesSz.cy));
}

void PptPresInfoProviderImpl::Init(ProgressDivisor& divisor)
{
    CalcSlideSize();
    // Fonts are numbered in the order the following steps meet them.
    m_fonts.reset(new PptFontCollectionInfoProviderImpl);
    std::unique_ptr<PptFontInfoProviderBuilderImpl> fontBuilder(new PptFontInfoProviderBuilderImpl(*m_fonts));
    // Theme fonts name the typefaces of the theme of the page that holds
    // them; the default text style's those of the first master's theme,
    // the presentation's own.
    m_themedFonts = fontBuilder.get();
    // Without a master no scheme is set, and theme fonts in the default style are numbered under
    // their literal names.
    if (m_model.slideMasters.GetCount() != 0)
        fontBuilder->SetThemeFonts(m_model.slideMasters.Get(0).GetTheme().fontScheme.get());
    // The move hands over ownership but leaves the builder at the same address, so m_themedFonts
    // stays valid until m_fontBuilder is reset.
    m_fontBuilder = std::move(fontBuilder);
    // The defaults' typefaces come first.
    m_defaultTextStyle = TextStyleChain::PresentationDefaults(m_model.defaultTextStyle.get(), *m_fontBuilder);

    // Per master its template, then per layout the layout and the master
    // made from it: the order in which the pairs are drawn.
    for (uint32_t m = 0; m < m_model.slideMasters.GetCount(); ++m)
    {
        const PZX_Engine::PZX_SlideMaster& master = m_model.slideMasters.Get(m);
        // Has to precede the shape builders below, which number fonts through the shared builder;
        // the layouts of this master use the same scheme.
        m_themedFonts->SetThemeFonts(master.GetTheme().fontScheme.get());
        boost::shared_ptr<PptMasterInfoProviderImpl> templ(new PptMasterInfoProviderImpl(*m_generator, master, m_fontBuilder.get()));
        PptDefShapeInfoProviderBuilder masterShapes(master, m_fontBuilder.get());
        templ->InitShapes(masterShapes);
        m_masterBuilder->AppendMaster(master, *templ);
        for (const boost::shared_ptr<PZX_Engine::PZX_SlideLayout>& layout : master.layouts)
        {
            if (!layout)
                continue;
            PptLayoutInfoProvider provider(*m_generator, *layout);
            PptSlideLayoutShapeInfoProviderBuilder layoutShapes(*layout, m_fontBuilder.get());
            provider.InitShapes(layoutShapes);
            // The layout's other placeholders wait for its slides.
            m_layoutSlideShapes[layout.get()] = layoutShapes.GetSlideShapes();
            m_masterBuilder->MergeLayout(provider);
        }
    }

    const uint32_t n = m_model.slides.GetCount();
    // Scaling a copy makes all slides together one step of the caller's divisor. At 2 of 5 with
    // ten slides the copy starts at 20 of 50 and ends at 30 of 50, which is 3 of 5. Without slides
    // it is never advanced.
    ProgressDivisor slides = divisor;
    slides.m_current *= n;
    slides.m_total *= n;
    for (uint32_t i = 0; i < n; ++i)
    {
        InitSlide(m_model.slides.Get(i));
        slides.increment(1);
    }

    // Needs the complete lists of slides, masters and notes, so it cannot move into the loops
    // above.
    Postprocess();
    CreateImageList();
    m_layoutSlideShapes.clear();
    m_masterBuilder.reset();
    // Cleared along with the builder it points into, so no dangling pointer remains; from here on
    // GetFontBuilder returns null.
    m_themedFonts = nullptr;
    m_fontBuilder.reset();
}

void PptPresInfoProviderImpl::InitSlide(const PZX_Engine::PZX_Slide& slide)
{
    boost::shared_ptr<PptSlideInfoProviderImpl> provider(new PptSlideInfoProviderImpl(*m_generator, slide));
    // The notes draw their pair after the slide.
    if (slide.notes)
    {
        // The notes provider is given a number derived from the slide's, for example 556 for slide
        // id 300, so the slide's provider has to be created first.
        boost::shared_ptr<PptNotesInfoProviderImpl> notes(
            new PptNotesInfoProviderImpl(*m_generator, *slide.notes, provider->GetId() + 0x100));
        m_themedFonts->SetThemeFonts(slide.notes->GetTheme().fontScheme.get());
        PptDefShapeInfoProviderBuilder notesShapes(*slide.notes, m_fontBuilder.get());
        notes->InitShapes(notesShapes);
        provider->SetNotes(*notes);
        m_notes.push_back(notes);
    }
    // Set again after the notes, which may have switched the builder to their own theme; otherwise
    // the slide's theme fonts would resolve against that one.
    m_themedFonts->SetThemeFonts(slide.GetTheme().fontScheme.get());
    PptSlideShapeInfoProviderBuilder slideShapes(slide, m_fontBuilder.get());
    static const PptShapeInfoProviders noTemplates;
    // Layouts are keyed by address, so this must be the same layout object that Init visited under
    // a master. A slide whose layout is not found gets an empty template list.
    const auto templates = m_layoutSlideShapes.find(slide.GetLayout());
    provider->InitShapes(slideShapes, templates == m_layoutSlideShapes.end() ? noTemplates : templates->second);
    // The master shapes are taken from the builder after InitShapes has run, and merged before the
    // slide is given its master.
    m_masterBuilder->MergeSlideShapes(slide, slideShapes.GetMasterShapes());
    provider->OnMasterInitialized(m_masterBuilder->GetMasterInfoProvImpl(slide));
    m_slides.push_back(provider);
}

void PptPresInfoProviderImpl::Postprocess()
{
    // Slides, then masters, then notes pages: by then every link to a
    // master shape is made. A slide's texts inherit its master's styles
    // completed from the defaults; a notes page's the defaults alone.
    const PptMasterTextStyleInfoProviderImpl& defaults = *m_defaultTextStyle;
    for (const boost::shared_ptr<PptSlideInfoProviderImpl>& slide : m_slides)
    {
        PptMasterSlideTextStyleInfoProviderImpl styles;
        if (const PptMasterInfoProviderImpl* master = slide->GetMasterImpl())
            styles = master->GetMasterTextStylesImpl();
        // Without override the defaults only fill what the master leaves unset. A slide without a
        // master starts from empty styles and so ends with the defaults. The merge works on a
        // local object, made anew for each slide.
        styles.Merge(defaults, false);
        slide->PostprocessShapes(PptDefShapeTextStyleProviderImpl(defaults, styles), false);
    }
    for (const boost::shared_ptr<PptMasterInfoProviderImpl>& master : m_masters)
        master->Postprocess(defaults);
    for (const boost::shared_ptr<PptNotesInfoProviderImpl>& notes : m_notes)
        notes->PostprocessShapes(PptDefShapeTextStyleProviderImpl(defaults), false);
}

void PptPresInfoProviderImpl::CreateImageList()
{
    // One entry per model picture, in model order and including unknown types, so a picture's
    // index in the model is also its index here.
    for (uint32_t i = 0; i < m_model.pictures.GetCount(); ++i)
        m_images.push_back(
            boost::shared_ptr<PptImageInfoProviderImpl>(new PptImageInfoProviderImpl(m_model.pictures.Get(i))));
}

} // namespace PZX_Engine_Conv
} // namespace ORX

