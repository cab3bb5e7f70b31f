#pragma once
#include <cstdint>
#include <set>

#include "formats/officeart/EshContentData.h"
#include "formats/officeart/render/EshRenderVisitor.h"
#include "formats/officeart/render/EshRenderer.h"

class EshContainer;

namespace ORX {
namespace PZEngine {

class PZ_Presentation;

namespace Renderer {

class PptRendererHooks;

// The OfficeArt renderer of .ppt drawings: it reads the PowerPoint client
// records of each shape (anchor, shape flags, placeholder, text ruler, bullet
// styles), asks the build steps whether the shape shows, merges slide
// placeholders with their master's, and hands every PowerPoint record of the
// walk to the slide renderer (which draws texts and comments).
class PptEshRenderer : public EshRenderer
{
public:
    PptEshRenderer(EshObjectProvider& provider, PptRendererHooks& renderer, PZ_Presentation& presentation);
    ~PptEshRenderer() override;

    using EshRenderer::render;
    bool render(EshGroup& group, const EshChildrenIteratorCreator& children) override;
    bool render(EshShape& shape, const EshChildrenIteratorCreator& children) override;
    bool delegateRendering(EshObject& object, const EshChildrenIteratorCreator& children) override;
    EshObject* createObject(uint16_t type, uint8_t version) const override;
    // Caches the first bullet-style atom of the "___PPT9" tag among the
    // client data's children, or null.
    virtual void retrieveBulletStyleAtom(const EshIterator<EshContainer>& clientData);

    PZ_Presentation& getPresentation() const { return m_presentation; }

private:
    friend class EshContentDataBackUp;

    // Places the current context's anchor on the client anchor among the
    // children, when there is one.
    void applyClientAnchor(const EshChildrenIteratorCreator& children);
    // The shape's text box values (or their defaults) into the context.
    void applyTextBox(const EshShape& shape);
    bool renderShape(EshShape& shape, const EshChildrenIteratorCreator& children);

    PptRendererHooks& m_renderer;
    PZ_Presentation& m_presentation;
    // Shapes whose content data a backup holds now.
    std::set<const EshContentData*> m_backedUp;
};

// The OfficeArt render visitor of the .ppt renderer, a type of its own so
// that the slide renderer's record visitor can fall back to it.
class PptEshRenderVisitor : public EshRenderVisitor
{
public:
    PptEshRenderVisitor(PptEshRenderer& renderer, const EshChildrenIteratorCreator& children)
        : EshRenderVisitor(renderer, children), m_children(children)
    {
    }
    ~PptEshRenderVisitor() override {}

    // The children source of the record being visited.
    const EshChildrenIteratorCreator& getChildren() const { return m_children; }

private:
    const EshChildrenIteratorCreator& m_children;
};

// Saves a shape's content data and puts it back when it goes out of scope,
// however the scope is left. A second save of data already held by a backup
// of the same renderer throws CsException 1004.
class EshContentDataBackUp
{
public:
    explicit EshContentDataBackUp(PptEshRenderer& renderer) : m_renderer(renderer), m_target(nullptr) {}
    ~EshContentDataBackUp();
    EshContentDataBackUp(const EshContentDataBackUp&) = delete;
    EshContentDataBackUp& operator=(const EshContentDataBackUp&) = delete;

    void save(EshContentData& data);

private:
    PptEshRenderer& m_renderer;
    EshContentData* m_target;
    EshContentData m_copy;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
