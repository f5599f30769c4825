#pragma once
// The port tables of the model classes: which port function may use which
// port code on a model, as data (a few base rules and, per class, its rule
// plus its exceptions), evaluated by one function.

#include "terminal/models/ModelClasses.h"

// Whether the model has the port of a code (2-13).
bool ModelHasPortCode(ModelId id, int code);
// The flags of a function (1-9) at a port code (0: the function itself) on
// the model; `model` answers the driver's questions.
int ModelPortFunctionFlags(ModelId id, const TerminalModel& model, int function, int code);
