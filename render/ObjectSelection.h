#pragma once
// When the user double-clicks a point where several objects lie on top of
// each other, the graphic block editor asks which one to edit: this runs the
// editor's object selection dialog ("Select object to edit", dialog 332)
// over the candidates and hands back the one chosen. The editor installs the
// dialog; tests install a fake.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DBase;

// The dialog as the routine runs it: it lists the candidates by their text,
// opens with the first selected and keeps the chosen one when it ends with
// OK (null until then).
class ObjectSelectionDialog {
 public:
  virtual ~ObjectSelectionDialog() = default;
  // Runs modally; true when it ended with OK.
  virtual bool RunModal() = 0;
  virtual DBase* GetChosenObject() const = 0;
};

using ObjectSelectionDialogFactory =
    std::function<std::unique_ptr<ObjectSelectionDialog>(const std::vector<DBase*>& candidates)>;
void InstallObjectSelectionDialog(ObjectSelectionDialogFactory factory);

// The chosen candidate (still owned by its block), or null when the dialog
// ends any other way than with OK. The prompt ("Edit object:") is not
// shown; the list stays the caller's. Null without an installed dialog.
DBase* SelectObjectToEdit(const std::string& prompt, const std::vector<DBase*>& candidates);
