#include "openxml/pptx/convert/ShapeInitializers.h"

#include "openxml/pptx/convert/PptSlideJumps.h"

#include <algorithm>
#include <cmath>

#include "engines/presentation/model/PZ_RecordTypes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/PZ_ObjectFactory.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshShadow.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/EshTextBox.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/convert/PptSlideJumps.h"
#include "formats/officeart/EshPath.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshPropertyGroup.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/EshShapeProperties.h"
#include "openxml/pptx/convert/ColorConverterUtils.h"
#include "openxml/pptx/convert/CustomGeometryConverter.h"
#include "openxml/pptx/convert/DuotonePicture.h"
#include "openxml/pptx/convert/FillConverter.h"
#include "openxml/pptx/convert/FillSetters.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PatternPicture.h"
#include "openxml/pptx/convert/PostconstructableTable.h"
#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/convert/StrokeConverter.h"
#include "openxml/pptx/convert/TableInfoProviders.h"
#include "openxml/pptx/convert/TableInitializer.h"
#include "openxml/pptx/convert/TextConverter.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZEngine;

namespace {

const uint16_t GroupShapeKind = 6;
const uint8_t GroupShapeVersion = 15;
const uint16_t ClientAnchorType = 0xF010;
const uint16_t GroupContainerType = 0xF003;
// Size byte 0 (full), then the record's unused byte.
const uint16_t PlaceholderSize = 0x8C00;
const int32_t TextBoxShapeType = 202;

// Takes the record into the object: recorded by a container's record, and
// its object appended to the object's children.
template <class T>
void adoptRecord(PZ_Object& parent, T* record)
{
    std::unique_ptr<T> owned(record);
    std::unique_ptr<GenericObject> object(new GenericObject(*owned));
    owned.release();
    if (EshContainer* container = dynamic_cast<EshContainer*>(parent.getEshObject()))
        container->addChild(*record);
    parent.AppendChild(*object);
    object.release();
}

EshRectAtom* newClientAnchor(const CsRect<int32_t>& rect)
{
    PptObjectFactory factory;
    factory.init();
    std::unique_ptr<EshObject> made(factory.createObject(ClientAnchorType, 0));
    EshRectAtom* anchor = dynamic_cast<EshRectAtom*>(made.get());
    if (!anchor)
        throw CsException(1004);
    made.release();
    anchor->setBounds(rect);
    return anchor;
}

} // namespace

void PptSlideShapeProcessor::AppendShapePhAtom(GenericObjDecorator<PptEshClientData>& clientData,
                                              const PptPhShapeInfoProviderImpl& shape)
{
    if (shape.GetPlaceholder() == PptPlaceholder_none)
        return;
    PptOEPlaceholderAtom* atom = new PptOEPlaceholderAtom;
    atom->m_position = shape.GetPlaceholderIndex();
    atom->m_type = static_cast<uint8_t>(shape.GetPlaceholder());
    atom->m_size = PlaceholderSize;
    adoptRecord(clientData, atom);
}

void PptShapeProcessorBase::AppendClickAction(PZ_Object& clientData, const PptShapeInfoProviderImpl& shape)
{
    const uint32_t kJumpAction = 3, kHyperlinkAction = 4;
    const uint8_t kUrlHyperlink = 8;
    std::unique_ptr<PptInteractiveInfoAtom> atom(new PptInteractiveInfoAtom);
    if (shape.GetClickJump())
    {
        atom->m_action = kJumpAction;
        atom->m_jump = shape.GetClickJump();
    }
    else if (const uint32_t slide = slideJumps ? slideJumps->SlideOf(shape.GetClickTarget()) : 0)
        slideJumps->Defer(*atom, slide);
    else if (!shape.GetClickTarget().empty() && presentation)
    {
        CsString text;
        text.append(shape.GetClickTarget().c_str(), static_cast<uint32_t>(shape.GetClickTarget().size()));
        const int32_t id = presentation->HyperlinkFor(0, text);
        if (id <= 0)
            return;
        atom->m_action = kHyperlinkAction;
        atom->m_hyperlinkType = kUrlHyperlink;
        atom->m_hyperlinkIdRef = static_cast<uint32_t>(id);
    }
    else
        return;
    // The container's action is its child object, as a .ppt's shape is
    // read (the writer sets the container's header from its children).
    std::unique_ptr<PptContainer> containerRecord(new PptContainer(PZRecordType::InteractiveInfoType));
    std::unique_ptr<PZ_Object> container(new GenericObject(*containerRecord));
    containerRecord.release();
    std::unique_ptr<PZ_Object> action(new GenericObject(*atom));
    atom.release();
    container->AppendChild(*action);
    action.release();
    clientData.AppendChild(*container);
    container.release();
}

