#pragma once
// The terminal model classes: one per terminal model and firmware version,
// each derived from the class of the previous firmware or of a related model.
// Every concrete class descends from TerminalQOV50_230, which answers every
// operation from its model's rows of the per-model value tables
// (ModelValues.h) and its row of the codec assignment (CodecAssignment.h);
// the classes below it exist for their names and their place in the tree.

#include <cstdint>
#include <initializer_list>

#include "terminal/models/TerminalModel.h"

// The model classes in the order of the class tree.
#define JV_TERMINAL_MODEL_CLASSES(X)                                                              \
  X(QOV50_230) X(QOV50_300) X(QOV90_100) X(QOV90_110) X(QOV40) X(QOV10) X(QOV10_21X) X(QOV12)     \
  X(R700V1) X(R700V1_10) X(R700V1_20) X(R700V1_20z) X(R700V2) X(R700V4) X(R700V5) X(R710V1_10)    \
  X(R710V1_20) X(R710V2) X(R710V4) X(R710V5) X(R900V1) X(R900V4) X(R900V4_10) X(R900V5) X(R910V4) \
  X(R910V5) X(R900VT) X(R900VTV5) X(R300V1) X(R300V1_10) X(KELVRA30V1) X(R300V4) X(R300V5)        \
  X(R600V4) X(R600V5) X(R200V1) X(KELVRA20V1) X(R200V4) X(R100V4) X(R150V4) X(R50V1)

enum class ModelId : int {
#define JV_MODEL_ID_ENUM(name) name,
  JV_TERMINAL_MODEL_CLASSES(JV_MODEL_ID_ENUM)
#undef JV_MODEL_ID_ENUM
  Count
};
constexpr int kModelCount = static_cast<int>(ModelId::Count);

// A set of model classes.
using ModelSet = uint64_t;
constexpr ModelSet ModelBit(ModelId id) { return ModelSet{1} << static_cast<int>(id); }
constexpr bool ModelSetHas(ModelSet set, ModelId id) { return (set & ModelBit(id)) != 0; }
constexpr ModelSet ModelSetOf(std::initializer_list<ModelId> ids) {
  ModelSet s = 0;
  for (ModelId id : ids) s |= ModelBit(id);
  return s;
}

// The class name of a model ("TerminalR700V4").
const char* GetModelClassName(ModelId id);

struct ModelValues;

class TerminalQOV50_230 : public TerminalModel {
 public:
  TerminalQOV50_230() : TerminalQOV50_230(ModelId::QOV50_230) {}
  ~TerminalQOV50_230() override;

  ModelId GetModelId() const { return id_; }
  const ModelValues& GetValues() const { return *values_; }

  // Identity and general flags.
  std::string GetFamilyName() const override;
  int GetTypeNumber() const override;
  std::string GetSeriesName() const override;
  bool IsCompactTerminal() const override;
  bool SupportsTransferOptionA() const override;
  bool SupportsTransferOptionB() const override;
  bool SupportsTransferOptionC() const override;
  bool IsFifthGeneration() const override;
  bool SupportsDataType(uint32_t dataTypeBit) const override;
  int GetAuxiliaryCount() const override;

  // Block numbers.
  int GetHighestUserBlock() const override;
  bool IsSystemBlockNumber(int n) const override;
  bool IsGraphicSystemBlock(int n) const override;
  bool OffersTextBlocks() const override;
  int GetMemorySize() const override;

  // Mnemonics.
  std::string GetObjectMnemonic(const DBase& object) override;
  int GetTypeOfMnemonic(std::string_view mnemonic) const override;
  std::unique_ptr<DBase> CreateObjectForMnemonic(std::string_view mnemonic) override;

  // Capability members.
  TerminalScreenInfo* GetScreenInfo() override;
  TerminalCount* GetLEDSet() override;
  NumberRange* GetKeyRange() override;
  NumberRange* GetOnScreenKeyRange() override;
  NumberRange* GetKeyFieldRange() override;
  NumberRange* GetPLCKeyRange() override;
  IndexRegisterCount* GetIndexRegisters() override;
  TimeChannelIntervalCount* GetTimeChannelIntervals() override;

