#pragma once
// The dialog builder and the list control live in the small widget library.
#include "ui/widgets/FullRowListCtrl.h"
