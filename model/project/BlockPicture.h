#pragma once
// The picture of a graphic block as the graphic block editor shows it: a
// terminal canvas of the current terminal's screen in the block's
// background colour, the background block's objects and the block's own
// drawn into it in the editor's order, then the key field. The block
// listing prints it and the front page stretches it over the screen.

#include <functional>

class CTerminalCanvas;
class DGraphicBlock;
class DGrObject;
class QImage;
struct DRect;

// The block shown behind this one: only while its background-block setting
// applies on this terminal and is on, and the project has that block.
DGraphicBlock* FindBackgroundBlock(DGraphicBlock& block);

// The walk every picture of a block shares (editor, listing, front page):
// every static object (lines, rectangles, texts, symbols) under every
// dynamic one, the background block's under the block's own, each list
// from its tail to its head (the head is the front object); only objects
// that meet the area. An object of the block itself for which skip answers
// true is left out (the editor draws dragged objects itself).
using BlockObjectFilter = std::function<bool(const DGrObject&)>;
void DrawBlockObjects(DGraphicBlock& block, DGraphicBlock* background, CTerminalCanvas& canvas, const DRect& area,
                      const BlockObjectFilter& skip = {});
// The labels of the terminal's keys over the block, where the terminal has
// key-field rules.
void DrawBlockKeyField(DGraphicBlock& block, CTerminalCanvas& canvas);
// The current terminal draws its texts in the code page of the project's
// character set.
void SelectBlockCodePage();

// Draws the block into the picture; false (picture unchanged) without a
// terminal screen or when the canvas cannot be made.
bool DrawGraphicBlockPicture(DGraphicBlock& block, QImage& picture);

// Makes DrawGraphicBlockPicture the block listing's picture renderer. The
// program calls it at start-up, the project tests in their fixture.
void InstallBlockPictureRenderer();
