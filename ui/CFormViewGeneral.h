#pragma once
// The base of the list views: a form of controls bound to properties
// through field descriptors (as the dialog base binds them), with change
// tracking shown on the child frame's caption, apply, discard and close on
// the form's OK and Cancel buttons, and the frame's placement and the list
// columns' widths kept in the profile section "Position".

#include <QPointer>
#include <QWidget>

#include <memory>

#include <cstdint>
#include <string>

#include "ui/CommandTarget.h"
#include "ui/DialogTemplate.h"
#include "ui/FieldBinding.h"

class DProject;
class QTreeWidget;
class IOReferenceList;
class ResizeLayout;

class CFormViewGeneral : public QWidget, public FieldTable, public ProjectView, public CommandTarget {
 public:
  CFormViewGeneral(const DialogTemplate* tmpl, QWidget* parent = nullptr);
  ~CFormViewGeneral() override;

  int GetTemplateId() const { return templateId_; }
  DProject* GetViewProject() const { return project_; }

  // Hooks.
  virtual void RegisterLayout() {}
  virtual bool Validate() { return true; }
  virtual void PreInitialUpdate() {}
  virtual void Store() {}
  virtual void Init() {}
  virtual bool CanClose() { return ConfirmDiscard(); }
  std::string GetPrintTitle() const override;
  virtual bool CollectSelectionIOReferences(IOReferenceList& list) { return false; }
  virtual QTreeWidget* GetListCtrl() { return nullptr; }

  // The initial update: the data exchange into the controls, Init, the
  // layout, then the saved placement and column widths.
  void OnInitialUpdate();
  virtual bool ApplyChanges();
  // OK and Cancel of the form: nothing while a print preview is shown.
  virtual void ApplyAndClose();
  virtual void CloseView();
  // Asks when modified; No puts the focus back and answers false.
  virtual bool ConfirmDiscard();

  void ShowModified(bool modified);
  bool IsModified() const { return tracker_->IsModified(); }
  ChangeTracker& Tracker() { return *tracker_; }
  QWidget* Control(int id) const { return FindControl(*this, id); }

  // The child frame that holds the view (its caption carries the mark and
  // names the profile entries), or null.
  QWidget* Frame() const;
  // Saves placement and column widths (what the view does when it goes).
  void SavePlacement();
  // Restores them; false when no placement was saved.
  bool RestorePlacement();

  // The print job's name: the document's title, at most 31 characters.
  virtual std::string GetPrintJobName() const;
  // Prints the project (with the print dialog unless direct); false when
  // the job could not be started.
  bool PrintProject(bool direct);
  bool PrintPreview();

  // Copy, cut and paste of the focused edit; printing.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  // The size of the template the form was made from, in pixels.
  QSize TemplateSize() const { return templateSize_; }
  // A form's natural size is its template's: the frame around it asks this
  // for its own size before it is first shown.
  QSize sizeHint() const override { return templateSize_.isValid() ? templateSize_ : QWidget::sizeHint(); }
  // The layout RegisterLayout fills (made in the initial update; null
  // before), applied on every resize.
  ResizeLayout* Layout() const { return layout_.get(); }

  // Whether the main frame shows a print preview (the shell installs it).
  using PreviewQuery = bool (*)();
  static void SetPrintPreviewQuery(PreviewQuery query);

 protected:
  QWidget* FieldOwner() override { return this; }
  void resizeEvent(QResizeEvent* e) override;

 private:
  int templateId_ = 0;
  QSize templateSize_;
  DProject* project_;
  ChangeTracker* tracker_;
  bool placementSaved_ = false;
  std::unique_ptr<ResizeLayout> layout_;
};

// The nine numbers of a frame placement under "Position": show command,
// minimised x, y, maximised x, y, normal left, top, right, bottom.
struct FramePlacement {
  int showCommand = 1;
  int minX = -1, minY = -1, maxX = -1, maxY = -1;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string ToText() const;
  // False unless all nine numbers read.
  static bool FromText(const std::string& text, FramePlacement& out);
};

// A child frame's placement under its title in the profile's "Position":
// its normal rectangle is followed from now on; restoring uses a stored
// rectangle that lies on the frame's area and is at least `least` large (a
// frame saved minimised comes back restored); saving writes the state and
// the last normal rectangle (false, nothing written, when the frame never
// had one).
void KeepNormalRect(QWidget& frame);
bool RestoreFramePlacement(QWidget& frame, const QSize& least);
bool SaveFramePlacement(QWidget& frame);

// Whether a stored frame rectangle can be used: at least the frame's least
// size and not off the area the frame lives in.
bool StoredPlacementFits(const QRect& stored, const QSize& minimum, const QRect& area);
// Where a new child frame of the size given goes in its area when nothing
// places it: the cascade of the multiple-document client, one title bar's
// step down and right for each child already shown there, back to the
// corner where the frame would leave the area.
QPoint CascadePlace(int shownChildren, int step, const QSize& frame, const QSize& area);
// A child frame's rectangle kept wholly inside its area: no larger than the
// area, moved in where it passes an edge.
QRect KeptInArea(const QRect& frame, const QRect& area);
// A child frame that takes a new size where it stands (a zoom): the wanted
// size, grown no further than the area's right and bottom edges unless the
// frame is that large already; a frame whose corner lies off the area is
// kept inside it instead.
QRect ResizedInPlace(const QRect& frame, const QSize& wanted, const QRect& area);

// Reads the column widths of an entry like "80, 120,,60": per column, blanks
// and commas skipped, then the number there (atoi, low 16 bits); a column
// past the numbers is left alone (-1).
std::vector<int> ParseColumnWidths(const std::string& text, int columns);
std::string FormatColumnWidths(const std::vector<int>& widths);
