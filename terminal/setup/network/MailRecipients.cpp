/*
 * Sorts the mail client's address entries into chosen and predefined rows by looking up their
 * numbers in a block's recipient text. A scratch copy of the list is used up on the way: defined
 * entries take their numbers out first, then undefined ones, and what is left is illegal.
 * CurrentMailClient supplies the service from the current setup and gives null if any link is
 * missing.
 */
#include "terminal/setup/network/MailRecipients.h"

#include "model/contents/ProjectAccess.h"
#include "model/core/CommaStringList.h"
#include "model/core/ErrorText.h"
#include "terminal/setup/DSetup.h"
#include "terminal/setup/StringEntryProperty.h"
#include "terminal/setup/network/DSetupNetServices.h"
#include "terminal/setup/network/NetServiceKinds.h"

namespace {
constexpr int kEmptyText = 61216;
constexpr int kIllegalText = 61217;
}  // namespace

MailRecipientFill FillMailRecipients(const std::string& recipients, DSetupNetServiceSMTPClient* service) {
  MailRecipientFill fill;
  CCommaStringList scratch(recipients);
  if (recipients.empty()) scratch = CCommaStringList();
  StringEntryProperty* entry = nullptr;
  int number = 0;
  // The walk uses the service's own iteration position, so another First/Next walk on that service
  // must not run in between.
  for (bool more = service && service->FirstAddress(entry, number); more; more = service->NextAddress(entry, number)) {
    if (!entry || entry->Get().empty()) continue;
    MailRecipientRow row{number, entry->Get()};
    if (scratch.Remove(std::to_string(number)))
      fill.chosen.push_back(row);
    else
      fill.predefined.push_back(row);
  }
  for (int n = 1; n <= DSetupNetServiceSMTPClient::kAddressCount; ++n)
    if (scratch.Remove(std::to_string(n))) fill.chosen.push_back({n, LoadOemString(kEmptyText)});
  // With only entry 2 defined, "20,5,2" gives the rows 2 with its address, 5 as empty and a single
  // row 0 for the leftover 20; the order of the text is not kept.
  if (scratch.GetCount() > 0) fill.chosen.push_back({0, LoadOemString(kIllegalText)});
  return fill;
}

DSetupNetServiceSMTPClient* CurrentMailClient() {
  DSetup* setup = GetCurrentSetup();
  DSetupNetServices* services = setup ? setup->GetNetServices() : nullptr;
  return services ? services->FindService<DSetupNetServiceSMTPClient>() : nullptr;
}
