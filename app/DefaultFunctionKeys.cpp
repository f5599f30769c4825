#include "app/DefaultFunctionKeys.h"

#include "model/contents/KeyContainer.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalModel.h"

void CreateDefaultFunctionKeys(DProject& project) {
  auto* keys = dynamic_cast<DKeyContainer*>(project.GetMember(DProject::kKeys));
  TerminalModel* terminal = project.GetTerminal();
  NumberRange* range = terminal ? terminal->GetFunctionKeyRange() : nullptr;
  if (!keys || !range) return;
  // A new key takes the current terminal's default definition of its number.
  DProject* previous = ReplaceCurrentProject(&project);
  for (int n = range->GetFirst(); n <= range->GetLast(); ++n) {
    const auto number = static_cast<uint32_t>(n);
    if (DKey* existing = keys->FindKey(number); existing && !existing->IsEmpty()) continue;
    // An empty definition deletes the entry of that number.
    keys->SetKey(number, DKey(number));
  }
  ReplaceCurrentProject(previous);
}
