#pragma once
// The terminal model of a project: one object per project, of one class per
// terminal model and firmware version. Nothing else in the program tests a
// terminal type number; it asks the project's model for its identity, its
// limits and features, the record codec of each object class (null: the
// terminal does not have that kind of object) and its resources.
//
// This header sits low: it includes nothing above the data-model core, and
// every non-virtual operation is defined here, so that the data-model core
// can ask the current model without linking the terminal-model library.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "terminal/models/TerminalCapability.h"

class DBase;
class DBlock;
class DriverIdentity;
class FrontPanel;
class IOProperty;
class Property;
class RecordCodec;
class TerminalBitmapFont;
class TerminalFontFile;
class TransferFrame;

// A key's rectangle in screen pixels (left, top, right, bottom, inclusive).
struct KeyRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// The side of the screen a function key is drawn at.
enum KeySide : int { kKeySideNone = 0, kKeySideLeft = 1, kKeySideRight = 2, kKeySideBottom = 4 };

// One entry of a model's list of built-in symbols.
struct BuiltInSymbolEntry {
  const char* name = nullptr;
  int bitmap = 0;   // bitmap resource number
  int color = -1;   // colour number, -1 for none
};

// The codec getters of a terminal model, in the order of the model's table.
// X(name) stands for the getter Get<name>.
#define JV_TERMINAL_CODEC_GETTERS(X)                                                              \
  X(SecurityLevelRules) X(DTxAnaBarCodec) X(DTxAnaNumericCodec) X(DTxDateTimeCodec)               \
  X(DTxDigTextCodec) X(DTxJumpCodec) X(DTxLibTextCodec) X(DTxMultipleChoiceCodec)                 \
  X(DTxStaticCharCodec) X(DTxStaticStringCodec) X(DTxTextCodec) X(DKeyFieldCodec)                 \
  X(TextLibraryTableCodec) X(TextLibraryTextCodec) X(ObjectType2Codec) X(DGrAlarmBannerCodec)     \
  X(DGrAnaBarCodec) X(DGrAnaFillCodec) X(DGrAnaNumericCodec) X(DGrAnaSlideCodec)                  \
  X(DGrAnaSMeterCodec) X(DGrAnaVUCodec) X(DGrArcCodec) X(DGrAsciiCodec) X(DGrClockAnalogCodec)    \
  X(DGrClockDigitalCodec) X(DGrDiagramCodec) X(DGrDigFillCodec) X(DGrDigSymbolCodec)              \
  X(DGrDigTextCodec) X(ObjectType38Codec) X(ObjectType22Codec) X(DGrEllipseCodec)                 \
  X(DGrJumpCodec) X(DGrKeyBoxCodec) X(DGrLibTextCodec) X(DGrLineCodec)                            \
  X(DGrMultipleChoiceCodec) X(DGrMultiSymbolCodec) X(DGrNumericTableCodec) X(DGrOPCCodec)         \
  X(LineStyleRules) X(DGrRectangleCodec) X(DGrStaticSymbolCodec) X(DGrStaticTextCodec)            \
  X(DGrTouchKeyCodec) X(DGrSysMonitorCodec) X(DGrTrendCodec) X(DGrTCPIPCmdPromptCodec)            \
  X(DTimeChannelCodec) X(DKeyCodec) X(DAlarmCodec) X(DLEDCodec) X(DSymbolCodec)                   \
  X(DAlarmGroupCodec) X(DPasswordCodec) X(DSetupCodec) X(DSetupAlarmCodec)                        \
  X(DSetupCardXQ128ECodec) X(DSetupCardXQ64ECodec) X(DSetupCardMemoryCodec)                       \
  X(DSetupCardPBDPCodec) X(DSetupClockCodec) X(DSetupNoProtCodec) X(DSetupCountryCodec)           \
  X(DSetupDataBuffertCodec) X(DSetupDiskCodec) X(DSetupExpansionPortsCodec) X(DSetupIndexCodec)   \
  X(ObjectType73Codec) X(ObjectType74Codec) X(DSetupModemCodec) X(DSetupOnlineCodec)              \
  X(DSetupPrinterCodec) X(ObjectType78Codec) X(DSetupSystemSignalsCodec) X(DSetupUICodec)         \
  X(DSetupNetServicesCodec) X(DSetupNetConnCodec) X(DSetupNetAccountCodec) X(DNetPortCodec)       \
  X(DJVPortCodec) X(DPLCPortCodec) X(DPTNPortCodec) X(RS232Codec) X(RS422Codec) X(DPortSelCodec)  \
  X(DBlockCodec) X(DGraphicBlockCodec) X(DSystemBlockCodec) X(DTextBlockCodec)

