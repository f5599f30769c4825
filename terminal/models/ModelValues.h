#pragma once
// The per-model values of the terminal model classes, assembled once per
// class from the value tables (ModelValues.cpp): every answer of a model that
// is a constant, a set of numbers or the choice of one of a few rules.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "terminal/models/ModelClasses.h"
#include "terminal/models/RendererHooks.h"

// A number range of a model: absent (the getter answers null) or first and
// count (count 0: an empty range).
struct RangeValue {
  bool present = false;
  int first = 0;
  int count = 0;
};
constexpr RangeValue kNoRange{};
constexpr RangeValue kEmptyRange{true, 0, 0};
constexpr RangeValue Range(int first, int count) { return {true, first, count}; }

// A count member: absent (null) or a count.
struct CountValue {
  bool present = false;
  unsigned count = 0;
};
constexpr CountValue kNoCount{};
constexpr CountValue Counted(unsigned n) { return {true, n}; }

struct ScreenValue {
  int kind, columns, rows, scale, width, height, colors;
  int secondColumns = 0;  // 0: no second text size
  int secondRows = 0;
};

// Where a memory card adds to the project memory.
enum class MemoryCardPorts { None, First, FirstOrSecond };

// The font sizes a model accepts.
enum class FontRule { Base, R300, R700 };
// The graphic font list of GetFontIndex / SetFontByIndex.
enum class FontListRule { None, QOV90, R300, R700 };
// Where the function keys beside or under the screen are.
enum class KeyRectRule { None, QOV90, R300, R200, R100, R150, R700, R600, R710 };
// The controllers a model runs.
enum class ControllerRule {
  None, QOV10, P, Q, R710V1_20, R700V2, R300V1, R300V1_10, R200V1, All
};
enum class DefaultController { PaldorH, PaldorKZ, Demo };
// The bitmap system font of a model: cell width and strip by character set.
enum class SystemFontRule { Base, Narrow, R300, QOV50, R100 };
// The terminal font file of a model by character set.
enum class TerminalFontRule { Base, QOV50, R100 };
// The packing of the I/O application word.
enum class IOAppWordRule { QOV10, QOV40, QOV50_300, RSeries };
// The frame variant a model speaks.
enum class FrameRule { Base, Standard, Small, Large };
// The first table of the model's mnemonic chain.
enum class MnemonicTable {
  QOV50, QOV90_100, QOV90_110, R700V1, R700V1_10, R700V1_20z, R700V2, R700V4, R710V1_10, R710V2,
  R710V4, R900V1, R900V4, R910V4, R300V1, R300V4, R600V4
};

// Sets of block numbers 990-999, bit n - 990.
using BlockSet = uint16_t;
constexpr BlockSet Blocks(std::initializer_list<int> numbers) {
  BlockSet s = 0;
  for (int n : numbers) s = static_cast<BlockSet>(s | (1u << (n - 990)));
  return s;
}
constexpr bool BlockSetHas(BlockSet s, int n) { return n >= 990 && n <= 999 && (s & (1u << (n - 990))) != 0; }

struct ModelValues {
  ModelId id;
  const char* className;
  int typeNumber;
  const char* fullName;
  const char* familyName;
  const char* seriesName;
  bool secondBrand;

  ScreenValue screen;
  int highestColor;

  CountValue leds;
  RangeValue keys;
  RangeValue onScreenKeys;
  RangeValue keyFields;
  RangeValue plcKeys;
  CountValue indexRegisters;
  unsigned timeChannelIntervals;

  int memorySize;
  MemoryCardPorts memoryCard;
  int highestUserBlock;
  int maxBlocks;
  int auxiliaryCount;
  int cardSettingMinimum;
  int defaultBaudRate;
  int ioReferenceSize;
  int recordSizeF;
  int recordSizeG;

  BlockSet systemBlocks;
  bool systemBlocksFromProfile;  // 990 only while "R100 Support Alarm" is "YES"
  BlockSet graphicSystemBlocks;
  BlockSet blocksWithoutSettings;
  bool offersTextBlocks;

  bool compact;
  bool transferOptionsABC;
  bool fifthGeneration;
  bool laterGeneration;
  bool fourthGeneration;
  bool omitsIOAppWord;
  bool projectCheckBeforeSend;
  bool blockTransfer;
  bool uploadCheck;
  bool transferOptionD;
  bool partialTransfer;
  bool startupOptions;
  bool driverDownload;
  bool checksConnectedTerminal;
  bool recordOptionsAB;
  bool colorTerminal;
  bool usesIOFlagSuffix;
  bool checksIODatatype;
  bool keepsDiskFields;
  bool hasBlockListEnd;
  bool hasScreenSizeCode;

  int defaultBackground;
  int defaultForeground;
  int defaultColors[10];

  int highestFrameType;
  FontRule fontRule;
  FontListRule fontList;
  bool securityLevels;
  uint32_t dataTypeMask;  // the data-type bits the terminal takes

  KeyRectRule keyRects;
  ControllerRule controllers;
  DefaultController defaultController;
  IOAppWordRule ioAppWord;
  FrameRule frame;
  MnemonicTable mnemonics;
  const char* versionWord;  // sent in place of the caller's file-kind word; null: the caller's

  TerminalRenderer renderer;
  SystemFontRule systemFont;
  TerminalFontRule terminalFont;
  std::span<const BuiltInSymbolEntry> builtInSymbols;
};

// The values of a model class (built on first use, constant afterwards).
const ModelValues& GetModelValues(ModelId id);

// The type id of a mnemonic in a chain of mnemonic tables; 0 when unknown.
int LookUpMnemonic(MnemonicTable first, std::string_view mnemonic);

// Whether the profile value "General"/"R100 Support Alarm" reads "YES".
bool R100SupportsAlarm();
