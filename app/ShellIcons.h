#pragma once
// The program's own pictures, drawn when first asked for: the splash
// picture, the program icon, the toolbar buttons and the view kinds' icons.

#include <QImage>

#include <string>
#include <vector>

QImage SplashPicture();        // bitmap 386
QImage ProgramIcon(int size);  // the program icon
QImage ToolbarIcon(int commandId, int size);
// The icon resource of a view kind and its picture.
int ViewKindIconResource(int viewKind);
QImage ViewKindIcon(int viewKind, int size);
// The main toolbar's strip: one 16 x 15 glyph per button of the list (in
// its order, separators skipped) in the 16 standard colours on light grey.
QImage ToolbarStrip(const std::vector<int>& buttons);
// A picture reduced to the strips' 16 standard colours (nearest colour).
QImage SixteenColourStrip(const QImage& picture);
// The tool tip of a toolbar button.
std::string ToolbarTip(int commandId);
