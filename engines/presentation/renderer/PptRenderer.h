#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engines/presentation/renderer/PptAnimationResolver.h"
#include "engines/presentation/renderer/PptBulletStyleResolver.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/PptEshRenderer.h"
#include "engines/presentation/renderer/PptFlowLayout.h"
#include "engines/presentation/renderer/PptRendererHooks.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"

class MfGdiDeviceContext;
class MfGdiIDeviceDriver;
class PptCString;
class PptCommentContainer;
class PptHeadersFootersAtom;
class PptParaProperty;
class PptSlideAtom;
class PptTextOnSlide;

namespace ORX {
namespace PZEngine {

class PZ_MasterSlide;
class PZ_Object;
class PZ_Slide;
class PZ_SlideBase;

namespace Renderer {

// The names of the date fields, by the local time's weekday (0 = Sunday) and
// month (0 = January).
extern const char* const TWeekDay[7];
extern const char* const TMonth[12];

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
    // One comment marker, while comments are drawn: a box at the comment's
    // anchor with the author's initials and the comment's number. A comment
    // without initials or without its atom draws nothing.
    void renderComment(PptCommentContainer& comment, const EshChildrenIteratorCreator& children,
                       MfGdiDeviceContext& dc);

    // Texts. Rectangles are in slide units; the insets come from the shape.
    // One text of the current slide's outline texts (none in master mode).
    void renderSlideText(uint16_t index, const CsRect<int32_t>& anchor, MfGdiDeviceContext& dc, int32_t top,
                         int32_t bottom, int32_t left, int32_t right, EshTextAnchorEnums textAnchor,
                         EshTextFlowEnums flow, bool fit);
    // The text held by a client text box (children: the box's children).
    // Vertical text turns the device context and the caller's anchor.
    void renderTextbox(const EshChildrenIteratorCreator& children, CsRect<int32_t>& anchor, MfGdiDeviceContext& dc,
                       int32_t top, int32_t bottom, int32_t left, int32_t right, EshTextAnchorEnums textAnchor,
                       EshTextFlowEnums flow, bool fit);
    // Lays out and draws one text of the records (indices of its header,
    // text, style and ruler records; NoRecord when absent). Without fit the
    // rectangle's bottom becomes the bottom of the text drawn.
    enum : uint32_t { NoRecord = 0xFFFFFFFFu };
    void renderText(const ChVector<EshObject*>& records, CsRect<int32_t>& rect, MfGdiDeviceContext& dc,
                    uint32_t header, uint32_t text, uint32_t style, uint32_t ruler, EshTextAnchorEnums textAnchor,
                    bool fit);
    // Space before and after in percent to master units, a share of a line
    // of the paragraph's font size in points (1.25 times the size), or of
    // the size itself with ofSize (a .pptx text).
    static void adjustSpacing(PptParaProperty& properties, uint16_t size, bool ofSize = false);
    // Centred anchors centre the paragraphs.
    static void adjustParagraphAlignment(PptParaProperty& properties, EshTextAnchorEnums textAnchor);
    // The text's rectangle of the last measuring draw (textOnly).
    const CsRect<int32_t>& getTextBounds() const { return m_textBounds; }
    PptFlowLayout& getFlowLayout() { return m_flow; }
    // The client text box of the object measured: its text is laid out,
    // nothing is drawn, and the text's rectangle is returned.
    CsRect<int32_t> renderClientTextBox(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object,
                                        PZ_Slide& slide);

    // Fields.
    static bool isMetaCharacter(uint16_t type);
    // Replaces the field markers of the text whose text record is at the
    // index by the fields' texts; the flow layout's runs follow.
    void resolveMetaCharacters(const ChVector<EshObject*>& records, CsString& text, uint32_t textIndex);
    // The current date or time in a date format (0 to 12; others: empty).
    void resolveTodayString(uint32_t format, CsString& out) const;
    // What a field record shows on the slide, as drawing it would: the
    // slide number, the date or time, the footer's text; empty for a header
    // (it shows on notes and handouts only) and any other record.
    void fieldText(const PZ_SlideBase& slide, const EshObject& record, int slideNumber, CsString& out);
    // The local time the date fields show; the default reads the clock.
    using Clock = std::function<std::tm()>;
    void setClock(Clock clock) { m_clock = clock; }

    void setRenderComments(bool on) { m_renderComments = on; }
    // Whether texts are drawn (on by default).
    void setRenderText(bool on) { m_renderText = on; }
    bool getRenderText() const { return m_renderText; }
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
    void setCurrentTextFit(const EshShape& shape) override;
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
    void fillFontTable();
    // The headers-and-footers the fields read: the slide's own container,
    // else the document's.
    struct HeadersFooters
    {
        const PptHeadersFootersAtom* atom = nullptr;
        const PptCString* userDate = nullptr; // first text of instance 0
        const PptCString* footer = nullptr;   // first text of instance 2
    };
    HeadersFooters headersFooters() const;
    void resolveDateString(const HeadersFooters& source, CsString& out) const;
    void resolveFooterString(const HeadersFooters& source, CsString& out) const;
    // What the field record shows from these headers and footers.
    void fieldString(const HeadersFooters& source, const EshObject& record, int slideNumber, CsString& out) const;
    // The master id whose text styles the current texts take.
    uint32_t textStyleMasterId() const;
    // The picture of the document's picture bullet at the index, decoded
    // once per drawing device; null when there is none or it is no JPEG or
    // PNG picture.
    std::shared_ptr<const MfGdiRasterBitmap> pictureBullet(int16_t index);

    [[maybe_unused]] EshObjectProvider& m_provider;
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
    bool m_renderText;
    bool m_textOnly;
    const PptSlideAtom* m_currentSlideAtom;
    const PptSlideAtom* m_contentSlideAtom;
    std::unique_ptr<PptOEPlaceholderAtom> m_currentPlaceholder;
    // How the current shape's text meets its box (EshShape::TextFit) and
    // the share of their size its sizes already are (1/100000).
    uint8_t m_textFit = 0;
    uint32_t m_textFitScale = 100000;
    // The current shape's spacing in percent counts from its font size.
    bool m_spacingOfSize = false;
    const PptHeadersFootersAtom* m_slideHeadersFooters;
    PZ_Object* m_slideHeadersFootersContainer;
    PptFlowLayout m_flow;
    CsRect<int32_t> m_textBounds;
    Clock m_clock;
    uint32_t m_currentSlideRef;
    int32_t m_slideNumber;
    // The masters being drawn by the current call.
    std::set<uint32_t> m_mastersDrawn;
    std::map<int16_t, std::shared_ptr<const MfGdiRasterBitmap>> m_pictureBullets;
    const MfGdiIDeviceDriver* m_pictureBulletDriver = nullptr;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
