/*
 * Declares the six kinds of DrawingML fill and the parts they are built from: gradient stops,
 * shades, fill modes and relative rectangles. Each family with several kinds follows one scheme:
 * an abstract base with accept, visitor interfaces with do-nothing versions, and a CRTP template
 * that writes accept for the concrete class. Four fill kinds also serve as line fills and sit
 * under PZX_LineFillProperty, so they accept both the general and the line visitors. Overlaying
 * goes from TryMerge on the base to Merge on the concrete kind. Unset optionals and empty pointers
 * mean the value was not given, and Merge relies on telling that from zero.
 */
#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsClonable.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

// DrawingML fills as the model keeps them: what the file says, nothing
// defaulted but the black of a solid fill and of a gradient stop. Copies
// are deep (a copy shares no object with its source); Merge overlays the
// argument on the object: what the argument sets wins.

class PZX_Blip;
// Declared ahead because the visitors below name the six kinds, whose own definitions need the
// visitors.
class PZX_NoFillProperty;
class PZX_SolidFillProperty;
class PZX_GradientFillProperty;
class PZX_PatternFillProperty;
class PZX_BlipFillProperty;
class PZX_GroupFillProperty;

// A rectangle relative to a box, edges in thousandths of a percent.
class PZX_RelativeRect : public PZX_Base
{
public:
    // An edge left unset is not the same as an edge of 0. In these units 50000 is 50 percent,
    // since 50000 / 1000 = 50.
    PZ_Utils::OptionalImpl<int32_t> b, l, r, t;
};

// Receives a fill by its concrete kind. A seventh kind would need an overload in this interface,
// in the const one and in both default visitors, and a line in PZX_FillProperty::TryMerge.
class PZX_FillPropertyVisitor
{
public:
    virtual void visit(PZX_BlipFillProperty&) = 0;
    virtual void visit(PZX_NoFillProperty&) = 0;
    virtual void visit(PZX_PatternFillProperty&) = 0;
    virtual void visit(PZX_GradientFillProperty&) = 0;
    virtual void visit(PZX_GroupFillProperty&) = 0;
    virtual void visit(PZX_SolidFillProperty&) = 0;

protected:
    // Not virtual, so protected: nobody can delete a visitor through the interface. The other
    // visitor interfaces in this header do the same.
    ~PZX_FillPropertyVisitor() {}
};
class PZX_FillPropertyConstVisitor
{
public:
    virtual void visit(const PZX_BlipFillProperty&) = 0;
    virtual void visit(const PZX_NoFillProperty&) = 0;
    virtual void visit(const PZX_PatternFillProperty&) = 0;
    virtual void visit(const PZX_GradientFillProperty&) = 0;
    virtual void visit(const PZX_GroupFillProperty&) = 0;
    virtual void visit(const PZX_SolidFillProperty&) = 0;

protected:
    ~PZX_FillPropertyConstVisitor() {}
};
// For a caller that cares about one or two kinds: override those, and the rest fall through to
// empty bodies.
class PZX_FillPropertyDefVisitor : public PZX_FillPropertyVisitor
{
public:
    void visit(PZX_BlipFillProperty&) override {}
    void visit(PZX_NoFillProperty&) override {}
    void visit(PZX_PatternFillProperty&) override {}
    void visit(PZX_GradientFillProperty&) override {}
    void visit(PZX_GroupFillProperty&) override {}
    void visit(PZX_SolidFillProperty&) override {}
};
class PZX_FillPropertyDefConstVisitor : public PZX_FillPropertyConstVisitor
{
public:
    void visit(const PZX_BlipFillProperty&) override {}
    void visit(const PZX_NoFillProperty&) override {}
    void visit(const PZX_PatternFillProperty&) override {}
    void visit(const PZX_GradientFillProperty&) override {}
    void visit(const PZX_GroupFillProperty&) override {}
    void visit(const PZX_SolidFillProperty&) override {}
};

