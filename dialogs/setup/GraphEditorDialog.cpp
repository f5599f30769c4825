/*
 * Edits one profile string, the file name of a program, through a text field: Init loads it, a
 * file dialog can replace the field's text, and Store writes the field back.
 */
#include "dialogs/setup/GraphEditorDialog.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "platform/Profile.h"
#include "ui/DialogTemplate.h"
#include "ui/FileDialogs.h"

namespace {

using G = CDiaGraphEditor;

const ControlSpec kControls[] = {
    {G::kFileLabel, ControlKind::Static, "&File Name:", 7, 9, 44, 8},
    {G::kFile, ControlKind::Edit, nullptr, 54, 7, 150, 12},
    {G::kBrowse, ControlKind::PushButton, "&Browse...", 154, 24, 50, 14},
    {1, ControlKind::DefPushButton, "OK", 44, 46, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 104, 46, 50, 14},
};
const DialogTemplate kTemplate{G::kTemplateId, "Graph Editor", 211, 67, kControls};

}  // namespace

CDiaGraphEditor::CDiaGraphEditor(QWidget* parent) : CDiaGeneral(&kTemplate, parent) {
  if (auto* browse = FindControlAs<QAbstractButton>(*this, kBrowse))
    QObject::connect(browse, &QAbstractButton::clicked, this, [this] { OnBrowse(); });
}

void CDiaGraphEditor::Init() {
  if (auto* edit = FindControlAs<QLineEdit>(*this, kFile))
    edit->setText(FromAnsi(Profile::App().GetProfileString(kSection, kKey, kDefault)));
}

// Saves the field's text as it stands; ToAnsi mirrors the FromAnsi in Init, so the profile keeps
// the encoding it was read in.
void CDiaGraphEditor::Store() {
  if (auto* edit = FindControlAs<QLineEdit>(*this, kFile))
    Profile::App().WriteProfileString(kSection, kKey, ToAnsi(edit->text()));
}

void CDiaGraphEditor::OnBrowse() {
  CJVFileDialog dlg(true, this);
  dlg.setWindowTitle(QStringLiteral("Select Graph Editor"));
  dlg.AddFilter("EXE", "*.exe", true);
  dlg.AddFilter("COM", "*.com", false);
  dlg.AddFilter("All Files", "*.*", false);
  if (auto* edit = FindControlAs<QLineEdit>(*this, kFile)) {
    // The file dialog starts from the path already in the field, so this has to come before exec.
    dlg.SetInitialFolderFromPath(ToAnsi(edit->text()));
    // The field changes after a confirmed dialog with a non-empty path, and the profile keeps its
    // old value until Store runs.
    if (dlg.exec() == QDialog::Accepted && !dlg.GetPathName().empty()) edit->setText(FromAnsi(dlg.GetPathName()));
  }
}
