#pragma once
// File and archive errors. They travel as exceptions from deep inside a load
// or save to the file boundary, where the file is closed and the user told.

#include <stdexcept>
#include <string>

class FileException : public std::runtime_error {
 public:
  enum class Cause {
    Generic,
    FileNotFound,
    AccessDenied,
    DiskFull,
    EndOfFile,
    Cancelled,  // the user cancelled the progress dialog
  };
  FileException(Cause cause, std::string fileName, const std::string& detail);
  Cause GetCause() const { return cause_; }
  const std::string& GetFileName() const { return fileName_; }
  const std::string& GetDetail() const { return detail_; }
  // A text for the user: the file name and the cause.
  std::string UserMessage() const;

 protected:
  FileException(std::string fileName, const std::string& what, std::string detail);

 private:
  Cause cause_ = Cause::Generic;
  std::string fileName_;
  std::string detail_;
};

// A malformed archive: unknown classes, numbers out of range, lengths past the
// end of the file, an unexpected schema.
class ArchiveException : public FileException {
 public:
  enum class Cause { Generic, EndOfFile, BadIndex, BadClass, BadSchema, TooDeep };
  ArchiveException(Cause cause, std::string fileName, const std::string& detail);
  Cause GetArchiveCause() const { return cause_; }

 private:
  Cause cause_;
};

// Turns errno of a failed file operation into the matching exception.
[[noreturn]] void ThrowFileErrno(int err, const std::string& fileName, const std::string& action);