// One number per codec getter, in table order.
enum class CodecGetter : int {
#define JV_CODEC_GETTER_ENUM(name) name,
  JV_TERMINAL_CODEC_GETTERS(JV_CODEC_GETTER_ENUM)
#undef JV_CODEC_GETTER_ENUM
  Count
};
constexpr int kCodecGetterCount = static_cast<int>(CodecGetter::Count);

class TerminalModel;
// The front panels live in a library above the models; it installs how a
// model obtains its panel (owned: made for that model alone) and hands it back.
struct FrontPanelHooks {
  FrontPanel* (*obtain)(TerminalModel& model, bool& owned) = nullptr;
  void (*release)(FrontPanel* panel, bool owned) = nullptr;
};
void SetFrontPanelHooks(const FrontPanelHooks& hooks);

class TerminalModel {
 public:
  TerminalModel() = default;
  TerminalModel(const TerminalModel&) = delete;
  TerminalModel& operator=(const TerminalModel&) = delete;
  // Deletes every capability member and every codec the model made.
  virtual ~TerminalModel();

  // ---- Identity and general flags ----
  // The stored key of the model's type (the project keeps this text).
  virtual std::string GetTypeKey() const;
  // Short family name ("50", "R700"): the terminal's data folder and the name
  // under which terminals are compared.
  virtual std::string GetFamilyName() const = 0;
  virtual int GetTypeNumber() const = 0;
  // The terminal-type text the PLC driver libraries receive.
  virtual std::string GetSeriesName() const { return "R-series"; }
  virtual bool IsCompactTerminal() const { return false; }
  virtual bool SupportsTransferOptionA() const { return true; }
  virtual bool SupportsTransferOptionB() const { return true; }
  virtual bool SupportsTransferOptionC() const { return true; }
  virtual bool IsFifthGeneration() const { return false; }
  virtual bool SupportsDataType(uint32_t dataTypeBit) const { return true; }
  virtual int GetAuxiliaryCount() const { return 0; }
  virtual bool HasTouchScreen() { return GetDGrTouchKeyCodec() != nullptr; }

  // ---- Block numbers ----
  int GetAlarmBlockNumber() const { return 990; }
  // The system blocks that show the function-key, LED and time-channel lists.
  int GetKeyBlockNumber() const { return GetSystemBlock999(); }
  int GetLedBlockNumber() const { return GetSystemBlock998(); }
  int GetTimeChannelBlockNumber() const { return GetSystemBlock991(); }
  int GetSystemBlock991() const { return 991; }
  int GetSystemBlock992() const { return 992; }
  int GetSystemBlock993() const { return 993; }
  int GetSystemBlock998() const { return 998; }
  int GetSystemBlock999() const { return 999; }
  virtual int GetStartBlockNumber() const { return 0; }
  virtual int GetLowestUserBlock() const { return GetStartBlockNumber(); }
  virtual int GetHighestUserBlock() const { return 989; }
  virtual bool IsUserBlockNumber(int n) const {
    return n >= GetLowestUserBlock() && n <= GetHighestUserBlock();
  }
  virtual bool IsSystemBlockNumber(int n) const { return n == 990 || n == 991 || n == 998 || n == 999; }
  virtual bool IsGraphicSystemBlock(int n) const { return false; }
  virtual bool IsValidBlockNumber(int n) const { return IsUserBlockNumber(n) || IsSystemBlockNumber(n); }
  virtual bool OffersTextBlocks() const { return true; }
  // Project memory in bytes.
  virtual int GetMemorySize() const = 0;

