#pragma once
// Registration of the list parts of a project (message library, symbols and
// their container,
// driver configuration, I/O names, document header, printer setup,
// block-diagram settings, text strips) and the two things they tell the
// document layer: that the active document was modified, and that its views
// must update (with a view update hint). The document layer installs the
// hooks at start-up; without them both are no-ops.

// Registers the archive class names and the type-table factories of these
// classes; RegisterModelContentsTypes calls it.
void RegisterListPartTypes();

struct ActiveDocumentHooks {
  void (*setModified)() = nullptr;
  void (*updateViews)(int hint) = nullptr;
};
void InstallActiveDocumentHooks(const ActiveDocumentHooks& hooks);
const ActiveDocumentHooks& GetActiveDocumentHooks();

// Marks the document of the active child frame modified.
void SetActiveDocumentModified();
// Sends a view update hint to the views of the active document.
void UpdateActiveDocumentViews(int hint);
