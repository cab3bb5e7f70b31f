#pragma once
#include <cstdint>

#include "engines/presentation/objects/PZ_Object.h"
#include "formats/powerpoint/PptTypes.h"
#include "foundation/engine/ObjectOrNothing.h"

class CsString;
class EshShape;

// Text-box property values as the property table stores them.
typedef int32_t EshTextAnchorEnums;
typedef int32_t EshWrapStyleEnums;
typedef int32_t EshTextRotateEnums;

namespace ORX {
namespace PZEngine {

class PZ_Slide;
class PZ_Presentation;
class PZ_RichText;
class PZ_RichTextBase;
// How text is read for a purpose (the presentation engine's text modes);
// the capabilities pass it through unchanged.
enum TTextMode : int32_t;

// The object holds plain text.
class Textable : public virtual PZ_Object
{
public:
    static Textable* queryForCapability(PZ_Object& object);

    // Whether GetText answers an empty string.
    virtual bool IsTextEmpty(const PZ_Slide& slide, const PZ_Presentation& presentation, TTextMode mode) const;
    virtual void GetText(CsString& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                         TTextMode mode) const = 0;
    virtual void SetText(const CsString& text, PZ_Slide& slide, const PZ_Presentation& presentation) = 0;
};

// The object holds styled text in a text box, with the text box's optional
// properties.
class StyledTextable : public Textable
{
public:
    static StyledTextable* queryForCapability(PZ_Object& object);
    static const StyledTextable* queryForCapability(const PZ_Object& object);

    using Textable::GetText;
    using Textable::SetText;

    // Whether the text box refers to a text of the slide's outline.
    virtual bool IsOutlineText() const;
    virtual PptTextType GetTextType(const PZ_Slide& slide, const PZ_Presentation& presentation) const = 0;
    virtual void GetText(PZ_RichTextBase& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                         TTextMode mode) const = 0;
    virtual void SetText(const PZ_RichText& text, PZ_Slide& slide, const PZ_Presentation& presentation) = 0;
    virtual ObjectOrNothing<EshTextAnchorEnums> GetTextAnchor() const = 0;
    virtual void SetTextAnchor(const ObjectOrNothing<EshTextAnchorEnums>& value) = 0;
    virtual ObjectOrNothing<EshWrapStyleEnums> GetTextWrap() const = 0;
    virtual void SetTextWrap(const ObjectOrNothing<EshWrapStyleEnums>& value) = 0;
    virtual ObjectOrNothing<bool> GetFitShapeToText() const = 0;
    virtual void SetFitShapeToText(const ObjectOrNothing<bool>& value) = 0;
    virtual ObjectOrNothing<EshTextRotateEnums> GetTextRotate90() const = 0;
    virtual void SetTextRotate90(const ObjectOrNothing<EshTextRotateEnums>& value) = 0;
    virtual void SetBullet(const ObjectOrNothing<bool>& value) = 0;
    virtual ObjectOrNothing<bool> GetBullet() const = 0;
    // The index of the first outline reference in the text box; empty when
    // there is no text box or no reference.
    virtual ObjectOrNothing<uint32_t> GetOutlineTextIndex() const = 0;
};

// The styled text of a shape with a client text box. The five optional
// values live in the shape's property table (text anchor, wrap, text
// rotation, fit-shape-to-text, bullet flag): empty when absent, deleted by an
// empty value. The text bodies, which need the slide's text model, answer
// CsException 1009 (not available) for now.
class DefaultStyledTextable : public StyledTextable
{
public:
    void GetText(CsString& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                 TTextMode mode) const override;
    void SetText(const CsString& text, PZ_Slide& slide, const PZ_Presentation& presentation) override;
    PptTextType GetTextType(const PZ_Slide& slide, const PZ_Presentation& presentation) const override;
    void GetText(PZ_RichTextBase& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                 TTextMode mode) const override;
    void SetText(const PZ_RichText& text, PZ_Slide& slide, const PZ_Presentation& presentation) override;
    ObjectOrNothing<EshTextAnchorEnums> GetTextAnchor() const override;
    void SetTextAnchor(const ObjectOrNothing<EshTextAnchorEnums>& value) override;
    ObjectOrNothing<EshWrapStyleEnums> GetTextWrap() const override;
    void SetTextWrap(const ObjectOrNothing<EshWrapStyleEnums>& value) override;
    ObjectOrNothing<bool> GetFitShapeToText() const override;
    void SetFitShapeToText(const ObjectOrNothing<bool>& value) override;
    ObjectOrNothing<EshTextRotateEnums> GetTextRotate90() const override;
    void SetTextRotate90(const ObjectOrNothing<EshTextRotateEnums>& value) override;
    void SetBullet(const ObjectOrNothing<bool>& value) override;
    ObjectOrNothing<bool> GetBullet() const override;
    ObjectOrNothing<uint32_t> GetOutlineTextIndex() const override;

    virtual EshShape* getShape() = 0;
};

} // namespace PZEngine
} // namespace ORX
