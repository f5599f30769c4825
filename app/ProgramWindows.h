#pragma once
// Registers every view and dialog of the program with the registries, as
// the program does at start. The layout test calls it too, so that it sees
// each dialog the program can open.
void RegisterProgramWindows();
