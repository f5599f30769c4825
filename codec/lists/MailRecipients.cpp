/*
 * Checks a comma list of recipient numbers against the mail client service of the current project,
 * item by item, and stops at the first one without a usable address.
 */
#include "codec/lists/MailRecipients.h"

#include <string>

#include "model/contents/ProjectAccess.h"
#include "model/core/CurrentContext.h"
#include "platform/CRuntime.h"
#include "terminal/setup/StringEntryProperty.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"

bool AreKnownMailRecipients(std::string_view list) {
  // Stays null when the project, its services or the mail client is absent; any item then fails,
  // while an empty list still passes.
  DSetupNetServiceSMTPClient* mail = nullptr;
  if (ProjectAccess* project = ProjectAccess::Find(GetCurrentProject()))
    if (DSetupNetServices* services = project->GetNetServices())
      mail = services->FindService<DSetupNetServiceSMTPClient>();
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view item = list.substr(start, comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) {
      // Numbers compare as decimal text with the address numbers 1-16.
      StringEntryProperty* entry = nullptr;
      bool known = false;
      // The comparison is by text, so "01" does not match address 1.
      for (int n = 1; mail && n <= 16 && !known; ++n)
        known = item == std::to_string(n) && mail->GetAddress(n, entry) && entry && !entry->GetText().empty();
      if (!known) return false;
    }
    start = comma + 1;
  }
  return true;
}