  // ---- Mnemonics (the two-letter object codes of the records) ----
  // The code of an object: its codec's object code; empty when the model has
  // no codec for its type.
  virtual std::string GetObjectMnemonic(const DBase& object);
  // The code of a type id from the codec of that type; empty when none.
  virtual std::string GetMnemonicOfType(int typeId);
  // The type id of a code; 0 for a code the model does not know.
  virtual int GetTypeOfMnemonic(std::string_view mnemonic) const = 0;
  // A new object for a code, made by the object-type table; null when the
  // code is unknown or the type has no factory.
  virtual std::unique_ptr<DBase> CreateObjectForMnemonic(std::string_view mnemonic);

  // ---- Capability members (made on first use, kept; null: none) ----
  virtual TerminalScreenInfo* GetScreenInfo() { return screenInfo_.get(); }
  virtual TerminalCount* GetLEDSet() { return ledSet_.get(); }
  virtual NumberRange* GetKeyRange() { return keyRange_.get(); }
  virtual NumberRange* GetOnScreenKeyRange() { return onScreenKeyRange_.get(); }
  virtual NumberRange* GetKeyFieldRange() { return keyFieldRange_.get(); }
  virtual NumberRange* GetPLCKeyRange() { return plcKeyRange_.get(); }
  // Whether a function key of the number exists here: in the keys, the PLC
  // keys or the on-screen keys.
  bool HasKeyNumber(int number);
  virtual IndexRegisterCount* GetIndexRegisters() { return indexRegisters_.get(); }
  virtual TimeChannelIntervalCount* GetTimeChannelIntervals() { return timeChannelIntervals_.get(); }
  // Obtained on first use through the installed front-panel hooks.
  virtual FrontPanel* GetFrontPanel();

  // ---- Checks and constants (error codes: 0 and 1001 mean valid) ----
  virtual int ValidateColor(const Property& colorProperty);
  virtual int GetHighestColor() {
    TerminalScreenInfo* screen = GetScreenInfo();
    return screen ? screen->GetColorCount() - 1 : 1;
  }
  virtual int ValidateSecurityLevel(const Property& level) const { return 1001; }
  virtual int ValidateFrameType(const Property& frameType) const;
  virtual int ValidateFont(const Property& fontProperty) const;
  virtual bool IsColorTerminal() const { return false; }
  virtual bool IsLaterGeneration() const { return false; }
  virtual bool FindBuiltInSymbol(std::string_view name, BuiltInSymbolEntry& entry);
  virtual bool GetBuiltInSymbol(int index, BuiltInSymbolEntry& entry) const { return false; }
  virtual int GetIOReferenceSize() const { return 3; }
  virtual int GetRecordSizeA() const { return 1; }
  virtual int GetRecordSizeB() const { return 1; }
  virtual int GetRecordSizeC() const { return 28; }
  virtual int GetRecordSizeD() const { return 16; }
  virtual int GetRecordSizeE() const { return 10; }
  virtual int GetRecordSizeF() const { return 0; }
  virtual int GetRecordSizeG() const { return 1; }
  virtual bool GetFunctionKeyRect(int keyNumber, KeyRect& rect, int& side) { return false; }

  // ---- Codec getters (made on first use, kept; null: not on this terminal) ----
#define JV_CODEC_GETTER_DECL(name) \
  virtual RecordCodec* Get##name() { return nullptr; }
  JV_TERMINAL_CODEC_GETTERS(JV_CODEC_GETTER_DECL)
#undef JV_CODEC_GETTER_DECL

  // The getter by its number.
  RecordCodec* GetCodec(CodecGetter getter) {
    switch (getter) {
#define JV_CODEC_GETTER_CASE(name) \
  case CodecGetter::name:          \
    return Get##name();
      JV_TERMINAL_CODEC_GETTERS(JV_CODEC_GETTER_CASE)
#undef JV_CODEC_GETTER_CASE
      case CodecGetter::Count:
        break;
    }
    return nullptr;
  }

