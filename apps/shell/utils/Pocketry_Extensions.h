#pragma once
#include "platform/ui/PfColor.h"

// The file manager's fixed colours: its alert and progress panels and the
// table controls.
namespace Pocketry_Extensions {

pf::Color charcoalAlertColor();
pf::Color systemBlueAlertColor();
pf::Color tableControlColor();

} // namespace Pocketry_Extensions
