#pragma once
// The converter's view of one shape of the model in .ppt terms: its shape
// id, bounds, shape type and adjust values, fill and line, text-box
// properties and the placeholder it stands for. Converters fill a provider
// once; the placeholder machinery clones and merges providers so that a
// slide placeholder inherits from its layout and master placeholders; the
// page providers number and postprocess them; the initializers read them.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/convert/PlaceholderMapping.h"
#include "openxml/pptx/convert/ShapeConverters.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {
class PZX_ColorMap;
class PZX_ColorScheme;
class PZX_EffectProps;
class PZX_FillProperty;
class PZX_LineProps;
}
namespace PZX_Engine_Conv {

// A shape's build as a .ppt's per-shape animation record holds it: its place
// in the slide's builds (from 1), the effect and its direction as the file
// numbers them, the build kind (1 the shape at once, 2 its text paragraph
// by paragraph), whether it starts by itself after the build before it,
// and after how many milliseconds.
struct PptShapeBuild
{
    uint16_t order = 0;
    uint8_t effect = 0;
    uint8_t direction = 0;
    uint8_t buildType = 1;
    bool automatic = false;
    uint32_t delay = 0;
};

struct PptFreeformGeometry;
struct PptTextRect;
class PptDefShapeTextStyleProviderImpl;
class PptFontStyleRef;
class PptTextInfoProviderImpl;

// What postprocessing is told about the page being postprocessed.
struct ShapePostprocessParam
{
    // True while the shapes of a master are postprocessed.
    bool isMaster = false;
    // The colour scheme of the page's theme (null: none).
    const PZX_Engine::PZX_ColorScheme* colorScheme = nullptr;
    // Which inherited text style a shape's text takes by its text type
    // index (null: texts keep what they were converted with).
    const PptDefShapeTextStyleProviderImpl* textStyles = nullptr;
};

class PptShapeInfoProviderBaseImpl : public PZX_Base
{
public:
    ~PptShapeInfoProviderBaseImpl() override;

    // A copy of the provider (a group with copies of its children); the
    // text is copied with its characters only when copyText is set.
    virtual boost::shared_ptr<PptShapeInfoProviderBaseImpl> Clone(bool copyText) const = 0;
    // Takes the generator's next id (a group then numbers its children, so
    // ids run depth first in document order).
    virtual void SetId(PptShapeIdGenerator& generator) { m_id = generator.Generate(); }
    // The master text style the shape's text takes.
    virtual int32_t GetTextTypeIndex() const { return TextTypeIndex_presentationDefaults; }
    // Inside a group with a fill: a shape whose fill stands for its group's
    // takes it. Nothing here.
    virtual void SetGroupFill(const boost::shared_ptr<PZX_Engine::PZX_FillProperty>&) {}
    // Resolves what depends on the shape's masters once all merging is done.
    virtual void Postprocess(const ShapePostprocessParam& param) = 0;
    // A group hands its colour map to its children; a shape does nothing.
    virtual void UpdateChildrenColorMap() = 0;

    uint32_t GetId() const { return m_id; }
    // Null when the shape has no bounds.
    const PptOrientedBounds* GetOrientedBounds() const { return m_hasBounds ? &m_bounds : nullptr; }
    void SetOrientedBounds(const PptOrientedBounds& bounds);
    // A master's shape hidden on the page by its layout: it gets no object.
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // Marked hidden by the file (its cNvPr hidden): kept, hidden, so that
    // nobody draws it and a save keeps it.
    bool IsHiddenInFile() const { return m_hiddenInFile; }
    void SetHiddenInFile(bool hidden) { m_hiddenInFile = hidden; }
    // The shape's name and alternative text as the file gives them (its
    // cNvPr's), written into the shape record; empty for none.
    const zvstring& GetName() const { return m_name; }
    const zvstring& GetDescription() const { return m_description; }
    void SetNames(const zvstring& name, const zvstring& description) { m_name = name, m_description = description; }
    const PZX_Engine::PZX_ColorMap* GetColorMap() const { return m_colorMap; }
    void SetColorMap(const PZX_Engine::PZX_ColorMap* map) { m_colorMap = map; }

