#pragma once
// The cabinet extractor, bound at run time: libmspack (Debian package
// libmspack0), so that the program starts without it and the driver update
// reports the missing library instead. Only its cabinet decompressor is
// used; extraction writes each file where the caller's notification says.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/DynamicLibrary.h"

struct mscab_decompressor;
struct mspack_system;

class CCabinetLibrary : public CDynamicLibrary {
 public:
  static constexpr const char* kFileName = "libmspack.so.0";
  // The Debian package that brings the library, for the user's message.
  static constexpr const char* kPackageName = "libmspack0";

  // The library name is for tests that need a binding that cannot load.
  explicit CCabinetLibrary(std::string fileName = kFileName);

  // One file of a cabinet as the cabinet names it (the bytes of its name,
  // folders and all) and its length.
  struct FileInCabinet {
    std::string name;
    uint64_t length = 0;
  };
  // The notification for each file in cabinet order: the path to write it
  // to, or empty to skip it; answering false ends the extraction as failed
  // (with reason set).
  using FileNotification = std::function<bool(const FileInCabinet& file, std::string& target, std::string& reason)>;

  // Extracts the cabinet at path, one file after the other; false with a
  // reason when the binding is not usable, the cabinet cannot be read, it
  // continues into another cabinet, a file cannot be extracted or the
  // notification refused. Files written before a failure stay where they
  // were written: callers extract into a staging folder.
  bool IterateCabinet(const std::string& path, const FileNotification& notify, std::string& reason) const;

 private:
  void LoadCabinetFunctions();

  mscab_decompressor* (*create_)(mspack_system*) = nullptr;
  void (*destroy_)(mscab_decompressor*) = nullptr;
};
