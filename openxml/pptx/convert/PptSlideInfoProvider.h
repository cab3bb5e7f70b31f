#pragma once
// Masters, layouts, slides and notes pages of the model seen in .ppt terms:
// ids and persist references, layout type, the placeholder slots of the
// slide record, the drawing's shape ids and the links between pages. Every
// .pptx layout becomes a .ppt master of its own, made from its master.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "formats/powerpoint/PptTypes.h"
#include "foundation/engine/zvstring.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/convert/ShapeMerger.h"

namespace ORX {
namespace OfficeOpenXML {
class XmlNode;
}
namespace PZX_Engine {
class PZX_CommonSlide;
class PZX_Slide;
struct PZX_Transition;
class PZX_SlideLayout;
class PZX_SlideMaster;
class PZX_SlideNotes;
}
namespace PZX_Engine_Conv {

class PptBackgroundInfoProvider;
class PptBackgroundInfoProviderImpl;
class PptColorSchemeInfoProvider;
class PptColorSchemeInfoProviderImpl;
class PptPresInfoProviderImpl;
class PptShapeInfoProviderBaseImpl;
class PptShapeInfoProviderBuilder;

// What every page offers its initializer.
class PptSlideCommonInfoProvider : public PZX_Base
{
public:
    // 1 for masters, 0 for every other page.
    virtual int32_t GetLayoutType() const = 0;
    // The eight placeholder slots of the slide record: the .ppt types of
    // the page's typed placeholders in shape order, then 0.
    virtual void GetPlaceholdersArray(PptPlaceholder (&slots)[8]) const = 0;
    virtual uint32_t GetShapesCount() const = 0;
    // Shape i in drawing order (i below the count).
    virtual const PptShapeInfoProviderBaseImpl& GetShapeInfoProvider(uint32_t index) const = 0;
    virtual uint32_t GetId() const = 0;
    // The persist reference, also the drawing id of the page's drawing.
    virtual uint32_t GetRefId() const = 0;
    virtual uint32_t GetDrawingGroupLastShapeId() const = 0;
    virtual uint32_t GetPatriarchShapeId() const = 0;
    virtual const zvstring& GetName() const = 0;
    // The background the page shows, resolved (null: its theme has no
    // colours); whether the page gives a background itself.
    virtual const PptBackgroundInfoProvider* GetBackgroundInfoProvider() const = 0;
    virtual bool HasOwnBackground() const = 0;
    // The page's colours as a .ppt colour scheme (null as above).
    virtual const PptColorSchemeInfoProvider* GetColorSchemeInfoProvider() const = 0;
};

class PptMasterInfoProvider : public virtual PptSlideCommonInfoProvider
{
public:
    // The master's title, body and other text styles, completed from the
    // presentation defaults and resolved against the master's colours.
    virtual const PptMasterSlideTextStyleInfoProvider& GetMasterTextStyles() const = 0;
    // The transition of the master (of the layout it stands for, else of
    // its master); null (none) by default.
    virtual const PZX_Engine::PZX_Transition* GetTransition() const { return nullptr; }
};

class PptNotesInfoProvider : public virtual PptSlideCommonInfoProvider
{
public:
    // The slide id of the slide the notes belong to, by which the notes
    // record names it.
    virtual uint32_t GetSlideRefId() const = 0;
};

class PptSlideInfoProvider : public virtual PptSlideCommonInfoProvider
{
public:
    // Null when the slide has no notes.
    virtual const PptNotesInfoProvider* GetNotesInfoProvider() const = 0;
    // The id of the master the slide is shown on; 0 without one.
    virtual uint32_t GetMasterId() const = 0;
    virtual bool IsShowMasterShapes() const = 0;
    // False for a slide the show passes over (a hidden slide).
    virtual bool IsShown() const = 0;
    // The slide's comments; none by default.
    virtual const std::vector<PZX_Engine::PZX_Comment>* GetComments() const { return nullptr; }
    // The slide's transition; null (none) by default.
    virtual const PZX_Engine::PZX_Transition* GetTransition() const { return nullptr; }
    // The effects of the slide's animation its .ppt builds leave out; none
    // by default.
    virtual const std::vector<std::string>* GetAnimationNotes() const { return nullptr; }
    // The slide's timing element as read; null without one.
    virtual const OfficeOpenXML::XmlNode* GetTiming() const { return nullptr; }
};

// The common part of the page providers.
class PptSlideCommonInfoProviderImpl : public virtual PptSlideCommonInfoProvider
{
public:
    // Draws the page's pair from the generator; shape ids come later.
    PptSlideCommonInfoProviderImpl(const PptSlideIdGenerator& generator, const PZX_Engine::PZX_CommonSlide& slide);
    // A copy of other's page with a pair of its own, copies of its shapes
    // and other's shape ids. hideMasterShapes hides every shape of the copy
    // that is no typed placeholder (a page whose master's own shapes are not
    // shown) and shows the typed ones.
    PptSlideCommonInfoProviderImpl(const PptSlideCommonInfoProviderImpl& other, const PptSlideIdGenerator& generator,
                                   bool hideMasterShapes);

