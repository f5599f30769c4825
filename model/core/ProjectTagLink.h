#pragma once
// The project's tag link as the project itself sees it: its source of I/O
// names, and the link to the tag-sharing and I/O-naming modules with its
// block in the binary project file and its section in the text file. The
// link's library (above the project's member classes) installs the factory
// at start-up; without one a project has no link, writes an unused link and
// skips a stored one.

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/IONameSource.h"

class Archive;
class DPLCDriver;
class DProject;
class TerminalModel;
class TextFileContext;

class ProjectTagLink : public IONameSource {
 public:
  // The link's block after the members that precede it.
  virtual void Serialize(Archive& ar) = 0;
  // The "Tagrelay" section; nothing without a tag-sharing link.
  virtual bool ExportText(TextFileContext& ctx) = 0;
  // The context stands on the line after the section header.
  virtual bool ImportText(TextFileContext& ctx) = 0;
  // The project installed a driver or changed its terminal.
  virtual void HardwareChanged(DPLCDriver* driver, TerminalModel* terminal) = 0;
  // An empty path drops only the name file; a path releases the tag link too.
  virtual void OpenNameFile(const std::string& path) = 0;
  // The PLC tool's name file that gives the names (a file the naming module
  // could not open included); empty when none does.
  virtual std::string GetNameFile() = 0;
  // Save: the queued tag changes to the server, then a poll; closing a
  // modified project drops them.
  virtual bool Commit() = 0;
  virtual bool Rollback() = 0;
  virtual void PollServer() = 0;
  virtual bool IsOnline() const = 0;
  // Whether the link holds a tag-sharing object.
  virtual bool HasTagServer() const = 0;
  // Whether a PLC tool's name file gives the names.
  virtual bool HasNameFile() const = 0;
  // A tag request to the server (1 add, 2 delete, 3 update), queued until
  // the next commit; nothing without a server. The link reports its errors.
  virtual bool AddTag(int16_t request, int32_t tagId, const std::string& localName, const std::string& serverName,
                      const std::string& oldServerName, const std::string& address, const std::string& description,
                      int32_t datatype) = 0;
  // The server's own tag editor on the tag of that name.
  virtual bool ShowTagEditor(const std::string& serverName) = 0;
};

using ProjectTagLinkFactory = std::unique_ptr<ProjectTagLink> (*)(DProject& project);
