/*
 * Generates one class for each DrawingML colour transform from a single macro table, together with
 * the visitors that tell the classes apart. The table is expanded in a fixed order: first the
 * forward declarations, then the pure visit overloads, and last the class bodies, which need both
 * the visitors and the common base. Each generated object carries one integer and can turn itself
 * into the plain PZ_ColorTransform code and value. PZX_ColorTransformList owns the sequence
 * belonging to one colour and copies it by cloning, so two colours don't share transform objects.
 */
#pragma once
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZ_ColorTransform.h"
#include "openxml/pptx/model/PZ_UtilsClonable.h"
#include "openxml/pptx/model/PZ_UtilsCollection.h"

namespace ORX {
namespace PZX_Engine {

// Each entry gives the class name suffix, the schema element name and whether the transform
// carries a value. A new entry creates a class and two visit overloads, and needs a matching
// enumerator Name##Code in PZ_ColorTransform. The last five entries, Gray to InverseGamma, have 0
// because those elements take no value.
#define PZX_COLOR_TRANSFORMS(X)                                                                                  \
    X(Alpha, alpha, 1) X(AlphaMod, alphaMod, 1) X(AlphaOff, alphaOff, 1) X(Red, red, 1) X(RedMod, redMod, 1)    \
    X(RedOff, redOff, 1) X(Green, green, 1) X(GreenMod, greenMod, 1) X(GreenOff, greenOff, 1) X(Blue, blue, 1) \
    X(BlueMod, blueMod, 1) X(BlueOff, blueOff, 1) X(Hue, hue, 1) X(HueMod, hueMod, 1) X(HueOff, hueOff, 1)     \
    X(Sat, sat, 1) X(SatMod, satMod, 1) X(SatOff, satOff, 1) X(Lum, lum, 1) X(LumMod, lumMod, 1)               \
    X(LumOff, lumOff, 1) X(Shade, shade, 1) X(Tint, tint, 1) X(Gray, gray, 0) X(Complement, comp, 0)          \
    X(Gamma, gamma, 0) X(Inverse, inv, 0) X(InverseGamma, invGamma, 0)

// For the entry Alpha this yields "class PZX_ColorTransformAlpha;". The macro is undefined
// straight after use so that its name doesn't leak into files that include this header.
#define PZX_DECLARE_CLASS(Name, element, hasValue) class PZX_ColorTransform##Name;
PZX_COLOR_TRANSFORMS(PZX_DECLARE_CLASS)
#undef PZX_DECLARE_CLASS

class PZX_ColorTransformVisitor
{
public:
// The helper macro's name is reused for the const visitor below, which works only because it is
// undefined in between.
#define PZX_VISIT(Name, element, hasValue) virtual void visit(PZX_ColorTransform##Name&) = 0;
    // One pure overload for each table entry, so a direct implementer must cover all 28
    // transforms.
    PZX_COLOR_TRANSFORMS(PZX_VISIT)
#undef PZX_VISIT
protected:
    ~PZX_ColorTransformVisitor() {}
};

// Used through the const accept, for code that reads transforms without changing them.
class PZX_ColorTransformConstVisitor
{
public:
#define PZX_VISIT(Name, element, hasValue) virtual void visit(const PZX_ColorTransform##Name&) = 0;
    PZX_COLOR_TRANSFORMS(PZX_VISIT)
#undef PZX_VISIT
protected:
    ~PZX_ColorTransformConstVisitor() {}
};

// One DrawingML colour transform of the model.
class PZX_ColorTransformBase : public PZX_Base, public PZ_Utils::Clonable<PZX_ColorTransformBase, PZ_Utils::Void>
{
public:
    typedef PZX_ColorTransformBase ClonableBase;
    virtual void accept(PZX_ColorTransformVisitor& v) = 0;
    virtual void accept(PZX_ColorTransformConstVisitor& v) const = 0;
    // Gives the transform in a form that needs no visitor: a code and a number, built anew on each
    // call.
    virtual PZ_Utils::PZ_ColorTransform GetTransform() const = 0;
};

// accept needs no cast here, unlike PZX_ColorSpecImpl, because the macro writes it into the
// concrete class and *this already has the exact type. GetTransform drops the number of a
// transform without a value: PZX_ColorTransformGray(5) answers 5 from GetVal but 0 in its
// PZ_ColorTransform. The value is fixed at construction, as there is no setter; it is stored
// unchecked.
#define PZX_DEFINE_CLASS(Name, element, hasValue)                                                              \
    class PZX_ColorTransform##Name final : public PZX_ColorTransformBase                                      \
    {                                                                                                         \
    public:                                                                                                   \
        explicit PZX_ColorTransform##Name(int32_t value = 0) : m_value(value) {}                              \
        void accept(PZX_ColorTransformVisitor& v) override { v.visit(*this); }                               \
        void accept(PZX_ColorTransformConstVisitor& v) const override { v.visit(*this); }                    \
        PZ_Utils::PZ_ColorTransform GetTransform() const override                                            \
        {                                                                                                     \
            return PZ_Utils::PZ_ColorTransform{PZ_Utils::PZ_ColorTransform::Name##Code, hasValue ? m_value : 0}; \
        }                                                                                                     \
        void Clone(std::unique_ptr<PZX_ColorTransformBase>& out) const override                              \
        {                                                                                                     \
            out.reset(new PZX_ColorTransform##Name(*this));                                                   \
        }                                                                                                     \
        int32_t GetVal() const { return m_value; }                                                            \
                                                                                                              \
    private:                                                                                                  \
        int32_t m_value;                                                                                      \
    };
// Has to stay after both visitors and the base class, since the bodies derive from the base and
// call visit on complete visitor types.
PZX_COLOR_TRANSFORMS(PZX_DEFINE_CLASS)
#undef PZX_DEFINE_CLASS

typedef PZ_Utils::StlCollectionWrapper<std::vector, PZX_ColorTransformBase> PZX_ColorTransformCollection;

// The transforms of one colour, in document order.
class PZX_ColorTransformList : public PZX_Base
{
public:
    PZX_ColorTransformList() {}
    // Copies clone every transform.
    PZX_ColorTransformList(const PZX_ColorTransformList& other);
    // Like the copy constructor, it must clone: sharing the transforms would let an edit of one
    // colour show up in another.
    PZX_ColorTransformList& operator=(const PZX_ColorTransformList& other);

    // The live list. Order matters to callers, because transforms are applied one after another
    // and a different order can give a different colour.
    PZX_ColorTransformCollection& GetList() { return m_list; }
    const PZX_ColorTransformCollection& GetList() const { return m_list; }

private:
    PZX_ColorTransformCollection m_list;
};

} // namespace PZX_Engine
} // namespace ORX
