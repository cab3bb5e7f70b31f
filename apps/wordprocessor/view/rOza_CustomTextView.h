#pragma once
#include "apps/wordprocessor/view/CustomTextView.h"

namespace ORX {
namespace SC_App {

// The phone screen's hidden text view: the tablet's as it is.
class rOza_CustomTextView : public CustomTextView
{
public:
    const char* className() const override { return "rOza_CustomTextView"; }
};

} // namespace SC_App
} // namespace ORX
