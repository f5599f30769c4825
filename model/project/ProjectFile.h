#pragma once
// The project file entry below the document: opening a path (the kind is
// decided by the file's first 254 bytes) into a new project, and saving a
// project in a given kind through a temporary file that is renamed over the
// target only after a complete write. Every failure, a damaged file of any
// kind included, is a FileException that names the file; nothing is written
// then, and the target keeps its previous content.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileException.h"

class DProject;

// An old text project that could not be read, with the text the user is
// shown: which terminal or controller the program does not know, or that
// the file failed to load.
class OldTextProjectError : public FileException {
 public:
  OldTextProjectError(const std::string& fileName, const std::string& detail, std::string message)
      : FileException(Cause::Generic, fileName, detail), message_(std::move(message)) {}
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};
// The text of an old text project that failed to read: "JV+ does not
// support .jv file with 'X' Terminal" (or "... 'Y' PLC") when its terminal
// (or controller) is unknown, else "Failed to load jv file " and the path.
std::string OldTextProjectFailure(const std::string& terminal, const std::string& ctrlUnit,
                                  const std::string& oemPath);

enum class ProjectFileKind : int {
  Binary = 0,        // the binary project archive
  ImportExport = 1,  // the import/export text file
  OldText = 2,       // the old text project file (read only)
};

// The kind of a file by its first bytes (at most 254 are looked at).
ProjectFileKind DetectProjectFileKind(const uint8_t* data, size_t size);

// Opens a file into a new project with its members (made current while it
// is read; the previous current project is current again afterwards).
// `kind` receives the kind that was read.
std::unique_ptr<DProject> OpenProjectFile(const std::string& path, ProjectFileKind* kind = nullptr);
// The same from bytes in memory, reported under the given file name.
std::unique_ptr<DProject> OpenProjectBytes(const std::string& bytes, const std::string& fileName,
                                           ProjectFileKind* kind = nullptr);

// Saves in a kind; the old text kind is refused (a FileException). Answers
// whether the file was written: false when the user declined the version
// question of the text export (the document then keeps its modified flag).
bool SaveProjectFile(DProject& project, const std::string& path, ProjectFileKind kind);
// The bytes of a project in a kind (binary or import/export text).
std::string ProjectFileBytes(DProject& project, ProjectFileKind kind);
