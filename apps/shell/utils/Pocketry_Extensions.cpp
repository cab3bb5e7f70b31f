/*
 * Gives three fixed colours with components as fractions of 1; the .0 in the divisions by 255
 * prevents integer division, which would yield 0.
 */
#include "apps/shell/utils/Pocketry_Extensions.h"

namespace Pocketry_Extensions {

pf::Color charcoalAlertColor() { return pf::Color{0.2, 0.2, 0.2, 1.0}; }
pf::Color systemBlueAlertColor() { return pf::Color{0.0, 0.1, 0.35, 1.0}; }
pf::Color tableControlColor() { return pf::Color{50.0 / 255, 79.0 / 255, 133.0 / 255, 1.0}; }

} // namespace Pocketry_Extensions
