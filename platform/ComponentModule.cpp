#include "platform/ComponentModule.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstddef>
#include <memory>

#include "platform/ComponentRegistry.h"

namespace {

std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

// The factory of one class of the module's table.
class ClassFactory final : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(const ComponentClass& cls) : cls_(cls) {}

  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* created = cls_.create();
    if (!created) return E_OUTOFMEMORY;
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();  // the creation reference; destroys the object when the query failed
    return hr;
  }
  HRESULT LockServer(bool lock) override {
    if (lock)
      ComponentModule::Lock();
    else
      ComponentModule::Unlock();
    return S_OK;
  }

 private:
  const ComponentClass& cls_;
};

// Forwards the module's messages and questions to the host's seam.
class HostPrompt final : public UserPrompt {
 public:
  PromptAnswer Ask(const PromptRequest& request) override { return ask_(request); }
  void Set(PromptAnswer (*ask)(const PromptRequest&)) { ask_ = ask; }

 private:
  PromptAnswer (*ask_)(const PromptRequest&) = nullptr;
};

HostPrompt g_hostPrompt;

// The module's time is the host's: a clock a test installs in the host
// reaches the module's code too.
class HostClock final : public Clock {
 public:
  uint32_t NowMs() override { return host_().NowMs(); }
  Date TodayUtc() override { return host_().TodayUtc(); }
  LocalTime NowLocal() override { return host_().NowLocal(); }
  void SleepMs(uint32_t ms) override { host_().SleepMs(ms); }
  void Set(Clock& (*host)()) { host_ = host; }

 private:
  Clock& (*host_)() = nullptr;
};

HostClock g_hostClock;

}  // namespace

namespace ComponentModule {

void ObjectCreated() { ++g_objects; }
void ObjectDestroyed() { --g_objects; }
void Lock() { ++g_locks; }
void Unlock() {
  // An unbalanced unlock never makes the module look unused while it is not.
  long n = g_locks.load();
  while (n > 0 && !g_locks.compare_exchange_weak(n, n - 1)) {
  }
}
long ActiveCount() { return g_objects.load() + g_locks.load(); }

HRESULT GetClassObject(std::span<const ComponentClass> classes, const CLSID& clsid, const IID& iid,
                       void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const ComponentClass& cls : classes) {
    if (!(cls.clsid == clsid)) continue;
    auto* factory = new (std::nothrow) ClassFactory(cls);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CanUnloadNow() { return ActiveCount() == 0 ? S_OK : S_FALSE; }

std::string ModulePath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModulePath), &info) || !info.dli_fname) return {};
  std::unique_ptr<char, decltype(&free)> full(realpath(info.dli_fname, nullptr), &free);
  return full ? std::string(full.get()) : std::string(info.dli_fname);
}

HRESULT RegisterServer(std::span<const ComponentClass> classes) {
  const std::string path = ModulePath();
  if (path.empty()) return SELFREG_E_CLASS;
  for (const ComponentClass& cls : classes)
    if (!ComponentRegistry::Register(cls, path)) return SELFREG_E_CLASS;
  return S_OK;
}

HRESULT UnregisterServer(std::span<const ComponentClass> classes) {
  HRESULT hr = S_OK;
  for (const ComponentClass& cls : classes)
    if (!ComponentRegistry::Unregister(cls)) hr = SELFREG_E_CLASS;
  return hr;
}

void AttachHost(const ComponentHostServices* services) {
  // A host of an older layer hands a shorter table: what it lacks stays the
  // module's own.
  auto has = [services](size_t end) { return services && services->size >= end; };
  if (has(offsetof(ComponentHostServices, ask) + sizeof services->ask) && services->ask) {
    g_hostPrompt.Set(services->ask);
    UserPrompt::Install(&g_hostPrompt);
  } else {
    UserPrompt::Install(nullptr);
  }
  if (has(offsetof(ComponentHostServices, clock) + sizeof services->clock) && services->clock) {
    g_hostClock.Set(services->clock);
    Clock::Install(&g_hostClock);
  } else {
    Clock::Install(nullptr);
  }
}

}  // namespace ComponentModule
