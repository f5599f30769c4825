#pragma once
// The colour schemes of a terminal offered in a combo box: "[Current
// default]" first, then the scheme files of the terminal's colour folder.

#include <QComboBox>

#include <functional>

class TerminalModel;

constexpr const char* kCurrentDefaultScheme = "[Current default]";

// Empties the box and fills it; no entry is selected afterwards. 0 when the
// folder's path is too long to search (only "[Current default]" is
// offered then), else 1.
int FillColorSchemeCombo(QComboBox& combo, TerminalModel* terminal);

// A scheme list that refills when it drops down, so that a scheme saved or
// deleted meanwhile (in another window) shows.
class DropDownCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onDropDown;
  void showPopup() override {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};
