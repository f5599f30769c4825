#pragma once
// What the instrument, trend and diagram codecs share: the terminal's I/O
// type code that follows an address, the address field pair, the check of
// a codec's rules that ends at the first answer other than 0, the property
// comparison of the terminal-memory sizes and the three renderers by
// generation.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "codec/framework/CodecBases.h"
#include "codec/framework/DescribedCodec.h"
#include "model/core/Geometry.h"

class DGrObject;
class IOProperty;
class TerminalModel;

// The terminal generations of the graphic instruments.
enum class Generation : uint8_t {
  Qov,   // the QOV 90 models: renderer C
  R700,  // every R700, R710, R900 and R910 model: renderer B
  R300,  // the R300 and R600 models: renderer A
};

namespace instrument {

// The QOV models (QOV 50 to QOV 12) number their I/O types otherwise.
bool IsQovModel(const TerminalModel& model);

// The type code of an address: CodecIOTypeCode and CodecSetIOTypeCode of
// the field helpers.
// The address (split as the terminal takes it) and its type code.
bool WriteIOField(TransferFrame& frame, const TerminalModel& model, const IOProperty& address);
// Reads both fields; with keepEmpty an empty field leaves its part as it
// is, else an empty address is stored. False when the record ends.
bool ReadIOField(TransferFrame& frame, const TerminalModel& model, IOProperty& address, bool keepEmpty);

// The rules of the codec in their order, each whose property is used: the
// first answer other than 0 (1001 included) ends the run with its property.
int CheckRulesInOrder(const DescribedCodec& codec, DBase& object, Property** failing);

// Whether the property of the key differs between the object and its
// reference (addresses as the driver compares them, fonts by their text).
bool PropertyDiffers(const DBase& object, const DBase& reference, const char* key, int index = -1);
// The same for the object's property of that keyword, found already.
bool PropertyDiffers(const Property* property, const DBase& reference, const char* key, int index = -1);

// The screen's width and height in pixels (240 by 128 without a screen).
int ScreenWidth(TerminalModel& model);
int ScreenHeight(TerminalModel& model);

// The cell of font 0 of the generation's renderer.
void FontZeroCell(Generation generation, int& width, int& height);

// The number of characters of the longest "%g" text of the values.
int LongestLabel(std::span<const double> values);

// A rectangle moved onto the screen and enlarged until the plot area that
// `layout` gives it has a width and height: by the missing pixels at the
// right and bottom (`byMissing`), else a pixel at a time, at the left or top
// once the screen's edge is reached. Ends at the whole screen.
DRect FitPlotToScreen(TerminalModel& model, DRect rect, bool byMissing,
                      const std::function<DRect(const DRect&)>& layout);

// The object as a graphic object; null for any other.
DGrObject* AsGraphic(DBase& object);
const DGrObject* AsGraphic(const DBase& object);

}  // namespace instrument

// The base of the codecs of one object class (the trend, the diagram): the
// framework's operations handed to the class's own, and the new object's
// size of 100 by 50.
template <class Object>
class ClassCodec : public HookedRecordCodec {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  bool Write(TransferFrame& frame, DBase& object) const override {
    auto* o = dynamic_cast<Object*>(&object);
    return o && WriteBody(frame, *o);
  }
  bool Read(TransferFrame& frame, DBase& object) const override {
    auto* o = dynamic_cast<Object*>(&object);
    return o && ReadBody(frame, *o);
  }
  int ValidateObject(DBase& object, Property** failing) const override {
    auto* o = dynamic_cast<Object*>(&object);
    return o ? ValidateAll(*o, failing) : 0;
  }
  void SetDefaults(DBase& object) const override {
    if (auto* o = dynamic_cast<Object*>(&object)) SetClassDefaults(*o);
  }
  void ApplyDefaultSize(DBase& object) const override {
    if (auto* o = dynamic_cast<Object*>(&object)) {
      o->SetWidth(100);
      o->SetHeight(50);
    }
  }

  virtual bool WriteBody(TransferFrame& frame, Object& object) const = 0;
  virtual bool ReadBody(TransferFrame& frame, Object& object) const = 0;
  virtual int ValidateAll(Object& object, Property** failing) const = 0;
  virtual void SetClassDefaults(Object& object) const = 0;
};
