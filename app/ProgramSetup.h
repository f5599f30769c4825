#pragma once
// What the program installs before its start: the classes of every layer,
// the message boxes behind the asking seam, and the hooks through which
// the layers below reach the active document and its views.

// Registers the classes of the data model, codecs and renderers.
void RegisterProgramTypes();
// The window-backed prompt, the verify log viewer and the document hooks.
void InstallProgramSeams();
// Registers the delivered modules (tag-sharing link, I/O naming) from the
// program's modules folder when the component file lacks them or names a
// file that is gone.
void RegisterProgramModules();
// The project's send, receive and verify walks as the transfer dialog's
// roads (part of InstallProgramSeams).
void InstallProjectTransferWalks();
// The title block's project texts: the document's path, the terminal's name
// and the driver text of the project printed (part of the seams above).
void InstallTitleBlockInfo();
