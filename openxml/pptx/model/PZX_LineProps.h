/*
 * Models the outline of a shape as a set of optional members, so that a line can state some
 * properties and leave others out. Dashes and joins are small class families: a base with accept
 * and TryMerge, a concrete class for each kind, and visitors through which callers reach the
 * concrete type. The line keeps its members in a map keyed by an enum, and the specialisations at
 * the end give the map the C++ type behind each key. Enum order, those specialisations and the
 * indices used in the line's Merge have to agree.
 */
#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"

namespace ORX {
namespace PZX_Engine {

// DrawingML line properties: dashes, joins, line ends and the line itself,
// whose members live in a copyable property map (a copy clones each).

class PZX_PresetLineDashProperties;
class PZX_CustomLineDashPropertiesList;
// Gives callers the concrete dash behind a base reference without a cast. A new dash kind needs an
// overload here, in the const twin and in both Def classes, or visitors derived from those stay
// abstract.
class PZX_LineDashPropertiesVisitor
{
public:
    virtual void visit(PZX_PresetLineDashProperties&) = 0;
    virtual void visit(PZX_CustomLineDashPropertiesList&) = 0;

protected:
    // Protected and not virtual: a visitor can't be deleted through this interface, so its owner
    // destroys it as its own type.
    ~PZX_LineDashPropertiesVisitor() {}
};
class PZX_LineDashPropertiesConstVisitor
{
public:
    virtual void visit(const PZX_PresetLineDashProperties&) = 0;
    virtual void visit(const PZX_CustomLineDashPropertiesList&) = 0;

protected:
    ~PZX_LineDashPropertiesConstVisitor() {}
};
// Empty bodies let a derived visitor override only the kind it cares about. Overriding one
// overload hides the other when visit is called on the derived type itself, but calls through the
// base interface still reach both.
class PZX_LineDashPropertiesDefVisitor : public PZX_LineDashPropertiesVisitor
{
public:
    void visit(PZX_PresetLineDashProperties&) override {}
    void visit(PZX_CustomLineDashPropertiesList&) override {}
};
class PZX_LineDashPropertiesDefConstVisitor : public PZX_LineDashPropertiesConstVisitor
{
public:
    void visit(const PZX_PresetLineDashProperties&) override {}
    void visit(const PZX_CustomLineDashPropertiesList&) override {}
};

// Holders know a dash only by this base, so copying a line depends on cloning to keep the concrete
// kind; a plain copy through the base would lose it.
class PZX_LineDashPropertiesBase : public PZX_Base,
                                   public PZ_Utils::Clonable<PZX_LineDashPropertiesBase, PZ_Utils::Void>
{
public:
    // These names let generic code get from the base type to its do-nothing visitors; the join
    // base offers the same pair.
    typedef PZX_LineDashPropertiesDefVisitor DefVisitor;
    typedef PZX_LineDashPropertiesDefConstVisitor DefConstVisitor;
    virtual void accept(PZX_LineDashPropertiesVisitor& v) = 0;
    virtual void accept(PZX_LineDashPropertiesConstVisitor& v) const = 0;
    // Tried preset, then custom list.
    bool TryMerge(const PZX_LineDashPropertiesBase& src);
};

class PZX_PresetLineDashProperties final
    : public PZX_Kind<PZX_PresetLineDashProperties, PZX_LineDashPropertiesBase, PZX_LineDashPropertiesVisitor,
                      PZX_LineDashPropertiesConstVisitor>
{
public:
    // The model's numbering, not the schema's.
    enum PresetLineDashVal { dashDot, solid, sysDashDotDot, lgDash, sysDashDot, lgDashDotDot, dash, sysDot, sysDash,
                             lgDashDot, dot };
    // There is no default constructor, so a preset dash starts with a value the caller chose.
    // Readers have to map by name: dashDot is 0 here and solid is 1.
    explicit PZX_PresetLineDashProperties(PresetLineDashVal value) : val(value) {}
    PZ_Utils::OptionalImpl<PresetLineDashVal> val;
    void Merge(const PZX_PresetLineDashProperties& src);
};

// One dash stop: dash and space lengths.
class PZX_CustomLineDashProperties : public PZX_Base
{
public:
    int32_t d = 0;
    int32_t sp = 0;
};

class PZX_CustomLineDashPropertiesList final
    : public PZX_Kind<PZX_CustomLineDashPropertiesList, PZX_LineDashPropertiesBase, PZX_LineDashPropertiesVisitor,
                      PZX_LineDashPropertiesConstVisitor>
{
public:
    // Has to be spelled out, because declaring the copy constructor suppresses the implicit
    // default one.
    PZX_CustomLineDashPropertiesList() {}
    PZX_CustomLineDashPropertiesList(const PZX_CustomLineDashPropertiesList& other);
    PZX_CustomLineDashPropertiesList& operator=(const PZX_CustomLineDashPropertiesList& other);
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_CustomLineDashProperties> stops;
    // The stops become a copy of the other's.
    void Merge(const PZX_CustomLineDashPropertiesList& src);
};

class PZX_BevelLineJoin;
class PZX_RoundLineJoin;
class PZX_MiterLineJoin;
// Works as the dash visitors do, with three kinds: a class deriving directly from this one must
// handle them all, while one deriving from the Def version may pick.
class PZX_LineJoinPropertiesVisitor
{
public:
    virtual void visit(PZX_BevelLineJoin&) = 0;
    virtual void visit(PZX_RoundLineJoin&) = 0;
    virtual void visit(PZX_MiterLineJoin&) = 0;

protected:
    ~PZX_LineJoinPropertiesVisitor() {}
};
class PZX_LineJoinPropertiesConstVisitor
{
public:
    virtual void visit(const PZX_BevelLineJoin&) = 0;
    virtual void visit(const PZX_RoundLineJoin&) = 0;
    virtual void visit(const PZX_MiterLineJoin&) = 0;

protected:
    ~PZX_LineJoinPropertiesConstVisitor() {}
};
class PZX_LineJoinPropertiesDefVisitor : public PZX_LineJoinPropertiesVisitor
{
public:
    void visit(PZX_BevelLineJoin&) override {}
    void visit(PZX_RoundLineJoin&) override {}
    void visit(PZX_MiterLineJoin&) override {}
};
class PZX_LineJoinPropertiesDefConstVisitor : public PZX_LineJoinPropertiesConstVisitor
{
public:
    void visit(const PZX_BevelLineJoin&) override {}
    void visit(const PZX_RoundLineJoin&) override {}
    void visit(const PZX_MiterLineJoin&) override {}
};

// Same pattern as the dash base: one pointer type for all joins, cloned on copy, with the concrete
// kind reached through accept or TryMerge.
class PZX_LineJoinPropertiesBase : public PZX_Base,
                                   public PZ_Utils::Clonable<PZX_LineJoinPropertiesBase, PZ_Utils::Void>
{
public:
    typedef PZX_LineJoinPropertiesDefVisitor DefVisitor;
    typedef PZX_LineJoinPropertiesDefConstVisitor DefConstVisitor;
    virtual void accept(PZX_LineJoinPropertiesVisitor& v) = 0;
    virtual void accept(PZX_LineJoinPropertiesConstVisitor& v) const = 0;
    // Tried bevel, round, miter.
    bool TryMerge(const PZX_LineJoinPropertiesBase& src);
};

// Spares the three joins from repeating the base and visitor arguments; D is the deriving class
// itself.
template <class D>
using PZX_LineJoinKind =
    PZX_Kind<D, PZX_LineJoinPropertiesBase, PZX_LineJoinPropertiesVisitor, PZX_LineJoinPropertiesConstVisitor>;

class PZX_BevelLineJoin final : public PZX_LineJoinKind<PZX_BevelLineJoin>
{
public:
    // A bevel has no settings, so there is nothing to take over; the method gives it the same
    // interface as the miter join.
    void Merge(const PZX_BevelLineJoin&) {}
};
class PZX_RoundLineJoin final : public PZX_LineJoinKind<PZX_RoundLineJoin>
{
public:
    void Merge(const PZX_RoundLineJoin&) {}
};
class PZX_MiterLineJoin final : public PZX_LineJoinKind<PZX_MiterLineJoin>
{
public:
    // Optional, so a miter join that states no limit stays distinct from one that states a limit
    // of zero.
    PZ_Utils::OptionalImpl<PZ_Utils::PositivePercentage> lim;
    void Merge(const PZX_MiterLineJoin& src);
};

class PZX_LineEndProps : public PZX_Base
{
public:
    // The model's numbering, not the schema's.
    enum LineEndTypeVal { none, diamond, triangle, stealth, arrow, oval };
    // Unscoped enumerators share the class's scope, so the prefixes keep the medium, small and
    // large of width and length from clashing. Medium is 0 in both.
    enum LineEndWidthVal { wMed, wSm, wLg };
    enum LineEndLengthVal { lenMed, lenSm, lenLg };
    // Each part is optional by itself, so an end that states only its type can be told from one
    // that also sets a size.
    PZ_Utils::OptionalImpl<LineEndLengthVal> len;
    PZ_Utils::OptionalImpl<LineEndWidthVal> w;
    PZ_Utils::OptionalImpl<LineEndTypeVal> type;
    void Merge(const PZX_LineEndProps& src);
};

// The line: member 0 fill, 1 dash, 2 join, 3 head end, 4 tail end, 5 width
// in EMU, 6 cap, 7 compound type, 8 pen alignment. A member holding an empty
// pointer counts as missing.
class PZX_LineProps : public PZX_Base
{
public:
    // The order is a contract: the position of each name is the index used by Merge and by the
    // member types below, for example w is 5 and cap is 6. Inserting a name in the middle shifts
    // all the later ones.
    enum class OptionalMembers { fill, dash, join, headEnd, tailEnd, w, cap, cmpd, algn };
    // The model's numbering, not the schema's.
    enum LineCapVal { flat, sq, rnd };
    // The value 0 is tri, not the single line sng, which is 1; a zeroed variable is therefore not
    // a plain line.
    enum CompoundLineVal { tri, sng, thinThick, dbl, thickThin };
    enum PenAlignmentVal { ctr, in };

