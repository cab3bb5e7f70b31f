#pragma once
#include <cstdint>
#include <vector>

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
struct MetaFieldT;
struct UrlInfoT;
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

// The styled text of a shape. The text lives in the PowerPoint records of
// the shape's client text box (its first child of type 0xF00D), or, when the
// box holds an outline reference, in that outline text of the slide; a
// WordArt shape's text is its text-path string. The n-th hyperlink
// container (0xFF2) of a box goes with its n-th range record (0xFDF). The
// five optional values live in the shape's property table (text anchor,
// wrap, text rotation, fit-shape-to-text, bullet flag): empty when absent,
// deleted by an empty value.
class DefaultStyledTextable : public StyledTextable
{
public:
    // The characters and bytes records of the box itself (8-bit text read
    // in code page 1252); outline references are not followed.
    void GetText(CsString& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                 TTextMode mode) const override;
    // Does nothing: the plain form cannot carry formatting.
    void SetText(const CsString& text, PZ_Slide& slide, const PZ_Presentation& presentation) override;
    // Whether the rich reading yields no characters and no fields.
    bool IsTextEmpty(const PZ_Slide& slide, const PZ_Presentation& presentation, TTextMode mode) const override;
    // The box's header type, or the outline text's type for a reference;
    // -1 without either.
    PptTextType GetTextType(const PZ_Slide& slide, const PZ_Presentation& presentation) const override;
    void GetText(PZ_RichTextBase& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                 TTextMode mode) const override;
    // Replaces the text: the outline text for a reference (the box stays),
    // else the box's records (made with a header of type 4 when missing);
    // the header never changes.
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

    // The hyperlinks of a text box: per pair of the n-th 0xFF2 container
    // (with its first 0xFF3 action) and the n-th 0xFDF range, the link id,
    // its range and the URL text the presentation holds for it (empty when
    // the table lacks the id).
    static void GatherUrlInfo(const PZ_Object& box, const PZ_Presentation& presentation,
                              std::vector<UrlInfoT>& out);
    // Deletes the box's slide-number records and appends one per position;
    // given the other fields too, their records are replaced as well and
    // all of them written, in the order of their positions, where the first
    // of them stood.
    static void SetSlideNumberAtoms(PZ_Object& box, const std::vector<int>& positions,
                                    const std::vector<MetaFieldT>* others = nullptr);
    // Gives each hyperlink pair the range of the first link to its
    // hyperlink not taken by an earlier pair; a pair whose link is gone, or
    // that lacks its action or range, is deleted; a link left without a pair
    // gets a new one. The links' ids are those of the presentation's table.
    static void SetUrlAtoms(PZ_Object& box, const std::vector<UrlInfoT>& links);
    // The links with the ids of the presentation's hyperlinks to their
    // addresses (a new entry for an address it lacks); a link to an address
    // that no hyperlink can be made for is left out.
    static std::vector<UrlInfoT> ResolveLinks(const std::vector<UrlInfoT>& links,
                                              const PZ_Presentation& presentation);
};

} // namespace PZEngine
} // namespace ORX