  // The getter that serves an object type id; Count for type ids without one.
  static CodecGetter GetterForType(int typeId) {
    using G = CodecGetter;
    switch (typeId) {
      case 2: return G::ObjectType2Codec;
      case 3: return G::DGraphicBlockCodec;
      case 4: return G::DSystemBlockCodec;
      case 5: return G::DTextBlockCodec;
      case 6: return G::DAlarmCodec;
      case 7: return G::DAlarmGroupCodec;
      case 8: return G::DKeyCodec;
      case 9: return G::DLEDCodec;
      case 10: return G::DPasswordCodec;
      case 12: return G::DSymbolCodec;
      case 13: return G::DTimeChannelCodec;
      case 22: return G::ObjectType22Codec;
      case 23: return G::DGrAlarmBannerCodec;
      case 24: return G::DGrAnaBarCodec;
      case 25: return G::DGrAnaFillCodec;
      case 26: return G::DGrAnaNumericCodec;
      case 27: return G::DGrAnaSlideCodec;
      case 28: return G::DGrAnaSMeterCodec;
      case 29: return G::DGrAnaVUCodec;
      case 30: return G::DGrArcCodec;
      case 31: return G::DGrAsciiCodec;
      case 32: return G::DGrClockAnalogCodec;
      case 33: return G::DGrClockDigitalCodec;
      case 34: return G::DGrDiagramCodec;
      case 35: return G::DGrDigFillCodec;
      case 36: return G::DGrDigSymbolCodec;
      case 37: return G::DGrDigTextCodec;
      case 38: return G::ObjectType38Codec;
      case 39: return G::DGrEllipseCodec;
      case 40: return G::DGrJumpCodec;
      case 43: return G::DGrKeyBoxCodec;
      case 44: return G::DGrLineCodec;
      case 45: return G::DGrMultipleChoiceCodec;
      case 46: return G::DGrMultiSymbolCodec;
      case 47: return G::DGrNumericTableCodec;
      case 48: return G::DGrOPCCodec;
      case 49: return G::DGrRectangleCodec;
      case 50: return G::DGrStaticSymbolCodec;
      case 51: return G::DGrStaticTextCodec;
      case 52: return G::DGrTouchKeyCodec;
      case 53: return G::DGrSysMonitorCodec;
      case 54: return G::DGrTrendCodec;
      case 55: return G::DGrTCPIPCmdPromptCodec;
      case 56: return G::DTxAnaNumericCodec;
      case 57: return G::DTxAnaBarCodec;
      case 58: return G::DTxDateTimeCodec;
      case 59: return G::DTxDigTextCodec;
      case 61: return G::DTxJumpCodec;
      case 62: return G::DTxMultipleChoiceCodec;
      case 63: return G::DTxStaticCharCodec;
      case 64: return G::DTxStaticStringCodec;
      case 65: return G::DTxTextCodec;
      case 66: return G::DSetupCodec;
      case 67: return G::DSetupAlarmCodec;
      case 68: return G::DSetupClockCodec;
      case 69: return G::DSetupCountryCodec;
      case 70: return G::DSetupDataBuffertCodec;
      case 72: return G::DSetupIndexCodec;
      case 73: return G::ObjectType73Codec;
      case 74: return G::ObjectType74Codec;
      case 75: return G::DSetupModemCodec;
      case 76: return G::DSetupOnlineCodec;
      case 77: return G::DSetupPrinterCodec;
      case 78: return G::ObjectType78Codec;
      case 79: return G::DSetupSystemSignalsCodec;
      case 80: return G::DSetupUICodec;
      case 81: return G::DSetupExpansionPortsCodec;
      case 82: return G::DSetupCardPBDPCodec;
      case 83: return G::DSetupCardXQ128ECodec;
      case 84: return G::DSetupCardXQ64ECodec;
      case 86: return G::DSetupCardMemoryCodec;
      case 89: return G::DJVPortCodec;
      case 91: return G::DNetPortCodec;
      case 92: return G::DPLCPortCodec;
      case 93: return G::DPTNPortCodec;
      case 94: return G::DKeyFieldCodec;
      case 95: return G::DGrLibTextCodec;
      case 96: return G::DTxLibTextCodec;
      case 98: return G::TextLibraryTableCodec;
      case 99: return G::TextLibraryTextCodec;
      case 106: return G::RS232Codec;
      case 107: return G::RS422Codec;
      case 108: return G::DPortSelCodec;
      case 121:
      case 122: return G::DSetupNetConnCodec;
      case 123:
      case 124: return G::DSetupNetAccountCodec;
      default: return G::Count;
    }
  }

  // The codec for an object type id; null for a type id without a getter or
  // when the model has no codec for that class.
  RecordCodec* GetCodecForType(int typeId) {
    CodecGetter getter = GetterForType(typeId);
    return getter == CodecGetter::Count ? nullptr : GetCodec(getter);
  }