// Covers the four kinds a line may have. Picture and group fills are absent because they derive
// from PZX_FillProperty directly and so can't be reached through a PZX_LineFillProperty.
class PZX_LineFillPropertyVisitor
{
public:
    virtual void visit(PZX_NoFillProperty&) = 0;
    virtual void visit(PZX_PatternFillProperty&) = 0;
    virtual void visit(PZX_GradientFillProperty&) = 0;
    virtual void visit(PZX_SolidFillProperty&) = 0;

protected:
    ~PZX_LineFillPropertyVisitor() {}
};
class PZX_LineFillPropertyConstVisitor
{
public:
    virtual void visit(const PZX_NoFillProperty&) = 0;
    virtual void visit(const PZX_PatternFillProperty&) = 0;
    virtual void visit(const PZX_GradientFillProperty&) = 0;
    virtual void visit(const PZX_SolidFillProperty&) = 0;

protected:
    ~PZX_LineFillPropertyConstVisitor() {}
};
// Lets code that handles a line override just the kinds it wants, as PZX_FillPropertyDefVisitor
// does for the wider set.
class PZX_LineFillPropertyDefVisitor : public PZX_LineFillPropertyVisitor
{
public:
    void visit(PZX_NoFillProperty&) override {}
    void visit(PZX_PatternFillProperty&) override {}
    void visit(PZX_GradientFillProperty&) override {}
    void visit(PZX_SolidFillProperty&) override {}
};
class PZX_LineFillPropertyDefConstVisitor : public PZX_LineFillPropertyConstVisitor
{
public:
    void visit(const PZX_NoFillProperty&) override {}
    void visit(const PZX_PatternFillProperty&) override {}
    void visit(const PZX_GradientFillProperty&) override {}
    void visit(const PZX_SolidFillProperty&) override {}
};

// Root of the fill kinds. Hold a fill through a pointer to this type and copy it with Clone, since
// the concrete kind isn't known from the static type.
class PZX_FillProperty : public PZX_Base, public PZ_Utils::Clonable<PZX_FillProperty, PZ_Utils::Void>
{
public:
    typedef PZX_FillPropertyDefVisitor DefVisitor;
    typedef PZX_FillPropertyDefConstVisitor DefConstVisitor;

    virtual void accept(PZX_FillPropertyVisitor& v) = 0;
    virtual void accept(PZX_FillPropertyConstVisitor& v) const = 0;

    // Merges when both fills are of one kind (tried blip, gradient, no fill,
    // pattern, group, solid) and answers whether they were.
    bool TryMerge(const PZX_FillProperty& src);

    // The colour of a solid fill; empty for every other kind.
    static boost::shared_ptr<PZX_ColorSpec> GetColor(const PZX_FillProperty& fill);
};

// The fills a line may have.
class PZX_LineFillProperty : public PZX_FillProperty, public PZ_Utils::Clonable<PZX_LineFillProperty, PZ_Utils::Void>
{
public:
    // Hides the typedef of the same name in PZX_FillProperty. Code that takes DefVisitor from the
    // static type thus gets the four-kind visitor for a line fill and the six-kind one for a
    // general fill.
    typedef PZX_LineFillPropertyDefVisitor DefVisitor;
    typedef PZX_LineFillPropertyDefConstVisitor DefConstVisitor;
    using PZX_FillProperty::accept;
    using PZ_Utils::Clonable<PZX_LineFillProperty, PZ_Utils::Void>::CloneSp;
    using PZ_Utils::Clonable<PZX_LineFillProperty, PZ_Utils::Void>::CloneAp;
    using PZ_Utils::Clonable<PZX_LineFillProperty, PZ_Utils::Void>::Clone;

    // Added beside the two accept overloads inherited from PZX_FillProperty; the type of the
    // visitor decides which is called.
    virtual void accept(PZX_LineFillPropertyVisitor& v) = 0;
    virtual void accept(PZX_LineFillPropertyConstVisitor& v) const = 0;
    // A fill's copy is the line fill's copy.
    void Clone(std::unique_ptr<PZX_FillProperty>& out) const override;
};

