#pragma once
// The fixture of the setup codec tests: the real codec families, a model of
// the class the test picks made current, the test driver, and a driver
// selection whose replacement the test can watch.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codec/CodecFamilies.h"
#include "codec/framework/FieldHelpers.h"
#include "codec/setup/SetupCodecSupport.h"
#include "codec/setup/ControllerSelection.h"
#include "drivers/host/DPLCDriver.h"
#include "model/core/CurrentContext.h"
#include "model/core/Property.h"
#include "platform/CRuntime.h"
#include "terminal/models/ModelClasses.h"
#include "terminal/models/ObjectProperties.h"
#include "terminal/setup/SetupRules.h"
#include "terminal/setup/SetupTypes.h"
#include "tests/support/ModelTestState.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TestDriver.h"

namespace setupcodectest {

// The project's driver selection: a fixed identity, and every replacement.
class FakeSelection : public ControllerSelection {
 public:
  bool GetSelection(DProject*, DriverIdentity& identity) override {
    identity = current;
    return hasSelection;
  }
  bool ReplaceSelection(DProject*, const DriverIdentity& identity) override {
    replaced.push_back(identity);
    if (!accepts) return false;
    current = identity;
    return true;
  }
  DriverIdentity current;
  bool hasSelection = true;
  bool accepts = true;
  std::vector<DriverIdentity> replaced;
};

class SetupCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetDataModelModes();
    RegisterCodecFamilies();
    RegisterSetupCodecFamilies();
    RegisterTerminalSetupTypes();
    test_driver::Reset();
    driver_ = MakeTestDriver();
    context_.SetDriver(driver_.get());
    ControllerSelection::Install(&selection_);
    DriverFromControllerCode(2, selection_.current);
    Use(ModelId::R700V4);
  }
  void TearDown() override { ControllerSelection::Install(nullptr); }

  // Makes a model of the class current (the objects made afterwards take its
  // defaults).
  TerminalModel& Use(ModelId id) {
    model_ = CreateModelOfClass(id);
    context_.SetTerminal(model_.get());
    return *model_;
  }
  TerminalModel& Model() { return *model_; }

  static void Set(DBase& object, const char* key, const std::string& text, int index = -1) {
    Property* p = FindObjectProperty(object, key, index);
    ASSERT_NE(p, nullptr) << key;
    p->SetAndGetText(text);
  }
  static void SetNumber(DBase& object, const char* key, int64_t value, int index = -1) {
    Property* p = FindObjectProperty(object, key, index);
    ASSERT_NE(p, nullptr) << key;
    SetPropertyNumber(*p, value);
  }
  static int64_t Number(DBase& object, const char* key, int index = -1) {
    Property* p = FindObjectProperty(object, key, index);
    return p ? PropertyNumber(*p) : -999;
  }
  static std::string Text(DBase& object, const char* key, int index = -1) {
    Property* p = FindObjectProperty(object, key, index);
    return p ? p->GetText() : "<none>";
  }

  // The codec's check of the whole object and the failing key.
  static int Validate(RecordCodec& codec, DBase& object, std::string* failingKey = nullptr) {
    Property* failing = nullptr;
    const int code = codec.ValidateObject(object, &failing);
    if (failingKey) *failingKey = failing ? failing->GetKey() : "";
    return code;
  }

  FixedContext context_;
  std::unique_ptr<DPLCDriver> driver_;
  std::unique_ptr<TerminalQOV50_230> model_;
  FakeSelection selection_;
};

}  // namespace setupcodectest
