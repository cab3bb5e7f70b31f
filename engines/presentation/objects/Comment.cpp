/*
 * Offers a comment's text, position and size from the child records of its container. A
 * PptCommentAtom holds the index and the anchor; PptCString children are told apart by instance, 1
 * for the text and 2 for the initials. Nothing is cached, so each call searches the children
 * again. The size is computed from index and initials, and the center methods convert between
 * anchor and center with it.
 */
#include "engines/presentation/objects/Comment.h"

#include <cstdio>
#include <memory>

#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/ObjectVisitor.h"
#include "engines/presentation/objects/PptRecordCatcher.h"
#include "engines/presentation/objects/TypeQueries.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace PZEngine {
namespace {

bool isTextString(const PZ_Object& child, uint32_t instance)
{
    const PptCString* text = recordOf<PptCString>(child);
    return text && static_cast<uint32_t>(text->getInstance()) == instance;
}

// Replaces every occurrence of the pattern (not empty) from left to right;
// replacements are not searched again.
void findAndReplace(CsString& s, const CsString& pattern, const CsString& replacement)
{
    // An empty pattern would match everywhere without moving p forward, so the loop would never
    // end.
    const uint32_t n = pattern.m_ulCount;
    if (n == 0 || s.m_ulCount < n)
        return;
    CsString result;
    result.reserve(s.m_ulCount);
    uint32_t p = 0;
    uint32_t copied = 0;
    // copied marks the end of the input already handled. Turning CR LF into LF in "a", CR, LF, "b"
    // matches at p = 1, appends "a" and LF, and sets p and copied to 3; the "b" is appended after
    // the loop.
    while (p + n <= s.m_ulCount)
    {
        bool match = true;
        for (uint32_t k = 0; k < n && match; ++k)
            match = s.m_pBuffer[p + k] == pattern.m_pBuffer[k];
        if (!match)
        {
            ++p;
            continue;
        }
        result.append(s.m_pBuffer + copied, p - copied);
        result.append(replacement);
        p += n;
        copied = p;
    }
    // A match moves copied to at least n, so 0 means nothing matched and s can stay as it is.
    if (copied == 0)
        return;
    result.append(s.m_pBuffer + copied, s.m_ulCount - copied);
    s = result;
}

const unsigned short CrLf[] = {'\r', '\n', 0};
const unsigned short Lf[] = {'\n', 0};

CsString textOf(const unsigned short* units)
{
    CsString s;
    s.append(units);
    return s;
}

} // namespace

Comment::Comment(PptCommentContainer& container) : m_container(&container) {}

Comment::~Comment()
{
    delete m_container;
}

const Comment* Comment::queryForType(const PZ_Object& object)
{
    return queryForCommentType(object);
}

EshObject* Comment::getEshObject()
{
    return m_container;
}

void Comment::accept(ObjectVisitor& visitor)
{
    visitor.visit(*this);
}

void Comment::accept(ConstObjectVisitor& visitor) const
{
    visitor.visit(*this);
}

// Returns the first such child. It throws instead of returning null, so callers use the result
// unchecked.
PptCommentAtom* Comment::getCommentAtom() const
{
    const uint32_t count = NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (PptCommentAtom* atom = recordOf<PptCommentAtom>(*GetChild(i)))
            return atom;
    }
    throw CsException(23553);
}

// The search runs on after a hit, so among children with the same instance the last one wins. Null
// means there is none.
PptCString* Comment::getTextAtom(uint32_t instance)
{
    PptCString* found = nullptr;
    const uint32_t count = NumChildren();
    for (uint32_t i = 0; i < count; ++i)
    {
        PptCString* text = recordOf<PptCString>(*GetChild(i));
        if (text && static_cast<uint32_t>(text->getInstance()) == instance)
            found = text;
    }
    return found;
}

const PptCString* Comment::getTextAtom(uint32_t instance) const
{
    return const_cast<Comment*>(this)->getTextAtom(instance);
}

