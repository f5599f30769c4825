#pragma once
// Key filters of edit and combo box controls: each lets only the characters
// of one character class through. A typed character is tested in the
// terminal's OEM code page; a refused one beeps and is dropped. After a paste
// the whole text is filtered.

#include <cstdint>
#include <string>

class QWidget;

// Character classes (the character as an OEM code).
using KeyPredicate = bool (*)(unsigned char c);

bool IsPrintableChar(unsigned char c);
bool AcceptPrintableChar(unsigned char c);
bool AcceptPrintableNoBlank(unsigned char c);
bool AcceptNameChar(unsigned char c);
bool AcceptSignedDigit(unsigned char c);
bool AcceptDigitOrBlank(unsigned char c);
bool AcceptRealChar(unsigned char c);
bool AcceptDateFormatChar(unsigned char c);
bool AcceptTimeFormatChar(unsigned char c);
bool AcceptTimeChar(unsigned char c);
// The characters of an IP address: digits and ".".
bool AcceptIPAddressChar(unsigned char c);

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
