/*
 * Holds the sheet view's colour table and copies it into a view, each row under its own index, so
 * a row's place in the table decides what the header's Index names mean.
 */
#include "apps/spreadsheet/gui/sheet/GridColors.h"

#include "apps/spreadsheet/gui/sheet/BaseSheetView.h"

namespace {

// Each row is red, green, blue and alpha. Inserting a row shifts the colours after it away from
// their Index values.
const float kGridColorTable[GridColors::kCount][4] = {
    {1, 1, 1, 1},          {0.64f, 0.76f, 0.92f, 1}, {0.89f, 0.92f, 0.96f, 1}, {0.81f, 0.84f, 0.89f, 1},
    {0, 0, 0, 1},          {0.54f, 0.54f, 0.54f, 1}, {0.87f, 0.87f, 0.87f, 1}, {0, 0, 0, 1},
    {0.7f, 0.6f, 0.5f, 1}, {1, 0.9f, 0.8f, 1},       {0.5f, 0.5f, 0.5f, 1},    {0.5f, 0.6f, 0.8f, 1},
    {0.7f, 0.8f, 1, 1},    {0.5f, 0.5f, 0.5f, 1},    {0.5f, 0.65f, 1, 1},      {0.5f, 0.65f, 1, 0.3f},
    {1, 0.55f, 0, 1},      {1, 0.55f, 0, 0.15f},     {0.42f, 0.52f, 0.65f, 1}, {0.4f, 0.4f, 0.4f, 1},
    {0.4f, 0.4f, 0.4f, 0.2f}, {0.15f, 0.6f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 0.2f}};

} // namespace

pf::Color GridColors::Entry(unsigned i)
{
    // An index past the table gives clear instead of reading beyond the array.
    if (i >= kCount)
        return pf::Color::clear();
    const float* c = kGridColorTable[i];
    return pf::Color{c[0], c[1], c[2], c[3]};
}

void GridColors::Fill(BaseSheetView& view)
{
    for (unsigned i = 0; i < kCount; ++i)
        view.SetColor(i, Entry(i));
}
