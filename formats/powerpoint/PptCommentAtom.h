#pragma once
#include <cstdint>
#include <ctime>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/geometry/CsPoint.h"

// A comment's index, date and anchor (type 12001). The date is held as a
// calendar time (month 0-11, years since 1900; only seconds to day of the
// week are filled); the record stores the full year and month 1-12. The two
// milliseconds bytes are kept as they were read, whatever their value.
class PptCommentAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x2EE1 };

    PptCommentAtom();
    explicit PptCommentAtom(const EshHeader& header);
    bool accept(EshVisitor& visitor) override;

    PptCommentAtom(const PptCommentAtom&) = delete;
    PptCommentAtom& operator=(const PptCommentAtom& other);

    uint32_t m_index;
    struct tm m_time;
    uint8_t m_milliseconds[2]; // low byte first
    CsPoint<int32_t> m_anchor;

private:
    void clearFields();
};
