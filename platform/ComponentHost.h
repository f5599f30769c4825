#pragma once
// The host side of the component layer: creating objects of registered
// modules by class id, and registering modules.
//
// A module is loaded (dlopen) the first time one of its classes is created
// and stays loaded until FreeUnusedLibraries finds it unused. Right after
// loading, the module is attached to this process's asking seam, so that its
// messages reach the installed UserPrompt.

#include <string>

#include "platform/Component.h"

// Creates an object of a registered class, in process, and asks it for
// `iid`. REGDB_E_CLASSNOTREG when the class is not registered,
// CO_E_DLLNOTFOUND when its module cannot be loaded, CO_E_ERRORINDLL when the
// module exports no class factory; otherwise the factory's answer.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object);

template <class I>
ComPtr<I> CreateComponent(const CLSID& clsid) {
  ComPtr<I> p;
  CoCreateInstance(clsid, nullptr, I::kIid, p.Out());
  return p;
}

// Unloads every loaded module whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Loads a module and calls its DllRegisterServer / DllUnregisterServer.
HRESULT RegisterComponentModule(const std::string& path);
HRESULT UnregisterComponentModule(const std::string& path);
