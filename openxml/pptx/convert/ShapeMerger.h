#pragma once
// Where each shape of a page goes, and how .pptx inheritance (slide
// placeholder, layout placeholder, master placeholder) becomes .ppt
// inheritance (slide placeholder, master placeholder, every layout merged
// into a master of its own). The shape builders convert a page's shapes
// and keep, drop or set them aside by the placeholder tables; the merger
// merges placeholder providers into their counterparts.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/convert/PlaceholderMapping.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Engine_Conv {

class PptFontInfoProviderBuilder;
class PptLayoutInfoProvider;
class PptMasterInfoProviderImpl;
class PptShapeInfoProviderBaseImpl;
class PptSlideCommonInfoProviderImpl;
class PptSlideInfoProviderImpl;
typedef boost::shared_ptr<PptShapeInfoProviderBaseImpl> PptShapeInfoProviderPtr;
typedef std::vector<PptShapeInfoProviderPtr> PptShapeInfoProviders;

// Element i is the model placeholder of the page provider's shape i, empty
// for a shape that stands for none (and for groups). An element read stays
// valid until the next read.
class PptPhCollectionAdapter : public PZX_Engine::PZX_PhCollection
{
public:
    explicit PptPhCollectionAdapter(const PptShapeInfoProviders& shapes) : m_shapes(shapes) {}
    unsigned int GetCount() const override { return static_cast<unsigned int>(m_shapes.size()); }
    const PZ_Utils::OptionalConst<PZX_Engine::PZX_Placeholder>& Get(unsigned int index) const override;

private:
    const PptShapeInfoProviders& m_shapes;
    mutable PZ_Utils::OptionalConst<PZX_Engine::PZX_Placeholder> m_current;
};

// Converts the shapes of one page and decides where each goes.
class PptShapeInfoProviderBuilder : public PZX_Base
{
public:
    // With a font builder the shapes keep their text (see
    // PptShapeConverterBase::Convert).
    explicit PptShapeInfoProviderBuilder(const PZX_Engine::PZX_CommonSlide& slide,
                                         PptFontInfoProviderBuilder* fontBuilder = nullptr)
        : m_slide(slide), m_fontBuilder(fontBuilder)
    {
    }
    // The provider that stays on the page, or null (dropped or set aside).
    PptShapeInfoProviderPtr Build(const PZX_Engine::PZX_ShapeBase& shape);

protected:
    virtual PptShapeInfoProviderPtr HandleResult(const PZX_Engine::PZX_ShapeBase& shape,
                                                 const PlaceholderConverterUtils::Result& result) = 0;
    PptShapeInfoProviderPtr Convert(const PZX_Engine::PZX_ShapeBase& shape,
                                    const PlaceholderConverterUtils::Result& result) const;

    const PZX_Engine::PZX_CommonSlide& m_slide;
    PptFontInfoProviderBuilder* m_fontBuilder;
};

// Masters and notes pages: what the table keeps stays, the rest drops.
class PptDefShapeInfoProviderBuilder : public PptShapeInfoProviderBuilder
{
public:
    using PptShapeInfoProviderBuilder::PptShapeInfoProviderBuilder;

protected:
    PptShapeInfoProviderPtr HandleResult(const PZX_Engine::PZX_ShapeBase& shape,
                                         const PlaceholderConverterUtils::Result& result) override;
};

// Layouts: titles, dates, footers, numbers and ordinary shapes stay (and
// reach the layout's master); the other placeholders are set aside as the
// templates of the layout's slides.
class PptSlideLayoutShapeInfoProviderBuilder : public PptShapeInfoProviderBuilder
{
public:
    using PptShapeInfoProviderBuilder::PptShapeInfoProviderBuilder;
    const PptShapeInfoProviders& GetSlideShapes() const { return m_slideShapes; }

protected:
    PptShapeInfoProviderPtr HandleResult(const PZX_Engine::PZX_ShapeBase& shape,
                                         const PlaceholderConverterUtils::Result& result) override;

private:
    PptShapeInfoProviders m_slideShapes;
};

// Slides: only the first footer, date and slide-number placeholder keep
// their type, and a placeholder holding a date or slide-number field of
// another kind of placeholder becomes an ordinary shape.
class PptSlideShapeInfoProviderBuilder : public PptShapeInfoProviderBuilder
{
public:
    using PptShapeInfoProviderBuilder::PptShapeInfoProviderBuilder;
    const PptShapeInfoProviders& GetMasterShapes() const { return m_masterShapes; }

protected:
    PptShapeInfoProviderPtr HandleResult(const PZX_Engine::PZX_ShapeBase& shape,
                                         const PlaceholderConverterUtils::Result& result) override;

private:
    PptShapeInfoProviders m_masterShapes;
    bool m_footer = false;
    bool m_date = false;
    bool m_slideNumber = false;
};

class PptShapesMerger
{
public:
    typedef unsigned int (*Search)(const PZX_Engine::PZX_PhCollection&, const PZX_Engine::PZX_Placeholder&,
                                   unsigned int);

    // The master made for a layout takes the layout's ids (renumbering its
    // shapes) and its shapes: each layout placeholder merges, overriding,
    // into the first master placeholder it matches not merged before, or is
    // appended; other shapes are appended.
    static void MergeLayoutToMaster(PptMasterInfoProviderImpl& master, const PptLayoutInfoProvider& layout);
    static void MergeSlideShapesToMaster(PptMasterInfoProviderImpl& master, const PptShapeInfoProviders& shapes);
    // Each layout template fills the gaps of every slide placeholder it
    // matches; none is appended, no text is merged.
    static void MergeLayoutShapesToSlide(PptSlideInfoProviderImpl& slide, const PptShapeInfoProviders& shapes);
    // Links each typed slide placeholder to the master placeholder it
    // matches; an untyped one is filled from it instead.
    static void SetShapesMasters(const PptShapeInfoProviders& slideShapes, const PptMasterInfoProviderImpl& master);
    static void MergePhShape(PptShapeInfoProviderBaseImpl& target, const PptShapeInfoProviderBaseImpl& source,
                             bool override, bool text);
    static void PrvMergeShapes(PptSlideCommonInfoProviderImpl& target, const PptShapeInfoProviders& source,
                               Search search, bool appendUnmatched, bool allMatches, bool override, bool text);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