void PptShapeProcessorBase::AppendBuild(PZ_Object& clientData, const PptShapeInfoProviderImpl& shape)
{
    const PptShapeBuild* build = shape.GetBuild();
    if (!build)
        return;
    const uint16_t kAnimationInfoType = 0x1014;
    const uint8_t kAnimationInfoVersion = 1;
    EshHeader header = Utils::GetTypedEshHeader(PptAnimationInfoAtom::RecordType);
    header.m_version = kAnimationInfoVersion;
    std::unique_ptr<PptAnimationInfoAtom> atom(new PptAnimationInfoAtom(header));
    atom->setEffectFromFile(build->effect, build->direction);
    atom->m_order = build->order;
    atom->m_buildType = build->buildType;
    atom->m_automatic = build->automatic;
    atom->m_delayTime = build->delay;
    // As the click action's: the atom is the container's child object.
    std::unique_ptr<PptContainer> containerRecord(new PptContainer(kAnimationInfoType));
    std::unique_ptr<PZ_Object> container(new GenericObject(*containerRecord));
    containerRecord.release();
    std::unique_ptr<PZ_Object> child(new GenericObject(*atom));
    atom.release();
    container->AppendChild(*child);
    child.release();
    clientData.AppendChild(*container);
    container.release();
}

void PptShapeProcessorBase::AppendText(PZ_Object& object, const PptShapeInfoProviderImpl& shape, int32_t textType)
{
    PptTextInitializer::AppendClientTextBox(object, *shape.GetText(), textType, presentation, slideJumps);
}

bool PptSlideShapeProcessor::TextInOutline(const PptShapeInfoProviderImpl& shape) const
{
    if (!slide || !slide->GetOutlineText() || !slide->GetPersistAtom())
        return false;
    // Titles (title, centred, vertical), bodies (body, vertical) and the
    // subtitle.
    const PptPlaceholder type = shape.GetPlaceholder();
    return type >= PptPlaceholder(13) && type <= PptPlaceholder(18);
}

void PptSlideShapeProcessor::AppendText(PZ_Object& object, const PptShapeInfoProviderImpl& shape, int32_t textType)
{
    if (!TextInOutline(shape))
    {
        PptDefShapeProcessor::AppendText(object, shape, textType);
        return;
    }
    // The box holds the number of the outline text; the outline the text's
    // header (its instance the placeholder's slot), characters, style and
    // fields.
    PptSlidePersistAtom& persist = *slide->GetPersistAtom();
    const uint32_t n = persist.m_textCount;
    PptTextRecords records =
        PptTextInitializer::CreateTextRecords(*shape.GetText(), textType, presentation, slideJumps);
    records.header->setInstance(static_cast<int16_t>(shape.GetPlaceholderIndex()));
    PptTextOnSlide& texts = *slide->GetOutlineText();
    texts.push_back(records.header.get());
    records.header.release();
    texts.push_back(records.chars.get());
    records.chars.release();
    texts.push_back(records.style.get());
    records.style.release();
    for (std::unique_ptr<EshObject>& field : records.fields)
    {
        texts.push_back(field.get());
        field.release();
    }
    // Each hyperlink: its container holding the action, directly followed
    // by its range.
    for (PptTextRecords::Link& link : records.links)
    {
        std::unique_ptr<PptObjectContainer> container(new PptObjectContainer(PZRecordType::InteractiveInfoType));
        container->addChild(link.action.get());
        link.action.release();
        texts.push_back(container.get());
        container.release();
        texts.push_back(link.range.get());
        link.range.release();
    }
    GenericObjDecorator<PptEshClientTextBox>::auto_ptr box = Utils::CreateGenObj<PptEshClientTextBox>();
    PptOutlineTextRefAtom* reference = new PptOutlineTextRefAtom;
    reference->m_index = static_cast<int32_t>(n);
    adoptRecord(*box, reference);
    object.AppendChild(*box);
    box.release();
    slide->SetOutlineTextCount(n + 1);
    persist.m_textCount = n + 1;
}

