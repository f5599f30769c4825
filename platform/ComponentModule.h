#pragma once
// The module side of the component layer: what a module built on it exports,
// its creatable classes as data, and the reference-counted base of its
// objects.
//
// A module lists its classes in one table of ComponentClass rows and names
// the table once with JV_COMPONENT_MODULE, which defines the exported entry
// points:
//   DllGetClassObject  the class factory of a class id (IClassFactory)
//   DllCanUnloadNow    S_OK when no object, factory or server lock is alive,
//                      else S_FALSE
//   DllRegisterServer  writes the classes into the per-user component
//                      registration file (ComponentRegistry.h) with this
//                      module's path; DllUnregisterServer removes them again
//   DllAttachHost      called by the host right after loading: the module's
//                      messages and questions then go to the host's asking
//                      seam, and its time comes from the host's clock (each
//                      module carries its own copy of this layer)
//
// Objects derive from ComObject<Interfaces...>: it answers QueryInterface for
// IUnknown and for each listed interface, counts references, and holds a
// lock on the module while the object lives. Objects are used from one
// thread (the apartment of their creator), so they have no locks of their
// own; the module's counters are atomic.

#include <atomic>
#include <new>
#include <span>
#include <string>

#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/UserPrompt.h"

// What the host hands a module when it loads it.
struct ComponentHostServices {
  uint32_t size = sizeof(ComponentHostServices);
  // The host's asking seam.
  PromptAnswer (*ask)(const PromptRequest& request) = nullptr;
  // The host's installed clock (Clock::Get of the host), asked on every use.
  Clock& (*clock)() = nullptr;
};

// One creatable class of a module, as its registration describes it.
struct ComponentClass {
  CLSID clsid;
  const char* description;               // "IONaming Class"
  const char* progId;                    // "JVION.IONaming.1"
  const char* versionIndependentProgId;  // "JVION.IONaming"
  const char* threadingModel;            // "Apartment"
  GUID typeLib;                          // the LIBID named in the registration
  // A new object holding one reference, or null when memory runs out.
  IUnknown* (*create)();
};

// Creates T with new (nothrow), for ComponentClass::create.
template <class T>
IUnknown* CreateComponentObject() {
  T* object = new (std::nothrow) T();
  return object ? object->Identity() : nullptr;
}

namespace ComponentModule {

// Objects (class factories included) and server locks alive in this module.
void ObjectCreated();
void ObjectDestroyed();
void Lock();
void Unlock();
long ActiveCount();

HRESULT GetClassObject(std::span<const ComponentClass> classes, const CLSID& clsid, const IID& iid,
                       void** object);
HRESULT CanUnloadNow();
HRESULT RegisterServer(std::span<const ComponentClass> classes);
HRESULT UnregisterServer(std::span<const ComponentClass> classes);
void AttachHost(const ComponentHostServices* services);

// The absolute path of the file this copy of the layer was linked into.
std::string ModulePath();

}  // namespace ComponentModule

// The exported entry points, as the host binds them.
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using DllAttachHostFn = void (*)(const ComponentHostServices* services);

#define JV_COMPONENT_EXPORT extern "C" __attribute__((visibility("default")))

#define JV_COMPONENT_MODULE(classes)                                                                  \
  JV_COMPONENT_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) { \
    return ComponentModule::GetClassObject(classes, clsid, iid, object);                              \
  }                                                                                                   \
  JV_COMPONENT_EXPORT HRESULT DllCanUnloadNow() { return ComponentModule::CanUnloadNow(); }           \
  JV_COMPONENT_EXPORT HRESULT DllRegisterServer() { return ComponentModule::RegisterServer(classes); } \
  JV_COMPONENT_EXPORT HRESULT DllUnregisterServer() {                                                 \
    return ComponentModule::UnregisterServer(classes);                                                \
  }                                                                                                   \
  JV_COMPONENT_EXPORT void DllAttachHost(const ComponentHostServices* services) {                     \
    ComponentModule::AttachHost(services);                                                            \
  }

// The reference-counted base of a module's objects. The first interface
// stands for the object's identity (its IUnknown).
template <class First, class... Rest>
class ComObject : public First, public Rest... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == IUnknown::kIid)
      *object = Identity();
    else
      static_cast<void>((Match<First>(iid, object) || ... || Match<Rest>(iid, object)));
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

  IUnknown* Identity() { return static_cast<IUnknown*>(static_cast<First*>(this)); }

 protected:
  // A new object holds one reference (its creator's) and locks the module.
  ComObject() { ComponentModule::ObjectCreated(); }
  virtual ~ComObject() { ComponentModule::ObjectDestroyed(); }

 private:
  template <class I>
  bool Match(const IID& iid, void** object) {
    if (!(iid == I::kIid)) return false;
    *object = static_cast<I*>(this);
    return true;
  }

  std::atomic<uint32_t> references_{1};
};
