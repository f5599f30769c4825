#pragma once
// The property dialogs of the analog instruments of graphic blocks: bar
// graph (140), slide (141), speedometer (142) and VU (137). One signal with
// its scaling and "OGC", the font size, frame and colours; each adds its
// direction, indicators, angle or value form. A new object takes the
// terminal's default size when the dialog opens and again on OK (the
// default can follow the direction just chosen); an existing bar graph or
// slide whose direction turns it on its side exchanges width and height.

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/AnalogInstruments.h"

// The instrument dialog over its object class: the size rules.
template <class Object>
class CDiaGrInstrument : public ObjectDialog<Object> {
 public:
  CDiaGrInstrument(const ObjectDialogDesc& desc, Object& object, QWidget* parent);
  void PreInitDialog() override;

 protected:
  void StoreOwn() override;
  void PrepareSignal(int index, IOSignalFieldGroup& group) override;
  // Whether a direction lies on its side against another (the bar graph's
  // and the slide's direction rules); the others never turn.
  virtual bool Turned(int32_t from, int32_t to) const { return false; }
  virtual int32_t Direction() const { return 0; }

 private:
  int32_t width_ = 0, height_ = 0, direction_ = 0;
};

class CDiaGrAnalogBarGraph : public CDiaGrInstrument<DGrAnaBar> {
 public:
  static constexpr int kTemplateId = 140;
  CDiaGrAnalogBarGraph(DGrAnaBar& object, QWidget* parent = nullptr);

 protected:
  bool Turned(int32_t from, int32_t to) const override;
  int32_t Direction() const override { return Copy().m_Direction.GetValue(); }
  void AfterInit() override;
};

class CDiaGrAnalogSlide : public CDiaGrInstrument<DGrAnaSlide> {
 public:
  static constexpr int kTemplateId = 141;
  CDiaGrAnalogSlide(DGrAnaSlide& object, QWidget* parent = nullptr);

 protected:
  bool Turned(int32_t from, int32_t to) const override { return from != to; }
  int32_t Direction() const override { return Copy().m_Direction.GetValue(); }
};

class CDiaGrAnalogSpeedometer : public CDiaGrInstrument<DGrAnaSMeter> {
 public:
  static constexpr int kTemplateId = 142;
  CDiaGrAnalogSpeedometer(DGrAnaSMeter& object, QWidget* parent = nullptr);
};

class CDiaGrAnalogVU : public CDiaGrInstrument<DGrAnaVU> {
 public:
  static constexpr int kTemplateId = 137;
  CDiaGrAnalogVU(DGrAnaVU& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;
};