std::unique_ptr<PZ_Object> PptShapeInitializerBase::Initialize(PptShapeProcessorBase& processor,
                                                               const PptShapeInfoProviderBaseImpl& shape, bool inGroup)
{
    if (const PptShapeInfoProviderImpl* s = dynamic_cast<const PptShapeInfoProviderImpl*>(&shape))
        return PptShapeInitializer::Initialize(processor, *s, inGroup);
    if (const PptGroupInfoProviderImpl* g = dynamic_cast<const PptGroupInfoProviderImpl*>(&shape))
        return PptGroupInitializer::Initialize(*g, inGroup, processor.warnings, processor.presentation,
                                               processor.pictures, processor.slideJumps);
    if (const PptTableInfoProviderImpl* t = dynamic_cast<const PptTableInfoProviderImpl*>(&shape))
    {
        // A slide's table waits for the pass after loading, which the page
        // queues it for once it holds it (AppendShapes).
        if (processor.slide && !inGroup)
            return std::unique_ptr<PZ_Object>(PptTableInitializer::Initialize(*t).release());
        return PptTableInitializer::InitializeOnPage(*t, inGroup);
    }
    // The converters make no other kind of provider.
    return std::unique_ptr<PZ_Object>();
}

namespace {

// The page colours a shape's fill and line resolve against: its colour map
// (the standard one when it has none) and its theme's scheme; none without
// a scheme, when scheme colours are black.
struct ShapeColours
{
    explicit ShapeColours(const PptShapeInfoProviderImpl& shape)
    {
        static const PZX_Engine::PZX_ColorMap standard;
        if (const PZX_Engine::PZX_ColorScheme* scheme = shape.GetColorScheme())
            pair.reset(new PZX_ColorMapSchemeRefPair{shape.GetColorMap() ? *shape.GetColorMap() : standard, *scheme});
    }
    std::unique_ptr<PZX_ColorMapSchemeRefPair> pair;
};

} // namespace

namespace {

// A text with normAutofit is drawn smaller where it overflows its box, as
// LibreOffice fits it anew from the sizes it had before the file's font
// scale (which its sizes already carry); any other text overflows, and with
// spAutoFit the shape grows to fit it.
void applyTextFit(PptEshShape& record, const PptShapeInfoProviderImpl& shape)
{
    struct Fit : PZX_Engine::PZX_TextAutofitChoiceConstVisitor
    {
        bool shrinks = false, grows = false;
        uint32_t scale = 100000;
        void visit(const PZX_Engine::PZX_NoAutofit&) override {}
        void visit(const PZX_Engine::PZX_SpAutofit&) override { grows = true; }
        void visit(const PZX_Engine::PZX_NormAutofit& fit) override
        {
            shrinks = true;
            if (fit.fontScale.IsSet())
                scale = fit.fontScale.Get().Get();
        }
    } fit;
    if (const boost::shared_ptr<PptTextInfoProviderImpl>& text = shape.GetText())
        if (text->autofit)
            text->autofit->accept(fit);
    record.setTextFit(fit.shrinks ? EshShape::TextFit::Shrinks : EshShape::TextFit::Overflows, fit.scale);
    // A shape that grows to fit its text does so in the .ppt too.
    if (fit.grows)
        record.getTextBox().setFitShapeToText(true);
}

} // namespace

void PptShapeInitializer::ApplyFill(PptEshShape& record, const PptShapeInfoProviderImpl& shape,
                                    PZEngine::PZ_ImageList* pictures)
{
    const boost::shared_ptr<PptFillInfoProviderImpl> fill = PptFillInfoConverter::Convert(*shape.GetFill());
    const ShapeColours colours(shape);
    if (colours.pair)
        PptFillInfoConverter::Postprocess(*fill, *colours.pair);
    // A picture with its own outline (a rectangle) shows the fill's picture
    // as its own, cropped; any other shape is filled with the picture's
    // part that it shows.
    const int32_t type = record.getShapeProperties().getShapeType();
    const bool frame = shape.IsPicture() && (type == 1 || type == 75);
    if (pictures)
    {
        UseDuotoneCopy(*fill, *pictures);
        if (!frame)
            UseCroppedCopy(*fill, *pictures);
        UsePatternPicture(*fill, *pictures);
    }
    PptShapeFillSetter setter(record.getFill(), record.getImageData(), frame);
    fill->Fill(setter);
}

