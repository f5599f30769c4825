#pragma once
// What the setup and object dialogs ask of a terminal model beyond the
// model's own answers, one set of model classes per question.

class TerminalModel;

namespace modeltraits {
// Signal rows offer a datatype choice.
bool HasIODatatypes(const TerminalModel* terminal);
// The R710 and R910 families: touch keys in place of the key pad.
bool HasTouchKeys(const TerminalModel* terminal);
}  // namespace modeltraits