    // A key that is absent means the line doesn't state that property, which differs from stating
    // a default value.
    PZ_Utils::CopyableAnyMap<OptionalMembers> members;
    // Overlays the other line member by member.
    void Merge(const PZX_LineProps& src);
};

} // namespace PZX_Engine

namespace PZ_Utils {
// Records the C++ type stored under key N; for example 6 maps to LineCapVal. The specialisations
// must sit in the namespace of the primary template and after PZX_LineProps, whose nested enums
// they name.
#define ZV_LINE_MEMBER(N, T)                                                                                           \
    template <>                                                                                                        \
    struct AnyMapHelper<PZX_Engine::PZX_LineProps::OptionalMembers, N>                                                 \
    {                                                                                                                  \
        typedef T ElementType;                                                                                         \
    };
// Entries 3 and 4 have the same type, so swapping head and tail end would still compile; only the
// enum order tells them apart.
ZV_LINE_MEMBER(0, boost::shared_ptr<PZX_Engine::PZX_LineFillProperty>)
ZV_LINE_MEMBER(1, boost::shared_ptr<PZX_Engine::PZX_LineDashPropertiesBase>)
ZV_LINE_MEMBER(2, boost::shared_ptr<PZX_Engine::PZX_LineJoinPropertiesBase>)
ZV_LINE_MEMBER(3, boost::shared_ptr<PZX_Engine::PZX_LineEndProps>)
ZV_LINE_MEMBER(4, boost::shared_ptr<PZX_Engine::PZX_LineEndProps>)
ZV_LINE_MEMBER(5, LineWidth)
ZV_LINE_MEMBER(6, PZX_Engine::PZX_LineProps::LineCapVal)
ZV_LINE_MEMBER(7, PZX_Engine::PZX_LineProps::CompoundLineVal)
ZV_LINE_MEMBER(8, PZX_Engine::PZX_LineProps::PenAlignmentVal)
#undef ZV_LINE_MEMBER
} // namespace PZ_Utils
} // namespace ORX