  // ---- I/O application word and fonts ----
  // Sets an address from its one-word form; answers whether it could.
  virtual bool DecodeIOAppWord(IOProperty& address, int word) const = 0;
  // The one-word form of an address (0 when it has none).
  virtual int EncodeIOAppWord(const IOProperty& address) const = 0;
  // Index of a graphic font size in the model's font list.
  virtual int GetFontIndex(const Property& fontProperty) const { return 0; }
  // Writes the font size of a font-list index into a font property.
  virtual bool SetFontByIndex(int index, Property& fontProperty) const { return false; }
  // The editor canvas selects the code page (437, 850, 852, 866) before it
  // draws; the model passes it on to the renderer that draws its screens
  // and answers what that renderer answers (the base does nothing, 0).
  virtual int SelectCodePage(int codePage) { return 0; }
  // The renderer's line pattern back to solid, on the models that need it.
  virtual void ResetLinePattern() {}
  // The terminal's bitmap system font for a character set of the country
  // setup, from the application's font cache (null without one); the
  // caller gives it back with ReleaseSystemFont. `size` is the screen
  // format code of the text that asks (a text block's "ScreenSize"; the
  // models that draw their second text size doubled compare it with that
  // size's code); `reserved` (whether the text is free-running) is not used.
  virtual TerminalBitmapFont* GetSystemFont(int size, int reserved, int characterSet);
  void ReleaseSystemFont(TerminalBitmapFont* font);
  // The terminal font (a font file of the terminal-fonts folder) for a
  // character set; null without the application's font cache.
  virtual const TerminalFontFile* GetTerminalFont(int characterSet);

  // ---- Default contents of new system blocks ----
  virtual bool InitAlarmBlock(DBlock& block) { return false; }
  virtual bool InitSystemMonitorBlock(DBlock& block) { return false; }
  virtual bool InitAlarmTextBlock(DBlock& block) { return false; }