    // Bounds and colour map from other: taken when override is set and
    // other has them, or when this provider lacks them. A changed colour map
    // reaches a group's children at once. Id, hidden flag and names stay.
    void Merge(const PptShapeInfoProviderBaseImpl& other, bool override);

protected:
    uint32_t m_id = 0;
    bool m_hasBounds = false;
    PptOrientedBounds m_bounds;
    const PZX_Engine::PZX_ColorMap* m_colorMap = nullptr;
    bool m_hidden = false;
    bool m_hiddenInFile = false;
    zvstring m_name;
    zvstring m_description;
};

typedef boost::shared_ptr<PptShapeInfoProviderBaseImpl> PptShapeInfoProviderPtr;

class PptGroupInfoProviderImpl : public PptShapeInfoProviderBaseImpl
{
public:
    boost::shared_ptr<PptShapeInfoProviderBaseImpl> Clone(bool copyText) const override;
    void SetId(PptShapeIdGenerator& generator) override;
    // The children, each with the master flag off.
    void Postprocess(const ShapePostprocessParam& param) override;
    void UpdateChildrenColorMap() override;

    const std::vector<PptShapeInfoProviderPtr>& Shapes() const { return m_children; }
    void AppendChild(const PptShapeInfoProviderPtr& child) { m_children.push_back(child); }
    // The rectangle of the children's coordinates.
    const CsRect<int32_t>& GetChildrenBounds() const { return m_childrenBounds; }
    void SetChildrenBounds(const CsRect<int32_t>& bounds) { m_childrenBounds = bounds; }
    // The group's rectangle in EMU, used while nested groups convert.
    const CsRect<int32_t>& GetExtent() const { return m_extent; }
    void SetExtent(const CsRect<int32_t>& extent) { m_extent = extent; }

private:
    std::vector<PptShapeInfoProviderPtr> m_children;
    CsRect<int32_t> m_childrenBounds = CsRect<int32_t>(0, 0, 0, 0);
    CsRect<int32_t> m_extent = CsRect<int32_t>(0, 0, 0, 0);
};

// A shape that may stand for a placeholder: its fill and line (the model's,
// with the theme's style references resolved), the placeholder and the
// master shape it inherits from.
class PptPhShapeInfoProviderImpl : public PptShapeInfoProviderBaseImpl
{
public:
    int32_t GetTextTypeIndex() const override { return m_ph.textType; }
    // A fill of the group-fill kind takes the group's.
    void SetGroupFill(const boost::shared_ptr<PZX_Engine::PZX_FillProperty>& fill) override;

    // The fill and line the shape draws with, null for none given. These
    // are the model's values: the fill and line converters write them into
    // the shape record.
    const boost::shared_ptr<PZX_Engine::PZX_FillProperty>& GetFill() const { return m_fill; }
    void SetFill(const boost::shared_ptr<PZX_Engine::PZX_FillProperty>& fill) { m_fill = fill; }
    const boost::shared_ptr<PZX_Engine::PZX_LineProps>& GetLine() const { return m_line; }
    void SetLine(const boost::shared_ptr<PZX_Engine::PZX_LineProps>& line) { m_line = line; }
    // The effects the shape draws with (its own list, or the effect style
    // its style names), null for none given; never changed in place.
    const boost::shared_ptr<const PZX_Engine::PZX_EffectProps>& GetEffects() const { return m_effects; }
    void SetEffects(const boost::shared_ptr<const PZX_Engine::PZX_EffectProps>& effects) { m_effects = effects; }
    // A fill given and not "no fill".
    bool HasVisibleFill() const;
    // A line given whose own fill is given and not "no fill".
    bool HasVisibleLine() const;

    // The .ppt placeholder type, 0 for none.
    PptPlaceholder GetPlaceholder() const { return m_ph.type; }
    // Turns the shape into an ordinary one on its page (type 0).
    void SetPlaceholder(PptPlaceholder type) { m_ph.type = type; }
    const PptPhInfo& GetPhInfo() const { return m_ph; }
    void SetPhInfo(const PptPhInfo& info) { m_ph = info; }
    // The model placeholder (a copy), null for a shape without one.
    const PZX_Engine::PZX_Placeholder* GetModelPlaceholder() const { return m_ph.placeholder.get(); }
    // The index of the placeholder among the page's typed placeholders.
    uint8_t GetPlaceholderIndex() const { return m_phIndex; }
    void SetPlaceholderIndex(uint8_t index) { m_phIndex = index; }
    // The layout or master shape this one inherits from; null for none.
    const PptPhShapeInfoProviderImpl* GetMaster() const { return m_master; }
    void SetMaster(const PptPhShapeInfoProviderImpl* master) { m_master = master; }

