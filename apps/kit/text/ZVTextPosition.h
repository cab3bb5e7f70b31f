#pragma once
#include <cstdint>

#include "platform/controls/PfTextInput.h"

// A position of the editors' text views: one character offset into the
// view's text, which can be changed in place. A negative value stands at
// the start for the platform.
class ZVTextPosition : public pf::TextPosition
{
public:
    explicit ZVTextPosition(int32_t value = 0);
    int32_t value() const { return m_value; }
    void setValue(int32_t value);
    // 0 when both values are equal, 1 when the other's is less, else -1.
    int compareWith(const ZVTextPosition& other) const;

private:
    int32_t m_value;
};

// A pair of positions that the range made and keeps: start may lie after
// end. Setting a value changes the very position object start() or end()
// returned.
class ZVTextRange : public pf::TextRange
{
public:
    explicit ZVTextRange(int32_t start = 0, int32_t end = 0);
    ZVTextPosition& zvStart() const;
    ZVTextPosition& zvEnd() const;
    void setStartValue(int32_t value) { zvStart().setValue(value); }
    void setEndValue(int32_t value) { zvEnd().setValue(value); }
    // The distance between the two values, whichever comes first.
    uint32_t length() const;
    bool isEmpty() const { return zvStart().value() == zvEnd().value(); }
};
