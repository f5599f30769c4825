#pragma once
// The graphic block editor's two small dialogs: "Create series" (366: rows
// or columns, the direction and the number of new rows or columns) and
// "Select object to edit" (332: one of the objects a double click hit).
// Both are registered dialogs, so tests answer them.

#include <QDialog>

#include <vector>

class DGrObject;
class QListWidget;

class CDiaCreateSeries : public QDialog {
 public:
  static constexpr int kTemplateId = 366;
  explicit CDiaCreateSeries(QWidget* parent = nullptr);
  // The three fields (after OK).
  int Kind() const { return kind_; }
  int Direction() const { return direction_; }
  int Count() const { return count_; }
  void accept() override;

 private:
  void ShowKind(bool columns);
  int kind_ = -1;
  int direction_ = -1;
  int count_ = 0;
};

class CDiaSelectObjectToEdit : public QDialog {
 public:
  static constexpr int kTemplateId = 332;
  CDiaSelectObjectToEdit(const std::vector<DGrObject*>& candidates, QWidget* parent = nullptr);
  int Chosen() const { return chosen_; }
  void accept() override;

 private:
  QListWidget* list_ = nullptr;
  int chosen_ = -1;
};

// Registers both dialogs.
void RegisterGraphDialogs();
// Through the registry: false (fields unchanged) on Cancel.
bool RunCreateSeriesDialog(int& kind, int& direction, int& count, QWidget* parent);
// The chosen index, -1 on Cancel.
int RunSelectObjectDialog(const std::vector<DGrObject*>& candidates, QWidget* parent);
