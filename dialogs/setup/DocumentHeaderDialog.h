#pragma once
// Document Header: the title block of the project's printouts (twelve free
// lines, drawing number, signature, controller program, logo file), laid out
// as the printout shows it, beside the fields the printout fills itself.

#include <string>

#include "ui/CDiaGeneral.h"

class DDocHeader;

class CDiaDocumentHeader : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 186;
  enum : int {
    kDrawNo = 516,
    kSign = 519,
    kPLCProgram = 517,
    kLogo = 522,
    kBrowse = 1063,
    kProject = 495,
    kTerminal = 518,
    kDriver = 520,
    kPage = 521,
  };
  // The edits of Text1 to Text12, top to bottom, left block then middle.
  static constexpr int kTextIds[12] = {344, 398, 400, 402, 404, 406, 408, 510, 511, 512, 513, 514};
  // What an empty drawing number and signature show (and keep when left so).
  static constexpr const char* kDrawNoCaption = "Proj No:";
  static constexpr const char* kSignCaption = "Sign:";
  // The longest free line and controller program the title block prints.
  static constexpr size_t kLimitedLength = 16;

  // Edits the given header in place.
  explicit CDiaDocumentHeader(DDocHeader& header, QWidget* parent = nullptr);
  // The current project's header; null without a project or header.
  static DDocHeader* CurrentHeader();

  void Init() override;
  bool DoDataExchange(bool save) override;
  void Store() override;

 private:
  void OnBrowse();

  DDocHeader* header_;
  std::string texts_[12];
  std::string drawNo_, sign_, plcProgram_, logo_;
};
