#pragma once
// The document header of the project's printouts: a title block with twelve
// free text lines, drawing number, dates, signature, controller program and
// a logo picture, drawn in the room the print formatter reserves at the
// bottom of every page. Kept with the project, never sent to the terminal.

#include <string>
#include <string_view>

#include "model/core/DataLevel.h"
#include "platform/CRuntime.h"

class DDocHeader : public DataLevel<DDocHeader, DBase> {
  JV_DECLARE_DATA_CLASS(DDocHeader)

 public:
  static constexpr int kTextLines = 12;

  DDocHeader();
  DDocHeader(const DDocHeader& other);

  // Empties every text but the logo.
  void Reset() override;
  int GetTypeId() const override { return 88; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DDocHeader; }

  DDocHeader* Assign(const DDocHeader& source);
  void ClearTexts();

  // Reads the header section of an old text project file with its line
  // reader (LegacyProjectReader of the block library): the reader stands on
  // the section's line, which must name "Header" (as a section or as a key);
  // each key line up to the next section sets one text. False when the
  // section is not a header section.
  template <class Reader>
  bool ReadLegacy(Reader& reader);
  // One keyword line of that section; unknown keywords are ignored.
  void ReadLegacyLine(std::string_view key, std::string_view value);

  // Draws the title block on the page being printed (the project's page
  // printing calls it after the page's content).
  void PrintTitleBlock(PrintContext& ctx, const PrintOptions& options);

  // While verify reporting is on the walker yields nothing: a verify never
  // compares the header.
  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  StringProperty m_Text[kTextLines];
  StringProperty m_DrawNo;
  StringProperty m_Date;
  StringProperty m_RevDate;
  StringProperty m_RevNo;
  StringProperty m_Sign;
  StringProperty m_PLCProgram;
  StringProperty m_Project;
  StringProperty m_System;
  StringProperty m_Type;
  StringProperty m_Page;
  StringProperty m_Logo;  // path of the logo picture file
};

// What the title block shows of the project and its document, which only
// the document and project layers know: the active document's path and the
// project's hardware description (terminal display name and the driver text
// "protocol/model"). The program installs it; without one these fields stay
// empty.
struct TitleBlockProjectInfo {
  std::string documentPath;
  std::string terminalName;
  std::string driverText;
};
using TitleBlockInfoSource = TitleBlockProjectInfo (*)();
void SetTitleBlockInfoSource(TitleBlockInfoSource source);
// What the installed source tells now; empty fields without one.
TitleBlockProjectInfo GetTitleBlockProjectInfo();

template <class Reader>
bool DDocHeader::ReadLegacy(Reader& reader) {
  if (!crt::EqualsNoCase(reader.IsSection() ? reader.GetSection() : reader.GetKey(), "Header")) return false;
  while (reader.ReadLine() && !reader.AtEnd() && !reader.IsSection()) {
    if (reader.HasKey()) ReadLegacyLine(reader.GetKey(), reader.GetValue());
  }
  return true;
}
