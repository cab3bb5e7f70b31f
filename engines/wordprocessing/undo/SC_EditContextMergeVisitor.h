#pragma once
#include "engines/wordprocessing/undo/SC_EditContext.h"

namespace ORX {
namespace SCEngine {

// Decides whether a new edit continues the top undo step, by double dispatch:
// the top context's Accept picks the Visit of its kind, which hands a second
// visitor typed on that kind to the new context's Accept. Only typing after
// typing and repeated single-character removals merge; the top context then
// describes both edits.
class SC_EditContextMergeVisitor : public SC_EditContextVisitor
{
public:
    // added lives in the new package for the whole merge.
    explicit SC_EditContextMergeVisitor(SC_EditContext& added) : m_added(added) {}

    // The second step, typed on the top context's kind T.
    template <class T>
    class SC_EditContextMergeVisitor2;

    bool Visit(SC_AddCharContext& top) override;
    bool Visit(SC_AddCharContext_MultiRange& top) override;
    bool Visit(SC_RangeReplacedContext& top) override;
    bool Visit(SC_ReplaceAllContext& top) override;
    bool Visit(SC_AddParagraphContext& top) override;
    bool Visit(SC_AddParagraphContext_MultiRange& top) override;
    bool Visit(SC_RemoveCharContext& top) override;
    bool Visit(SC_RemoveCharRangeContext& top) override;
    bool Visit(SC_RemoveCharRangeContext_MultiRange& top) override;
    bool Visit(SC_UpdateCharPropsContext& top) override;
    bool Visit(SC_UpdateParaPropsContext& top) override;
    bool Visit(SC_ReplaceCharContext& top) override;
    bool Visit(SC_AddPictureContext& top) override;
    bool Visit(SC_UpdateAdvancedPropsContext& top) override;

private:
    template <class T>
    bool visitTop(T& top);

    SC_EditContext& m_added;
};

// Merges the new context into the top one; defined for the mergeable pairs
// only.
template <class A, class B>
bool MergeEditContexts(A& top, B& added);

} // namespace SCEngine
} // namespace ORX
