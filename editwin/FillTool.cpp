/*
 * Turns an unmodified press into one paint: the connected area is collected from the edited plane
 * first, then handed to the canvas in a single call.
 */
#include "FillTool.h"

#include "Level.h"

void FillTool::Press(const ToolPointer& pointer) {
    if (pointer.Shift != Qt::NoModifier) return;
    const std::optional<int16_t> value = canvas_.PaintValue(pointer.Button);
    if (!value) return;
    const Level& level = canvas_.CanvasLevel();
    const levelcells::PlaneView plane{canvas_.EditsInfo() ? level.InfoPlane() : level.TilePlane(), level.Width(),
                                      level.Height()};
    // Inside is tested first so that At never reads outside the plane; an area already holding the
    // value needs no paint.
    if (!plane.Inside(pointer.cell) || plane.At(pointer.cell) == *value) return;
    const std::vector<levelcells::Cell> area = levelcells::FillArea(plane, pointer.cell);
    canvas_.PaintCells(area, *value);
}
