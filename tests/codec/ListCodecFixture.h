#pragma once
// What the tests of the block and list codecs share: the built codec
// families registered, a current terminal of a chosen model class, the test
// PLC driver (M bits, D words) and a recording frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codec/CodecFamilies.h"
#include "codec/RecordCodec.h"
#include "model/core/CurrentContext.h"
#include "model/core/ErrorText.h"
#include "terminal/models/CodecAssignment.h"
#include "terminal/models/ModelClasses.h"
#include "tests/support/RecordingFrame.h"
#include "tests/support/TestDriver.h"

namespace codectest {

class ListCodecFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCodecFamilies();
    test_driver::Reset();
    driver_ = MakeTestDriver();
    context_.SetDriver(driver_.get());
    Use(ModelId::R700V4);
  }
  // Makes a model of the class the current terminal.
  TerminalQOV50_230& Use(ModelId id) {
    model_ = CreateModelOfClass(id);
    context_.SetTerminal(model_.get());
    return *model_;
  }
  // Stands a test codec in for a family that is not built (and only then).
  void StandIn(const char* family, CodecFactory factory) {
    if (FindCodecFamily(family)) return;
    RegisterCodecFamily(family, factory);
    standIns_.push_back(family);
  }
  void TearDown() override {
    for (const std::string& family : standIns_) UnregisterCodecFamily(family);
  }
  RecordCodec& Codec(int typeId) {
    RecordCodec* codec = model_->GetCodecForType(typeId);
    if (!codec) throw std::runtime_error("no codec for type " + std::to_string(typeId));
    return *codec;
  }
  // The fields the object's codec writes as one entry (without the object
  // code and marker that the block adds).
  std::vector<std::string> Entry(DBase& object) {
    frame_.ClearRecords();
    frame_.BeginRecord(RecordKind::TX);
    EXPECT_TRUE(Codec(object.GetTypeId()).Write(frame_, object));
    EXPECT_TRUE(frame_.EndRecord(0, false));
    return SentFields();
  }
  // The object's codec reads an entry of these fields.
  bool ReadEntry(DBase& object, const std::vector<std::string>& fields) {
    std::string body;
    for (const std::string& f : fields) body += f + '\n';
    EXPECT_TRUE(frame_.LoadRecord(RecordKind::TX, body));
    return Codec(object.GetTypeId()).Read(frame_, object);
  }
  // The object's codec reads back the first recorded record.
  bool ReadBack(DBase& object) {
    EXPECT_TRUE(frame_.LoadRecord(frame_.GetRecords().at(0)));
    return Codec(object.GetTypeId()).Read(frame_, object);
  }
  // The object's codec validates it; the failing property where asked.
  int Validate(DBase& object, Property** failing = nullptr) {
    Property* failed = nullptr;
    const int code = Codec(object.GetTypeId()).ValidateObject(object, &failed);
    if (failing) *failing = failed;
    return code;
  }
  // The fields of the first recorded record.
  std::vector<std::string> SentFields(size_t record = 0) const {
    return frame_.GetRecords().at(record).Fields();
  }

  FixedContext context_;
  std::unique_ptr<DPLCDriver> driver_;
  std::unique_ptr<TerminalQOV50_230> model_;
  RecordingFrame frame_;
  std::vector<std::string> standIns_;
};

}  // namespace codectest
