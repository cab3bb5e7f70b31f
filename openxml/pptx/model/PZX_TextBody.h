#pragma once
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZ_PrimitiveType.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"
#include "openxml/pptx/model/PZ_UtilsOptional.h"

namespace ORX {
namespace PZX_Engine {

// The text of a shape: body properties, list style and paragraphs, each
// paragraph with its runs, line breaks and fields in document order.

class PZX_NoAutofit;
class PZX_NormAutofit;
class PZX_SpAutofit;
class PZX_TextAutofitChoiceVisitor
{
public:
    virtual void visit(PZX_NoAutofit&) = 0;
    virtual void visit(PZX_NormAutofit&) = 0;
    virtual void visit(PZX_SpAutofit&) = 0;

protected:
    ~PZX_TextAutofitChoiceVisitor() {}
};
class PZX_TextAutofitChoiceConstVisitor
{
public:
    virtual void visit(const PZX_NoAutofit&) = 0;
    virtual void visit(const PZX_NormAutofit&) = 0;
    virtual void visit(const PZX_SpAutofit&) = 0;

protected:
    ~PZX_TextAutofitChoiceConstVisitor() {}
};

class PZX_TextAutofitChoice : public PZX_Base, public PZ_Utils::Clonable<PZX_TextAutofitChoice, PZ_Utils::Void>
{
public:
    virtual void accept(PZX_TextAutofitChoiceVisitor& v) = 0;
    virtual void accept(PZX_TextAutofitChoiceConstVisitor& v) const = 0;
};
template <class D>
using PZX_TextAutofitKind =
    PZX_Kind<D, PZX_TextAutofitChoice, PZX_TextAutofitChoiceVisitor, PZX_TextAutofitChoiceConstVisitor>;

class PZX_NoAutofit final : public PZX_TextAutofitKind<PZX_NoAutofit>
{
};
class PZX_SpAutofit final : public PZX_TextAutofitKind<PZX_SpAutofit>
{
};
// Font scale and line-spacing reduction in thousandths of a percent.
class PZX_NormAutofit final : public PZX_TextAutofitKind<PZX_NormAutofit>
{
public:
    PZ_Utils::OptionalImpl<PZ_Utils::PZ_PrimitiveType<unsigned int, 1000, 100000>> fontScale;
    PZ_Utils::OptionalImpl<PZ_Utils::PZ_PrimitiveType<unsigned int, 0, 13200000>> lnSpcReduction;
};

// bodyPr: one optional member per attribute kept (insets and rot as given),
// then the autofit choice. A copy clones the autofit choice.
class PZX_TextBodyProps : public PZX_Base
{
public:
    // The model's numbering, not the schema's.
    enum TextAnchoringType { AnchorJustified, AnchorBottom, AnchorDistributed, AnchorTop, AnchorCenter };
    enum TextHorzOverflowType { HorzOverflow, HorzClip };
    enum TextVerticalType {
        VertRotated270, VertVertical, VertMongolian, VertWordArtRtl, VertEastAsian, VertHorizontal, VertWordArt
    };
    enum TextVertOverflowType { VertOverflowEllipsis, VertOverflowOverflow, VertOverflowClip };
    enum TextWrappingType { WrapNone, WrapSquare };

    PZX_TextBodyProps() {}
    PZX_TextBodyProps(const PZX_TextBodyProps& other);
    PZX_TextBodyProps& operator=(const PZX_TextBodyProps& other);

    PZ_Utils::OptionalImpl<TextAnchoringType> anchor;
    PZ_Utils::OptionalImpl<bool> anchorCtr;
    PZ_Utils::OptionalImpl<int32_t> bIns;
    PZ_Utils::OptionalImpl<bool> compatLnSpc;
    PZ_Utils::OptionalImpl<bool> forceAA;
    PZ_Utils::OptionalImpl<bool> fromWordArt;
    PZ_Utils::OptionalImpl<TextHorzOverflowType> horzOverflow;
    PZ_Utils::OptionalImpl<int32_t> lIns;
    PZ_Utils::OptionalImpl<int32_t> numCol;
    PZ_Utils::OptionalImpl<int32_t> rIns;
    PZ_Utils::OptionalImpl<int32_t> rot;
    PZ_Utils::OptionalImpl<bool> rtlCol;
    PZ_Utils::OptionalImpl<bool> spcFirstLastPara;
    PZ_Utils::OptionalImpl<int32_t> tIns;
    PZ_Utils::OptionalImpl<bool> upright;
    PZ_Utils::OptionalImpl<TextVerticalType> vert;
    PZ_Utils::OptionalImpl<TextVertOverflowType> vertOverflow;
    PZ_Utils::OptionalImpl<TextWrappingType> wrap;
    boost::shared_ptr<PZX_TextAutofitChoice> autofit;
};

// A paragraph: its properties, its elements, the properties of its end
// mark.
class PZX_TextPara : public PZX_Base
{
public:
    boost::shared_ptr<PZX_TextParaProps> pPr;
    PZX_TextElemCollection elements;
    boost::shared_ptr<PZX_TextCharProps> endParaRPr;
};

class PZX_TextBody : public PZX_Base
{
public:
    PZX_TextBodyProps bodyPr;
    boost::shared_ptr<PZX_TextListStyle> lstStyle;
    PZ_Utils::StlCollectionWrapper<std::vector, PZX_TextPara> paragraphs;
};

} // namespace PZX_Engine
} // namespace ORX
