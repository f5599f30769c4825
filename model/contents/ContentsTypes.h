#pragma once
// Registration of the project-content classes: the archive's class names and
// the type table's factories. The program calls it at start-up, each test in
// its fixture.

// The root object, the typed containers and the list items of this library's
// first half (keys, LEDs, alarms, alarm groups, time channels, passwords).
void RegisterModelContentsTypes();
