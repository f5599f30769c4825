#pragma once

#include <string>
#include <vector>

// Whether the codec a terminal model was last asked for belongs to a codec
// family that this build has not built yet. Such a class is not the
// terminal's lack of support: its objects are kept by the removal passes and
// its properties written to the text file, so that opening and saving a
// project loses nothing. The terminal models mark each ask; the data model
// clears the mark before an ask and reads it after a null answer.

void ClearCodecPendingMark();
void MarkCodecPending();
bool IsCodecPendingMarked();

// The classes whose objects a send left out because their codec family is
// not built yet; a send clears the list before it starts and reads it at its
// end.
void NoteSkippedSend(const std::string& className);
std::vector<std::string> TakeSkippedSends();

class DBase;
// The object's class is supported by the current terminal, or its codec
// family is not built yet: either way the object is kept and written.
bool IsKeptOnTerminal(const DBase& object);
