#pragma once
// A receiver of the engine's document events through the spreadsheet model.
namespace ORX {
namespace TB_Engine {
class TB_DocEvent;
}
namespace TB_App {

class TB_ModelObserver
{
public:
    // Whether the observer stays registered: one that answers false is
    // deleted by the model.
    virtual bool ReceiveAndKeep(const TB_Engine::TB_DocEvent& event) = 0;
    virtual ~TB_ModelObserver() {}
};

} // namespace TB_App
} // namespace ORX
