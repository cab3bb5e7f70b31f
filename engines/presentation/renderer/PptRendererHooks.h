#pragma once
// What the renderer's helpers (the bullet-style and animation resolvers, and
// the OfficeArt renderer of slide shapes) ask of the slide renderer that owns
// them. The slide renderer implements it; tests use a fake.
#include <cstdint>

template <class T>
class EshIterator;
class EshChildrenIteratorCreator;
class EshObject;
class EshShape;
class PptOEPlaceholderAtom;
class PptTextRulerAtom;
class PptTxBulletStyleAtom;

namespace ORX {
namespace PZEngine {

class PZ_SlideBase;

namespace Renderer {

class PptAnimationResolver;
class PptEshRenderVisitor;

class PptRendererHooks
{
public:
    virtual ~PptRendererHooks() {}

    // An iterator standing on the programmable binary tag named name (ending
    // in a 0) among the programmable tags of children from offset on, or of
    // the slide; owned by the caller; null when there is none.
    virtual EshIterator<EshObject>* findProgBinaryTagData(const EshChildrenIteratorCreator& children,
                                                          uint32_t offset, const unsigned short* name) = 0;
    virtual EshIterator<EshObject>* findProgBinaryTagData(const PZ_SlideBase& slide,
                                                          const unsigned short* name) = 0;
    // Whether a master slide is being drawn underneath the current slide.
    virtual bool isMasterMode() const = 0;
    // A new record (or OfficeArt object) from the renderer's record factory,
    // owned by the caller.
    virtual EshObject* createObject(uint16_t type, uint8_t version) = 0;

    // Of the shape renderer. Whether the current master's objects are drawn
    // (always true outside a master).
    virtual bool getRenderMasterObjects() const = 0;
    // The placeholder atom of the shape being drawn.
    virtual void resetCurrentPlaceholder() = 0;
    virtual void setCurrentPlaceholder(const PptOEPlaceholderAtom& atom) = 0;
    // Whether a master placeholder is drawn: only date, slide number, footer
    // and header placeholders can be, as the headers-and-footers say.
    virtual bool isPlaceholderRendered(const PptOEPlaceholderAtom& atom) = 0;
    // The shape being drawn says how its text meets a box too small for it
    // (a shape of a .pptx does; one of a .ppt leaves it to its text type).
    virtual void setCurrentTextFit(const EshShape& shape) { (void)shape; }
    // Keeps a copy of a master's placeholder shape for the slide's shapes.
    virtual void cachePlaceholderShape(const EshShape& shape) = 0;
    // Gives the shape the properties of its master placeholder it lacks.
    virtual void mergeMasterPlaceholder(EshShape& shape) = 0;
    // The shape's text ruler and bullet styles (null: none), for its text.
    virtual void cacheTextRulerAtom(PptTextRulerAtom* atom) = 0;
    virtual void cacheBulletStyleAtom(PptTxBulletStyleAtom* atom) = 0;
    virtual PptAnimationResolver& getAnimationResolver() = 0;
    // A PowerPoint record met in the drawing walk: the slide renderer's
    // record visitor handles it (texts, placeholders, comments), falling back
    // to the OfficeArt visitor.
    virtual void renderRecord(EshObject& record, PptEshRenderVisitor& fallback) = 0;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
