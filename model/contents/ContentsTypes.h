#pragma once
// Registration of the project-content classes: the archive's class names and
// the type table's factories. The program calls it at start-up, each test in
// its fixture.

// The root object, the typed containers and the list items (keys, LEDs,
// alarms, alarm groups, time channels, passwords), then the list parts
// (RegisterListPartTypes), and the project values the terminal screen
// rendering reads: the one registration call of this library.
void RegisterModelContentsTypes();
