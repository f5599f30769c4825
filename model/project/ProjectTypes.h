#pragma once
// Registration of the project class: its archive class name, its type-table
// factory (type 11), the root object's project factory and the services
// every project gets. The program calls it at start-up, each test in its
// fixture (after the member libraries' registrations).

void RegisterProjectTypes();
