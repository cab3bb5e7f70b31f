#pragma once
#include <cstdint>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_DocEventAddChar;
class SC_DocEventAddChar_MultiRange;
class SC_DocEventAddCharRange;
class SC_DocEventAddCharRange_MultiRange;
class SC_DocEventAddParagraph;
class SC_DocEventRemoveChar;
class SC_DocEventRemoveCharRange;
class SC_DocEventRemoveCharRange_MultiRange;
class SC_DocEventParagraphPropsChanged;
class SC_DocEventReformatDoc;
class SC_DocEventReplaceChar;
class SC_DocEventAdvancedPropsChanged;

// Which side of the caret a single-character removal took.
enum dir_t : uint32_t
{
    eDirBackward = 0, // the character before the caret
    eDirForward = 1,  // the character after it
};

// Dispatch on the kind of a document event, one slot per kind.
class SC_DocEventVisitor
{
public:
    virtual void Visit(SC_DocEventAddChar& event) = 0;
    virtual void Visit(SC_DocEventAddChar_MultiRange& event) = 0;
    virtual void Visit(SC_DocEventAddCharRange& event) = 0;
    virtual void Visit(SC_DocEventAddCharRange_MultiRange& event) = 0;
    virtual void Visit(SC_DocEventAddParagraph& event) = 0;
    virtual void Visit(SC_DocEventRemoveChar& event) = 0;
    virtual void Visit(SC_DocEventRemoveCharRange& event) = 0;
    virtual void Visit(SC_DocEventRemoveCharRange_MultiRange& event) = 0;
    virtual void Visit(SC_DocEventParagraphPropsChanged& event) = 0;
    virtual void Visit(SC_DocEventReformatDoc& event) = 0;
    virtual void Visit(SC_DocEventReplaceChar& event) = 0;
    virtual void Visit(SC_DocEventAdvancedPropsChanged& event) = 0;

protected:
    ~SC_DocEventVisitor() {}
};

// What an edit, undo or redo changed in a story's text; observers dispatch
// on its kind through a visitor.
class SC_DocEvent : public ORX::RefCount
{
public:
    virtual ~SC_DocEvent() {}
    virtual void Accept(SC_DocEventVisitor& visitor) = 0;
};

// A document's observer: told of every event, in registration order.
class SC_iDocumentObserver
{
public:
    virtual ~SC_iDocumentObserver() {}
    virtual void EventReceived(SC_DocEvent& event) = 0;
};

} // namespace SCEngine
} // namespace ORX
