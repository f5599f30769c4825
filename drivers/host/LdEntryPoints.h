#pragma once
// The host binds the entry points the driver libraries export; both sides
// take their list from drivers/abi.
#include "drivers/abi/LdEntryPoints.h"
