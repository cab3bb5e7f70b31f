#pragma once
// What the insert screen asks of the screen that opens it; every method is
// optional and is called only when the opener responds to it (by the
// selector's name: "imagePicker", "insertShapeFillColor",
// "insertShape:withColor:", "insertObjectScreenWillClose").
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfColor.h"

#include <memory>
#include <optional>

class CommonShapePickerInfo;

class InsertObjectProtocol
{
public:
    virtual ~InsertObjectProtocol() = default;
    virtual bool responds(const char* selector) const
    {
        (void)selector;
        return false;
    }
    // The picker of the "Images" page (a ZVImagePickerProtocol object), or
    // null.
    virtual pf::Ref<pf::Object> imagePicker() { return nullptr; }
    // The colour the thumbnails are drawn in and the new shape is filled
    // with.
    virtual std::optional<pf::Color> insertShapeFillColor() { return std::nullopt; }
    virtual void insertShapeWithColor(const std::shared_ptr<const CommonShapePickerInfo>& info,
                                      const std::optional<pf::Color>& colour)
    {
        (void)info, (void)colour;
    }
    virtual void insertObjectScreenWillClose() {}
};
