#pragma once
// The root of the conversion's read-only view: the presentation in .ppt
// terms with its masters (one per .pptx layout), slides, notes pages, font
// collection and pictures. Built whole before anything is written.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/geometry/CsPoint.h"
#include "openxml/pptx/convert/PZX_EngineConverter.h"

enum EshBlipTypeEnums : uint32_t;

namespace ORX {
namespace PZ_Utils { struct Buf; }
namespace PZX_Engine { class PZX_PictureData; class PZX_PresentationShowProps; class PZX_Slide; class PZX_SlideLayout; }
namespace PZX_Engine_Conv {

class PptFontCollectionInfoProvider;
class PptFontCollectionInfoProviderImpl;
class PptFontInfoProviderBuilder;
class PptFontInfoProviderBuilderImpl;
class PptMasterInfoProvider;
class PptMasterInfoProviderImpl;
class PptMasterInfoProvidersBuilder;
class PptMasterTextStyleInfoProvider;
class PptMasterTextStyleInfoProviderImpl;
class PptNotesInfoProviderImpl;
class PptShapeInfoProviderBaseImpl;
class PptSlideInfoProvider;
class PptSlideInfoProviderImpl;

// A picture part of the package.
class PptImageInfoProvider : public PZX_Base
{
public:
    // A copy of the picture's bytes.
    virtual std::unique_ptr<PZ_Utils::Buf> GetImageData() const = 0;
    virtual EshBlipTypeEnums GetImageType() const = 0;
};

class PptImageInfoProviderImpl : public PptImageInfoProvider
{
public:
    // A TIFF picture, which neither a .ppt picture store nor the engine's
    // drawing takes, is decoded here and stands as a PNG of its pixels.
    explicit PptImageInfoProviderImpl(const PZX_Engine::PZX_PictureData& picture);
    std::unique_ptr<PZ_Utils::Buf> GetImageData() const override;
    // PNG and GIF 6, JPEG 5, EMF 2, WMF 3, BMP 7 (a device-independent
    // bitmap once its file header is gone), a TIFF that decodes 6 (as
    // its PNG), anything else 1.
    EshBlipTypeEnums GetImageType() const override;

private:
    const PZX_Engine::PZX_PictureData* m_picture;
    // The PNG a TIFF picture became; empty for every other picture.
    std::vector<unsigned char> m_png;
};

class PptPresInfoProvider : public PZX_Base
{
public:
    // In master units (576 per inch): x the width, y the height.
    virtual CsPoint<long> GetSlidesSize() const = 0;
    // The notes pages' size, in master units likewise; 0 by 0 when the
    // package states none.
    virtual CsPoint<long> GetNotesSize() const = 0;
    virtual uint32_t GetSlidesCount() const = 0;
    virtual int32_t GetFirstSlideNum() const = 0;
    // How the slide show runs (the presentation properties' showPr); null
    // when the package states nothing.
    virtual const PZX_Engine::PZX_PresentationShowProps* GetShowProps() const = 0;
    // Indices are not checked: callers stay below the counts.
    virtual const PptSlideInfoProvider& GetSlideInfoProvider(uint32_t index) const = 0;
    virtual uint32_t GetMasterInfoProvidersCount() const = 0;
    virtual const PptMasterInfoProvider& GetMasterInfoProvider(uint32_t index) const = 0;
    virtual const PptFontCollectionInfoProvider& GetFontCollInfoProvider() const = 0;
    // The presentation's default text style: five levels, complete.
    virtual const PptMasterTextStyleInfoProvider& GetDefaultTextStyle() const = 0;
    virtual uint32_t GetImagesCount() const = 0;
    virtual const PptImageInfoProvider& GetImageInfoProvider(uint32_t index) const = 0;
};

class PptPresInfoProviderImpl : public PptPresInfoProvider
{
public:
    // Builds the whole view of the model; the slides advance a copy of the
    // divisor, one step of it in all. The model must outlive the provider.
    static boost::shared_ptr<PptPresInfoProviderImpl> Create(const PZX_Engine::PZX_Presentation& model,
                                                             const boost::shared_ptr<PptSlideIdGenerator>& generator,
                                                             ProgressDivisor& divisor);
    PptPresInfoProviderImpl(const PZX_Engine::PZX_Presentation& model,
                            const boost::shared_ptr<PptSlideIdGenerator>& generator);
    ~PptPresInfoProviderImpl() override;

