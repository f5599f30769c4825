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
