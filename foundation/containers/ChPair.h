#pragma once

#include "foundation/base/ChAutoPointable.h"

// Two values kept together. The entry type of ChMap, and used on its own.
// A pair never deletes what a pointer member points to.
template <class A, class B>
class ChPair : public ChAutoPointable
{
public:
    // Members are value-initialised, so numbers and pointers start at zero.
    ChPair() : first(), second() {}
    ChPair(const A& a, const B& b) : first(a), second(b) {}

    A first;
    B second;
};
