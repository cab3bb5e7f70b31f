#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace OfficeOpenXML {
class XmlNode;
}
namespace PZX_Engine {

class PZX_ColorSpec;
class PZX_FillProperty;
class PZX_FillPropsStyleRef;
class PZX_TextListStyle;
class PZX_TextStyles;
class PZX_Theme;

// The slide hierarchy of a presentation: masters with their layouts, slides
// on their layouts, notes on their notes masters. Nothing is resolved: a
// property a slide does not set is found by walking to its parents.

// The background properties alternative of a background: a fill (empty
// when bgPr names none) and whether it shades into the title.
class PZX_BackgroundProps : public PZX_Base
{
public:
    boost::shared_ptr<PZX_FillProperty> fill;
    bool shadeToTitle = false;
};
// A slide's bg: its black-and-white mode (white, 8, unless bwMode says
// otherwise) and one of two alternatives, its own properties or a
// reference into the theme's background fills with a colour. At most one
// of bgPr and bgRef is set: the reader replaces one with the other, the
// last child read winning; both empty for a bg without children.
class PZX_SlideBackground : public PZX_Base
{
public:
    PZX_CommonShapeProps::BlackWhiteMode bwMode = 8;
    boost::shared_ptr<PZX_BackgroundProps> bgPr;
    boost::shared_ptr<PZX_FillPropsStyleRef> bgRef;
};

// Which header and footer placeholders a master or layout shows: 0 not
// given, 1 false, 2 true.
class PZX_HeaderFooter : public PZX_Base
{
public:
    uint8_t sldNum = 0;
    uint8_t hdr = 0;
    uint8_t ftr = 0;
    uint8_t dt = 0;
};

class PZX_Slide;
class PZX_SlideLayout;
class PZX_SlideNotes;
class PZX_SlideMaster;
class PZX_NotesMaster;
class PZX_ParentSlide;
struct PZX_Transition;

class PZX_SlideVisitor
{
public:
    virtual void visit(PZX_Slide&) = 0;
    virtual void visit(PZX_SlideLayout&) = 0;
    virtual void visit(PZX_SlideNotes&) = 0;
    virtual void visit(PZX_SlideMaster&) = 0;
    virtual void visit(PZX_NotesMaster&) = 0;

protected:
    ~PZX_SlideVisitor() {}
};
class PZX_SlideConstVisitor
{
public:
    virtual void visit(const PZX_Slide&) = 0;
    virtual void visit(const PZX_SlideLayout&) = 0;
    virtual void visit(const PZX_SlideNotes&) = 0;
    virtual void visit(const PZX_SlideMaster&) = 0;
    virtual void visit(const PZX_NotesMaster&) = 0;

protected:
    ~PZX_SlideConstVisitor() {}
};

typedef PZ_Utils::ConstCollection<PZ_Utils::OptionalConst<PZX_Placeholder>> PZX_PhCollection;

class PZX_CommonSlide : public PZX_Base
{
public:
    PZX_CommonSlide();

    virtual void accept(PZX_SlideVisitor& v) = 0;
    virtual void accept(PZX_SlideConstVisitor& v) const = 0;
    virtual const PZX_Theme& GetTheme() const = 0;
    virtual PZ_Utils::OptionalConst<const PZX_ParentSlide> GetParent() const = 0;

    // Element i is the placeholder of top-level shape i, empty when that
    // shape is no placeholder. It refers to the shape list and must not
    // outlive it; an element read stays valid until the next read.
    class PhCollectionAdapter : public PZX_PhCollection
    {
    public:
        explicit PhCollectionAdapter(const PZ_Utils::FixedCollection<PZX_ShapeBase>& shapes) : m_shapes(shapes) {}
        unsigned int GetCount() const override { return m_shapes.GetCount(); }
        const PZ_Utils::OptionalConst<PZX_Placeholder>& Get(unsigned int index) const override
        {
            m_current = m_shapes.Get(index).GetPh();
            return m_current;
        }

    private:
        const PZ_Utils::FixedCollection<PZX_ShapeBase>& m_shapes;
        mutable PZ_Utils::OptionalConst<PZX_Placeholder> m_current;
    };

    // Shape i of the top level, or none past the last.
    PZ_Utils::OptionalConst<const PZX_ShapeBase> ShapeIdxToOptional(unsigned int index) const;
    void SetColorMap(const boost::shared_ptr<PZX_ColorMap>& map) { colorMap = map; }
    // A new background: a solid fill of the scheme colour bg1.
    static boost::shared_ptr<PZX_SlideBackground> GetDefBg();