void PptShapeInitializer::ApplyStroke(PptEshShape& record, const PptShapeInfoProviderImpl& shape)
{
    const boost::shared_ptr<PptStrokeInfoProviderImpl> line = PptStrokeInfoConverter::Convert(*shape.GetLine());
    const ShapeColours colours(shape);
    if (colours.pair)
        PptStrokeInfoConverter::Postprocess(*line, *colours.pair);
    // A line that gives no fill draws only where its master's line shows
    // through; a no-fill line is turned off by Apply.
    if (!line->IsFillSet() && (!shape.GetMaster() || !shape.GetMaster()->HasVisibleLine()))
        record.getStroke().setOn(false);
    line->Apply(record.getStroke());
}

void PptShapeInitializer::ApplyShadow(PptEshShape& record, const PptShapeInfoProviderImpl& shape)
{
    EshShadow& shadow = record.getShadow();
    const PZX_Engine::PZX_OuterShadowEffect* outer = shape.GetEffects()->outerShdw.get();
    if (!outer)
    {
        shadow.setOn(false);
        return;
    }
    CsColour colour = ColorConverterUtils::Black();
    if (outer->color)
    {
        const ShapeColours colours(shape);
        colour = colours.pair ? ColorConverterUtils::AnyToRGB(colours.pair->scheme, colours.pair->map, *outer->color)
                              : ColorConverterUtils::PresToRGB(*outer->color);
    }
    EshColor rgb;
    EshColor::rgb(static_cast<unsigned char>(colour.red), static_cast<unsigned char>(colour.green),
                  static_cast<unsigned char>(colour.blue), rgb);
    // The direction turns clockwise from the x axis (y grows downwards).
    const double angle = outer->dir / 60000.0 * 3.14159265358979323846 / 180.0;
    shadow.setOn(true);
    shadow.setShadowType(0);
    shadow.setColor(rgb);
    shadow.setOpacity(static_cast<int32_t>((static_cast<uint32_t>(colour.alpha) * 65536u) / 255u));
    shadow.setOffsetX(static_cast<int32_t>(std::lround(outer->dist * std::cos(angle))));
    shadow.setOffsetY(static_cast<int32_t>(std::lround(outer->dist * std::sin(angle))));
}

void PptShapeInitializer::ApplyFreeform(PptEshShape& record, const PptFreeformGeometry& freeform)
{
    CustomGeometryConverter::Apply(freeform, record.getContentData());
}

void PptShapeInitializer::ApplyTextRect(PptEshShape& record, const PptTextRect& rect,
                                        const PptFreeformGeometry* freeform)
{
    // A type drawn about a limo point (a rounded rectangle, an octagon, a
    // cube...) keeps its own rectangle: readers work it out in the type's
    // space widened along the box's longer side, where it is the preset's,
    // and LibreOffice widens a given rectangle as it likes (a long rounded
    // rectangle's text was set in a square at its start).
    if (!freeform && EshShapeLib::hasLimo(static_cast<uint16_t>(record.getShapeProperties().getShapeType())))
        return;
    // In the shape's coordinate space: the free-form's, else the preset
    // types' 21600 units.
    const CsRect<int32_t> space = freeform ? freeform->rect : CsRect<int32_t>(0, 0, 21600, 21600);
    auto at = [](int32_t from, int32_t to, double share) {
        return EshComputedValue(false, static_cast<int32_t>(std::lround(from + (double(to) - from) * share)));
    };
    EshComputedRect r;
    r[0] = at(space[0], space[2], rect.left);
    r[1] = at(space[1], space[3], rect.top);
    r[2] = at(space[0], space[2], rect.right);
    r[3] = at(space[1], space[3], rect.bottom);
    std::unique_ptr<EshTablePropVal<EshComputedRect> > rects(new EshTablePropVal<EshComputedRect>);
    rects->m_table.push_back(r);
    FreeformProperties(record.getContentData()).takeComplex(EshPath::TextBoxRectsId, rects.release());
}

