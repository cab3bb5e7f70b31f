#pragma once
// Keeps formula results current: every value change is told to the
// recalculation engine and, with automatic recalculation on, what depends on
// it is recalculated. The model delivers events to it before any other
// observer, so values are current before the screen redraws.
#include "apps/spreadsheet/core/TB_ModelObserver.h"

namespace ORX {
namespace TB_Engine {
class Tabulor_DOM;
}
namespace TB_App {

class RecalcObserver : public TB_ModelObserver
{
public:
    explicit RecalcObserver(TB_Engine::Tabulor_DOM& dom) : m_dom(dom) {}
    bool ReceiveAndKeep(const TB_Engine::TB_DocEvent& event) override;

private:
    TB_Engine::Tabulor_DOM& m_dom;
};

} // namespace TB_App
} // namespace ORX
