#pragma once
// The program's own pictures, drawn when first asked for: the splash
// picture, the program icon, the toolbar buttons and the view kinds' icons.

#include <QImage>

#include <string>

QImage SplashPicture();        // bitmap 386
QImage ProgramIcon(int size);  // the program icon
QImage ToolbarIcon(int commandId, int size);
QImage ViewKindIcon(int viewKind, int size);
// The tool tip of a toolbar button.
std::string ToolbarTip(int commandId);
