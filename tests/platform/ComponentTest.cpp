/*
 * Exercises the component layer from the bottom up: GUID text, length-carrying strings,
 * reference-counted objects, class factories, and the per-user registry that leads from a class id
 * to a module. A small Greeter class with two interfaces is the object under test, listed in a
 * class table together with a class whose creator returns null. Object and lock counts belong to
 * the whole process, so the tests that check them compare against a value taken at their start.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Component.h"
#include "platform/ComponentHost.h"
#include "platform/ComponentModule.h"
#include "platform/ComponentRegistry.h"
#include "platform/IniFile.h"
#include "platform/TempFolder.h"

namespace {

class IGreeter : public IUnknown {
 public:
  static constexpr IID kIid = Guid("{11111111-2222-3333-4444-555555555555}");
  virtual HRESULT Greet(BSTR name, BSTR* text) = 0;
};

class ICounter : public IUnknown {
 public:
  static constexpr IID kIid = Guid("{11111111-2222-3333-4444-666666666666}");
  virtual int Count() = 0;
};

// Both interfaces work on one object, so a Greet through one is visible in the Count of the other.
// The text Greet returns is newly allocated and passes to the caller, which has to free it.
class Greeter final : public ComObject<IGreeter, ICounter> {
 public:
  HRESULT Greet(BSTR name, BSTR* text) override {
    *text = SysAllocString("Hello " + std::string(BStrView(name)));
    ++count_;
    return S_OK;
  }
  int Count() override { return count_; }

 private:
  int count_ = 0;
};

constexpr CLSID kGreeterClass = Guid("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
constexpr CLSID kNoMemoryClass = Guid("{AAAAAAAA-BBBB-CCCC-DDDD-FFFFFFFFFFFF}");

// The second entry has a creator that returns null, which acts as a failed allocation and must
// surface as E_OUTOFMEMORY from the factory.
const ComponentClass kClasses[] = {
    {kGreeterClass, "Greeter Class", "Test.Greeter.1", "Test.Greeter", "Apartment",
     Guid("{12345678-1234-1234-1234-123456789ABC}"), &CreateComponentObject<Greeter>},
    {kNoMemoryClass, "Starved Class", "Test.Starved.1", "Test.Starved", "Apartment", GUID{},
     []() -> IUnknown* { return nullptr; }},
};

TEST(ComponentTest, GuidsReadAndWriteTheirTextForm) {
  constexpr GUID g = Guid("{944E14F2-CEBE-47E9-8A5B-D656EE361954}");
  EXPECT_EQ(g.data1, 0x944E14F2u);
  EXPECT_EQ(g.data2, 0xCEBE);
  EXPECT_EQ(g.data3, 0x47E9);
  EXPECT_EQ(g.data4[0], 0x8A);
  EXPECT_EQ(g.data4[7], 0x54);
  EXPECT_EQ(GuidToString(g), "{944E14F2-CEBE-47E9-8A5B-D656EE361954}");
  EXPECT_EQ(GuidFromString("944e14f2-cebe-47e9-8a5b-d656ee361954"), g);
  // In turn: nothing at all, one digit short, a non-hex digit, a plus where a dash belongs, and
  // round brackets instead of braces. Leaving the braces out altogether is accepted, as the line
  // above shows.
  for (const char* bad : {"", "{944E14F2-CEBE-47E9-8A5B-D656EE36195}", "{944E14F2-CEBE-47E9-8A5B-D656EE36195X}",
                          "{944E14F2+CEBE-47E9-8A5B-D656EE361954}", "(944E14F2-CEBE-47E9-8A5B-D656EE361954)"})
    EXPECT_FALSE(GuidFromString(bad)) << bad;
}

TEST(ComponentTest, TextsCarryTheirLength) {
  BSTR s = SysAllocStringLen("a\0b", 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(BStrView(s), std::string_view("a\0b", 3));
  // A zero follows the counted characters, so s[3] is readable although the length is 3.
  EXPECT_EQ(s[3], '\0');
  SysFreeString(s);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(BStrView(nullptr), "");
  SysFreeString(nullptr);
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(BStrView(zeros), std::string_view("\0\0", 2));
  SysFreeString(zeros);

  BStr owned("first");
  BSTR* out = owned.Out();  // frees "first"
  EXPECT_EQ(*out, nullptr);
  *out = SysAllocString("second");
  EXPECT_EQ(owned.Str(), "second");
  BStr moved = std::move(owned);
  EXPECT_EQ(moved.View(), "second");
  EXPECT_EQ(owned.Get(), nullptr);
}

TEST(ComponentTest, ObjectsAnswerTheirInterfacesAndCountReferences) {
  const long before = ComponentModule::ActiveCount();
  // Attach takes over the reference that a new object starts with; adding another would leave one
  // too many, and the object would outlive its last pointer.
  ComPtr<IGreeter> greeter = ComPtr<IGreeter>::Attach(static_cast<IGreeter*>(new Greeter));
  EXPECT_EQ(ComponentModule::ActiveCount(), before + 1);
  ComPtr<ICounter> counter = greeter.As<ICounter>();
  ASSERT_TRUE(counter);
  // Every interface leads to the same identity.
  EXPECT_EQ(greeter.As<IUnknown>().Get(), counter.As<IUnknown>().Get());
  EXPECT_FALSE(greeter.As<IClassFactory>());
  // Starts out non-null, so the check below proves that a failed query clears the pointer.
  void* none = &none;
  EXPECT_EQ(greeter->QueryInterface(IClassFactory::kIid, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(greeter->QueryInterface(IUnknown::kIid, nullptr), E_POINTER);

  BStr name("Ada"), text;
  ASSERT_EQ(greeter->Greet(name.Get(), text.Out()), S_OK);
  EXPECT_EQ(text.Str(), "Hello Ada");
  EXPECT_EQ(counter->Count(), 1);

  // The two smart pointers hold one reference each, so AddRef makes three and Release returns to
  // two.
  EXPECT_EQ(greeter->AddRef(), 3u);
  EXPECT_EQ(greeter->Release(), 2u);
  greeter.Reset();
  EXPECT_EQ(ComponentModule::ActiveCount(), before + 1);  // the counter still holds it
  counter.Reset();
  EXPECT_EQ(ComponentModule::ActiveCount(), before);
}

TEST(ComponentTest, TheClassFactoryCreatesObjectsOfItsClassOnly) {
  const long before = ComponentModule::ActiveCount();
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(ComponentModule::GetClassObject(kClasses, kGreeterClass, IClassFactory::kIid, factory.Out()), S_OK);
  ComPtr<IGreeter> greeter;
  ASSERT_EQ(factory->CreateInstance(nullptr, IGreeter::kIid, greeter.Out()), S_OK);
  ComPtr<IGreeter> aggregated;
  EXPECT_EQ(factory->CreateInstance(greeter.Get(), IGreeter::kIid, aggregated.Out()), CLASS_E_NOAGGREGATION);
  ComPtr<IClassFactory> wrong;
  EXPECT_EQ(factory->CreateInstance(nullptr, IClassFactory::kIid, wrong.Out()), E_NOINTERFACE);
  EXPECT_EQ(factory->CreateInstance(nullptr, IGreeter::kIid, nullptr), E_POINTER);
  EXPECT_EQ(ComponentModule::CanUnloadNow(), S_FALSE);

  // The lock counts like an object: with factory and greeter gone, it alone keeps the count at
  // before + 1.
  EXPECT_EQ(factory->LockServer(true), S_OK);
  factory.Reset();
  greeter.Reset();
  EXPECT_EQ(ComponentModule::ActiveCount(), before + 1);  // the lock; the object of the failed query is gone
  ASSERT_EQ(ComponentModule::GetClassObject(kClasses, kGreeterClass, IClassFactory::kIid, factory.Out()), S_OK);
  // The lock belongs to the module, not to the factory that set it, so a second factory can remove
  // it.
  factory->LockServer(false);
  factory->LockServer(false);  // one unlock too many changes nothing
  factory.Reset();
  EXPECT_EQ(ComponentModule::ActiveCount(), before);

  // The class is in the table, so its factory is handed out; the failure appears only when an
  // instance is made.
  ASSERT_EQ(ComponentModule::GetClassObject(kClasses, kNoMemoryClass, IClassFactory::kIid, factory.Out()), S_OK);
  EXPECT_EQ(factory->CreateInstance(nullptr, IGreeter::kIid, greeter.Out()), E_OUTOFMEMORY);
  factory.Reset();
  EXPECT_EQ(ComponentModule::GetClassObject(kClasses, Guid("{00000000-0000-0000-0000-000000000009}"),
                                            IClassFactory::kIid, factory.Out()),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(factory);
}

TEST(ComponentTest, ClassesAreRegisteredPerUserAndCreatedFromTheirModule) {
  TempFolder tmp;
  // Points the registry at the temporary folder, so the user's own registrations are not touched.
  ScopedEnv profile("JV_PROFILE_DIR", tmp.Path().c_str());
  EXPECT_EQ(ComponentRegistry::Path(), tmp / "Components.ini");
  ComPtr<IGreeter> greeter;
  EXPECT_EQ(CoCreateInstance(kGreeterClass, nullptr, IGreeter::kIid, greeter.Out()), REGDB_E_CLASSNOTREG);

  // Registering does not require the file to exist. Creating then fails with CO_E_DLLNOTFOUND
  // instead of REGDB_E_CLASSNOTREG, which tells a missing module from an unknown class.
  ASSERT_TRUE(ComponentRegistry::Register(kClasses[0], tmp / "missing.so"));
  EXPECT_EQ(ComponentRegistry::FindModule(kGreeterClass), tmp / "missing.so");
  EXPECT_EQ(CoCreateInstance(kGreeterClass, nullptr, IGreeter::kIid, greeter.Out()), CO_E_DLLNOTFOUND);
  EXPECT_EQ(RegisterComponentModule(tmp / "missing.so"), CO_E_DLLNOTFOUND);

  ASSERT_TRUE(ComponentRegistry::Unregister(kClasses[0]));
  EXPECT_FALSE(ComponentRegistry::FindModule(kGreeterClass));
  IniFile file(ComponentRegistry::Path());
  EXPECT_EQ(file.GetSectionNames(), std::vector<std::string>{});
}

}  // namespace
