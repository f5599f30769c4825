#pragma once
// Combo boxes that offer the choices of a property: the texts the property
// allows on the current terminal, and the entry of its current value.
// Property texts are terminal (OEM) text; a combo that shows ANSI text gets
// them converted.

#include <string>

class Property;
class QComboBox;

// Adds every choice text the property accepts.
void FillComboFromProperty(const Property& property, QComboBox& combo);
// Selects the entry equal to the property's text; false when there is none
// (the selection is then cleared).
bool SelectComboFromProperty(const Property& property, QComboBox& combo);
// Fills, then selects.
bool BindComboToProperty(const Property& property, QComboBox& combo);
// Fills and selects the entry equal to text (terminal text); false when none.
bool FillAndSelectCombo(const Property& property, QComboBox& combo, const std::string& text);

class DPassword;
class FontProperty;

// The font size names ("5x5" ... "32x32") the font property accepts on the
// current terminal.
void FillComboFromChoices(const FontProperty& font, QComboBox& combo);
// Fills, then selects the entry of the property's size; false when none.
bool BindComboToChoices(const FontProperty& font, QComboBox& combo);
// Levels "0" to "8"; names: an empty entry, then the eight level names.
bool FillPasswordLevelCombos(DPassword& password, QComboBox& levels, QComboBox& names);
// The names of the current project's symbols (library order), then those
// of the current terminal's built-in symbols.
void FillSymbolNameCombo(QComboBox& combo);