// Writes the general accept pair for D. Base is PZX_FillProperty or PZX_LineFillProperty.
// Declaring accept here hides the overloads in Base, so the using declaration is needed to keep
// the line visitor overloads callable.
template <class D, class Base>
class PZX_FillKind : public Base
{
public:
    using Base::accept;
    void accept(PZX_FillPropertyVisitor& v) override { v.visit(static_cast<D&>(*this)); }
    void accept(PZX_FillPropertyConstVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
};
// Adds the line accept pair and Clone on top of PZX_FillKind. Deriving from it is what makes a
// fill usable on a line; D must name the deriving class, because the casts are unchecked.
template <class D>
class PZX_LineFillKind : public PZX_FillKind<D, PZX_LineFillProperty>
{
public:
    using PZX_FillKind<D, PZX_LineFillProperty>::accept;
    using PZX_LineFillProperty::Clone;
    void accept(PZX_LineFillPropertyVisitor& v) override { v.visit(static_cast<D&>(*this)); }
    void accept(PZX_LineFillPropertyConstVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
    // Runs D's copy constructor, so a clone is as deep as that constructor makes it. Cloning as a
    // general fill ends here too, by way of PZX_LineFillProperty::Clone.
    void Clone(std::unique_ptr<PZX_LineFillProperty>& out) const override
    {
        out.reset(new D(static_cast<const D&>(*this)));
    }
};

class PZX_NoFillProperty final : public PZX_LineFillKind<PZX_NoFillProperty>
{
public:
    // Two no fills: nothing to merge.
    void Merge(const PZX_NoFillProperty&) {}
};

// Its colour is private, unlike the open members of the other fills, to keep one rule: there is a
// colour at all times. SetColorSpec replaces an empty pointer with black.
class PZX_SolidFillProperty final : public PZX_LineFillKind<PZX_SolidFillProperty>
{
public:
    PZX_SolidFillProperty() { AssignDefault(); }
    PZX_SolidFillProperty(const PZX_SolidFillProperty& other);
    PZX_SolidFillProperty& operator=(const PZX_SolidFillProperty& other);

    // An empty colour stands for black.
    void SetColorSpec(const boost::shared_ptr<PZX_ColorSpec>& color);
    // Puts a new black in place and leaves the previous colour object unchanged for others who
    // still hold it.
    void AssignDefault();
    // The reference follows the member: after SetColorSpec or Merge it shows the new colour. Copy
    // the shared_ptr to keep the old one.
    const boost::shared_ptr<PZX_ColorSpec>& GetColorSpec() const { return m_color; }
    // The colour becomes a copy of the other's.
    void Merge(const PZX_SolidFillProperty& src);

private:
    boost::shared_ptr<PZX_ColorSpec> m_color;
};

// One position and one colour of a gradient. The colour is never left empty, by the same rule as
// in PZX_SolidFillProperty.
class PZX_GradientStop : public PZX_Base
{
public:
    PZX_GradientStop();
    PZX_GradientStop(const PZX_GradientStop& other);
    PZX_GradientStop& operator=(const PZX_GradientStop& other);

    // An empty colour stands for black.
    void SetColorSpec(const boost::shared_ptr<PZX_ColorSpec>& color);
    const boost::shared_ptr<PZX_ColorSpec>& GetColorSpec() const { return m_color; }

