// The main menu's backdrop: a banner with the name in large block letters above the
// menu box and a line of text below it.
#pragma once

#include "Screen.h"

namespace vortaledat {

using vortale::Picture;

// The menu fills the screen with colour 4 and draws this picture at (1, 0); its menu box
// spans screen columns 72..239 and rows 40..159, so the picture is laid out around that
// box and its empty parts are colour 4 as well.
inline constexpr int kTitleWidth = 255;
inline constexpr int kTitleHeight = 200;

Picture BuildTitle();

} // namespace vortaledat
