#pragma once
// The colour table: every coloured part of an object class that a colour
// scheme can set, and a project's defaults for them (the default colour
// number of each entry and the terminal's number of colours).

#include <cstdint>
#include <string>

#include "model/core/Property.h"

class DBase;
class TerminalModel;

struct ColorTableRow {
  int32_t index;
  int32_t typeId;
  const char* propertyKey;
  const char* schemeName;
  const char* displayName;
  uint32_t roles;
};

// Role bits of the rows.
enum ColorRole : uint32_t {
  kRoleShape = 0x1,
  kRoleBlockBackground = 0x2,
  kRoleText = 0x4,
  kRoleScale = 0x8,
  kRoleButton = 0x10,
  kRoleFill = 0x20,
  kRoleNeedle = 0x40,
  kRoleGrid = 0x80,
  kRoleObjectBackground = 0x100,
  kRoleState = 0x1000,
};

class DefaultColorTable {
 public:
  static constexpr int kEntries = 68;
  static constexpr int kNotFound = 68;
  static constexpr int kColorCountEntry = 69;

  // Builds the defaults from fresh objects of each row's class, under the
  // current project and terminal model.
  DefaultColorTable();
  virtual ~DefaultColorTable() = default;

  static const ColorTableRow* Rows();

  ColorProperty MakeColorProperty(int i) const;
  static int FindColorIndex(int32_t typeId, const std::string& key);
  bool SetColor(int i, uint32_t color);
  uint32_t GetColor(int i) const;
  int32_t GetColorCount() const { return colorCount_; }
  void SetColorCount(int32_t n) { colorCount_ = n; }
  static std::string GetEntryName(int i);
  static std::string GetCountName() { return "NumberOfColors"; }
  static std::string GetEntryDisplayName(int i);
  static uint32_t GetEntryRoles(int i);
  static bool IsEntrySupported(TerminalModel* terminal, int i);

  // Gives a fresh graphic object the project's default object background and
  // foreground colours before its colour defaults are read (installed by the
  // blocks library).
  using PrepareGraphicObject = void (*)(DBase& object);
  static void SetGraphicObjectPreparation(PrepareGraphicObject fn);
  // The number of curves a trend object has on a terminal (installed by the
  // codecs that know it); without it the trend plot rows are not supported.
  using TrendCurveCount = int (*)(TerminalModel& terminal);
  static void SetTrendCurveCount(TrendCurveCount fn);

 private:
  uint32_t colors_[kEntries + 1] = {};
  int32_t colorCount_ = 0;
};
