#pragma once
#include <cstdint>

#include "engines/presentation/objects/GeometryCapabilities.h"
#include "engines/presentation/objects/TextCapabilities.h"

class PptCommentAtom;
class PptCommentContainer;
class PptCString;

namespace ORX {
namespace PZEngine {

// A comment on a slide. Its children hold the comment container's records
// (the comment atom with index, date and marker position; the strings of
// instance 0 author, 1 text, 2 initials). The marker is a box 200 high whose
// width follows the index and the initials; it can be moved, and the text
// read and replaced (CR LF in the record, LF outside). Owns the container.
class Comment : public virtual PZ_Object, public virtual Visible, public Movable, public Textable
{
public:
    explicit Comment(PptCommentContainer& container);
    ~Comment() override;

    static const Comment* queryForType(const PZ_Object& object);

    CsPoint<int32_t> GetCenter() const override;
    CsPoint<uint32_t> GetSize() const override;
    double GetRotation() const override { return 0; }
    void SetCenter(const CsPoint<int32_t>& center) override;
    using PZ_Object::getEshObject;
    EshObject* getEshObject() override;
    void accept(ObjectVisitor& visitor) override;
    void accept(ConstObjectVisitor& visitor) const override;
    // The unused slide, presentation and mode are those of the interface.
    void GetText(CsString& out, const PZ_Slide& slide, const PZ_Presentation& presentation,
                 TTextMode mode) const override;
    // A non-empty text on a comment without children: CsException 23553.
    void SetText(const CsString& text, PZ_Slide& slide, const PZ_Presentation& presentation) override;

    // The first child holding the comment atom; CsException 23553 when none.
    PptCommentAtom* getCommentAtom() const;
    // The last child string of the record instance, or null.
    PptCString* getTextAtom(uint32_t instance);
    const PptCString* getTextAtom(uint32_t instance) const;

private:
    PptCommentContainer* m_container;
};

} // namespace PZEngine
} // namespace ORX
