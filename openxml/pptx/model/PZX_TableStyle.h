#pragma once
// DrawingML table styles as the model keeps them, the themeable line, fill
// and font styles (given directly or by reference into the theme), and the
// style references with their resolution against a theme's schemes.
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/zvstring.h"
#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_UtilsAnyMap.h"
#include "openxml/pptx/model/PZ_UtilsClonable.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

class PZX_ColorSpec;
class PZX_EffectProps;
class PZX_FillProperty;
class PZX_LineProps;
class PZX_FontCollection;
class PZX_FontScheme;
class PZX_FormatScheme;

// The font collection a font reference names.
struct ST_FontCollectionIndexVal
{
    enum Type { major, minor, none };
};

// A reference into the theme: an index and the colour given with it (empty
// when none). A copy holds a copy of the colour.
template <class T>
class PZX_StyleReference : public PZX_Base
{
public:
    PZX_StyleReference() : idx() {}
    PZX_StyleReference(const PZX_StyleReference& other);
    PZX_StyleReference& operator=(const PZX_StyleReference& other);

    boost::shared_ptr<PZX_ColorSpec> color;
    T idx;
};

// fillRef: 1..999 the format scheme's fill styles, 1001 and up its
// background fills, 0 and 1000 nothing.
class PZX_FillPropsStyleRef : public PZX_StyleReference<unsigned int>
{
public:
    PZ_Utils::OptionalConst<const PZX_FillProperty> GetFillProperty(const PZX_FormatScheme& scheme) const;
};

// lnRef: 1 and up the line styles, 0 nothing.
class PZX_LinePropsStyleRef : public PZX_StyleReference<unsigned int>
{
public:
    PZ_Utils::OptionalConst<const PZX_LineProps> GetLineProps(const PZX_FormatScheme& scheme) const;
};

// effectRef: 1 and up the effect styles, 0 nothing.
class PZX_EffectPropsStyleRef : public PZX_StyleReference<unsigned int>
{
public:
    PZ_Utils::OptionalConst<const PZX_EffectProps> GetEffectProps(const PZX_FormatScheme& scheme) const;
};

// fontRef: the major or minor collection, none nothing.
class PZX_FontStyleRef : public PZX_StyleReference<ST_FontCollectionIndexVal::Type>
{
public:
    PZ_Utils::OptionalConst<const PZX_FontCollection> GetFontCollection(const PZX_FontScheme& scheme) const;
};

// Themeable styles: a value of their own or a reference into the theme.
// Copies never share the held object with their source.
class PZX_ThemeableLineProperty;
class PZX_ThemeableLinePropsStyleRef;
class PZX_ThemeableLineVisitor
{
public:
    virtual void visit(PZX_ThemeableLinePropsStyleRef&) = 0;
    virtual void visit(PZX_ThemeableLineProperty&) = 0;

protected:
    ~PZX_ThemeableLineVisitor() {}
};
class PZX_ThemeableLineConstVisitor
{
public:
    virtual void visit(const PZX_ThemeableLinePropsStyleRef&) = 0;
    virtual void visit(const PZX_ThemeableLineProperty&) = 0;

protected:
    ~PZX_ThemeableLineConstVisitor() {}
};
class PZX_ThemeableLineStyle : public PZX_Base, public PZ_Utils::Clonable<PZX_ThemeableLineStyle, PZ_Utils::Void>
{
public:
    virtual void accept(PZX_ThemeableLineVisitor& v) = 0;
    virtual void accept(PZX_ThemeableLineConstVisitor& v) const = 0;
};
class PZX_ThemeableLineProperty final : public PZX_ThemeableLineStyle
{
public:
    PZX_ThemeableLineProperty();
    PZX_ThemeableLineProperty(const PZX_ThemeableLineProperty& other);
    void accept(PZX_ThemeableLineVisitor& v) override { v.visit(*this); }
    void accept(PZX_ThemeableLineConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<PZX_ThemeableLineStyle>& out) const override;
    boost::shared_ptr<PZX_LineProps> line;
};
class PZX_ThemeableLinePropsStyleRef final : public PZX_ThemeableLineStyle
{
public:
    PZX_ThemeableLinePropsStyleRef();
    PZX_ThemeableLinePropsStyleRef(const PZX_ThemeableLinePropsStyleRef& other);
    void accept(PZX_ThemeableLineVisitor& v) override { v.visit(*this); }
    void accept(PZX_ThemeableLineConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<PZX_ThemeableLineStyle>& out) const override;
    boost::shared_ptr<PZX_LinePropsStyleRef> ref;
};

