/*
 * Gives a comment record its zeroed start and a full copy by assignment.
 */
#include "formats/powerpoint/PptCommentAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

#include <cstring>

PptCommentAtom::PptCommentAtom() : PptAtom(RecordType, 0)
{
    clearFields();
}

PptCommentAtom::PptCommentAtom(const EshHeader& header) : PptAtom(header)
{
    clearFields();
}

void PptCommentAtom::clearFields()
{
    m_index = 0;
    // A zeroed tm has day of the month 0, so it is no calendar date until it is filled.
    std::memset(&m_time, 0, sizeof m_time);
    m_milliseconds[0] = m_milliseconds[1] = 0;
    m_anchor = CsPoint<int32_t>(0, 0);
}

PptCommentAtom& PptCommentAtom::operator=(const PptCommentAtom& other)
{
    if (this == &other)
        return *this;
    PptAtom::operator=(other);
    m_index = other.m_index;
    m_time = other.m_time;
    m_milliseconds[0] = other.m_milliseconds[0];
    m_milliseconds[1] = other.m_milliseconds[1];
    m_anchor = other.m_anchor;
    return *this;
}

PPT_RECORD_ACCEPT(PptCommentAtom)