    boost::shared_ptr<PZX_ShapeTree> spTree;
    zvstring name;
    boost::shared_ptr<PZX_ColorMap> colorMap;
    boost::shared_ptr<PZX_SlideBackground> bg;
};

class PZX_ParentSlide : public PZX_CommonSlide
{
public:
    // The shape of the own tree that stands in for the placeholder, from
    // the start index on; none when nothing matches.
    virtual PZ_Utils::OptionalConst<const PZX_ShapeBase> SearchShape(const PZX_Placeholder& ph,
                                                                     unsigned int start) const = 0;
};

class PZX_MasterBase : public PZX_ParentSlide
{
public:
    PZX_MasterBase();
    const PZX_Theme& GetTheme() const override { return *theme; }
    PZ_Utils::OptionalConst<const PZX_ParentSlide> GetParent() const override { return {}; }

    boost::shared_ptr<PZX_Theme> theme;
    boost::shared_ptr<PZX_Base> reserved;
    boost::shared_ptr<PZX_HeaderFooter> headerFooter;
};

class PZX_SlideMaster final : public PZX_MasterBase
{
public:
    void accept(PZX_SlideVisitor& v) override { v.visit(*this); }
    void accept(PZX_SlideConstVisitor& v) const override { v.visit(*this); }
    PZ_Utils::OptionalConst<const PZX_ShapeBase> SearchShape(const PZX_Placeholder& ph,
                                                             unsigned int start) const override;
    // By type class: body serves body, subTitle, clipArt, media, pic, chart,
    // dgm, tbl and obj; title serves title and ctrTitle; ftr, sldNum and dt
    // serve themselves. The count when nothing matches.
    static unsigned int SearchPh(const PZX_PhCollection& phs, const PZX_Placeholder& ph, unsigned int start);

    std::vector<boost::shared_ptr<PZX_SlideLayout>> layouts;
    bool preserve = false;
    boost::shared_ptr<PZX_TextStyles> textStyles;
    // The transition of the slides that have none of their own nor their
    // layout's; null without a transition element.
    boost::shared_ptr<PZX_Transition> transition;
};

class PZX_NotesMaster final : public PZX_MasterBase
{
public:
    void accept(PZX_SlideVisitor& v) override { v.visit(*this); }
    void accept(PZX_SlideConstVisitor& v) const override { v.visit(*this); }
    PZ_Utils::OptionalConst<const PZX_ShapeBase> SearchShape(const PZX_Placeholder& ph,
                                                             unsigned int start) const override;
    // By exact type.
    static unsigned int SearchPh(const PZX_PhCollection& phs, const PZX_Placeholder& ph, unsigned int start);

    boost::shared_ptr<PZX_TextListStyle> notesStyle;
};

class PZX_SlideLayout final : public PZX_ParentSlide
{
public:
    explicit PZX_SlideLayout(PZX_SlideMaster* master) : m_master(master) {}
    void accept(PZX_SlideVisitor& v) override { v.visit(*this); }
    void accept(PZX_SlideConstVisitor& v) const override { v.visit(*this); }
    const PZX_Theme& GetTheme() const override { return m_master->GetTheme(); }
    PZ_Utils::OptionalConst<const PZX_ParentSlide> GetParent() const override { return m_master; }
    PZ_Utils::OptionalConst<const PZX_ShapeBase> SearchShape(const PZX_Placeholder& ph,
                                                             unsigned int start) const override;
    // By idx (and title or not): the layout's placeholder that stands in
    // for the slide's ph; the slide's placeholder that the layout's ph
    // stands in for.
    static unsigned int SearchPhOnLayout(const PZX_PhCollection& phs, const PZX_Placeholder& ph, unsigned int start);
    static unsigned int SearchPhOnSlide(const PZX_PhCollection& phs, const PZX_Placeholder& ph, unsigned int start);
    PZX_SlideMaster* GetMaster() const { return m_master; }

