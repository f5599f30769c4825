/*
 * Opens and saves project files of three kinds, told apart by their first bytes. Opening reads all
 * bytes into memory, detects the kind, and builds a new project under a scope that puts the
 * previous current project back. Reading and saving run inside a guard that turns standard
 * exceptions into file errors naming the file, so callers get a complete project or an exception.
 * Old text files can be read but not written.
 */
#include "model/project/ProjectFile.h"

#include <cstring>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Archive.h"
#include "platform/FileException.h"

namespace {

constexpr const char* kImportExportLine = "; Velodan import/export file, format 2";
constexpr const char* kOldTextLine = "; Velodan Project file";
constexpr size_t kKindBytes = 254;

// The data has no terminating NUL, so the length is checked first; data shorter than the text
// never matches.
bool StartsWithNoCase(const uint8_t* data, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (size < n) return false;
  // The cast matters: tolower is undefined for negative values, which a plain char can hold.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(data[i]) != std::tolower(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Runs a file operation; whatever goes wrong below it (a malformed file
// making a member throw, memory, a range error) reaches the caller as a
// file error naming the file. The user's abort of a driver binding passes.
template <class Fn>
auto Guarded(const std::string& fileName, Fn fn) -> decltype(fn()) {
  // The order of the handlers counts. File errors keep their own cause and text, and bad_alloc
  // must come before std::exception, its base class, or it would never get its own message.
  try {
    return fn();
  } catch (const FileException&) {
    throw;
  } catch (const UserAbortException&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw FileException(FileException::Cause::Generic, fileName, "not enough memory to read the file");
  } catch (const std::exception& e) {
    throw FileException(FileException::Cause::Generic, fileName, e.what());
  }
}

// Both text readers fill an existing project, so the members, terminal and driver have to be there
// before the first line is read.
std::unique_ptr<DProject> NewProjectWithMembers(const std::string& fileName) {
  auto project = std::make_unique<DProject>();
  project->CreateMembers();
  if (!project->GetTerminal() || !project->GetDriver())
    throw FileException(FileException::Cause::Generic, fileName, "no terminal or driver to read the project with");
  return project;
}

// Answers a project or throws, never null. A project that fails halfway is freed by its
// unique_ptr.
std::unique_ptr<DProject> ReadBytes(const std::string& bytes, const std::string& fileName, ProjectFileKind kind) {
  switch (kind) {
    case ProjectFileKind::Binary: {
      Archive ar(std::vector<uint8_t>(bytes.begin(), bytes.end()), fileName);
      bool created = false;
      std::unique_ptr<DProject> project(ar.ReadObjectAs<DProject>(&created));
      // A null result and a created flag left false both count as a file without a project.
      if (!project || !created) throw FileException(FileException::Cause::Generic, fileName, "the file holds no project");
      return project;
    }
    case ProjectFileKind::ImportExport: {
      std::unique_ptr<DProject> project = NewProjectWithMembers(fileName);
      if (!project->ImportTextData(bytes, fileName))
        throw FileException(FileException::Cause::Generic, fileName, "the project section could not be read");
      return project;
    }
    case ProjectFileKind::OldText: {
      std::unique_ptr<DProject> project = NewProjectWithMembers(fileName);
      std::istringstream stream(bytes);
      if (!project->ImportOldTextProject(stream))
        throw FileException(FileException::Cause::Generic, fileName,
                            "terminal \"" + project->Terminal().Get() + "\" with controller \"" +
                                project->CtrlUnit().Get() + "\" could not be read");
      return project;
    }
  }
  // Reached only with a value outside the three kinds, as each case returns or throws.
  throw FileException(FileException::Cause::Generic, fileName, "unknown file kind");
}

}  // namespace

// The heading line must stand at the very start, in upper or lower case. Whatever does not match
// counts as binary, including an empty file or a text file with a byte order mark in front, and is
// then left for the archive reader to judge.
ProjectFileKind DetectProjectFileKind(const uint8_t* data, size_t size) {
  if (size > kKindBytes) size = kKindBytes;
  if (StartsWithNoCase(data, size, kImportExportLine)) return ProjectFileKind::ImportExport;
  if (StartsWithNoCase(data, size, kOldTextLine)) return ProjectFileKind::OldText;
  return ProjectFileKind::Binary;
}

std::unique_ptr<DProject> OpenProjectBytes(const std::string& bytes, const std::string& fileName,
                                           ProjectFileKind* kind) {
  ProjectFileKind found = DetectProjectFileKind(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // Set before reading, so the caller knows the kind even when reading throws.
  if (kind) *kind = found;
  // Every kind leaves the previous current project current, the old text
  // kind too (whose reader keeps the project it read current).
  CurrentProjectScope previous(GetCurrentProject());
  return Guarded(fileName, [&] { return ReadBytes(bytes, fileName, found); });
}

std::unique_ptr<DProject> OpenProjectFile(const std::string& path, ProjectFileKind* kind) {
  // Runs outside the guard, so errors from reading the file itself arrive as they were thrown.
  std::vector<uint8_t> data = Archive::ReadFile(path);
  return OpenProjectBytes(std::string(data.begin(), data.end()), path, kind);
}

std::string ProjectFileBytes(DProject& project, ProjectFileKind kind) {
  if (kind == ProjectFileKind::ImportExport) {
    std::string text;
    project.ExportTextData(text);
    return text;
  }
  if (kind != ProjectFileKind::Binary)
    throw FileException(FileException::Cause::Generic, "", "old text project files are not written");
  Archive ar;
  ar.WriteObject(&project);
  const std::vector<uint8_t>& data = ar.GetData();
  // Built from a range, so zero bytes in the archive do not cut the string short.
  return std::string(data.begin(), data.end());
}

bool SaveProjectFile(DProject& project, const std::string& path, ProjectFileKind kind) {
  return Guarded(path, [&] {
    switch (kind) {
      case ProjectFileKind::ImportExport: {
        // Starts false, so the answer is true only if the export reports that it wrote the file.
        bool written = false;
        project.ExportTextFile(path, &written);
        return written;
      }
      case ProjectFileKind::Binary: {
        Archive ar;
        ar.SetFileName(path);
        // The whole project is put into memory before SaveToFile is called, so an exception while
        // collecting it comes before that call.
        ar.WriteObject(&project);
        ar.SaveToFile(path);
        return true;
      }
      // Leaves the switch for the throw below; the guard passes that file error on unchanged.
      case ProjectFileKind::OldText: break;
    }
    throw FileException(FileException::Cause::Generic, path, "old text project files are not written");
  });
}
