/*
 * Builds file and archive exceptions and sorts errno values into causes. The file name and detail
 * are joined for what() and also kept apart, so that UserMessage can word its own sentence from
 * them.
 */
#include "platform/FileException.h"

#include <cerrno>
#include <cstring>

namespace {
std::string Compose(const std::string& fileName, const std::string& detail) {
  if (fileName.empty()) return detail;
  return fileName + ": " + detail;
}
}  // namespace

FileException::FileException(Cause cause, std::string fileName, const std::string& detail)
    : std::runtime_error(Compose(fileName, detail)),
      cause_(cause),
      fileName_(std::move(fileName)),
      detail_(detail) {}

FileException::FileException(std::string fileName, const std::string& what, std::string detail)
    : std::runtime_error(what), fileName_(std::move(fileName)), detail_(std::move(detail)) {}

std::string FileException::UserMessage() const {
  if (fileName_.empty()) return detail_;
  return "The file \"" + fileName_ + "\" could not be processed: " + detail_ + ".";
}

// The base's own cause stays Generic; the specific one is read through GetArchiveCause. For
// "a.dat" and "bad index", what() is "a.dat: invalid file format (bad index)". fileName is copied,
// not moved, because Compose reads it in the same argument list, whose evaluation order is
// unspecified.
ArchiveException::ArchiveException(Cause cause, std::string fileName, const std::string& detail)
    : FileException(fileName, Compose(fileName, "invalid file format (" + detail + ")"),
                    "invalid file format (" + detail + ")"),
      cause_(cause) {}

void ThrowFileErrno(int err, const std::string& fileName, const std::string& action) {
  FileException::Cause cause = FileException::Cause::Generic;
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      cause = FileException::Cause::FileNotFound;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      cause = FileException::Cause::AccessDenied;
      break;
    case ENOSPC:
    case EDQUOT:
      cause = FileException::Cause::DiskFull;
      break;
    // Other errors stay Generic, but the strerror text still tells them apart.
    default:
      break;
  }
  throw FileException(cause, fileName, action + ": " + std::strerror(err));
}