  // Checks and constants.
  int GetHighestColor() override;
  int ValidateSecurityLevel(const Property& level) const override;
  int ValidateFrameType(const Property& frameType) const override;
  int ValidateFont(const Property& fontProperty) const override;
  bool IsColorTerminal() const override;
  bool IsLaterGeneration() const override;
  int GetIOReferenceSize() const override;
  int GetRecordSizeF() const override;
  int GetRecordSizeG() const override;
  bool GetFunctionKeyRect(int keyNumber, KeyRect& rect, int& side) override;

  // Codec getters: the family of the codec assignment for this model.
#define JV_MODEL_CODEC_GETTER_DECL(name) RecordCodec* Get##name() override;
  JV_TERMINAL_CODEC_GETTERS(JV_MODEL_CODEC_GETTER_DECL)
#undef JV_MODEL_CODEC_GETTER_DECL

  // I/O application word and fonts.
  bool DecodeIOAppWord(IOProperty& address, int word) const override;
  int EncodeIOAppWord(const IOProperty& address) const override;
  int GetFontIndex(const Property& fontProperty) const override;
  bool SetFontByIndex(int index, Property& fontProperty) const override;
  int SelectCodePage(int codePage) override;
  void ResetLinePattern() override;
  TerminalBitmapFont* GetSystemFont(int size, int reserved, int characterSet) override;
  const TerminalFontFile* GetTerminalFont(int characterSet) override;
  bool GetBuiltInSymbol(int index, BuiltInSymbolEntry& entry) const override;

  // Default contents of new system blocks: the model's rows of the
  // default screens (SystemBlockDefaults.h).
  bool InitAlarmBlock(DBlock& block) override;
  bool InitSystemMonitorBlock(DBlock& block) override;
  bool InitAlarmTextBlock(DBlock& block) override;

  // Transfer and display constants.
  bool SupportsProjectCheckBeforeSend() const override;
  bool SupportsPartialTransfer() const override;
  bool SupportsBlockTransfer() const override;
  bool SupportsUploadCheck() const override;
  bool SupportsTransferOptionD() const override;
  int GetDefaultBackgroundColor() const override;
  int GetDefaultForegroundColor() const override;
  int GetDefaultColor(int n) const override;
  bool SupportsStartupOptions() const override;
  bool SupportsDriverDownload() const override;
  int SendVersionRecord(TransferFrame& frame, const std::string& fileKind,
                        const std::string& version) override;
  std::unique_ptr<TransferFrame> CreateTransferFrame() override;
  bool ChecksConnectedTerminal() const override;
  bool SupportsRecordOptionA() const override;
  bool SupportsRecordOptionB() const override;
  std::string GetFullName() const override;
  bool GetDefaultControllerNames(std::string& driver, std::string& protocol,
                                 std::string& model) const override;
  bool SupportsControllerCode(int modelCode, uint32_t protocolFlags) const override;
  bool IsFourthGeneration() const override;
  int GetPortFunction(int function, int code) const override;
  int GetPortFunctionList(int function, int* list, int max) const override;
  bool IsExpansionPortFunction(int code) const override;
  int GetDefaultBaudRate() const override;
  bool OmitsIOAppWord() const override;
  bool IsSecondBrand() const override;
  int GetCardSettingMinimum() const override;
  int GetMaxBlocks() const override;
  bool HasBlockSettings(int blockNumber) const override;

  // Record conventions.
  bool UsesIOFlagSuffix() const override;
  bool ChecksIODatatype() const override;
  bool KeepsDiskFields() const override;
  bool HasBlockListEnd() const override;
  bool HasScreenSizeCode() const override;

 protected:
  explicit TerminalQOV50_230(ModelId id);

 private:
  RecordCodec* AssignedCodec(CodecGetter getter);

  ModelId id_;
  const ModelValues* values_;
};

// A class of the tree that adds nothing to its base but its name and row.
#define JV_DECLARE_TERMINAL_MODEL(cls, base)                 \
  class Terminal##cls : public Terminal##base {              \
   public:                                                   \
    Terminal##cls() : Terminal##base(ModelId::cls) {}        \
                                                             \
   protected:                                                \
    explicit Terminal##cls(ModelId id) : Terminal##base(id) {} \
  };