    int32_t GetLayoutType() const override { return m_layoutType; }
    void GetPlaceholdersArray(PptPlaceholder (&slots)[8]) const override;
    uint32_t GetShapesCount() const override { return static_cast<uint32_t>(m_shapes.size()); }
    const PptShapeInfoProviderBaseImpl& GetShapeInfoProvider(uint32_t index) const override
    {
        return *m_shapes[index];
    }
    const PptShapeInfoProviders& GetShapeInfoProviders() const { return m_shapes; }
    // The model placeholders of the shapes, for the placeholder searches.
    PptPhCollectionAdapter GetPhCollectionAdapter() const { return PptPhCollectionAdapter(m_shapes); }
    // Builds the providers of the top-level shapes of the page's tree, in
    // tree order, keeping those the builder leaves on the page.
    void InitShapes(PptShapeInfoProviderBuilder& builder);
    // Appends a shape: a typed placeholder takes the next slot of the page,
    // and the shape (a group with its children) its ids.
    void AppendShapeInfoProvider(const PptShapeInfoProviderPtr& shape);
    uint32_t GetId() const override { return m_id; }
    uint32_t GetRefId() const override { return m_refId; }
    uint32_t GetDrawingGroupLastShapeId() const override { return m_lastShapeId; }
    uint32_t GetPatriarchShapeId() const override { return m_patriarchShapeId; }
    const zvstring& GetName() const override { return m_name; }
    const PptBackgroundInfoProvider* GetBackgroundInfoProvider() const override;
    bool HasOwnBackground() const override { return m_ownBackground; }
    const PptColorSchemeInfoProvider* GetColorSchemeInfoProvider() const override;

    const PZX_Engine::PZX_CommonSlide& GetSlide() const { return m_slide; }
    // The page whose background and colours this one shows: its own, or
    // for the master made from a layout, the layout.
    void SetColorPage(const PZX_Engine::PZX_CommonSlide& page);
    const PZX_Engine::PZX_CommonSlide& GetColorPage() const { return *m_colorPage; }
    // Completes the shapes' texts from the styles they inherit and the
    // page's colours (and the rest of the shapes, see their Postprocess).
    void PostprocessShapes(const PptDefShapeTextStyleProviderImpl& textStyles, bool isMaster);
    // Takes the pair and numbers the drawing: patriarch reference x 1024 + 1,
    // the shapes from there on.
    void SetIds(uint32_t id, uint32_t reference);
    void GenerateIds();
    // The next shape id of the drawing. A drawing that has used its block
    // of 1024 ids continues in the block of a fresh reference, never in
    // another page's block.
    uint32_t ReserveShapeId();
    // Records a placeholder of the page with its .ppt type; untyped (0)
    // placeholders take no slot. Answers the placeholder index the shape
    // then carries.
    uint8_t AppendPlaceholder(PptPlaceholder type);

protected:
    class ShapeIdGenerator;

