#pragma once
// The up-down control beside a number edit: two arrow buttons, up and down,
// filling the place the template gives them. They repeat while held, take
// no focus, and call the step with +1 or -1; the owner says what a step
// does to its edit.

#include <functional>

class QWidget;

void AddUpDownArrows(QWidget& place, std::function<void(int delta)> step);
