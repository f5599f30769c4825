#pragma once
// Registration of the terminal-setup classes: the archive's class names and
// the type table's factories. The program calls it at start-up, each test in
// its fixture; registering twice is harmless.

void RegisterTerminalSetupTypes();