std::unique_ptr<PZ_Object> PptShapeInitializer::Initialize(PptShapeProcessorBase& processor,
                                                           const PptShapeInfoProviderImpl& shape, bool inGroup,
                                                           bool inTable)
{
    std::unique_ptr<PptEshShape> made(new PptEshShape);
    PptEshShape& record = *made;
    EshShapeProperties& properties = record.getShapeProperties();
    EshSp& sp = record.getContentData().getSp();
    const PptPhShapeInfoProviderImpl* master = shape.GetMaster();
    if (master)
    {
        properties.setMasterId(static_cast<int32_t>(master->GetId()));
        sp.setFlag(EshSp::HaveMaster, true);
    }
    record.getContentPropertiesReference().setShapeID(shape.GetId());
    sp.setFlag(EshSp::HaveShapeType, true);
    sp.setFlag(EshSp::Child, inGroup);

    // Without a line or fill of its own, a shape shows its master's through
    // the master id, or none.
    if (shape.GetLine())
    {
        record.getStroke().setOn(true);
        ApplyStroke(record, shape);
    }
    else if (!master || !master->GetLine())
        record.getStroke().setOn(false);
    if (shape.GetShapeType().IsSet())
        properties.setShapeType(static_cast<EshShapeTypeEnums>(shape.GetShapeType().Get()));
    if (shape.IsHiddenInFile())
        properties.setHidden(true);
    // The name and alternative text go with the shape (none when empty).
    properties.setText(EshShapeProperties::NameId, shape.GetName().data(),
                       static_cast<uint32_t>(shape.GetName().size()));
    properties.setText(EshShapeProperties::DescriptionId, shape.GetDescription().data(),
                       static_cast<uint32_t>(shape.GetDescription().size()));
    if (shape.GetFill())
    {
        record.getFill().setOn(true);
        ApplyFill(record, shape, processor.pictures);
        // A pattern whose picture could not be entered is drawn without
        // fill, and the load says so.
        if (processor.warnings.list && PptFillInfoConverter::IsPattern(*shape.GetFill()) &&
            !(record.getFill().isFillTypeSet() && record.getFill().getFillType() == 1))
            processor.warnings.list->push_back("pattern fill of shape " + std::to_string(shape.GetFileId()) + " on " +
                                               processor.warnings.page + " drawn without fill");
    }
    else if (!master || !master->GetFill())
        record.getFill().setOn(false);
    if (shape.GetEffects())
        ApplyShadow(record, shape);
    // A chart, diagram or object of a graphic frame is drawn as an empty
    // rectangle: the load says so.
    if (processor.warnings.list && !shape.GetUnshown().empty())
        processor.warnings.list->push_back(shape.GetUnshown() + " on " + processor.warnings.page + " not shown");

    // A shape that shows only its text is a text box.
    const bool hasText = shape.HasText();
    if (hasText && !shape.GetShapeType().IsSet())
        properties.setShapeType(static_cast<EshShapeTypeEnums>(TextBoxShapeType));
    const int32_t type = properties.getShapeType();
    std::unique_ptr<PZ_Object> object(
        newShapeObject(record, type, inTable, hasText && processor.TextInOutline(shape)));
    made.release();

    if (const PptOrientedBounds* bounds = shape.GetOrientedBounds())
    {
        record.getContentPropertiesReference().setBounds(*bounds);
        sp.setFlag(EshSp::HaveAnchor, true);
        if (!processor.childAnchorsOnly)
            adoptRecord(*object, newClientAnchor(bounds->m_rect));
    }

    EshTextBox& text = record.getTextBox();
    if (shape.GetAnchor().IsSet())
        text.setAnchor(shape.GetAnchor().Get());
    if (shape.GetLeftInset().IsSet())
        text.setInsetLeft(shape.GetLeftInset().Get());
    if (shape.GetRightInset().IsSet())
        text.setInsetRight(shape.GetRightInset().Get());
    if (shape.GetTopInset().IsSet())
        text.setInsetTop(shape.GetTopInset().Get());
    if (shape.GetBottomInset().IsSet())
        text.setInsetBottom(shape.GetBottomInset().Get());
    if (shape.GetTextDirection().IsSet())
        text.setFlow(shape.GetTextDirection().Get());
    if (shape.GetWrapStyle().IsSet())
        text.setWrapStyle(shape.GetWrapStyle().Get());
    if (hasText)
        applyTextFit(record, shape);

    if (shape.GetFreeform() && type == 0)
        ApplyFreeform(record, *shape.GetFreeform());
    if (shape.GetTextRect())
        ApplyTextRect(record, *shape.GetTextRect(), type == 0 ? shape.GetFreeform().get() : nullptr);

    const std::vector<int32_t>& adjust = shape.GetAdjustments();
    for (size_t i = 0; i < adjust.size(); ++i)
        properties.setAdj(static_cast<uint16_t>(i), adjust[i]);

    // A shape's build, its click action, then a typed placeholder's slot, in
    // its client data; then the text follows.
    if (shape.GetPlaceholder() != PptPlaceholder_none || !shape.GetClickTarget().empty() || shape.GetClickJump() ||
        shape.GetBuild())
    {
        GenericObjDecorator<PptEshClientData>::auto_ptr data = Utils::CreateGenObj<PptEshClientData>();
        processor.AppendBuild(*data, shape);
        processor.AppendClickAction(*data, shape);
        processor.AppendShapePhAtom(*data, shape);
        if (data->NumChildren() > 0)
        {
            object->AppendChild(*data);
            data.release();
        }
    }
    if (hasText)
    {
        const PptMasterSlideTextStyleInfoProviderImpl textTypes;
        processor.AppendText(*object, shape,
                             textTypes.GetPptTextType(
                                 PptMasterSlideTextStyleInfoProvider::TextTypeIndex(shape.GetTextTypeIndex())));
    }
    return object;
}