class PZX_ThemeableFillProperty;
class PZX_ThemeableFillPropsStyleRef;
class PZX_ThemeableFillVisitor
{
public:
    virtual void visit(PZX_ThemeableFillPropsStyleRef&) = 0;
    virtual void visit(PZX_ThemeableFillProperty&) = 0;

protected:
    ~PZX_ThemeableFillVisitor() {}
};
class PZX_ThemeableFillConstVisitor
{
public:
    virtual void visit(const PZX_ThemeableFillPropsStyleRef&) = 0;
    virtual void visit(const PZX_ThemeableFillProperty&) = 0;

protected:
    ~PZX_ThemeableFillConstVisitor() {}
};
class PZX_ThemeableFillStyle : public PZX_Base, public PZ_Utils::Clonable<PZX_ThemeableFillStyle, PZ_Utils::Void>
{
public:
    virtual void accept(PZX_ThemeableFillVisitor& v) = 0;
    virtual void accept(PZX_ThemeableFillConstVisitor& v) const = 0;
};
class PZX_ThemeableFillProperty final : public PZX_ThemeableFillStyle
{
public:
    PZX_ThemeableFillProperty() {}
    PZX_ThemeableFillProperty(const PZX_ThemeableFillProperty& other);
    void accept(PZX_ThemeableFillVisitor& v) override { v.visit(*this); }
    void accept(PZX_ThemeableFillConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<PZX_ThemeableFillStyle>& out) const override;
    void SetFillProperty(const boost::shared_ptr<PZX_FillProperty>& fill) { this->fill = fill; }
    boost::shared_ptr<PZX_FillProperty> fill;
};
class PZX_ThemeableFillPropsStyleRef final : public PZX_ThemeableFillStyle
{
public:
    PZX_ThemeableFillPropsStyleRef();
    PZX_ThemeableFillPropsStyleRef(const PZX_ThemeableFillPropsStyleRef& other);
    void accept(PZX_ThemeableFillVisitor& v) override { v.visit(*this); }
    void accept(PZX_ThemeableFillConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<PZX_ThemeableFillStyle>& out) const override;
    boost::shared_ptr<PZX_FillPropsStyleRef> ref;
};

class PZX_ThemeableFontCollection;
class PZX_ThemeableFontRef;
class PZX_ThemeableFontStyleVisitor
{
public:
    virtual void visit(PZX_ThemeableFontRef&) = 0;
    virtual void visit(PZX_ThemeableFontCollection&) = 0;

protected:
    ~PZX_ThemeableFontStyleVisitor() {}
};
class PZX_ThemeableFontStyleConstVisitor
{
public:
    virtual void visit(const PZX_ThemeableFontRef&) = 0;
    virtual void visit(const PZX_ThemeableFontCollection&) = 0;

protected:
    ~PZX_ThemeableFontStyleConstVisitor() {}
};
class PZX_ThemeableFontStyle : public PZX_Base, public PZ_Utils::Clonable<PZX_ThemeableFontStyle, PZ_Utils::Void>
{
public:
    virtual void accept(PZX_ThemeableFontStyleVisitor& v) = 0;
    virtual void accept(PZX_ThemeableFontStyleConstVisitor& v) const = 0;
};
class PZX_ThemeableFontCollection final : public PZX_ThemeableFontStyle
{
public:
    PZX_ThemeableFontCollection();
    PZX_ThemeableFontCollection(const PZX_ThemeableFontCollection& other);
    void accept(PZX_ThemeableFontStyleVisitor& v) override { v.visit(*this); }
    void accept(PZX_ThemeableFontStyleConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<PZX_ThemeableFontStyle>& out) const override;
    boost::shared_ptr<PZX_FontCollection> font;
};
class PZX_ThemeableFontRef final : public PZX_ThemeableFontStyle
{
public:
    PZX_ThemeableFontRef();
    PZX_ThemeableFontRef(const PZX_ThemeableFontRef& other);
    void accept(PZX_ThemeableFontStyleVisitor& v) override { v.visit(*this); }
    void accept(PZX_ThemeableFontStyleConstVisitor& v) const override { v.visit(*this); }
    void Clone(std::unique_ptr<PZX_ThemeableFontStyle>& out) const override;
    boost::shared_ptr<PZX_FontStyleRef> ref;
};

// A cell's borders, members numbered alphabetically: bottom 0, insideH 1,
// insideV 2, left 3, right 4, tl2br 5, top 6, tr2bl 7. A copy clones them.
class PZX_TableCellBorderStyle : public PZX_Base
{
public:
    enum class OptionalMembers { bottom, insideH, insideV, left, right, tl2br, top, tr2bl };
    typedef boost::shared_ptr<PZX_ThemeableLineStyle> Side;
    void SetBottom(const Side& v);
    void SetInsideH(const Side& v);
    void SetInsideV(const Side& v);
    void SetLeft(const Side& v);
    void SetRight(const Side& v);
    void SetTl2br(const Side& v);
    void SetTop(const Side& v);
    void SetTr2bl(const Side& v);
    PZ_Utils::CopyableAnyMap<OptionalMembers> members;
};

