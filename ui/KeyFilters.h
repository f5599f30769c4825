#pragma once
// Key filters of edit and combo box controls: each lets only the characters
// of one character class through. A typed character is tested in the
// terminal's OEM code page; a refused one beeps and is dropped. After a paste
// the whole text is filtered.

#include <cstdint>
#include <string>

#include "model/core/KeyPredicates.h"

class QWidget;

enum class KeyFilterMode { Plain, UpperCase };

// Installs the edit filter of the predicate (its mode as the filter table
// gives it); a predicate the table lacks installs nothing. Answers whether a
// filter was installed. A control has at most one filter: a new one
// replaces the old.
bool InstallEditKeyFilter(QWidget* edit, KeyPredicate predicate);
bool InstallComboKeyFilter(QWidget* combo, KeyPredicate predicate);
// Installs a filter directly (the field descriptors' default filters).
void SubclassEditProc(QWidget* edit, KeyPredicate predicate, KeyFilterMode mode = KeyFilterMode::Plain);
// The predicate of the control's filter, or null.
KeyPredicate InstalledKeyFilter(const QWidget* control);

// The text without the characters the predicate refuses (tested as they
// are); in upper-case mode the ASCII letters are upper-cased first.
std::string FilterText(const std::string& text, KeyPredicate predicate, KeyFilterMode mode);

// Every line edit of the program beeps for a key typed past its text limit
// and for a paste the limit cuts, as it beeps for a refused key. Installed
// once for the application (by the first dialog built); later calls do
// nothing.
void WatchTextLimits();

// What a refused key does (the system beep unless a test installs another;
// null restores it).
using KeyFilterBeep = void (*)();
void SetKeyFilterBeep(KeyFilterBeep beep);
