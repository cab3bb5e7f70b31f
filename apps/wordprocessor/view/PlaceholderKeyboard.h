#pragma once
// The 1 x 1 view that stands in for the keyboard while the rich-text view
// stays first responder with the keyboard down (the placeholder keyboard):
// the selection and the edit menu stay active, nothing is typed.
#include "platform/ui/PfView.h"

namespace ORX {
namespace SC_App {

class PlaceholderKeyboard : public pf::View
{
public:
    static pf::Ref<PlaceholderKeyboard> create();
    const char* className() const override { return "PlaceholderKeyboard"; }
};

} // namespace SC_App
} // namespace ORX
