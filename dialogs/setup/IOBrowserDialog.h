#pragma once
// The I/O Browser: picks the PLC signal of one signal field group from the
// project's I/O naming, by address or by name, one page at a time (the page
// is an IOBrowserPage over the project's tag link). On OK the group's
// controls hold the chosen address, its name, the index register and the
// datatype; the group's own dialog parses them when it stores.

#include <QDialog>

#include <array>
#include <string>

#include "dialogs/setup/IOBrowserPage.h"

struct DialogRequest;
class IOSignalFieldGroup;
class IONameSource;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTimer;

class CDiaIOBrowser : public QDialog {
 public:
  static constexpr int kTemplateId = 104;
  enum : int {
    kPrompt = 314,
    kSearch = 328,
    kModeGroup = 329,
    kByDevice = 224,
    kByName = 225,
    kDeviceHeading = 313,
    kNameHeading = 315,
    kList = 250,
    kLineUp = 521,
    kPageUp = 522,
    kPageDown = 523,
    kLineDown = 524,
    kButtonFrame = 525,
    kIndexLabel = 829,
    kIndex = 839,
    kTypeLabel = 830,
    kType = 335,
    kControllerHelp = 1321,
    kControllerIO = 1342,
  };
  static constexpr int kFirstDelay = 300;
  static constexpr int kRepeatDelay = 100;

  // The name source is the current project's tag link; none disables the
  // search modes.
  explicit CDiaIOBrowser(IOSignalFieldGroup& group, QWidget* parent = nullptr);
  CDiaIOBrowser(IOSignalFieldGroup& group, IONameSource* names, QWidget* parent);
  ~CDiaIOBrowser() override;

  // The preparation before the dialog shows; exec runs it too.
  void InitDialog();
  int exec() override;

  const IOBrowserPage& Page() const { return page_; }
  QTimer* RepeatTimer() const { return timer_; }
  // A scroll button pressed and released (its id), as the mouse does.
  void PressScroll(int id);
  void ReleaseScroll(int id);
  void OnRepeatTick();

  void accept() override;

  // The launcher the signal field groups call: the registered dialog 104
  // on the group.
  static bool Open(IOSignalFieldGroup& group);
  // The registry's runner: the request's object is the group.
  static int Run(DialogRequest& request);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Control(int id) const;
  QLineEdit* SearchEdit() const;
  QListWidget* List() const;
  std::string SearchText() const;
  void SetSearchTextQuietly(const std::string& ansi);
  void MeasurePage();
  void Render();
  void FillList(bool extend);
  void OnSearchChanged();
  void OnModeClicked(int mode);
  void OnLineSelected();
  void Scroll(int kind);
  void RefreshTypeChoices();
  void RefreshIndexChoices();
  void EnableChoices(bool on);
  void LayOutScrollButtons();
  void ShowControllerHelp();
  void ControllerIO();
  bool UsableAddress(const std::string& address) const;

  IOSignalFieldGroup& group_;
  IOBrowserPage page_;
  QTimer* timer_;
  std::array<bool, 4> held_{};
  bool suppressRefill_ = false;
  bool rendering_ = false;
  bool initialised_ = false;
};
