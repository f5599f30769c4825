#pragma once
// The colour schemes of a terminal offered in a combo box: "[Current
// default]" first, then the scheme files of the terminal's colour folder.

class QComboBox;
class TerminalModel;

constexpr const char* kCurrentDefaultScheme = "[Current default]";

// Empties the box and fills it; no entry is selected afterwards. 0 when the
// folder's path is too long to search (only "[Current default]" is
// offered then), else 1.
int FillColorSchemeCombo(QComboBox& combo, TerminalModel* terminal);
