/*
 * Copies a colour scheme and a font collection by hand, passing the held collections through
 * CopyHelper and assigning the other named members directly.
 */
#include "openxml/pptx/model/PZX_Theme.h"

#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"

namespace ORX {
namespace PZX_Engine {

using PZ_Utils::CopyHelper;

PZX_ColorScheme::PZX_ColorScheme(const PZX_ColorScheme& other) : PZX_Base(other), name(other.name)
{
    CopyHelper::DeepCopy(colors, other.colors);
}

PZX_ColorScheme& PZX_ColorScheme::operator=(const PZX_ColorScheme& other)
{
    // Hand-written copying covers just what it names, so a member added to the class belongs in
    // both the constructor and this operator.
    CopyHelper::DeepCopy(colors, other.colors);
    name = other.name;
    return *this;
}

PZX_FontCollection::PZX_FontCollection(const PZX_FontCollection& other)
    : PZX_Base(other), cs(other.cs), ea(other.ea), latin(other.latin)
{
    CopyHelper::DeepValCopy(fonts, other.fonts);
}

PZX_FontCollection& PZX_FontCollection::operator=(const PZX_FontCollection& other)
{
    CopyHelper::DeepValCopy(fonts, other.fonts);
    cs = other.cs;
    ea = other.ea;
    latin = other.latin;
    return *this;
}

} // namespace PZX_Engine
} // namespace ORX
