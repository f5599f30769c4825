/*
 * Runs a modal dialog from loading its fields to storing them. DoModal calls InitDialog, which
 * loads the controls, and enters the event loop only if that worked; OK goes through ApplyChanges,
 * and Cancel asks before changes are lost. The tracker holds the modified bit, and ShowModified
 * keeps the caption in step with it. The suspended_ flag pairs the suspension of the tool windows
 * with one resume, whichever way the dialog ends.
 */
#include "ui/CDiaGeneral.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>

#include "model/contents/ListPartServices.h"
#include "ui/ColorButton.h"
#include "ui/DialogRegistry.h"
#include "ui/OemControls.h"
#include "ui/KeyFilters.h"
#include "ui/ToolWindows.h"

namespace {
// The check state of the last button that got the focus in any dialog.
int16_t g_lastButtonState = 0;
CDiaGeneral::ViewOpenQuery g_viewOpen = nullptr;

void CentreOnOwner(QWidget& dialog) {
  QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
  const QRect area = owner ? owner->frameGeometry()
                           : (dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768));
  QRect r = dialog.frameGeometry();
  r.moveCenter(area.center());
  dialog.move(r.topLeft());
}
}  // namespace

void CDiaGeneral::SetViewOpenQuery(ViewOpenQuery query) { g_viewOpen = query; }

CDiaGeneral::CDiaGeneral(const DialogTemplate* tmpl, QWidget* parent) : QDialog(parent) {
  if (tmpl) {
    templateId_ = tmpl->id;
    InstallColorButtonMaker();
    InstallTerminalTextControls();
    WatchTextLimits();
    BuildDialogControls(*this, *tmpl);
  }
  tracker_ = new ChangeTracker(*this, g_lastButtonState, [this](bool on) { ShowModified(on); });
  for (int id : {1, 2}) {
    if (auto* b = FindControlAs<QAbstractButton>(*this, id))
      connect(b, &QAbstractButton::clicked, this, [this, id] { id == 1 ? OnOK() : OnCancel(); });
  }
}

CDiaGeneral::~CDiaGeneral() {
  // Catches a dialog destroyed before OnCancel or a successful ApplyChanges has resumed the tool
  // windows.
  if (suspended_) ResumeToolWindows();
}

bool CDiaGeneral::InitDialog() {
  SuspendToolWindows();
  suspended_ = true;
  PreInitDialog();
  const bool ok = DoDataExchange(false);
  tracker_->TrackControls();
  ShowModified(false);
  CentreOnOwner(*this);
  if (ok) {
    Init();
    tracker_->TrackControls();
  } else {
    ResumeToolWindows();
    suspended_ = false;
  }
  // Filling the controls in Init may have set the modified bit, so it is cleared once more before
  // the user starts.
  ShowModified(false);
  return ok;
}

int CDiaGeneral::DoModal() {
  ActiveWindowKeeper keeper(parentWidget());
  if (!InitDialog()) return QDialog::Rejected;
  return exec();
}

bool CDiaGeneral::ApplyChanges() {
  if (!DoDataExchange(true)) return false;
  // Reset before Validate, which may raise it through RefuseQuietly; a flag left from an earlier
  // try would swallow this try's message.
  quietRefusal_ = false;
  if (Validate()) {
    // The tool windows come back before Store and AfterStore run; clearing the flag keeps OnCancel
    // and the destructor from resuming them again.
    if (suspended_) {
      ResumeToolWindows();
      suspended_ = false;
    }
    Store();
    if (EditsProject()) SetActiveDocumentModified();
    if (g_viewOpen && (g_viewOpen(13) || g_viewOpen(8))) AfterStore();
    return true;
  }
  if (!quietRefusal_) ReportValidationFailure(focusWidget() ? focusWidget() : tracker_->Focus());
  return false;
}

void CDiaGeneral::OnOK() {
  if (ApplyChanges()) done(QDialog::Accepted);
}

void CDiaGeneral::OnCancel() {
  if (IsModified() && !AskDiscardChanges()) {
    if (QWidget* back = tracker_->PreviousFocus()) back->setFocus(Qt::OtherFocusReason);
    return;
  }
  done(QDialog::Rejected);
  if (suspended_) {
    ResumeToolWindows();
    suspended_ = false;
  }
}

void CDiaGeneral::ShowModified(bool modified) {
  if (tracker_->IsModified() == modified) return;
  tracker_->SetModifiedBit(modified);
  setWindowTitle(CaptionWithModifiedMark(windowTitle(), modified));
}