  // ---- Transfer and display constants ----
  virtual bool SupportsProjectCheckBeforeSend() const { return false; }
  virtual double GetRecordScale() const { return 1.0; }
  virtual bool SupportsPartialTransfer() const { return SupportsBlockTransfer(); }
  virtual bool SupportsBlockTransfer() const { return false; }
  virtual bool SupportsUploadCheck() const { return false; }
  virtual bool SupportsTransferOptionD() const { return false; }
  virtual int GetDefaultBackgroundColor() const { return 0; }
  virtual int GetDefaultForegroundColor() const { return 0; }
  // The ten default colours that codecs give objects they create (n = 1-10).
  virtual int GetDefaultColor(int n) const { return 0; }
  int GetDefaultColor1() const { return GetDefaultColor(1); }
  int GetDefaultColor2() const { return GetDefaultColor(2); }
  int GetDefaultColor3() const { return GetDefaultColor(3); }
  int GetDefaultColor4() const { return GetDefaultColor(4); }
  int GetDefaultColor5() const { return GetDefaultColor(5); }
  int GetDefaultColor6() const { return GetDefaultColor(6); }
  int GetDefaultColor7() const { return GetDefaultColor(7); }
  int GetDefaultColor8() const { return GetDefaultColor(8); }
  int GetDefaultColor9() const { return GetDefaultColor(9); }
  int GetDefaultColor10() const { return GetDefaultColor(10); }
  virtual bool SupportsStartupOptions() const { return false; }
  virtual bool SupportsDriverDownload() const { return false; }
  // The transfer negotiates the line speed, so the user may set it by hand
  // instead: exactly the models that take driver downloads (not the QOV
  // models, not R700 V1).
  bool SupportsManualSpeed() const { return SupportsDriverDownload(); }
  virtual int MapDrawColor(int colorNumber) const { return colorNumber == 0 ? 1 : 0; }
  // The terminal canvas's background index for a block's colour number: on
  // two-colour screens 1 for colour 0 and 0 for any other, else the number.
  virtual int GetCanvasBackground(int colorNumber) {
    TerminalScreenInfo* screen = GetScreenInfo();
    if (screen && screen->GetColorCount() <= 2) return colorNumber == 0 ? 1 : 0;
    return colorNumber;
  }
  virtual int MapInverseColor(int colorNumber) const { return colorNumber == 1 ? 0 : 15; }
  // Sends the version record (kind 5) with the file-kind word and the version
  // text; 1 when the terminal's answer is good and its reply value is 1.
  virtual int SendVersionRecord(TransferFrame& frame, const std::string& fileKind,
                                const std::string& version);
  // A new frame of the variant this terminal speaks; the caller owns it.
  virtual std::unique_ptr<TransferFrame> CreateTransferFrame();
  virtual bool ChecksConnectedTerminal() const { return false; }
  // Whether the name a connected terminal reports names this model. The
  // third version digit is ignored; names without the pattern always match.
  virtual bool MatchModelName(std::string_view reported) const;
  virtual bool SupportsRecordOptionA() const { return true; }
  virtual bool SupportsRecordOptionB() const { return true; }
  virtual std::string GetFullName() const { return "Unknown terminal!"; }
  // The default PLC driver: library, protocol and model names.
  virtual bool GetDefaultControllerNames(std::string& driver, std::string& protocol,
                                         std::string& model) const;
  bool GetDefaultController(DriverIdentity& identity) const;
  // Whether the terminal runs a controller, decided on the controller's
  // model code and protocol flags in the built-in table of older controllers.
  virtual bool SupportsControllerCode(int modelCode, uint32_t protocolFlags) const { return false; }
  bool SupportsController(const DriverIdentity& identity) const;
  virtual bool IsFourthGeneration() const { return false; }
  virtual bool GetDriverVersionLimits(int& a, int& b, int& c, int& d) const {
    a = b = c = d = 1;
    return true;
  }
  // ---- What the controller selection asks ----
  // Whether the model has a numbered feature: 2 to 13 are the port codes
  // of the on-board and expansion ports, the resources a driver may need
  // (the driver libraries run only where the controller has a serial port
  // to talk through). A model without ports has none.
  virtual int HasFeature(int feature) const {
    return feature >= 2 && feature <= 13 && IsExpansionPortFunction(feature) ? 1 : 0;
  }
  // Whether a driver's interface versions must fit the model's ranges; no
  // model checks them.
  virtual bool ChecksDriverInterfaceVersions() const { return false; }
  // The accepted driver interface versions as two ranges (low, high of the
  // first; low, high of the second).
  bool GetDriverInterfaceRanges(uint16_t& low1, uint16_t& high1, uint16_t& low2, uint16_t& high2) const {
    int a = 1, b = 1, c = 1, d = 1;
    const bool known = GetDriverVersionLimits(a, b, c, d);
    low1 = static_cast<uint16_t>(a);
    high1 = static_cast<uint16_t>(b);
    low2 = static_cast<uint16_t>(c);
    high2 = static_cast<uint16_t>(d);
    return known;
  }
  // Whether the terminal runs the controller system (by the built-in table
  // of older controllers, as SupportsController decides).
  bool AcceptsDriver(const DriverIdentity& identity) const { return SupportsController(identity); }
  bool AcceptsDriverSelection(const DriverIdentity& identity) const { return SupportsController(identity); }
  // Told after the project settings set up the project's terminal or
  // driver: the model's renderer reset. The models keep nothing that
  // depends on them; the renderer's line pattern goes back to solid (on the
  // models whose renderer draws no patterned line until one is selected).
  virtual void OnHardwareChanged() { ResetLinePattern(); }
  // ---- Port functions ----
  // The flags of a port function (1 printer, 2 no-protocol mode, 3 PC tools,
  // 4 controller, 5 transparent mode, 6 network, 7 and 8 TCP/IP connections,
  // 9 modem) at a port code (1 "None", 2 and 3 the on-board ports, 4-13 the
  // ports of expansion cards; 0 asks about the function itself): 0x001 the
  // terminal has the function (at codes 2-13: may use the port), 0x002 it
  // must have a port, 0x004 it needs its port alone, 0x008 it is coupled to
  // the functions of GetPortFunctionList, 0x010 the coupling leaves code 9
  // alone, 0x100 the code is allowed, 0x200 the code is its fixed port.
  virtual int GetPortFunction(int function, int code) const { return 0; }
  // The functions a coupled function drags along (at most max); the count.
  virtual int GetPortFunctionList(int function, int* list, int max) const { return 0; }
  // Whether the terminal has the port of the code.
  virtual bool IsExpansionPortFunction(int code) const { return false; }
  // Whether the port of the code is there now: "None" always, the on-board
  // ports of the terminal, and a card port while a card of the current
  // expansion-port setup offers it.
  bool IsPortAvailable(int code) const;
  // Whether the terminal can use the port of an expansion-card port code.
  bool SupportsPortCode(int code) const { return IsExpansionPortFunction(code); }
  // The function's fixed port: the first available code 2-13 that carries
  // 0x200 for it; 0 when none.
  int GetFixedPort(int function) const;
  // Nonzero when the controller (4) or the transparent mode (5) may use the
  // port of the code by the PLC driver's verdict; every other function may.
  // Without a driver the verdict allows, as a library lacking the entry does.
  int CheckPortFunctionWithDriver(int function, int code) const;
  virtual int GetDefaultBaudRate() const { return 2400; }
  virtual bool OmitsIOAppWord() const { return false; }
  virtual bool IsSecondBrand() const { return false; }
  virtual int GetReservedValue() const { return 0; }
  virtual int GetCardSettingMinimum() const { return 0; }
  virtual int GetMaxBlocks() const { return -1; }
  virtual bool HasBlockSettings(int blockNumber) const { return true; }

