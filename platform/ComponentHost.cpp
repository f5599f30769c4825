/*
 * Creates component objects and runs module registration through a map of loaded shared libraries
 * keyed by path. Creation finds the module path for a class id in the registry, loads the module
 * or reuses it, gets a class factory from its export and lets that factory make the object.
 * Registration shares the loading step but then calls an entry point looked up by name. One
 * recursive mutex guards the map and stays held while this code calls into a module.
 */
#include "platform/ComponentHost.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/Clock.h"
#include "platform/ComponentModule.h"
#include "platform/ComponentRegistry.h"
#include "platform/UserPrompt.h"

namespace {

struct LoadedModule {
  void* handle = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Recursive: an object that a module creates may itself create objects.
std::recursive_mutex g_mutex;
// Map nodes do not move, so a pointer from Load stays valid while other modules are added, until
// its own entry is erased.
std::map<std::string, LoadedModule> g_modules;

PromptAnswer AskHost(const PromptRequest& request) { return UserPrompt::Get().Ask(request); }

Clock& HostClock() { return Clock::Get(); }

const ComponentHostServices g_services{sizeof(ComponentHostServices), &AskHost, &HostClock};

// The loaded module of a path; null (and the reason in hr) when it cannot be
// loaded. Called with g_mutex held.
const LoadedModule* Load(const std::string& path, HRESULT& hr) {
  auto it = g_modules.find(path);
  if (it != g_modules.end()) return &it->second;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    hr = CO_E_DLLNOTFOUND;
    return nullptr;
  }
  LoadedModule m;
  m.handle = handle;
  m.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  m.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
  if (!m.getClassObject) {
    dlclose(handle);
    hr = CO_E_ERRORINDLL;
    return nullptr;
  }
  // This export is optional: a module without it still loads, just without the host's services.
  if (auto attach = reinterpret_cast<DllAttachHostFn>(dlsym(handle, "DllAttachHost"))) attach(&g_services);
  return &g_modules.emplace(path, m).first->second;
}

HRESULT CallRegistration(const std::string& path, const char* entryPoint) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  HRESULT hr = S_OK;
  const LoadedModule* m = Load(path, hr);
  if (!m) return hr;
  auto call = reinterpret_cast<DllRegisterServerFn>(dlsym(m->handle, entryPoint));
  return call ? call() : CO_E_ERRORINDLL;
}

}  // namespace

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  std::optional<std::string> path = ComponentRegistry::FindModule(clsid);
  if (!path) return REGDB_E_CLASSNOTREG;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  HRESULT hr = S_OK;
  const LoadedModule* m = Load(*path, hr);
  if (!m) return hr;
  // Declared after the lock, so the factory is released before the mutex is, and no other thread
  // can unload its code here during that Release.
  ComPtr<IClassFactory> factory;
  hr = m->getClassObject(clsid, IClassFactory::kIid, factory.Out());
  if (Failed(hr)) return hr;
  if (!factory) return E_NOINTERFACE;
  return factory->CreateInstance(outer, iid, object);
}

void CoFreeUnusedLibraries() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  for (auto it = g_modules.begin(); it != g_modules.end();) {
    // S_FALSE is 1, which Failed does not count as a failure, so the test is for exactly S_OK. A
    // module without this export stays loaded.
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      dlclose(it->second.handle);
      it = g_modules.erase(it);
    } else {
      ++it;
    }
  }
}

HRESULT RegisterComponentModule(const std::string& path) { return CallRegistration(path, "DllRegisterServer"); }

HRESULT UnregisterComponentModule(const std::string& path) {
  return CallRegistration(path, "DllUnregisterServer");
}
