#pragma once
// The per-user component registration file: which module serves a class id.
// It is what the registry's class keys were to in-process servers, kept as
// "Components.ini" in the user's config folder (UserConfigFolder()), written
// by a module's DllRegisterServer and read by the host when it creates an
// object. One registration writes three sections:
//
//   [<ProgID>]                        Description, CLSID
//   [<version-independent ProgID>]    Description, CLSID, CurVer
//   [CLSID\{<class id>}]              Description, ProgID,
//                                     VersionIndependentProgID, Programmable,
//                                     InprocServer32 (the module's path),
//                                     ThreadingModel, TypeLib

#include <optional>
#include <string>

#include "platform/ComponentModule.h"

namespace ComponentRegistry {

std::string Path();

// The section of a class id ("CLSID\{...}").
std::string ClassSection(const CLSID& clsid);

// Writes the class; its class section is replaced as a whole. False when the
// file could not be written.
bool Register(const ComponentClass& cls, const std::string& modulePath);
// Removes the class section and the ProgID sections that still name this
// class (a ProgID taken over by another class is left to it).
bool Unregister(const ComponentClass& cls);

// The module registered for a class id, or nothing.
std::optional<std::string> FindModule(const CLSID& clsid);

}  // namespace ComponentRegistry