std::unique_ptr<PZ_Object> PptGroupInitializer::Initialize(const PptGroupInfoProviderImpl& group, bool inGroup,
                                                           const PptPageWarnings& warnings,
                                                           PZEngine::PZ_Presentation* presentation,
                                                           PZEngine::PZ_ImageList* pictures,
                                                           PptSlideJumps* slideJumps)
{
    PptObjectFactory factory;
    factory.init();
    std::unique_ptr<EshObject> madeRecord(factory.createObject(GroupShapeKind, GroupShapeVersion));
    PptEshGroup* record = dynamic_cast<PptEshGroup*>(madeRecord.get());
    if (!record)
        throw CsException(1004);
    record->getContentPropertiesReference().setShapeID(group.GetId());
    record->getGroupProperties().setCoordBounds(group.GetChildrenBounds());
    EshSp& sp = record->getContentData().getSp();
    sp.setFlag(EshSp::Group, true);
    sp.setFlag(EshSp::HaveAnchor, true);
    sp.setFlag(EshSp::Child, inGroup);
    const PptOrientedBounds* bounds = group.GetOrientedBounds();
    if (bounds)
        record->getContentPropertiesReference().setBounds(*bounds);
    std::unique_ptr<GenericObject> recordObject(new GenericObject(*madeRecord));
    madeRecord.release();
    // A nested group, like any member, is placed by its child anchor alone.
    if (!inGroup)
        adoptRecord(*recordObject, newClientAnchor(bounds ? bounds->m_rect : group.GetChildrenBounds()));

    // The group container as the .ppt reader holds it: a PowerPoint
    // container over the OfficeArt record type.
    EshHeader header = Utils::GetTypedEshHeader(GroupContainerType);
    header.m_version = GroupShapeVersion;
    std::unique_ptr<PptContainer> madeContainer(new PptContainer(header));
    std::unique_ptr<PZ_Object> object(new Group(*madeContainer));
    madeContainer.release();
    object->AppendChild(*recordObject);
    recordObject.release();

    // Members of a group are never placeholders.
    PptDefShapeProcessor processor;
    processor.warnings = warnings;
    processor.presentation = presentation;
    processor.pictures = pictures;
    processor.slideJumps = slideJumps;
    processor.childAnchorsOnly = true;
    for (const PptShapeInfoProviderPtr& child : group.Shapes())
        if (std::unique_ptr<PZ_Object> member = PptShapeInitializerBase::Initialize(processor, *child, true))
        {
            object->AppendChild(*member);
            member.release();
        }
    return object;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
