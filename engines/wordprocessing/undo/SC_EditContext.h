#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_DocEvent;
class SC_AddCharContext;
class SC_AddCharContext_MultiRange;
class SC_RangeReplacedContext;
class SC_ReplaceAllContext;
class SC_AddParagraphContext;
class SC_AddParagraphContext_MultiRange;
class SC_RemoveCharContext;
class SC_RemoveCharRangeContext;
class SC_RemoveCharRangeContext_MultiRange;
class SC_UpdateCharPropsContext;
class SC_UpdateParaPropsContext;
class SC_ReplaceCharContext;
class SC_AddPictureContext;
class SC_UpdateAdvancedPropsContext;

// Dispatch on the kind of an edit context, one slot per kind.
class SC_EditContextVisitor
{
public:
    virtual bool Visit(SC_AddCharContext& context) = 0;
    virtual bool Visit(SC_AddCharContext_MultiRange& context) = 0;
    virtual bool Visit(SC_RangeReplacedContext& context) = 0;
    virtual bool Visit(SC_ReplaceAllContext& context) = 0;
    virtual bool Visit(SC_AddParagraphContext& context) = 0;
    virtual bool Visit(SC_AddParagraphContext_MultiRange& context) = 0;
    virtual bool Visit(SC_RemoveCharContext& context) = 0;
    virtual bool Visit(SC_RemoveCharRangeContext& context) = 0;
    virtual bool Visit(SC_RemoveCharRangeContext_MultiRange& context) = 0;
    virtual bool Visit(SC_UpdateCharPropsContext& context) = 0;
    virtual bool Visit(SC_UpdateParaPropsContext& context) = 0;
    virtual bool Visit(SC_ReplaceCharContext& context) = 0;
    virtual bool Visit(SC_AddPictureContext& context) = 0;
    virtual bool Visit(SC_UpdateAdvancedPropsContext& context) = 0;

protected:
    ~SC_EditContextVisitor() {}
};

// What one editing operation did, kept with its undo step: it makes the
// document event of the commit, of every undo and of every redo, and decides
// (through a visitor) whether a following edit continues the same step.
class SC_EditContext : public ORX::RefCount
{
public:
    virtual ~SC_EditContext() {}
    virtual ORX::Smart_ptr<SC_DocEvent> ApplyContext() = 0;
    virtual ORX::Smart_ptr<SC_DocEvent> UndoContext() = 0;
    virtual ORX::Smart_ptr<SC_DocEvent> RedoContext() = 0;
    virtual bool Accept(SC_EditContextVisitor& visitor) = 0;
};

} // namespace SCEngine
} // namespace ORX