    // Unsigned, and not limited to a range here; GradientStopLess sorts by it.
    uint32_t pos = 0;

private:
    boost::shared_ptr<PZX_ColorSpec> m_color;
};
// The elements are kept as shared_ptr<PZX_GradientStop>, as GradientStopLess shows, so copying the
// container isn't enough to copy the stops.
typedef PZ_Utils::StlCollectionWrapper<std::vector, PZX_GradientStop> PZX_GradientStopCollection;

class PZX_LineShadeProperties;
class PZX_PathShadeProperties;
// A gradient runs either along a line or along a path; these two overloads tell which without a
// type field in the model.
class PZX_ShadePropertiesVisitor
{
public:
    virtual void visit(PZX_LineShadeProperties&) = 0;
    virtual void visit(PZX_PathShadeProperties&) = 0;

protected:
    ~PZX_ShadePropertiesVisitor() {}
};
class PZX_ShadePropertiesConstVisitor
{
public:
    virtual void visit(const PZX_LineShadeProperties&) = 0;
    virtual void visit(const PZX_PathShadeProperties&) = 0;

protected:
    ~PZX_ShadePropertiesConstVisitor() {}
};
class PZX_ShadePropertiesDefVisitor : public PZX_ShadePropertiesVisitor
{
public:
    void visit(PZX_LineShadeProperties&) override {}
    void visit(PZX_PathShadeProperties&) override {}
};
class PZX_ShadePropertiesDefConstVisitor : public PZX_ShadePropertiesConstVisitor
{
public:
    void visit(const PZX_LineShadeProperties&) override {}
    void visit(const PZX_PathShadeProperties&) override {}
};

// Base of the two shade kinds. A gradient holds it by pointer, so copies go through the virtual
// Clone, and overlays through TryMerge because the kinds may differ.
class PZX_ShadeProperties : public PZX_Base, public PZ_Utils::Clonable<PZX_ShadeProperties, PZ_Utils::Void>
{
public:
    typedef PZX_ShadePropertiesDefVisitor DefVisitor;
    typedef PZX_ShadePropertiesDefConstVisitor DefConstVisitor;
    virtual void accept(PZX_ShadePropertiesVisitor& v) = 0;
    virtual void accept(PZX_ShadePropertiesConstVisitor& v) const = 0;
    // Tried linear, then path.
    bool TryMerge(const PZX_ShadeProperties& src);
};

// The same CRTP scheme as PZX_FillKind, with the visitor types as parameters so that shades and
// fill modes can share it. D must be the deriving class.
template <class D, class Base, class Visitor, class ConstVisitor>
class PZX_Kind : public Base
{
public:
    void accept(Visitor& v) override { v.visit(static_cast<D&>(*this)); }
    void accept(ConstVisitor& v) const override { v.visit(static_cast<const D&>(*this)); }
    // Any pointer member of D must be handled by D's copy constructor, or the clone will share it
    // with the original.
    void Clone(std::unique_ptr<Base>& out) const override { out.reset(new D(static_cast<const D&>(*this))); }
};

// Has only optional values and no pointers, so the generated copy operations already give an
// independent copy. Adding a pointer member would call for written ones, as in
// PZX_PathShadeProperties.
class PZX_LineShadeProperties final
    : public PZX_Kind<PZX_LineShadeProperties, PZX_ShadeProperties, PZX_ShadePropertiesVisitor,
                      PZX_ShadePropertiesConstVisitor>
{
public:
    PZ_Utils::OptionalImpl<PZ_Utils::PositiveFixedAngle> ang;
    PZ_Utils::OptionalImpl<bool> scaled;
    void Merge(const PZX_LineShadeProperties& src);
};

class PZX_PathShadeProperties final
    : public PZX_Kind<PZX_PathShadeProperties, PZX_ShadeProperties, PZX_ShadePropertiesVisitor,
                      PZX_ShadePropertiesConstVisitor>
{
public:
    enum PathShadeTypeVal { shape, circle, rect };
    // Written out because declaring the copy constructor below removes the implicit default
    // constructor.
    PZX_PathShadeProperties() {}
    PZX_PathShadeProperties(const PZX_PathShadeProperties& other);
    PZX_PathShadeProperties& operator=(const PZX_PathShadeProperties& other);
    PZ_Utils::OptionalImpl<PathShadeTypeVal> path;
    // Empty when the path shade gives no rectangle, which is different from a rectangle whose
    // edges are all unset.
    boost::shared_ptr<PZX_RelativeRect> fillToRect;
    void Merge(const PZX_PathShadeProperties& src);
};

class PZX_TileFillModeProperty;
class PZX_StretchFillModeProperty;
// Stretch and tile are the two ways a picture fills its shape; the interfaces below follow the
// same pattern as those for shades.
class PZX_FillModePropertyVisitor
{
public:
    virtual void visit(PZX_TileFillModeProperty&) = 0;
    virtual void visit(PZX_StretchFillModeProperty&) = 0;

protected:
    ~PZX_FillModePropertyVisitor() {}
};
class PZX_FillModePropertyConstVisitor
{
public:
    virtual void visit(const PZX_TileFillModeProperty&) = 0;
    virtual void visit(const PZX_StretchFillModeProperty&) = 0;

protected:
    ~PZX_FillModePropertyConstVisitor() {}
};
class PZX_FillModePropertyDefVisitor : public PZX_FillModePropertyVisitor
{
public:
    void visit(PZX_TileFillModeProperty&) override {}
    void visit(PZX_StretchFillModeProperty&) override {}
};
class PZX_FillModePropertyDefConstVisitor : public PZX_FillModePropertyConstVisitor
{
public:
    void visit(const PZX_TileFillModeProperty&) override {}
    void visit(const PZX_StretchFillModeProperty&) override {}
};

// Held by pointer in PZX_BlipFillProperty::fillMode. The concrete class is the mode itself, so
// changing from tile to stretch means replacing the object.
class PZX_FillModePropertyBase : public PZX_Base, public PZ_Utils::Clonable<PZX_FillModePropertyBase, PZ_Utils::Void>
{
public:
    typedef PZX_FillModePropertyDefVisitor DefVisitor;
    typedef PZX_FillModePropertyDefConstVisitor DefConstVisitor;
    virtual void accept(PZX_FillModePropertyVisitor& v) = 0;
    virtual void accept(PZX_FillModePropertyConstVisitor& v) const = 0;
    // Tried stretch, then tile.
    bool TryMerge(const PZX_FillModePropertyBase& src);
};

class PZX_TileFillModeProperty final
    : public PZX_Kind<PZX_TileFillModeProperty, PZX_FillModePropertyBase, PZX_FillModePropertyVisitor,
                      PZX_FillModePropertyConstVisitor>
{
public:
    // The model's numbering, not the schema's.
    enum RectAlignmentVal { b, ctr, bl, tr, l, tl, r, t, br };
    // y is 0 and none is 2, so a zero value does not mean "no flip". Use the enumerators, and
    // convert by name when reading or writing a file. Gradient fills use this enum as well.
    enum TileFlipModeVal { y, x, none, xy };
    PZ_Utils::OptionalImpl<RectAlignmentVal> algn;
    PZ_Utils::OptionalImpl<TileFlipModeVal> flip;
    // Each optional is tracked alone: a file may give one scale and not the other, and Merge then
    // overlays just the one given.
    PZ_Utils::OptionalImpl<int32_t> sx, sy;
    PZ_Utils::OptionalImpl<PZ_Utils::Coordinate> tx, ty;
    void Merge(const PZX_TileFillModeProperty& src);
};

// Its one setting is behind a pointer, hence the written copy operations; PZX_TileFillModeProperty
// has values only and does without them.
class PZX_StretchFillModeProperty final
    : public PZX_Kind<PZX_StretchFillModeProperty, PZX_FillModePropertyBase, PZX_FillModePropertyVisitor,
                      PZX_FillModePropertyConstVisitor>
{
public:
    PZX_StretchFillModeProperty() {}
    PZX_StretchFillModeProperty(const PZX_StretchFillModeProperty& other);
    PZX_StretchFillModeProperty& operator=(const PZX_StretchFillModeProperty& other);
    // Empty when no rectangle is given; the model doesn't fill in a default.
    boost::shared_ptr<PZX_RelativeRect> fillRect;
    void Merge(const PZX_StretchFillModeProperty& src);
};

// Collects stops, shade and tiling as given. The order of gsLst is whatever the caller added until
// SortGradientStops is called, and a missing shade stays missing.
class PZX_GradientFillProperty final : public PZX_LineFillKind<PZX_GradientFillProperty>
{
public:
    PZX_GradientFillProperty() {}
    PZX_GradientFillProperty(const PZX_GradientFillProperty& other);
    PZX_GradientFillProperty& operator=(const PZX_GradientFillProperty& other);

