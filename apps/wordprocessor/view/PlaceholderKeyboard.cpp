/*
 * Makes a fully clear 1 by 1 view, marked non-opaque because its background has zero alpha.
 */
#include "apps/wordprocessor/view/PlaceholderKeyboard.h"

namespace ORX {
namespace SC_App {

pf::Ref<PlaceholderKeyboard> PlaceholderKeyboard::create()
{
    pf::Ref<PlaceholderKeyboard> v = pf::View::create<PlaceholderKeyboard>(pg::Rect{0, 0, 1, 1});
    v->setBackgroundColor(pf::Color{0, 0, 0, 0});
    v->setOpaque(false);
    return v;
}

} // namespace SC_App
} // namespace ORX
