#pragma once
// One thumbnail of the insert screen's grid: the shape's picture used as a
// mask filled with the fill colour (the text box's picture drawn as it is),
// and its outline in black over it. A tap tells the grid.
#include "apps/presentation/gui/insert/CommonShapeInfo.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

#include <memory>
#include <optional>

class CommonShapesMainView;

class CommonShapeView : public pf::View
{
public:
    // Loads the thumbnail and outline images from the editor's bundle.
    static pf::Ref<CommonShapeView> createWithShapeInfo(const std::shared_ptr<const CommonShapePickerInfo>& info);
    const char* className() const override { return "CommonShapeView"; }

    const std::shared_ptr<const CommonShapePickerInfo>& shapeInfo() const { return m_shapeInfo; }
    const pf::ImageRef& shapeImage() const { return m_shapeImage; }
    const pf::ImageRef& shapeBorderImage() const { return m_shapeBorderImage; }
    // None draws black.
    const std::optional<pf::Color>& shapeColor() const { return m_shapeColor; }
    void setShapeColor(const std::optional<pf::Color>& colour);
    CommonShapesMainView* mainView() const;
    void setMainView(const pf::Ref<CommonShapesMainView>& grid);

    void tapRecognized();
    void drawRect(const pg::Rect& r) override;

private:
    void doInit();
    std::shared_ptr<const CommonShapePickerInfo> m_shapeInfo;
    pf::ImageRef m_shapeImage;
    pf::ImageRef m_shapeBorderImage;
    std::optional<pf::Color> m_shapeColor;
    pf::Weak<CommonShapesMainView> m_mainView;
};
