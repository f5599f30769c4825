#pragma once
// The picture of a graphic block as the graphic block editor shows it: a
// terminal canvas of the current terminal's screen in the block's
// background colour, the background block's objects and the block's own
// drawn into it in the editor's order, then the key field. The block
// listing prints it and the front page stretches it over the screen.

class DGraphicBlock;
class QImage;

// Draws the block into the picture; false (picture unchanged) without a
// terminal screen or when the canvas cannot be made.
bool DrawGraphicBlockPicture(DGraphicBlock& block, QImage& picture);

// Makes DrawGraphicBlockPicture the block listing's picture renderer. The
// program calls it at start-up, the project tests in their fixture.
void InstallBlockPictureRenderer();
