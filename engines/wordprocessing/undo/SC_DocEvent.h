#pragma once
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {

class SC_DocEventVisitor;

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
