#pragma once
// The project commands of a document as one table: the command id, when it
// is enabled (or checked) and what it does. A command whose dialog or view
// is not in this build is disabled and says so in its status tip; "codec
// of X" asks the current terminal model for the codec of X.

#include <vector>

#include "ui/CommandTarget.h"

class TerminalModel;

// False when the id is not one of the table's.
bool DocumentCommandState(int id, CommandState& state);
bool RunDocumentCommand(int id);
// The ids of the table, in its order.
std::vector<int> DocumentCommandIds();
// The commands whose dialog or view is not in this build now.
std::vector<int> DocumentCommandsWithoutWindow();
