#pragma once
// A settings page described as data: group boxes holding labelled edits of
// whole numbers or texts, sets of radios and static texts, each bound to a
// setting of the driver by a getter and a setter. Most protocol classes'
// pages are such forms; each is a list of calls, not a class of its own.
//
// The page keeps its state in plain members, so its logic runs without a
// window: Load copies the driver's settings in, the field texts and radio
// choices can be changed, Check gives the message OK would show, Store
// copies the page back in the order of its fields. Controls carry their
// dialog ids as object names.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QCheckBox>
#include <QRadioButton>

#include "drivers/skeleton/LdSettingsSheet.h"

// What a text edit accepts.
struct LdTextRule {
  int maxLength = 0;        // 0: any length; else OK refuses a longer text
  bool digitsOnly = false;  // only digits can be typed
  // What OK takes beyond the length (null: any text), and the message it
  // shows for a text it refuses.
  bool (*accepts)(std::string_view text) = nullptr;
  const char* refusal = nullptr;
};

class CLdTableDriver;

struct LdRadio {
  int id;
  const char* text;
  int32_t value;       // stored when this radio is checked
  const char* beside;  // fixed text beside the radio (null: none)
};

class CLdFormPage : public CLdSettingsPage {
 public:
  using Source = std::function<std::string(const CLdFormPage&)>;

  explicit CLdFormPage(uint32_t captionId);

  // The controls added after this sit in a group box with the caption.
  CLdFormPage& Group(const char* caption);
  CLdFormPage& Number(int id, const char* label, LdNumberRule rule, std::function<int32_t()> get,
                      std::function<void(int32_t)> set, const char* after = nullptr);
  CLdFormPage& Text(int id, const char* label, LdTextRule rule, std::function<std::string()> get,
                    std::function<void(const std::string&)> set);
  // The same, bound to a setting of a table-driven protocol class.
  CLdFormPage& Number(int id, const char* label, LdNumberRule rule, CLdTableDriver& driver,
                      int row, const char* after = nullptr);
  CLdFormPage& Text(int id, const char* label, LdTextRule rule, CLdTableDriver& driver, int row);
  // Loading checks the radio whose value the getter gives, or the last one
  // when none has it.
  CLdFormPage& Radios(std::vector<LdRadio> radios, std::function<int32_t()> get,
                      std::function<void(int32_t)> set);
  CLdFormPage& Radios(std::vector<LdRadio> radios, CLdTableDriver& driver, int row);
  // A static text; with a source, computed when the page opens and after
  // every click on a radio.
  CLdFormPage& Static(int id, const char* label, std::string text);
  CLdFormPage& Static(int id, const char* label, Source source);
  // A line of text across the page.
  CLdFormPage& Note(const char* text);
  // Whether the edit with the id can be used, computed when the page opens
  // and after every click on a radio. A disabled edit is still loaded and
  // stored.
  CLdFormPage& Enabled(int id, std::function<bool(const CLdFormPage&)> when);
  // An up-down control (object name id) beside the last number edit: its
  // arrows and the arrow keys in the edit step the number by one, wrapping
  // in min..max.
  CLdFormPage& UpDown(int id, int min, int max);
  // The range OK checks for the number edit with the id, computed from the
  // page when OK is pressed (a range that follows another edit's value).
  CLdFormPage& Bounds(int id, std::function<LdNumberRule(const CLdFormPage&)> rule);
  // A check box bound to a 0/1 setting.
  CLdFormPage& CheckBox(int id, const char* text, std::function<int32_t()> get,
                        std::function<void(int32_t)> set);
  // An edit of a real number that OK accepts in min..max, shown with "%g".
  CLdFormPage& Real(int id, const char* label, double min, double max, std::function<double()> get,
                    std::function<void(double)> set);
  // The next control sits in the same row as the one before, to its right.
  CLdFormPage& SameRow();

  std::string Caption() const override;
  QWidget* CreateWidget(QWidget* parent) override;
  void Load() override;
  bool Validate(QWidget* dialog) override;
  void Store() override;

  // The page's state, by control id.
  std::string FieldText(int id) const;
  void SetFieldText(int id, const std::string& text);
  // The value of the checked radio of the set that holds the radio id.
  int32_t Choice(int radioId) const;
  // Checks a radio as a click does (the computed texts follow).
  void Choose(int radioId);
  bool IsChecked(int checkBoxId) const;
  // Checks or clears a check box as a click does.
  void SetChecked(int checkBoxId, bool checked);
  // The text of the number edit after one step of its up-down control.
  std::string Step(int id, int direction) const;
  std::string StaticText(int id) const;
  bool FieldEnabled(int id) const;
  // Empty when OK would accept the page; otherwise the message it shows.
  std::string Check() const;

 private:
  enum class Kind { Number, Text, Radios, Static, Note, Check, Real };
  struct Field {
    Kind kind;
    int id = 0;
    std::string group;
    std::string label;
    std::string after;
    LdNumberRule numberRule;
    LdTextRule textRule;
    std::vector<LdRadio> radios;
    std::function<int32_t()> getNumber;
    std::function<void(int32_t)> setNumber;
    std::function<std::string()> getText;
    std::function<void(const std::string&)> setText;
    Source source;
    std::function<bool(const CLdFormPage&)> enabledWhen;
    std::function<LdNumberRule(const CLdFormPage&)> ruleOf;
    int upDownId = 0;
    int upDownMin = 0;
    int upDownMax = 0;
    double realMin = 0;
    double realMax = 0;
    std::function<double()> getReal;
    std::function<void(double)> setReal;
    bool sameRow = false;
    // State.
    std::string text;
    size_t checked = 0;
    bool enabled = true;
    // Widgets while the page is shown.
    QPointer<QLineEdit> edit;
    QPointer<QLabel> staticLabel;
    std::vector<QPointer<QRadioButton>> buttons;
    QPointer<QCheckBox> checkBox;
  };

  Field& Add(Kind kind, int id, const char* label);
  const Field* FindField(int id) const;
  Field* FindField(int id);
  void SyncFromWidgets();
  // The computed texts and enabled states.
  void UpdateComputed();
  std::string CheckField(const Field& field) const;

  uint32_t captionId_;
  std::string group_;
  bool nextSameRow_ = false;
  std::vector<Field> fields_;
};