CsPoint<uint32_t> Comment::GetSize() const
{
    const PptCommentAtom* atom = getCommentAtom();
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so it fits.
    char digits[16];
    const int printed = std::snprintf(digits, sizeof digits, "%d", static_cast<int32_t>(atom->m_index));
    const PptCString* initials = getTextAtom(2);
    // A comment without initials is as wide as its index alone.
    const uint64_t units = uint64_t(printed > 0 ? printed : 0) + (initials ? initials->m_text.m_ulCount : 0);
    // Each character counts 100 wide and the height is fixed at 200: index 12 with two initials
    // gives 4 characters and a width of 400. The 64-bit product lets the limit below see the true
    // value.
    const uint64_t width = units * 100;
    return CsPoint<uint32_t>(width > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(width), 200);
}

CsPoint<int32_t> Comment::GetCenter() const
{
    const CsPoint<uint32_t> size = GetSize();
    const PptCommentAtom* atom = getCommentAtom();
    // The anchor is the top left corner: anchor (100, 50) and size 400 by 200 give center (300,
    // 150). The sum is formed in 64 bits so it can be clamped instead of overflowing.
    return CsPoint<int32_t>(Utilities::clampToInt32(int64_t(atom->m_anchor[0]) + size[0] / 2),
                            Utilities::clampToInt32(int64_t(atom->m_anchor[1]) + size[1] / 2));
}

void Comment::SetCenter(const CsPoint<int32_t>& center)
{
    // The size does not depend on the anchor, so subtracting the same halves that GetCenter adds
    // gives the requested center back, unless a coordinate is clamped.
    const CsPoint<uint32_t> size = GetSize();
    PptCommentAtom* atom = getCommentAtom();
    atom->m_anchor[0] = Utilities::clampToInt32(int64_t(center[0]) - size[0] / 2);
    atom->m_anchor[1] = Utilities::clampToInt32(int64_t(center[1]) - size[1] / 2);
}

void Comment::GetText(CsString& out, const PZ_Slide&, const PZ_Presentation&, TTextMode) const
{
    // Cleared first, so a comment without a text record yields an empty string.
    out.clear();
    const PptCString* text = getTextAtom(1);
    if (!text)
        return;
    out.append(text->m_text);
    findAndReplace(out, textOf(CrLf), textOf(Lf));
}

void Comment::SetText(const CsString& text, PZ_Slide&, const PZ_Presentation&)
{
    if (text.m_ulCount == 0)
    {
        const uint32_t count = NumChildren();
        for (uint32_t i = 0; i < count; ++i)
        {
            if (isTextString(*GetChild(i), 1))
            {
                // The deletion shifts the children, so i and count are stale and the loop must end
                // here.
                DeleteChild(i);
                return;
            }
        }
        return;
    }
    PptCString* record = getTextAtom(1);
    if (!record)
    {
        // The new record goes in at index 1, behind the first child, so there must already be one.
        if (NumChildren() == 0)
            throw CsException(23553);
        PptObjectFactory factory;
        factory.init();
        std::unique_ptr<EshObject> made(factory.createObject(PptCString::RecordType, 0));
        PptRecordCatcher<PptCString> catcher;
        if (made)
            made->accept(catcher);
        // Covers both a factory that returned nothing and a record of another type, since the
        // catcher stays null in either case.
        if (!catcher.m_record)
            throw CsException(1009);
        catcher.m_record->setInstance(1);
        std::unique_ptr<GenericObject> holder(new GenericObject(*made));
        // Released only once the holder exists, and the holder only after InsertChild returns, so
        // an exception in between still frees the record.
        made.release();
        InsertChild(*holder, 1);
        holder.release();
        record = catcher.m_record;
    }
    CsString stored(text);
    // Line ends are stored as CR LF, the reverse of the conversion in GetText. It works on a copy
    // because the replacement edits its string in place.
    findAndReplace(stored, textOf(Lf), textOf(CrLf));
    record->m_text = stored;
}

} // namespace PZEngine
} // namespace ORX
