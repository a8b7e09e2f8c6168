// tessarine's icon, drawn in code at any size: a rounded blue square with a row of
// ground tiles and a grid line over the sky, as the desktop file's SVG shows it too.
#pragma once

#include <QImage>

QImage AppIconPicture(int size);
