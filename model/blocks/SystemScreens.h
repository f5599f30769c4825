#pragma once
// Puts a terminal model's default screen (terminal/models/
// SystemBlockDefaults.h) into a new system block: its name, key-field
// labels, key actions, colour and objects. RegisterModelBlocksTypes
// installs it as the models' filler.

#include "terminal/models/SystemBlockDefaults.h"

bool FillSystemScreen(DBlock& block, int number, const sysblock::Screen& screen);
void InstallSystemScreenFiller();
