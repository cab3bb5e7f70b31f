/*
 * Turns the runtime kinds of two edit contexts into one statically typed mergePair call. The outer
 * visitor learns the top context's kind and builds an inner visitor typed on it; the added
 * context's Accept then supplies the second kind. Overload resolution does the rest: a pair with
 * its own mergePair overload reaches Merge through MergeEditContexts, and other pairs fall to the
 * template that answers false. The result travels back unchanged through both Accept calls.
 */
#include "engines/wordprocessing/undo/SC_EditContextMergeVisitor.h"

#include "engines/wordprocessing/undo/SC_EditContexts.h"

namespace ORX {
namespace SCEngine {

// These specializations have to come before the mergePair overloads that call them, since a
// specialization must be declared before a use that would instantiate the primary template.
template <>
bool MergeEditContexts<SC_AddCharContext, SC_AddCharContext>(SC_AddCharContext& top, SC_AddCharContext& added)
{
    return top.Merge(added);
}

// The pair is routed like the mergeable ones, but its Merge returns false, so a replaced character
// after typing still starts a new step.
template <>
bool MergeEditContexts<SC_AddCharContext, SC_ReplaceCharContext>(SC_AddCharContext& top, SC_ReplaceCharContext& added)
{
    return top.Merge(added);
}

template <>
bool MergeEditContexts<SC_RemoveCharContext, SC_RemoveCharContext>(SC_RemoveCharContext& top,
                                                                   SC_RemoveCharContext& added)
{
    return top.Merge(added);
}

namespace {

// Every pair of kinds but the mergeable ones starts a new step.
template <class A, class B>
bool mergePair(A&, B&)
{
    return false;
}

// A non-template overload wins over the equally good template above. It must be declared before
// the inner visitor: argument-dependent lookup does not search an unnamed namespace, so an
// overload added further down would be missed and its pair would quietly never merge.
bool mergePair(SC_AddCharContext& top, SC_AddCharContext& added)
{
    return MergeEditContexts(top, added);
}

bool mergePair(SC_AddCharContext& top, SC_ReplaceCharContext& added)
{
    return MergeEditContexts(top, added);
}

bool mergePair(SC_RemoveCharContext& top, SC_RemoveCharContext& added)
{
    return MergeEditContexts(top, added);
}

} // namespace

template <class T>
class SC_EditContextMergeVisitor::SC_EditContextMergeVisitor2 : public SC_EditContextVisitor
{
public:
    // Keeps a reference only; the visitor lives on the stack for a single Accept call.
    explicit SC_EditContextMergeVisitor2(T& top) : m_top(top) {}

    // The bodies look alike, but each passes a different static type for added, so each selects
    // its own mergePair. A new context kind needs a slot here and in the outer visitor.
    bool Visit(SC_AddCharContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_AddCharContext_MultiRange& added) override { return mergePair(m_top, added); }
    bool Visit(SC_RangeReplacedContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_ReplaceAllContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_AddParagraphContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_AddParagraphContext_MultiRange& added) override { return mergePair(m_top, added); }
    bool Visit(SC_RemoveCharContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_RemoveCharRangeContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_RemoveCharRangeContext_MultiRange& added) override { return mergePair(m_top, added); }
    bool Visit(SC_UpdateCharPropsContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_UpdateParaPropsContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_ReplaceCharContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_AddPictureContext& added) override { return mergePair(m_top, added); }
    bool Visit(SC_UpdateAdvancedPropsContext& added) override { return mergePair(m_top, added); }

private:
    T& m_top;
};

template <class T>
bool SC_EditContextMergeVisitor::visitTop(T& top)
{
    // Example: with typing on top and a removal added, T is SC_AddCharContext, the removal's
    // Accept calls Visit(SC_RemoveCharContext&), and the template mergePair returns false.
    SC_EditContextMergeVisitor2<T> second(top);
    return m_added.Accept(second);
}

bool SC_EditContextMergeVisitor::Visit(SC_AddCharContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_AddCharContext_MultiRange& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_RangeReplacedContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_ReplaceAllContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_AddParagraphContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_AddParagraphContext_MultiRange& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_RemoveCharContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_RemoveCharRangeContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_RemoveCharRangeContext_MultiRange& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_UpdateCharPropsContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_UpdateParaPropsContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_ReplaceCharContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_AddPictureContext& top) { return visitTop(top); }
bool SC_EditContextMergeVisitor::Visit(SC_UpdateAdvancedPropsContext& top) { return visitTop(top); }

} // namespace SCEngine
} // namespace ORX