    const PptSlideIdGenerator& m_generator;
    const PZX_Engine::PZX_CommonSlide& m_slide;
    std::vector<PptPlaceholder> m_placeholders;
    PptShapeInfoProviders m_shapes;
    uint32_t m_id = 0;
    uint32_t m_refId = 0;
    uint32_t m_lastShapeId = 0;
    uint32_t m_patriarchShapeId = 0;
    // The first id past the block the drawing numbers in.
    uint64_t m_blockEnd = 0;
    int32_t m_layoutType = 0;
    zvstring m_name;
    boost::shared_ptr<PptBackgroundInfoProviderImpl> m_background;
    boost::shared_ptr<PptColorSchemeInfoProviderImpl> m_colorScheme;
    bool m_ownBackground = false;
    const PZX_Engine::PZX_CommonSlide* m_colorPage = nullptr;
};

class PptLayoutInfoProvider : public PptSlideCommonInfoProviderImpl
{
public:
    PptLayoutInfoProvider(const PptSlideIdGenerator& generator, const PZX_Engine::PZX_SlideLayout& layout);
    const PZX_Engine::PZX_SlideLayout& GetLayout() const { return m_layout; }

private:
    const PZX_Engine::PZX_SlideLayout& m_layout;
};

class PptMasterInfoProviderImpl : public PptMasterInfoProvider, public PptSlideCommonInfoProviderImpl
{
public:
    // The master's text styles are built with the font builder (none:
    // three styles of empty levels).
    PptMasterInfoProviderImpl(const PptSlideIdGenerator& generator, const PZX_Engine::PZX_SlideMaster& master,
                              PptFontInfoProviderBuilder* fontBuilder = nullptr);
    // A copy for one layout: a pair of its own (which the layout's replaces),
    // the master's shapes hidden as the layout asks.
    PptMasterInfoProviderImpl(const PptMasterInfoProviderImpl& other, const PptSlideIdGenerator& generator,
                              bool hideMasterShapes);
    const PZX_Engine::PZX_SlideMaster& GetMaster() const { return m_master; }
    const PptMasterSlideTextStyleInfoProvider& GetMasterTextStyles() const override { return m_textStyles; }
    const PptMasterSlideTextStyleInfoProviderImpl& GetMasterTextStylesImpl() const { return m_textStyles; }
    const PZX_Engine::PZX_Transition* GetTransition() const override { return m_transition; }
    void SetTransition(const PZX_Engine::PZX_Transition* transition) { m_transition = transition; }
    // The shapes' texts inherit the master's styles completed from the
    // defaults; then the master's own styles are completed from the
    // defaults and resolved against the master's colours.
    void Postprocess(const PptMasterTextStyleInfoProviderImpl& defaults);

private:
    const PZX_Engine::PZX_SlideMaster& m_master;
    PptMasterSlideTextStyleInfoProviderImpl m_textStyles;
    const PZX_Engine::PZX_Transition* m_transition = nullptr;
};

class PptNotesInfoProviderImpl : public PptNotesInfoProvider, public PptSlideCommonInfoProviderImpl
{
public:
    PptNotesInfoProviderImpl(const PptSlideIdGenerator& generator, const PZX_Engine::PZX_SlideNotes& notes,
                             uint32_t slideId);
    uint32_t GetSlideRefId() const override { return m_slideRefId; }

private:
    uint32_t m_slideRefId;
};

class PptSlideInfoProviderImpl : public PptSlideInfoProvider, public PptSlideCommonInfoProviderImpl
{
public:
    PptSlideInfoProviderImpl(const PptSlideIdGenerator& generator, const PZX_Engine::PZX_Slide& slide);
    void SetNotes(PptNotesInfoProviderImpl& notes) { m_notes = &notes; }
    // The slide's shapes, then its layout's templates merged into its
    // placeholders.
    void InitShapes(PptShapeInfoProviderBuilder& builder, const PptShapeInfoProviders& layoutShapes);
    // The master the slide is shown on (null: none); its placeholders link
    // to the master's.
    void OnMasterInitialized(const PptMasterInfoProviderImpl* master);
    const PptNotesInfoProvider* GetNotesInfoProvider() const override { return m_notes; }
    uint32_t GetMasterId() const override { return m_master ? m_master->GetId() : 0; }
    const PptMasterInfoProviderImpl* GetMasterImpl() const { return m_master; }
    bool IsShowMasterShapes() const override { return m_showMasterShapes; }
    bool IsShown() const override { return m_model.show; }
    const std::vector<PZX_Engine::PZX_Comment>* GetComments() const override { return &m_model.comments; }
    // The slide's own transition, else its layout's, else its master's.
    const PZX_Engine::PZX_Transition* GetTransition() const override;
    const std::vector<std::string>* GetAnimationNotes() const override { return &m_animationNotes; }
    const OfficeOpenXML::XmlNode* GetTiming() const override { return m_model.timing.get(); }
    const PZX_Engine::PZX_Slide& GetModelSlide() const { return m_model; }

private:
    const PZX_Engine::PZX_Slide& m_model;
    std::vector<std::string> m_animationNotes;
    const PptNotesInfoProviderImpl* m_notes = nullptr;
    const PptMasterInfoProviderImpl* m_master = nullptr;
    bool m_showMasterShapes;
};

// Answers which master provider stands for a .pptx master, layout or slide
// while the presentation provider is built.
class PptMasterInfoProvidersBuilder : public PZX_Base
{
public:
    explicit PptMasterInfoProvidersBuilder(PptPresInfoProviderImpl& presentation) : m_presentation(presentation) {}
    // Registers the template of a .pptx master; it must stay alive while
    // its layouts are merged.
    void AppendMaster(const PZX_Engine::PZX_SlideMaster& master, const PptMasterInfoProviderImpl& provider);
    // Makes the layout's master: a copy of its master's template with the
    // layout's pair and shapes, appended to the presentation's masters. A
    // layout whose master has no template makes none.
    void MergeLayout(const PptLayoutInfoProvider& layout);
    // A slide with shapes set aside for a master gets a master of its own:
    // a copy of its layout's master with those shapes.
    void MergeSlideShapes(const PZX_Engine::PZX_Slide& slide, const PptShapeInfoProviders& masterShapes);
    // The master of a slide: the one made from its layout; a slide whose
    // layout made none takes the presentation's first master (null when
    // there is none). A master's template is never answered: it is gone
    // once its layouts are merged.
    const PptMasterInfoProviderImpl* GetMasterInfoProvImpl(const PZX_Engine::PZX_Slide& slide) const;
    const PptMasterInfoProviderImpl* GetMasterInfoProvImplByPptxLayout(const PZX_Engine::PZX_SlideLayout& layout) const;

private:
    PptPresInfoProviderImpl& m_presentation;
    std::map<const PZX_Engine::PZX_SlideLayout*, const PptMasterInfoProviderImpl*> m_layouts;
    std::map<const PZX_Engine::PZX_Slide*, const PptMasterInfoProviderImpl*> m_slides;
    std::map<const PZX_Engine::PZX_SlideMaster*, const PptMasterInfoProviderImpl*> m_masters;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
