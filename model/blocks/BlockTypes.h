#pragma once
// Registration of the block classes, the key field and the graphic-object
// classes of this library: the archive's class names and the type table's
// factories, and the seams of the project contents and the core that this
// library fills (ContentsHooks.h). The program calls it at start-up, each test
// in its fixture.

void RegisterModelBlocksTypes();
