// The small pictures of the edit window, drawn in code: the two mode buttons (32 x 32),
// the picker pointer (32 x 32, hot spot at its tip), the preview button (13 x 13), the
// palette buttons (16 x 32) and the tool buttons (22 x 22).
#pragma once

#include <QImage>
#include <QPoint>

QImage TileModePicture();
QImage SpriteModePicture();
QImage PickerPointerPicture();
QPoint PickerPointerHotSpot();
QImage LevelPreviewPicture();
QImage TilesButtonPicture();
QImage SpritesButtonPicture();
// The tool bar's pictures.
QImage BrushPicture();
QImage FillPicture();
QImage LinePicture();
QImage RectanglePicture();
QImage SelectPicture();