    PZ_Utils::OptionalImpl<PZX_TileFillModeProperty::TileFlipModeVal> flip;
    PZ_Utils::OptionalImpl<bool> rotWithShape;
    boost::shared_ptr<PZX_RelativeRect> tileRect;
    PZX_GradientStopCollection gsLst;
    // Empty when the gradient names no shade. GetDefaultShadeProperties supplies what to use then,
    // but nothing in this class stores it automatically.
    boost::shared_ptr<PZX_ShadeProperties> shade;

    // Positions compared as unsigned.
    struct GradientStopLess
    {
        // A strict less-than, as std::stable_sort requires: stops with equal positions compare
        // false both ways and count as equivalent. Both pointers must be non-empty.
        bool operator()(const boost::shared_ptr<PZX_GradientStop>& a,
                        const boost::shared_ptr<PZX_GradientStop>& b) const
        {
            return a->pos < b->pos;
        }
    };
    // A stable sort by position: equal positions keep document order.
    void SortGradientStops();
    // The shade of a gradient that names none: linear at angle 0, not
    // scaled (a new object each time).
    static boost::shared_ptr<PZX_ShadeProperties> GetDefaultShadeProperties();
    // Overlays in place and leaves src as it was; the shade is merged by kind, the other members
    // as values.
    void Merge(const PZX_GradientFillProperty& src);
};

// Can't be default constructed: the preset and both colours must be passed, though each may be
// unset or empty.
class PZX_PatternFillProperty final : public PZX_LineFillKind<PZX_PatternFillProperty>
{
public:
    // The presets in the order of DrawingML's ST_PresetPatternVal.
    enum Type {
        // The first enumerator, pct5, is 0, so an unset preset can't be shown by a zero and prst
        // is optional for that reason.
        pct5, pct10, pct20, pct25, pct30, pct40, pct50, pct60, pct70, pct75, pct80, pct90, horz, vert, ltHorz,
        ltVert, dkHorz, dkVert, narHorz, narVert, dashHorz, dashVert, cross, dnDiag, upDiag, ltDnDiag, ltUpDiag,
        dkDnDiag, dkUpDiag, wdDnDiag, wdUpDiag, dashDnDiag, dashUpDiag, diagCross, smCheck, lgCheck, smGrid, lgGrid,
        dotGrid, smConfetti, lgConfetti, horzBrick, diagBrick, solidDmnd, openDmnd, dotDmnd, plaid, sphere, weave,
        divot, shingle, wave, trellis, zigZag
    };
    PZX_PatternFillProperty(const PZ_Utils::OptionalImpl<Type>& preset, const boost::shared_ptr<PZX_ColorSpec>& fg,
                            const boost::shared_ptr<PZX_ColorSpec>& bg);
    PZX_PatternFillProperty(const PZX_PatternFillProperty& other);
    PZX_PatternFillProperty& operator=(const PZX_PatternFillProperty& other);