  // ---- Record conventions the codecs ask about ----
  // Addresses travel in full (with an "R" for a reset flag) instead of split.
  virtual bool UsesIOFlagSuffix() const { return false; }
  // The terminal checks the datatype of signals.
  virtual bool ChecksIODatatype() const { return false; }
  // The setup record keeps its disk fields.
  virtual bool KeepsDiskFields() const { return true; }
  // Block records end their object list with the list-end byte.
  virtual bool HasBlockListEnd() const { return false; }
  // Block headers carry the screen-size code.
  virtual bool HasScreenSizeCode() const { return true; }

  // ---- The names other parts of the program use for the same questions ----
  int CheckFontSize(const Property& fontProperty) const { return ValidateFont(fontProperty); }
  bool AcceptsDatatype(uint32_t dataTypeBit) const { return SupportsDataType(dataTypeBit); }
  // Terminals that load PLC driver images; they also take datatype bits above
  // 256.
  bool SupportsLoadableDrivers() const { return IsFourthGeneration(); }
  IndexRegisterCount* GetIndexRegisterInfo() { return GetIndexRegisters(); }
  NumberRange* GetFunctionKeyRange() { return GetKeyRange(); }
  TerminalCount* GetLEDInfo() { return GetLEDSet(); }
  bool HasColors() const { return IsColorTerminal(); }
  int GetMemoryCapacity() const { return GetMemorySize(); }
  int GetFirstBlockNumber() const { return GetStartBlockNumber(); }
  int GetLastBlockNumber() const { return GetHighestUserBlock(); }
  int GetIORefSize() const { return GetIOReferenceSize(); }
  int GetCoordSize() const { return GetRecordSizeA(); }
  int GetColorSize() const { return GetRecordSizeB(); }
  int GetSetupTableCount1() const { return GetRecordSizeC(); }
  int GetSetupTableCount2() const { return GetRecordSizeD(); }
  int GetSetupTableCount3() const { return GetRecordSizeE(); }
  int GetObjectHeaderSize() const { return GetRecordSizeF(); }
  int GetObjectTypeSize() const { return GetRecordSizeG(); }
  double GetSizeScale() const { return GetRecordScale(); }
  int GetDefaultBgColor() const { return GetDefaultBackgroundColor(); }
  int GetDefaultFgColor() const { return GetDefaultForegroundColor(); }
  // The default colours by the role the codecs give them.
  int GetDefaultPlotColor1() const { return GetDefaultColor(1); }
  int GetDefaultPlotColor2() const { return GetDefaultColor(2); }
  int GetDefaultGridColor() const { return GetDefaultColor(3); }
  int GetDefaultNeedleColor() const { return GetDefaultColor(4); }
  int GetDefaultOnColor() const { return GetDefaultColor(5); }
  int GetDefaultOffColor() const { return GetDefaultColor(6); }
  int GetDefaultButtonColor() const { return GetDefaultColor(7); }
  int GetDefaultFillColor() const { return GetDefaultColor(9); }
  // The terminal's font number of a graphic font, and back.
  int GetFontCode(const Property& fontProperty) const { return GetFontIndex(fontProperty); }
  bool SetFontFromCode(int code, Property& fontProperty) const { return SetFontByIndex(code, fontProperty); }
  int GetFrontKeyCount() const { return GetCardSettingMinimum(); }
  int GetTypeIdFromMnemonic(std::string_view mnemonic) const { return GetTypeOfMnemonic(mnemonic); }
  RecordCodec* GetTouchKeyCodec() { return GetDGrTouchKeyCodec(); }
  RecordCodec* GetFontRulesCodec() { return GetObjectType22Codec(); }
  RecordCodec* GetPrimitiveRulesCodec() { return GetLineStyleRules(); }

