#include "engines/presentation/renderer/PptEshRenderer.h"

#include <cmath>
#include <memory>

#include "engines/presentation/renderer/PptAnimationResolver.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRendererHooks.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "engines/presentation/renderer/TypedChildrenIterator.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshTextFrame.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

// Semantic OfficeArt objects (shape, group, shape defaults, patriarch,
// background, ...) as opposed to stored records.
bool isSemantic(uint16_t type)
{
    return type >= 2 && type <= 28;
}

// OfficeArt records whose bodies the host format defines: client text box,
// child anchor, client anchor, client data and client rule.
bool isClientSpecificEscher(uint16_t type)
{
    return type == 0xF00D || type == 0xF00F || type == 0xF010 || type == 0xF011 || type == 0xF015;
}

} // namespace

EshContentDataBackUp::~EshContentDataBackUp()
{
    if (!m_target)
        return;
    *m_target = m_copy;
    m_renderer.m_backedUp.erase(m_target);
}

void EshContentDataBackUp::save(EshContentData& data)
{
    if (m_target || !m_renderer.m_backedUp.insert(&data).second)
        throw CsException(1004);
    m_copy = data;
    m_target = &data;
}

PptEshRenderer::PptEshRenderer(EshObjectProvider& provider, PptRendererHooks& renderer, PZ_Presentation& presentation)
    : EshRenderer(provider), m_renderer(renderer), m_presentation(presentation)
{
}

PptEshRenderer::~PptEshRenderer() {}

EshObject* PptEshRenderer::createObject(uint16_t type, uint8_t version) const
{
    return m_renderer.createObject(type, version);
}

bool PptEshRenderer::delegateRendering(EshObject& object, const EshChildrenIteratorCreator& children)
{
    PptEshRenderVisitor visitor(*this, children);
    const uint16_t type = object.getType();
    if (isSemantic(type))
        return object.accept(visitor);
    // Plain OfficeArt records go to the OfficeArt visitor; PowerPoint records
    // and the client records whose bodies PowerPoint defines go to the slide
    // renderer. The walk descends into every record.
    const bool officeArt = object.isEscher() && !(object.isContainer() && isClientSpecificEscher(type));
    if (officeArt)
        object.accept(visitor);
    else
        m_renderer.renderRecord(object, visitor);
    return true;
}

void PptEshRenderer::applyClientAnchor(const EshChildrenIteratorCreator& children)
{
    std::unique_ptr<EshIterator<EshRectAtom>> anchor(
        children.getTypedChildrenIterator<EshRectAtom>(0, kClientAnchor, 0));
    if (!anchor->isAtEnd() && anchor->getObject())
        topContext().setAnchor(anchor->getObject()->getBounds());
}

bool PptEshRenderer::render(EshGroup& group, const EshChildrenIteratorCreator& children)
{
    applyClientAnchor(children);
    const bool result = EshRenderer::render(group, children);
    const EshGroupProperties& properties = group.getGroupProperties();
    if (properties.isTablePropertiesSet() && properties.getTableProperties().m_flag0)
        topContext().m_tableText = true;
    // The members share the group's context: a group whose build step has
    // not come hides them all.
    EshRendererContext& ctx = topContext();
    ctx.m_visible = m_renderer.getAnimationResolver().isRendered(group, children) && ctx.m_visible;
    return result;
}

void PptEshRenderer::applyTextBox(const EshShape& shape)
{
    const EshTextBox& box = shape.getTextBox();
    EshRendererContext& ctx = topContext();
    // Insets to the nearest master unit: the default 0.05 inch is 28.8
    // units, and truncating it set every text 0.8 units off its place.
    auto inset = [](int32_t emu) { return static_cast<int32_t>(std::lround(emu / 1587.5)); };
    ctx.m_topInset = inset(box.isInsetTopSet() ? box.getInsetTop() : EshTextBox::getDefaultInsetTop());
    ctx.m_bottomInset =
        inset(box.isInsetBottomSet() ? box.getInsetBottom() : EshTextBox::getDefaultInsetBottom());
    ctx.m_leftInset = inset(box.isInsetLeftSet() ? box.getInsetLeft() : EshTextBox::getDefaultInsetLeft());
    ctx.m_rightInset =
        inset(box.isInsetRightSet() ? box.getInsetRight() : EshTextBox::getDefaultInsetRight());
    ctx.m_textAnchor = box.isAnchorSet() ? box.getAnchor() : EshTextBox::getDefaultAnchor();
    ctx.m_textFlow = box.isFlowSet() ? box.getFlow() : EshTextBox::getDefaultFlow();
    ctx.m_fitShapeToText =
        box.isFitShapeToTextSet() ? box.getFitShapeToText() : EshTextBox::getDefaultFitShapeToText();
    // Wrapping "none" (2): the text keeps to its own line breaks.
    ctx.m_wrapText = !(box.isWrapStyleSet() && box.getWrapStyle() == 2);
    ctx.m_textFrame = textFrameOf(shape);
}

