#pragma once
// Registers the list views of a project's alarms, alarm groups, LEDs, test
// results and I/O cross-reference, and the alarm import dialog.
void RegisterListViews();
