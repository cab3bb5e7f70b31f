#pragma once
#include "engines/presentation/model/UndoManager.h"

namespace ORX {

// The command as a T when it is one, else null. Only kinds whose accept calls
// a visitor overload of their own can be recognised; the others reach the
// generic visit and give null.
template <class T, class Visitor>
const T* commandOfKind(const Command<Visitor>& command)
{
    struct Finder : Visitor
    {
        const T* found = nullptr;
        using Visitor::visit;
        void visit(const T& match) override { found = &match; }
    };
    Finder finder;
    command.accept(finder);
    return finder.found;
}

} // namespace ORX
