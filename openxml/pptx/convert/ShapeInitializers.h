#pragma once
// The writers of shapes: a finished shape provider becomes an engine object
// with the OfficeArt shape record and PowerPoint client records a .ppt
// reader would have made for it (a shape over its shape record, a group
// over its group container with its children).
#include <memory>

#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/convert/PptSlideInitializer.h"

class PptEshClientData;
class PptEshShape;

namespace ORX {
namespace PZEngine {
class PZ_Object;
class PZ_ImageList;
class PZ_Presentation;
class PZ_Slide;
}
namespace PZX_Engine_Conv {

class PptGroupInfoProviderImpl;
class PptPhShapeInfoProviderImpl;
class PptShapeInfoProviderBaseImpl;
class PptShapeInfoProviderImpl;
class PptSlideJumps;
struct PptFreeformGeometry;
struct PptTextRect;

// Receives what only some pages treat specially. The default (shapes in
// groups and on notes pages) writes no placeholder record.
class PptShapeProcessorBase : public PZX_Base
{
public:
    virtual void AppendShapePhAtom(GenericObjDecorator<PptEshClientData>& clientData,
                                   const PptPhShapeInfoProviderImpl& shape) = 0;
    // Whether the shape's text is kept in the page's outline (the shape
    // then holds a reference to it). Nowhere by default.
    virtual bool TextInOutline(const PptShapeInfoProviderImpl&) const { return false; }
    // Writes the shape's (non-empty) text of the .ppt text type: by default
    // into the shape's client text box.
    virtual void AppendText(PZEngine::PZ_Object& object, const PptShapeInfoProviderImpl& shape, int32_t textType);
    // The shape's click action (a link entered in the presentation's
    // hyperlinks, or a jump in the show) into its client data; nothing for
    // a shape without one, or a link without a presentation to enter it in.
    void AppendClickAction(PZEngine::PZ_Object& clientData, const PptShapeInfoProviderImpl& shape);
    // The shape's build in the slide's animation (an animation record in
    // its container) into its client data; nothing for a shape without one.
    static void AppendBuild(PZEngine::PZ_Object& clientData, const PptShapeInfoProviderImpl& shape);

    // Where the page's shapes note what they draw otherwise than the file
    // says (a group's members note to the same list).
    PptPageWarnings warnings;
    // The slide whose pass after loading finishes the page's tables (rows
    // grown to their text); null elsewhere, where tables are finished at
    // once at the file's row heights.
    PZEngine::PZ_Slide* slide = nullptr;
    // The presentation whose hyperlink table the texts' links are entered
    // in; null elsewhere (the links then name no entry).
    PZEngine::PZ_Presentation* presentation = nullptr;
    // Where links that jump to a slide get their entries once every slide
    // is converted; null elsewhere (such a link is then written as a link
    // to the slide's part).
    PptSlideJumps* slideJumps = nullptr;
    // The pictures of the presentation, where a picture drawn in a duotone
    // gets its recoloured copy; null in the tests that build a page alone
    // (the duotone then stays on the fill, drawn but not saved).
    PZEngine::PZ_ImageList* pictures = nullptr;
    // The shapes are members of a group, placed by their child anchors alone
    // in the group's own coordinates (EMU): a client anchor, 16-bit master
    // units, would hold those coordinates cut short, and readers take it
    // over the child anchor. A table's cells and lines keep theirs (master
    // units, which its sizing after the load works on).
    bool childAnchorsOnly = false;
};

class PptDefShapeProcessor : public PptShapeProcessorBase
{
public:
    void AppendShapePhAtom(GenericObjDecorator<PptEshClientData>&, const PptPhShapeInfoProviderImpl&) override {}
};

// Slides and masters: a typed placeholder gets its placeholder record. On
// a slide (slide set) the texts of title and body placeholders go to the
// slide's outline, as a .ppt keeps them in its slide list.
class PptSlideShapeProcessor : public PptDefShapeProcessor
{
public:
    void AppendShapePhAtom(GenericObjDecorator<PptEshClientData>& clientData,
                           const PptPhShapeInfoProviderImpl& shape) override;
    bool TextInOutline(const PptShapeInfoProviderImpl& shape) const override;
    void AppendText(PZEngine::PZ_Object& object, const PptShapeInfoProviderImpl& shape, int32_t textType) override;
};

class PptShapeInitializerBase : public PZX_Base
{
public:
    // The engine object of a shape or group provider (owned by the caller).
    static std::unique_ptr<PZEngine::PZ_Object> Initialize(PptShapeProcessorBase& processor,
                                                           const PptShapeInfoProviderBaseImpl& shape,
                                                           bool inGroup = false);
};

class PptShapeInitializer
{
public:
    // inTable: a table's cell, which the engine holds as a Cell.
    static std::unique_ptr<PZEngine::PZ_Object> Initialize(PptShapeProcessorBase& processor,
                                                           const PptShapeInfoProviderImpl& shape, bool inGroup,
                                                           bool inTable = false);

    // Where the fill and line converters write the shape's fill and line
    // into its record. The record's fill and stroke are already switched
    // on; the model's fill and line are the provider's (GetFill, GetLine:
    // style references resolved, the master's not merged in), their colours
    // resolve with GetColorMap and GetColorScheme.
    static void ApplyFill(PptEshShape& record, const PptShapeInfoProviderImpl& shape,
                          PZEngine::PZ_ImageList* pictures = nullptr);
    static void ApplyStroke(PptEshShape& record, const PptShapeInfoProviderImpl& shape);
    // The shape's outer shadow as an offset shadow: offset from distance
    // and direction, colour and opacity from its colour; the blur is not
    // drawn (the hard shadow keeps the blurred one's half-tone outline). No
    // outer shadow turns the shadow off.
    static void ApplyShadow(PptEshShape& record, const PptShapeInfoProviderImpl& shape);
    // The free-form geometry's rectangle, vertices and segments.
    static void ApplyFreeform(PptEshShape& record, const PptFreeformGeometry& freeform);
    // The geometry's text rectangle as the shape's own, in its coordinate
    // space (the free-form's, or null for the preset types' 21600 units).
    static void ApplyTextRect(PptEshShape& record, const PptTextRect& rect, const PptFreeformGeometry* freeform);
};

class PptGroupInitializer
{
public:
    // The members note to the warnings given; their texts' links are
    // entered in the presentation's hyperlink table when one is given; their
    // duotone pictures get their copies in the pictures given.
    static std::unique_ptr<PZEngine::PZ_Object> Initialize(const PptGroupInfoProviderImpl& group, bool inGroup,
                                                           const PptPageWarnings& warnings = PptPageWarnings(),
                                                           PZEngine::PZ_Presentation* presentation = nullptr,
                                                           PZEngine::PZ_ImageList* pictures = nullptr,
                                                           PptSlideJumps* slideJumps = nullptr);
};

} // namespace PZX_Engine_Conv
} // namespace ORX
