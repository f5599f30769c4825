#pragma once
// A block's mail recipients: its `MailTo` text is a comma-separated list of
// the numbers (1-16) of the mail client's address entries. The filling is
// shared by the block header's recipient list and the recipients dialog:
// the chosen entries with their addresses, an undefined number as
// "<empty>", anything else once as "<illegal>", and the defined addresses
// not chosen (the dialog's predefined list).

#include <string>
#include <vector>

class DSetupNetServiceSMTPClient;

struct MailRecipientRow {
  int number = 0;  // 0 for the "<illegal>" row
  std::string text;
};

struct MailRecipientFill {
  std::vector<MailRecipientRow> chosen;
  std::vector<MailRecipientRow> predefined;
};

// The rows of a recipient text against the service (may be null: then no
// address is defined).
MailRecipientFill FillMailRecipients(const std::string& recipients, DSetupNetServiceSMTPClient* service);
// The mail client service of the current project, or null.
DSetupNetServiceSMTPClient* CurrentMailClient();