    CsPoint<long> GetSlidesSize() const override { return m_slideSize; }
    CsPoint<long> GetNotesSize() const override { return m_notesSize; }
    uint32_t GetSlidesCount() const override { return static_cast<uint32_t>(m_slides.size()); }
    int32_t GetFirstSlideNum() const override;
    const PZX_Engine::PZX_PresentationShowProps* GetShowProps() const override;
    const PptSlideInfoProvider& GetSlideInfoProvider(uint32_t index) const override;
    uint32_t GetMasterInfoProvidersCount() const override { return static_cast<uint32_t>(m_masters.size()); }
    const PptMasterInfoProvider& GetMasterInfoProvider(uint32_t index) const override;
    const PptFontCollectionInfoProvider& GetFontCollInfoProvider() const override;
    const PptMasterTextStyleInfoProvider& GetDefaultTextStyle() const override;
    uint32_t GetImagesCount() const override { return static_cast<uint32_t>(m_images.size()); }
    const PptImageInfoProvider& GetImageInfoProvider(uint32_t index) const override { return *m_images[index]; }

    // Called by the master builder for each master it makes.
    void AppendMasterInfoProviderImpl(const boost::shared_ptr<PptMasterInfoProviderImpl>& master);
    const PptSlideIdGenerator& GetSlideIdGen() const { return *m_generator; }
    const PptMasterInfoProviderImpl& GetMasterInfoProviderImpl(uint32_t index) const { return *m_masters[index]; }
    // The font builder, while the view is built (null after).
    PptFontInfoProviderBuilder* GetFontBuilder() const { return m_fontBuilder.get(); }

    // An EMU length in master units: v x 576 / 914400, truncated.
    static uint64_t ConvertSize(uint64_t emu);

private:
    void Init(ProgressDivisor& divisor);
    void CalcSlideSize();
    void InitSlide(const PZX_Engine::PZX_Slide& slide);
    void CreateImageList();
    void Postprocess();

    const PZX_Engine::PZX_Presentation& m_model;
    boost::shared_ptr<PptSlideIdGenerator> m_generator;
    boost::shared_ptr<PptMasterInfoProvidersBuilder> m_masterBuilder;
    boost::shared_ptr<PptFontCollectionInfoProviderImpl> m_fonts;
    std::unique_ptr<PptFontInfoProviderBuilder> m_fontBuilder;
    // The same builder, told the theme of each page converted.
    PptFontInfoProviderBuilderImpl* m_themedFonts = nullptr;
    // The fixed defaults with the presentation's default text style over
    // them: what every text inherits last.
    boost::shared_ptr<PptMasterTextStyleInfoProviderImpl> m_defaultTextStyle;
    std::vector<boost::shared_ptr<PptImageInfoProviderImpl>> m_images;
    CsPoint<long> m_slideSize;
    CsPoint<long> m_notesSize;
    std::vector<boost::shared_ptr<PptSlideInfoProviderImpl>> m_slides;
    std::vector<boost::shared_ptr<PptMasterInfoProviderImpl>> m_masters;
    std::vector<boost::shared_ptr<PptNotesInfoProviderImpl>> m_notes;
    // Per layout, the placeholders set aside for its slides (while the
    // slides are built).
    std::map<const PZX_Engine::PZX_SlideLayout*, std::vector<boost::shared_ptr<PptShapeInfoProviderBaseImpl>>>
        m_layoutSlideShapes;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
