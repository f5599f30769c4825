#include "render/ObjectSelection.h"

namespace {
ObjectSelectionDialogFactory& Factory() {
  static ObjectSelectionDialogFactory factory;
  return factory;
}
}  // namespace

void InstallObjectSelectionDialog(ObjectSelectionDialogFactory factory) { Factory() = std::move(factory); }

DBase* SelectObjectToEdit(const std::string&, const std::vector<DBase*>& candidates) {
  if (!Factory()) return nullptr;
  // The dialog lives for this call only and is gone on every way out.
  std::unique_ptr<ObjectSelectionDialog> dialog = Factory()(candidates);
  if (!dialog || !dialog->RunModal()) return nullptr;
  return dialog->GetChosenObject();
}
