#pragma once
// The drawing objects of a worksheet over its cells: pictures, drawn
// shapes and charts, each placed from its anchor by the sheet view's own
// geometry (column widths, row heights, hidden lines), so that scrolling,
// zooming, frozen panes and edits of rows and columns move them with their
// cells. Pictures are decoded once and kept while the workbook holds their
// bytes; a picture that cannot be decoded draws nothing.
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfFont.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseSheetView;
namespace ORX {
namespace TB_Engine {
class ISpreadSheet;
}
} // namespace ORX
namespace pg {
class Context;
}

class SheetDrawings
{
public:
    // What a pass drew: the kind ('p' picture, 's' shape, 'c' chart), its
    // index among the sheet's objects of that kind and its box (relative
    // to the drawn area, sheet pixels).
    struct Drawn
    {
        char kind = 0;
        size_t index = 0;
        pg::Rect box;
    };
    using Listener = std::function<void(const Drawn&)>;

    // The box an anchor gives on the sheet, relative to r's origin: each
    // corner at its cell's edge plus its offset (1/1024 of the cell's width,
    // 1/256 of its height); a hidden row or column gives no room, so an
    // object wholly in hidden lines has an empty box.
    static pg::Rect AnchorRect(const BaseSheetView& view, const ORX::TB_Engine::SheetFeatures::Anchor& anchor,
                               const pg::Rect& r);

    // Draws every object of the sheet that meets the area (sheet pixels,
    // the context's origin at the area's and scaled by the zoom): the
    // pictures, over them the shapes, over those the charts, each kind in
    // the order the file gives it (the sheet's form keeps no order across
    // kinds).
    void draw(pg::Context& c, const BaseSheetView& view, const ORX::TB_Engine::ISpreadSheet& sheet,
              const pg::Rect& area);

    // The picture of the bytes as drawn (a metafile played at about w x h
    // sheet pixels the first time); null when they cannot be decoded.
    pg::ImageRef picture(const ORX::TB_Engine::SheetFeatures::Picture& p, double w, double h);
    // How many pictures were decoded (or failed to) so far.
    size_t decodes() const { return m_decodes; }

    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    struct Entry
    {
        std::weak_ptr<const std::vector<unsigned char>> bytes;
        pg::ImageRef image; // null: the bytes could not be decoded
    };
    void drawPicture(pg::Context& c, const ORX::TB_Engine::SheetFeatures::Picture& p, const pg::Rect& box);
    void drawShape(pg::Context& c, const BaseSheetView& view, const ORX::TB_Engine::SheetFeatures::Shape& s,
                   const pg::Rect& box);
    // The workbook's default font at `scale` of its size.
    pf::Font textFont(const BaseSheetView& view, double scale);

    std::vector<Entry> m_cache;
    pf::Font m_font;
    std::string m_fontName;
    size_t m_decodes = 0;
    Listener m_listener;
};