    // The base merge, then fill and line: taken from other when this shape
    // has none; else, with override, other's fill replaces (or, of the same
    // kind, merges into) the own one and other's line members overlay the
    // own ones; without override the own members win and other's fill the
    // gaps of the line. Effects are taken whole: from other when this shape
    // has none, or with override. Placeholder, index and master stay.
    void Merge(const PptPhShapeInfoProviderImpl& other, bool override);

protected:
    boost::shared_ptr<PZX_Engine::PZX_FillProperty> m_fill;
    boost::shared_ptr<PZX_Engine::PZX_LineProps> m_line;
    boost::shared_ptr<const PZX_Engine::PZX_EffectProps> m_effects;
    PptPhInfo m_ph;
    uint8_t m_phIndex = 0;
    const PptPhShapeInfoProviderImpl* m_master = nullptr;
};

// A shape, connector or picture (or a frame shown as an empty rectangle).
class PptShapeInfoProviderImpl : public PptPhShapeInfoProviderImpl
{
public:
    boost::shared_ptr<PptShapeInfoProviderBaseImpl> Clone(bool copyText) const override;
    // The master's shape type when the shape has none and the master's line
    // shows; an unset type becomes a rectangle when anything of the shape
    // or its master shows, and is cleared when nothing does.
    void Postprocess(const ShapePostprocessParam& param) override;
    void UpdateChildrenColorMap() override {}

    // The placeholder merge, then shape type, text-box properties and the
    // text-box flag (a flag is taken only with override), the font
    // reference and the text (its characters only when text is set; its
    // list style and autofit always). Adjust values are never merged: a
    // shape keeps its own even with other's type.
    void Merge(const PptShapeInfoProviderImpl& other, bool override, bool text);

    // The shape's id in the file (its non-visual properties' id), for the
    // load's warnings; taken by Merge only with override.
    uint32_t GetFileId() const { return m_fileId; }
    void SetFileId(uint32_t id) { m_fileId = id; }
    // What a click on the shape does (its non-visual properties' link or
    // jump); never merged.
    const zvstring& GetClickTarget() const { return m_clickTarget; }
    uint8_t GetClickJump() const { return m_clickJump; }
    void SetClickAction(const zvstring& target, uint8_t jump) { m_clickTarget = target, m_clickJump = jump; }
    // The shape's build in its slide's animation, in the .ppt's per-shape
    // form; null without one. Never merged.
    const PptShapeBuild* GetBuild() const { return m_build.get(); }
    void SetBuild(const PptShapeBuild& build) { m_build.reset(new PptShapeBuild(build)); }
    // What a graphic frame holds that is not drawn ("chart", "diagram",
    // "object"), for the load's warnings; empty for everything else.
    const std::string& GetUnshown() const { return m_unshown; }
    void SetUnshown(const std::string& what) { m_unshown = what; }
    // Whether it is a picture (p:pic), whose picture fill is its picture,
    // rather than a shape filled with a picture.
    bool IsPicture() const { return m_picture; }
    void SetPicture(bool picture) { m_picture = picture; }
    const PZ_Utils::OptionalImpl<int32_t>& GetShapeType() const { return m_shapeType; }
    void SetShapeType(int32_t type) { m_shapeType.Set(type); }
    void ClearShapeType() { m_shapeType.Reset(); }
    const std::vector<int32_t>& GetAdjustments() const { return m_adjust; }
    // The free-form geometry of a custom geometry (with shape type 0); null
    // for a preset or none. It goes wherever the shape type goes.
    const boost::shared_ptr<const PptFreeformGeometry>& GetFreeform() const { return m_freeform; }
    void SetFreeform(const boost::shared_ptr<const PptFreeformGeometry>& freeform) { m_freeform = freeform; }
    // The rectangle the geometry gives the text, as shares of the box; null
    // for the whole box. It goes wherever the shape type goes.
    const boost::shared_ptr<const PptTextRect>& GetTextRect() const { return m_textRect; }
    void SetTextRect(const boost::shared_ptr<const PptTextRect>& rect) { m_textRect = rect; }
    // The colour scheme the shape's colours resolve in (with its colour
    // map), known once postprocessed; null before or without one.
    const PZX_Engine::PZX_ColorScheme* GetColorScheme() const { return m_colorScheme; }
    std::vector<int32_t>& Adjustments() { return m_adjust; }

