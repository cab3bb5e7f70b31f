#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "engines/presentation/renderer/PptAnimationResolver.h"
#include "engines/presentation/renderer/PptBulletStyleResolver.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/PptEshRenderer.h"
#include "engines/presentation/renderer/PptRendererHooks.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"

class MfGdiDeviceContext;
class MfGdiIDeviceDriver;
class PptHeadersFootersAtom;
class PptSlideAtom;
class PptTextOnSlide;

namespace ORX {
namespace PZEngine {

class PZ_MasterSlide;
class PZ_Object;
class PZ_Slide;
class PZ_SlideBase;

namespace Renderer {

// Draws the slides of a presentation: for a slide S over master M, S's
// background (or M's when S follows it), M's own master, M's shapes (when S
// shows its master's objects), S's objects and S's comments. It owns the
// render cache, the OfficeArt renderer of the shapes and the resolvers, and
// answers their questions. Master chains (a master drawn over its own
// master, colour schemes that follow the master) are walked once per master
// and call: a master naming itself or a cycle ends there.
class PptRenderer : public PptRendererHooks
{
public:
    PptRenderer(EshObjectProvider& provider, PptObjectFactory& factory, PZ_Presentation& presentation);
    ~PptRenderer() override;
    PptRenderer(const PptRenderer&) = delete;
    PptRenderer& operator=(const PptRenderer&) = delete;

    void ensureInitialized();
    // The document caches and the view bounds. CsException 1004 for a
    // document without a document atom.
    void initialize();
    // Drops everything read from the document.
    void reset();
    void loadSlide(PZ_SlideBase& slide);

    // A whole slide; texts: its outline texts (may be null).
    void renderSlide(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide, PptTextOnSlide* texts);
    // The background, master and objects below the object at the index
    // (below true), or the objects above it; never the object itself.
    void renderSlidePart(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide, PptTextOnSlide* texts,
                         uint32_t index, bool below);
    // One object of the slide and its master counterpart.
    void renderObject(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object, PZ_Slide& slide,
                      bool textOnly);
    void render(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_SlideBase& slide, PptTextOnSlide* texts,
                bool masterBackground, bool masterObjects);
    void renderMasterSlide(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_MasterSlide& master,
                           bool masterBackground, bool masterObjects);
    void renderBackground(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& background);
    void resolveColourScheme(const PZ_SlideBase& slide);

    void setRenderComments(bool on) { m_renderComments = on; }
    int32_t getSlideNumber() const { return m_slideNumber; }
    PptCache& getCache() { return m_cache; }
    PptEshRenderer& getEshRenderer() { return m_eshRenderer; }

    // The hooks of the resolvers and the shape renderer.
    EshIterator<EshObject>* findProgBinaryTagData(const EshChildrenIteratorCreator& children, uint32_t offset,
                                                  const unsigned short* name) override;
    EshIterator<EshObject>* findProgBinaryTagData(const PZ_SlideBase& slide, const unsigned short* name) override;
    bool isMasterMode() const override { return m_masterMode; }
    EshObject* createObject(uint16_t type, uint8_t version) override;
    bool getRenderMasterObjects() const override { return m_renderMasterObjects; }
    void resetCurrentPlaceholder() override;
    void setCurrentPlaceholder(const PptOEPlaceholderAtom& atom) override;
    bool isPlaceholderRendered(const PptOEPlaceholderAtom& atom) override;
    void cachePlaceholderShape(const EshShape& shape) override;
    void mergeMasterPlaceholder(EshShape& shape) override;
    void cacheTextRulerAtom(PptTextRulerAtom* atom) override { m_cache.takeTextRulerAtom(atom); }
    void cacheBulletStyleAtom(PptTxBulletStyleAtom* atom) override { m_cache.takeBulletStyleAtom(atom); }
    PptAnimationResolver& getAnimationResolver() override { return m_animation; }
    void renderRecord(EshObject& record, PptEshRenderVisitor& fallback) override;

private:
    void renderPart(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide, uint32_t index, bool below,
                    PptTextOnSlide* texts);
    // Steps 2 to 4 of a slide's drawing: scheme, number, background, texts
    // and master.
    void renderUnderneath(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_SlideBase& slide,
                          PptTextOnSlide* texts, bool masterBackground, bool masterObjects);
    void resolveColourScheme(const PZ_SlideBase& slide, std::set<uint32_t>& visited);
    void renderOne(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object);

    EshObjectProvider& m_provider;
    PptObjectFactory& m_factory;
    PZ_Presentation& m_presentation;
    PptCache m_cache;
    PptEshRenderer m_eshRenderer;
    PptAnimationResolver m_animation;
    PptBulletStyleResolver m_bullets;
    PptTextStyleResolver m_textStyles;
    bool m_initialized;
    bool m_masterMode;
    bool m_renderMasterObjects;
    bool m_renderComments;
    bool m_textOnly;
    const PptSlideAtom* m_currentSlideAtom;
    const PptSlideAtom* m_contentSlideAtom;
    std::unique_ptr<PptOEPlaceholderAtom> m_currentPlaceholder;
    const PptHeadersFootersAtom* m_slideHeadersFooters;
    uint32_t m_currentSlideRef;
    int32_t m_slideNumber;
    // The masters being drawn by the current call.
    std::set<uint32_t> m_mastersDrawn;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