    bool preserve = false;
    bool showMasterSp = true;
    zvstring matchingName;
    bool userDrawn = false;
    boost::shared_ptr<PZX_HeaderFooter> headerFooter;
    // The transition of its slides that have none of their own; null
    // without a transition element.
    boost::shared_ptr<PZX_Transition> transition;

private:
    PZX_SlideMaster* m_master;
};

// A comment on a slide: its author's name and initials (from the list of
// authors), its number, its date as written (xsd:dateTime), its marker's
// top left corner in master units (1/576 inch) and its text.
struct PZX_Comment
{
    zvstring author;
    zvstring initials;
    uint32_t index = 0;
    zvstring date;
    int32_t x = 0;
    int32_t y = 0;
    zvstring text;
};

// A slide's transition as the file gives it: its kind (none: the
// transition only times the slide), the kind's direction, the speed and
// how the show advances past the slide. Directions are coded as the
// .ppt's: sides l u r d as 0..3 and corners lu ru ld rd as 4..7; an
// orientation horz 0, vert 1; zoom and split out 0, in 1.
struct PZX_Transition
{
    enum Kind
    {
        None, Blinds, Checker, Circle, Dissolve, Comb, Cover, Cut, Diamond, Fade, Newsflash, Plus, Pull, Push,
        Random, RandomBar, Split, Strips, Wedge, Wheel, Wipe, Zoom
    };
    enum Speed { Slow, Medium, Fast };
    Kind kind = None;
    uint8_t dir = 0;
    bool vertical = false; // split's orientation
    bool thruBlk = false;  // cut, fade
    uint32_t spokes = 4;   // wheel
    Speed speed = Fast;
    bool advClick = true;
    // The time after which the show moves on by itself, in milliseconds;
    // -1 when the slide is not timed.
    int64_t advTm = -1;
};

// One effect of a slide's main animation sequence as its timing gives it:
// the shape it animates (its id, and the paragraph when the effect builds
// one paragraph of the shape's text), the preset's class, number and
// subtype (the direction of most entrances), how it starts and its delay
// in milliseconds.
struct PZX_Animation
{
    enum Class { Entrance, Exit, Emphasis, Path, Other };
    enum Start { OnClick, WithPrevious, AfterPrevious };
    uint32_t shapeId = 0;
    int32_t paragraph = -1;
    Class presetClass = Other;
    uint32_t preset = 0;
    uint32_t subtype = 0;
    Start start = OnClick;
    uint32_t delay = 0;
};

// An author of comments as the presentation lists them, by id.
struct PZX_CommentAuthor
{
    zvstring name;
    zvstring initials;
};

class PZX_Slide final : public PZX_CommonSlide
{
public:
    explicit PZX_Slide(PZX_SlideLayout* layout) : m_layout(layout) {}
    void accept(PZX_SlideVisitor& v) override { v.visit(*this); }
    void accept(PZX_SlideConstVisitor& v) const override { v.visit(*this); }
    const PZX_Theme& GetTheme() const override { return m_layout->GetTheme(); }
    PZ_Utils::OptionalConst<const PZX_ParentSlide> GetParent() const override { return m_layout; }
    PZX_SlideLayout* GetLayout() const { return m_layout; }
    PZX_SlideMaster* GetSlideMaster() const { return m_layout->GetMaster(); }

    bool showMasterSp = true;
    bool showMasterPhAnim = true;
    bool show = true;
    // The part the slide was read from, by which links jump to it.
    zvstring part;
    // Null without a transition element.
    boost::shared_ptr<PZX_Transition> transition;
    // The effects of the main sequence of its timing, in the order they
    // play.
    std::vector<PZX_Animation> animations;
    // The timing element as read (p:timing with its time nodes and build
    // list); null without one.
    boost::shared_ptr<const OfficeOpenXML::XmlNode> timing;
    boost::shared_ptr<PZX_SlideNotes> notes;
    std::vector<PZX_Comment> comments;

private:
    PZX_SlideLayout* m_layout;
};

class PZX_SlideNotes final : public PZX_CommonSlide
{
public:
    PZX_SlideNotes(PZX_NotesMaster* master, PZX_Slide* slide) : m_master(master), m_slide(slide) {}
    void accept(PZX_SlideVisitor& v) override { v.visit(*this); }
    void accept(PZX_SlideConstVisitor& v) const override { v.visit(*this); }
    const PZX_Theme& GetTheme() const override { return m_master->GetTheme(); }
    PZ_Utils::OptionalConst<const PZX_ParentSlide> GetParent() const override { return m_master; }
    PZX_NotesMaster* GetNotesMaster() const { return m_master; }
    PZX_Slide* GetSlide() const { return m_slide; }

    bool showMasterSp = false;
    bool showMasterPhAnim = false;

private:
    PZX_NotesMaster* m_master;
    PZX_Slide* m_slide;
};

} // namespace PZX_Engine
} // namespace ORX
