#pragma once
// The identity of a driver library as a table row (vendor and brand,
// protocols and models, driver ids, image sizes and version bytes, the
// interface generation, the version block), the parameterised test that
// checks a row against the library, and the check that projects naming a
// library by its protocol and model bind to it through the registered driver
// list. Each family's rows live in a file of their own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace drvfacts {

struct Model {
  const char* name;
  const char* uiName;
};

struct Protocol {
  const char* name;
  const char* uiName;
  const char* description;
  std::vector<Model> models;
  int32_t driverId;
};

struct Library {
  const char* name;
  const char* vendor;
  const char* brand;
  std::vector<Protocol> protocols;
  const char* selectedProtocol;  // after ld_Init
  const char* selectedModel;
  int32_t imageSize;
  int32_t imageVersion;  // major << 16 | minor << 8 | patch
  int32_t terminalImageSize;  // 0: the older generation
  const char* fileVersion;
  const char* fileDescription;
  const char* internalName;  // null: none
};

class LibraryFacts : public ::testing::TestWithParam<Library> {};

std::string NameOf(const ::testing::TestParamInfo<Library>& info);

// Registers copies of the libraries in a scratch driver folder and checks
// that every protocol and model of each binds to it by identity; then runs
// more (for further look-ups in the same registration).
void ExpectProjectsBind(const std::vector<Library>& libraries, const std::function<void()>& more = {});

}  // namespace drvfacts
