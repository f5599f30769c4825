#pragma once
// A system library bound at run time by name, so that the program starts on
// a machine that lacks it and the feature that needs it says so instead. The
// bindings derived from it ask for their functions one by one; the all-found
// flag is 1 after a successful load and as long as every function asked for
// was found, else 0, and a function pointer is used only while it is 1.

#include <cstdint>
#include <string>

class CDynamicLibrary {
 public:
  // Loads the library by name (dlopen, the usual search path).
  explicit CDynamicLibrary(std::string fileName);
  virtual ~CDynamicLibrary();
  CDynamicLibrary(const CDynamicLibrary&) = delete;
  CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

  // While the flag is 1, looks the name up, stores the address in the slot
  // and keeps the flag at 1 when found, 0 when not. With the flag at 0
  // nothing is looked up and the slot is left alone.
  void GetFunction(const char* name, void** slot);
  template <class Fn>
  void GetFunction(const char* name, Fn*& slot) {
    void* address = reinterpret_cast<void*>(slot);
    GetFunction(name, &address);
    slot = reinterpret_cast<Fn*>(address);
  }

  int32_t AllFound() const { return allFound_; }
  bool IsLoaded() const { return module_ != nullptr; }
  const std::string& GetFileName() const { return fileName_; }

 protected:
  // A binding whose functions come from elsewhere (a library the program
  // links): loaded only in the sense that its flag starts at 1.
  struct Linked {};
  CDynamicLibrary(std::string fileName, Linked);
  void SetAllFound(bool found) { allFound_ = found ? 1 : 0; }

 private:
  void* module_ = nullptr;
  int32_t allFound_ = 0;
  std::string fileName_;
};