 protected:
  // The members the concrete classes fill on first use.
  std::unique_ptr<TerminalScreenInfo> screenInfo_;
  std::unique_ptr<TerminalCount> ledSet_;
  std::unique_ptr<NumberRange> keyRange_;
  std::unique_ptr<NumberRange> onScreenKeyRange_;
  std::unique_ptr<NumberRange> keyFieldRange_;
  std::unique_ptr<NumberRange> plcKeyRange_;
  std::unique_ptr<IndexRegisterCount> indexRegisters_;
  std::unique_ptr<TimeChannelIntervalCount> timeChannelIntervals_;
  FrontPanel* frontPanel_ = nullptr;  // handed back to the panel registry
  bool frontPanelOwned_ = false;      // made for this model alone: deleted with it
  std::unique_ptr<RecordCodec> codecs_[kCodecGetterCount];
};

// Implemented by the symbol codecs: how the terminal keeps symbol names.
class SymbolNameRules {
 public:
  virtual ~SymbolNameRules() = default;
  // Names are stored in upper case and compared without case.
  virtual bool SymbolNamesUpperCase() const = 0;
  // When names are not forced to upper case: the case a name takes that
  // matches a built-in symbol (upper when true, lower when false).
  virtual bool BuiltInSymbolNamesUpperCase() const = 0;
};

// The size in bytes of the memory card of the current project's terminal
// setup when one is selected and enabled on the first expansion port (or on
// the second as well, when `secondPortToo`); 0 otherwise. The terminal setup
// installs the probe; without one no card is counted.
using MemoryCardProbe = int (*)(bool secondPortToo);
void SetMemoryCardProbe(MemoryCardProbe probe);

// What the port rules ask of the current project's terminal setup: whether a
// card of its expansion-port setup offers a port code, and the port code of
// TCP/IP connection 1 or 2 in its port selection (0 without). The terminal
// setup installs them; without them no card offers a port and no connection
// has one.
struct PortSetupProbes {
  bool (*cardOffersPort)(int code) = nullptr;
  int (*connectionPort)(int connection) = nullptr;
};
void SetPortSetupProbes(const PortSetupProbes& probes);

// ---- Terminal types and the model factory ----

// The type number of a type key or an older display name (compared without
// case); 0 when no row matches. The gated types count only while their gate
// is open.
int FindTerminalTypeByName(std::string_view name);
// The key of a type number; a number without a row gives the key of type 14.
std::string GetTerminalTypeKey(int typeNumber);
// A new model of a type number, owned by the caller; null for the numbers
// without a model and for a gated type while its gate is closed.
std::unique_ptr<TerminalModel> CreateTerminalModel(int typeNumber);
// CreateTerminalModel of FindTerminalTypeByName.
std::unique_ptr<TerminalModel> CreateTerminalModelByName(std::string_view name);

// The two process-wide admission flags: gate A admits type 21 ("R700_120z"),
// gate B admits type 11 ("R150_400"). Both closed at program start.
struct TerminalTypeGate {
  static bool IsGateA();
  static bool IsGateB();
  static void SetGateA(bool open);
  static void SetGateB(bool open);
  // Opens each gate whose profile value in section "General" reads "Yes".
  static void LoadFromProfile();
};
using TerminalTypeAdmissionFlags = TerminalTypeGate;

// The application flags handed to every PLC driver library are kept by the
// driver host (SetDriverAppFlags, drivers/host/DPLCDriver.h).
