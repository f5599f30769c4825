// The default function keys of a project's terminal, apart from the
// dialogs: the key codec's header brings the codec framework's own field
// description, which would meet the dialogs' one.

#include "app/DefaultFunctionKeys.h"
#include "codec/lists/KeyCodec.h"
#include "model/contents/KeyContainer.h"
#include "model/core/DProject.h"
#include "terminal/models/TerminalModel.h"

void CreateDefaultFunctionKeys(DProject& project) {
  auto* keys = dynamic_cast<DKeyContainer*>(project.GetMember(DProject::kKeys));
  TerminalModel* terminal = project.GetTerminal();
  NumberRange* range = terminal ? terminal->GetFunctionKeyRange() : nullptr;
  if (!keys || !range) return;
  const RecordCodec* codec = terminal->GetDKeyCodec();
  for (int n = range->GetFirst(); n <= range->GetLast(); ++n) {
    const auto number = static_cast<uint32_t>(n);
    if (DKey* existing = keys->FindKey(number)) {
      if (!existing->IsEmpty()) continue;
      keys->SetKey(number, DKey(number));  // an empty definition deletes the entry
    }
    DKey defaults(number);
    if (const auto* keyCodec = dynamic_cast<const KeyCodec*>(codec))
      keyCodec->SetDefaultsForNumber(number, defaults);
    else if (codec)
      codec->SetDefaults(defaults);
    if (!defaults.IsEmpty()) keys->SetKey(number, defaults);
  }
}