    PZ_Utils::OptionalImpl<Type> prst;
    // May be empty, as no black is put in its place; test it before use. The same holds for bgClr.
    boost::shared_ptr<PZX_ColorSpec> fgClr;
    boost::shared_ptr<PZX_ColorSpec> bgClr;
    void Merge(const PZX_PatternFillProperty& src);
};

// Picture fill. It derives from PZX_FillKind with the general base, which keeps it out of the line
// fills and is why it writes its own Clone instead of getting one from PZX_LineFillKind.
class PZX_BlipFillProperty final : public PZX_FillKind<PZX_BlipFillProperty, PZX_FillProperty>
{
public:
    PZX_BlipFillProperty() {}
    PZX_BlipFillProperty(const PZX_BlipFillProperty& other);
    PZX_BlipFillProperty& operator=(const PZX_BlipFillProperty& other);
    void Clone(std::unique_ptr<PZX_FillProperty>& out) const override { out.reset(new PZX_BlipFillProperty(*this)); }

    PZ_Utils::OptionalImpl<uint32_t> dpi;
    PZ_Utils::OptionalImpl<bool> rotWithShape;
    // PZX_Blip is only declared in this header, which is enough to hold a shared_ptr. Copying one
    // needs the full type, so the copy operations and Merge are defined in the .cpp, which
    // includes PZX_Blip.h.
    boost::shared_ptr<PZX_Blip> blip;
    boost::shared_ptr<PZX_RelativeRect> srcRect;
    // Empty when the file names neither stretch nor tile.
    boost::shared_ptr<PZX_FillModePropertyBase> fillMode;
    void Merge(const PZX_BlipFillProperty& src);
};

// Carries no data; its kind is the whole message. Like a picture fill it isn't a line fill, so it
// has the general accept pair only.
class PZX_GroupFillProperty final : public PZX_FillKind<PZX_GroupFillProperty, PZX_FillProperty>
{
public:
    void Clone(std::unique_ptr<PZX_FillProperty>& out) const override { out.reset(new PZX_GroupFillProperty(*this)); }
    // Empty but required: PZX_FillProperty::TryMerge names this kind in its chain, and two group
    // fills have to count as merged although nothing changes.
    void Merge(const PZX_GroupFillProperty&) {}
};

} // namespace PZX_Engine
} // namespace ORX