class PZX_TableStyleTextStyle : public PZX_Base
{
public:
    enum OnOffStyleTypeVal { on, off, def };
    PZ_Utils::OptionalImpl<OnOffStyleTypeVal> b;
    PZ_Utils::OptionalImpl<OnOffStyleTypeVal> i;
    boost::shared_ptr<PZX_ColorSpec> color;
    boost::shared_ptr<PZX_ThemeableFontStyle> font;
};

class PZX_TableStyleCellStyle : public PZX_Base
{
public:
    boost::shared_ptr<PZX_ThemeableFillStyle> fill;
    boost::shared_ptr<PZX_TableCellBorderStyle> border;
};

class PZX_TableBackgroundStyle : public PZX_Base
{
public:
    boost::shared_ptr<PZX_ThemeableFillStyle> fill;
};

class PZX_TablePartStyle : public PZX_Base
{
public:
    boost::shared_ptr<PZX_TableStyleTextStyle> text;
    boost::shared_ptr<PZX_TableStyleCellStyle> cell;
};

class PZX_TableStyle;
class PZX_TableStyleId;
class PZX_TableStyleVisitor
{
public:
    virtual void visit(PZX_TableStyle&) = 0;
    virtual void visit(PZX_TableStyleId&) = 0;

protected:
    ~PZX_TableStyleVisitor() {}
};
class PZX_TableStyleConstVisitor
{
public:
    virtual void visit(const PZX_TableStyle&) = 0;
    virtual void visit(const PZX_TableStyleId&) = 0;

protected:
    ~PZX_TableStyleConstVisitor() {}
};
class PZX_TableStyleDefConstVisitor : public PZX_TableStyleConstVisitor
{
public:
    void visit(const PZX_TableStyle&) override {}
    void visit(const PZX_TableStyleId&) override {}
};

// A style a table carries: a full style or a reference by identifier.
class PZX_TableStyleBase : public PZX_Base
{
public:
    virtual void accept(PZX_TableStyleVisitor& v) = 0;
    virtual void accept(PZX_TableStyleConstVisitor& v) const = 0;
};

// One tblStyle. Its parts are numbered band1H 0, band2H 1, band1V 2,
// band2V 3, lastCol 4, firstCol 5, lastRow 6, firstRow 7, seCell 8, swCell 9,
// neCell 10, nwCell 11, wholeTbl 12, tblBg 13 (not the schema's order).
class PZX_TableStyle final : public PZX_TableStyleBase
{
public:
    enum class OptionalMembers {
        band1H, band2H, band1V, band2V, lastCol, firstCol, lastRow, firstRow, seCell, swCell, neCell, nwCell, wholeTbl,
        tblBg
    };
    void accept(PZX_TableStyleVisitor& v) override { v.visit(*this); }
    void accept(PZX_TableStyleConstVisitor& v) const override { v.visit(*this); }
    // The part of a member number below tblBg; null when absent.
    const PZX_TablePartStyle* GetPart(OptionalMembers member) const;
    const PZX_TableBackgroundStyle* GetBackground() const;

    zvstring name;
    zvstring id;
    PZ_Utils::AnyMapBase<OptionalMembers, PZ_Utils::Any, PZ_Utils::AnyImpl> members;
};

// A table's reference to a registered style (empty when none was).
class PZX_TableStyleId final : public PZX_TableStyleBase
{
public:
    void accept(PZX_TableStyleVisitor& v) override { v.visit(*this); }
    void accept(PZX_TableStyleConstVisitor& v) const override { v.visit(*this); }
    boost::shared_ptr<PZX_TableStyle> style;
};

// A table-styles part: its styles in document order and the default.
class PZX_TableStyleList : public PZX_Base
{
public:
    boost::shared_ptr<PZX_TableStyleBase> def;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_TableStyle> styles;
};

} // namespace PZX_Engine

namespace PZ_Utils {
template <int N>
struct AnyMapHelper<PZX_Engine::PZX_TableStyle::OptionalMembers, N>
{
    typedef boost::shared_ptr<PZX_Engine::PZX_TablePartStyle> ElementType;
};
template <>
struct AnyMapHelper<PZX_Engine::PZX_TableStyle::OptionalMembers, 13>
{
    typedef boost::shared_ptr<PZX_Engine::PZX_TableBackgroundStyle> ElementType;
};
template <int N>
struct AnyMapHelper<PZX_Engine::PZX_TableCellBorderStyle::OptionalMembers, N>
{
    typedef boost::shared_ptr<PZX_Engine::PZX_ThemeableLineStyle> ElementType;
};
} // namespace PZ_Utils
} // namespace ORX
