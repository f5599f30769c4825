#pragma once
// Go to object: from an object shown somewhere (a test result, a cross
// reference, a key or LED of the front panel, a block of the block
// manager) to the editor, list view or dialog where it is edited. The
// object is found by the project part that holds it.

class DBase;
class DContainer;

// The direct children of the container hold the object.
bool ContainsChild(const DContainer& container, const DBase* object);
// ... or the children of its children.
bool ContainsChildOrGrandchild(const DContainer& container, const DBase* object);

// With openEditor a block's object is shown selected in its block's
// editor; without, its property dialog opens. A block opens its header,
// a setup part or the passwords its menu command (posted, it runs after
// this returns), a list entry its list view. Unless the object was
// handled there, an open cross-reference or project test view is told
// with hint 19. 0 for a null object, else 1.
int EditProjectObject(DBase* object, bool openEditor);

// Runs the command at the main window once the present event is done.
void PostMainWindowCommand(int id);
