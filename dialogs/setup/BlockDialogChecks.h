#pragma once
// What the block dialogs share beyond the kind controls: the checks of the
// data exchange with their messages (a failed one puts the focus back on
// its control with the text selected), and the block template file step.

#include <cstdint>
#include <memory>
#include <string>

class DBase;
class DBlock;
class QWidget;

// "Please enter an integer between min and max."
bool CheckNumberRange(QWidget* control, uint32_t value, uint32_t min, uint32_t max);
// "Please do not enter more than n characters."
bool CheckTextLength(QWidget* control, const std::string& text, size_t limit);

// The block template file dialog on a block: a block of the project is
// saved as a template, any other block is replaced by a template read from
// a file. Answers the block read, or null (nothing read, or a save). Tests
// replace it with a scripted one; null puts the file dialog back.
using BlockTemplateStep = std::unique_ptr<DBlock> (*)(DBase* block, QWidget* parent);
std::unique_ptr<DBlock> RunBlockTemplateStep(DBase* block, QWidget* parent);
void SetBlockTemplateStep(BlockTemplateStep step);

// Opens the editor of the current project's block of that number (graphic
// or text) where such an editor is in this build.
void OpenBlockEditor(const DBase& block);
