#pragma once
// The grid in which the user picks one colour number of the current
// terminal's palette (one 20 x 20 cell per colour; the selected one sunken,
// a focus rectangle round the keyboard cursor), and the "Color Selection"
// dialog (268) that holds it and closes on a click.

#include <QWidget>

#include <memory>

#include "model/core/Property.h"
#include "ui/CDiaGeneral.h"
#include "ui/CommandTarget.h"

// The command the grid sends its parent when a click on a cell ends.
constexpr int kSelectedNewColor = 20025;

class CColorPaletteGrid : public QWidget {
 public:
  // The geometry follows the property's colour count: 2 colours in 2
  // columns, 16 in 8, otherwise 16 columns of 252 cells.
  explicit CColorPaletteGrid(ColorProperty* color, QWidget* parent = nullptr);

  // The property whose number the grid edits (borrowed).
  void SetColorProperty(ColorProperty* color) { color_ = color; }
  QSize GetGridSize() const;
  QRect CellRect(int index) const;

  int GetCount() const { return count_; }
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  int GetCursor() const { return cursor_; }
  int GetSelection() const { return static_cast<int>(color_->Get()); }
  bool IsChanged() const { return changed_; }

  static constexpr int kCellWidth = 20;
  static constexpr int kCellHeight = 20;
  static constexpr int kGap = 0;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void RepaintCell(int index);

  ColorProperty* color_;
  int cursor_;
  bool changed_ = false;
  bool clicked_ = false;
  int columns_;
  int rows_;
  int count_;
};

class CDiaColorSelection : public CDiaGeneral, public CommandTarget {
 public:
  static constexpr int kTemplateId = 268;
  CDiaColorSelection(const ColorProperty& color, QWidget* parent = nullptr);
  ~CDiaColorSelection() override;

  // The working colour: its number is the choice after OK.
  const ColorProperty& GetColor() const { return *working_; }
  CColorPaletteGrid& Grid() { return *grid_; }

  void Init() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id) override;

  static constexpr int kMargin = 5;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void NoteChange();
  std::unique_ptr<ColorProperty> working_;
  CColorPaletteGrid* grid_ = nullptr;
};

// Registers dialog 268 (the colour buttons run it through the registry).
void RegisterColorSelectionDialog();