    // Text-box properties, each unset until given: anchor, text flow and
    // wrapping (0 in the box, 2 none) as OfficeArt values, insets in EMU.
    const PZ_Utils::OptionalImpl<int32_t>& GetAnchor() const { return m_anchor; }
    const PZ_Utils::OptionalImpl<int32_t>& GetTopInset() const { return m_topInset; }
    const PZ_Utils::OptionalImpl<int32_t>& GetBottomInset() const { return m_bottomInset; }
    const PZ_Utils::OptionalImpl<int32_t>& GetLeftInset() const { return m_leftInset; }
    const PZ_Utils::OptionalImpl<int32_t>& GetRightInset() const { return m_rightInset; }
    const PZ_Utils::OptionalImpl<int32_t>& GetTextDirection() const { return m_textDirection; }
    const PZ_Utils::OptionalImpl<int32_t>& GetWrapStyle() const { return m_wrapStyle; }
    void SetAnchor(int32_t value) { m_anchor.Set(value); }
    void SetTopInset(int32_t value) { m_topInset.Set(value); }
    void SetBottomInset(int32_t value) { m_bottomInset.Set(value); }
    void SetLeftInset(int32_t value) { m_leftInset.Set(value); }
    void SetRightInset(int32_t value) { m_rightInset.Set(value); }
    void SetTextDirection(int32_t value) { m_textDirection.Set(value); }
    void SetWrapStyle(int32_t value) { m_wrapStyle.Set(value); }
    bool IsTextBox() const { return m_textBox; }
    void SetTextBox(bool textBox) { m_textBox = textBox; }

    // The shape's text (null: the shape has no text body), completed from
    // its inherited text style by Postprocess.
    const boost::shared_ptr<PptTextInfoProviderImpl>& GetText() const { return m_text; }
    void SetText(const boost::shared_ptr<PptTextInfoProviderImpl>& text) { m_text = text; }
    // Whether the shape has text to write (a text body with characters).
    bool HasText() const;
    // What the shape's style lends its text: fonts and a colour (null: no
    // font reference).
    const boost::shared_ptr<PptFontStyleRef>& GetFontStyleRef() const { return m_fontRef; }
    void SetFontStyleRef(const boost::shared_ptr<PptFontStyleRef>& ref) { m_fontRef = ref; }

private:
    void PostprocessText(const PptDefShapeTextStyleProviderImpl& textStyles);

    uint32_t m_fileId = 0;
    zvstring m_clickTarget;
    uint8_t m_clickJump = 0;
    boost::shared_ptr<const PptShapeBuild> m_build;
    std::string m_unshown;
    bool m_picture = false;
    PZ_Utils::OptionalImpl<int32_t> m_shapeType;
    boost::shared_ptr<const PptFreeformGeometry> m_freeform;
    boost::shared_ptr<const PptTextRect> m_textRect;
    std::vector<int32_t> m_adjust;
    PZ_Utils::OptionalImpl<int32_t> m_anchor;
    PZ_Utils::OptionalImpl<int32_t> m_topInset;
    PZ_Utils::OptionalImpl<int32_t> m_bottomInset;
    PZ_Utils::OptionalImpl<int32_t> m_leftInset;
    PZ_Utils::OptionalImpl<int32_t> m_rightInset;
    PZ_Utils::OptionalImpl<int32_t> m_textDirection;
    PZ_Utils::OptionalImpl<int32_t> m_wrapStyle;
    bool m_textBox = false;
    const PZX_Engine::PZX_ColorScheme* m_colorScheme = nullptr;
    boost::shared_ptr<PptTextInfoProviderImpl> m_text;
    boost::shared_ptr<PptFontStyleRef> m_fontRef;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
