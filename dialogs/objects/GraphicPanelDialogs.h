#pragma once
// The property dialogs of the drawing primitives (Line 159, Rectangle 277,
// Ellipse 278) and of Multiple Choice (154), System Monitor (404), Analog
// Numeric Table (387) and TCP/IP Command prompt (463) of graphic blocks.

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/Shapes.h"
#include "model/blocks/graphic/TerminalPanels.h"
#include "model/blocks/graphic/TextFields.h"

// The primitives' pattern combo holds the Pattern property's choice texts.
template <class Shape>
class ShapeDialog : public ObjectDialog<Shape> {
 public:
  ShapeDialog(const ObjectDialogDesc& desc, int patternCombo, Shape& object, QWidget* parent)
      : ObjectDialog<Shape>(desc, object, parent), patternCombo_(patternCombo) {}

 protected:
  void AfterInit() override;

 private:
  int patternCombo_;
};

class CDiaGrLine : public ShapeDialog<DGrLine> {
 public:
  static constexpr int kTemplateId = 159;
  CDiaGrLine(DGrLine& object, QWidget* parent);
};

class CDiaGrRectangle : public ShapeDialog<DGrRectangle> {
 public:
  static constexpr int kTemplateId = 277;
  CDiaGrRectangle(DGrRectangle& object, QWidget* parent);
};

class CDiaGrEllipse : public ShapeDialog<DGrEllipse> {
 public:
  static constexpr int kTemplateId = 278;
  CDiaGrEllipse(DGrEllipse& object, QWidget* parent);
};

class CDiaGrMultipleChoice : public ObjectDialog<DGrMultipleChoice> {
 public:
  static constexpr int kTemplateId = 154;
  CDiaGrMultipleChoice(DGrMultipleChoice& object, QWidget* parent);
};

class CDiaGrSystemMonitor : public ObjectDialog<DGrSysMonitor> {
 public:
  static constexpr int kTemplateId = 404;
  CDiaGrSystemMonitor(DGrSysMonitor& object, QWidget* parent);

 protected:
  void AfterInit() override;
};

class CDiaGrAnalogNumericTable : public ObjectDialog<DGrNumericTable> {
 public:
  static constexpr int kTemplateId = 387;
  CDiaGrAnalogNumericTable(DGrNumericTable& object, QWidget* parent);

 protected:
  void PrepareSignal(int index, IOSignalFieldGroup& group) override;
};

class CDiaGrTCPIPCommandPrompt : public ObjectDialog<DGrTCPIPCmdPrompt> {
 public:
  static constexpr int kTemplateId = 463;
  static constexpr int kAcceleratorControls[9] = {1078, 1079, 1080, 1081, 1082, 1083, 1084, 1085, 1086};
  CDiaGrTCPIPCommandPrompt(DGrTCPIPCmdPrompt& object, QWidget* parent);
  // The nine accelerator controls follow the check box 1077.
  void ApplyAcceleratorRule();

 protected:
  void AfterInit() override;
};