JV_DECLARE_TERMINAL_MODEL(QOV50_300, QOV50_230)
JV_DECLARE_TERMINAL_MODEL(QOV90_100, QOV50_300)
JV_DECLARE_TERMINAL_MODEL(QOV90_110, QOV90_100)
JV_DECLARE_TERMINAL_MODEL(QOV40, QOV50_230)
JV_DECLARE_TERMINAL_MODEL(QOV10, QOV50_230)
JV_DECLARE_TERMINAL_MODEL(QOV10_21X, QOV10)
JV_DECLARE_TERMINAL_MODEL(QOV12, QOV10)

// The R-series classes add the system block 997.
class TerminalR700V1 : public TerminalQOV90_110 {
 public:
  TerminalR700V1() : TerminalQOV90_110(ModelId::R700V1) {}
  virtual int GetSystemBlock997() const { return 997; }

 protected:
  explicit TerminalR700V1(ModelId id) : TerminalQOV90_110(id) {}
};

JV_DECLARE_TERMINAL_MODEL(R700V1_10, R700V1)
JV_DECLARE_TERMINAL_MODEL(R700V1_20, R700V1_10)
JV_DECLARE_TERMINAL_MODEL(R700V1_20z, R700V1_20)
JV_DECLARE_TERMINAL_MODEL(R700V2, R700V1_20z)
JV_DECLARE_TERMINAL_MODEL(R700V4, R700V2)
JV_DECLARE_TERMINAL_MODEL(R700V5, R700V4)
JV_DECLARE_TERMINAL_MODEL(R710V1_10, R700V1_10)
JV_DECLARE_TERMINAL_MODEL(R710V1_20, R710V1_10)
JV_DECLARE_TERMINAL_MODEL(R710V2, R700V2)
JV_DECLARE_TERMINAL_MODEL(R710V4, R710V2)
JV_DECLARE_TERMINAL_MODEL(R710V5, R710V4)
JV_DECLARE_TERMINAL_MODEL(R900V1, R700V2)
JV_DECLARE_TERMINAL_MODEL(R900V4, R900V1)
JV_DECLARE_TERMINAL_MODEL(R900V4_10, R900V4)
JV_DECLARE_TERMINAL_MODEL(R900V5, R900V4_10)
JV_DECLARE_TERMINAL_MODEL(R910V4, R900V4)
JV_DECLARE_TERMINAL_MODEL(R910V5, R910V4)
JV_DECLARE_TERMINAL_MODEL(R900VT, R900V4)
JV_DECLARE_TERMINAL_MODEL(R900VTV5, R900VT)
JV_DECLARE_TERMINAL_MODEL(R300V1, R700V1_20)
JV_DECLARE_TERMINAL_MODEL(R300V1_10, R300V1)
JV_DECLARE_TERMINAL_MODEL(KELVRA30V1, R300V1_10)
JV_DECLARE_TERMINAL_MODEL(R300V4, KELVRA30V1)
JV_DECLARE_TERMINAL_MODEL(R300V5, R300V4)
JV_DECLARE_TERMINAL_MODEL(R600V4, R300V4)
JV_DECLARE_TERMINAL_MODEL(R600V5, R600V4)
JV_DECLARE_TERMINAL_MODEL(R200V1, R300V1)
JV_DECLARE_TERMINAL_MODEL(KELVRA20V1, R200V1)
JV_DECLARE_TERMINAL_MODEL(R200V4, KELVRA20V1)
JV_DECLARE_TERMINAL_MODEL(R100V4, R200V4)
JV_DECLARE_TERMINAL_MODEL(R150V4, R100V4)
JV_DECLARE_TERMINAL_MODEL(R50V1, R100V4)

#undef JV_DECLARE_TERMINAL_MODEL

// A new model of a class, whatever its place in the factory (the two
// second-brand bases included); the factory itself is CreateTerminalModel.
std::unique_ptr<TerminalQOV50_230> CreateModelOfClass(ModelId id);

// Lets the driver list ask the terminal models which drivers a terminal
// takes. Installed when the program starts; tests that replace the look-up
// put it back with this.
void InstallDriverTerminalLookup();
