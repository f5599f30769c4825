#pragma once
// The graphic objects that show and set PLC values as instruments, fields,
// clocks, diagrams and trends: their archive class names and type-table
// factories. RegisterModelBlocksTypes calls it.

void RegisterInstrumentClasses();
