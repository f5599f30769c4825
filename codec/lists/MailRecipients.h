#pragma once
// The e-mail recipients that blocks and alarms name by number: the numbers
// of the non-empty addresses of the project's mail client service.

#include <string_view>

// True when every number of the comma list names a non-empty address of the
// current project's mail client service (an empty list too).
bool AreKnownMailRecipients(std::string_view list);
