/*
 * Fills in the default bullet, setting the font name before the font specification copies it.
 */
#include "engines/richtext/ZV_Bullet.h"

namespace ORX {
namespace RTEngine {

ZV_Bullet::ZV_Bullet() : gap(240)
{
    text.append(static_cast<unsigned short>(0x25CF));
    fontName.append("Times New Roman");
    fontSpec.Initialize(&fontName, 240, 0, 0, 0);
}

} // namespace RTEngine
} // namespace ORX