bool PptEshRenderer::render(EshShape& shape, const EshChildrenIteratorCreator& children)
{
    return renderShape(shape, children);
}

bool PptEshRenderer::renderShape(EshShape& shape, const EshChildrenIteratorCreator& children)
{
    bool draw = m_renderer.getRenderMasterObjects();
    m_renderer.resetCurrentPlaceholder();
    m_renderer.setCurrentTextFit(shape);
    // Bullet styles belong to the shape whose client data holds them: a
    // shape without client data has none of its own.
    m_renderer.cacheBulletStyleAtom(nullptr);
    const EshShapeProperties& properties = shape.getShapeProperties();
    if (properties.isHiddenSet() && properties.getHidden())
        return false;
    applyClientAnchor(children);

    std::unique_ptr<EshIterator<EshContainer>> textBox(
        children.getTypedChildrenIterator<EshContainer>(0, kClientTextBox, 0));
    if (!textBox->isAtEnd())
    {
        std::unique_ptr<EshIterator<PptTextRulerAtom>> ruler(
            textBox->getTypedChildrenIterator<PptTextRulerAtom>(0, kTextRuler, 0));
        m_renderer.cacheTextRulerAtom(ruler->isAtEnd() ? nullptr : ruler->getObject());
    }

    EshContentDataBackUp backup(*this);
    bool result = true;
    std::unique_ptr<EshIterator<EshContainer>> clientData(
        children.getTypedChildrenIterator<EshContainer>(0, kClientData, 0));
    if (!clientData->isAtEnd())
    {
        std::unique_ptr<EshIterator<PptOEShapeAtom>> flags(
            clientData->getTypedChildrenIterator<PptOEShapeAtom>(0, kShapeFlags, 0));
        std::unique_ptr<EshIterator<PptOEPlaceholderAtom>> placeholder(
            clientData->getTypedChildrenIterator<PptOEPlaceholderAtom>(0, kPlaceholder, 0));
        if (!flags->isAtEnd() && flags->getObject())
        {
            if (flags->getObject()->m_value == 1)
                draw = result = false;
        }
        else if (!placeholder->isAtEnd() && placeholder->getObject())
        {
            const bool onMaster = m_renderer.isMasterMode();
            if (onMaster && !(draw && m_renderer.isPlaceholderRendered(*placeholder->getObject())))
            {
                // The master's title and body placeholders are kept for the
                // slide's placeholders, not drawn.
                m_renderer.cachePlaceholderShape(shape);
                draw = false;
            }
            else if (draw)
            {
                backup.save(shape.getContentData());
                m_renderer.mergeMasterPlaceholder(shape);
            }
        }
        retrieveBulletStyleAtom(*clientData);
    }
    applyTextBox(shape);
    if (!m_renderer.getAnimationResolver().isRendered(shape, children) || !draw)
        return false;
    // A table's thin borders are drawn where LibreOffice draws them: a
    // pixel wide and half a pixel right and down, not a third of a pixel
    // blurred over two; its cells' fills sharp on whole pixels, so that two
    // cells meeting leave no light seam between them.
    const bool table = currentTableText() && getDriver();
    if (table)
    {
        getDriver()->ShiftThinLines(true);
        getDriver()->SnapFillEdges(true);
    }
    const bool drawn = EshRenderer::render(shape, children);
    if (table)
    {
        getDriver()->ShiftThinLines(false);
        getDriver()->SnapFillEdges(false);
    }
    return drawn ? result : false;
}

void PptEshRenderer::retrieveBulletStyleAtom(const EshIterator<EshContainer>& clientData)
{
    m_renderer.cacheBulletStyleAtom(nullptr);
    std::unique_ptr<EshIterator<EshObject>> tag(
        m_renderer.findProgBinaryTagData(clientData, 0, PptProgBinaryTag::getPPT_97()));
    if (!tag)
        return;
    std::unique_ptr<EshIterator<EshObject>> data(progBinaryTagData(*tag));
    if (!data)
        return;
    std::unique_ptr<EshIterator<PptTxBulletStyleAtom>> styles(
        data->getTypedChildrenIterator<PptTxBulletStyleAtom>(0, kTxBulletStyle, 0));
    if (!styles->isAtEnd())
        m_renderer.cacheBulletStyleAtom(styles->getObject());
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
