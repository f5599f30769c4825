/*
 * Supplies the driver tests with libraries, scratch copies and a way to work modal dialogs. A name
 * is resolved to a path by LibraryPath; a test that needs an altered library copies it into a
 * scratch folder and patches its version there before loading it. RawLibrary loads a module
 * directly and owns it until destroyed. The dialog helpers queue their action on a zero timer
 * before the blocking call is made, so it runs inside the dialog's own event loop.
 */
#include "common/DriverTestSupport.h"

#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace drvtest {
namespace {

// Built on first use and kept for the whole run, so references into the list stay valid.
const std::vector<LibraryFile>& Variants() {
  static const std::vector<LibraryFile> variants = {
#include "VariantDrivers.inc"
  };
  return variants;
}

}  // namespace

const std::vector<LibraryFile>& DeliveredLibraries() {
  static const std::vector<LibraryFile> delivered = {
#include "DeliveredDrivers.inc"
  };
  return delivered;
}

// Delivered libraries are searched first and win over a variant of the same name. An unknown name
// is a non-fatal failure: the caller goes on with an empty path.
std::string LibraryPath(const std::string& name) {
  for (const auto* list : {&DeliveredLibraries(), &Variants()})
    for (const LibraryFile& f : *list)
      if (f.name == name) return f.path;
  ADD_FAILURE() << "no driver library " << name;
  return {};
}

// The process id separates test programs running at once, and the counter separates folders within
// one, as in drivers-4711/copy-0 and drivers-4711/copy-1. Clearing the folder first removes what
// an earlier process with the same id left behind.
std::string MakeScratchFolder(const std::string& tag) {
  static std::atomic<int> counter{0};
  const char* tmp = std::getenv("JV_TEST_TMP");
  // An empty JV_TEST_TMP counts as unset.
  fs::path base = tmp && *tmp ? fs::path(tmp) : fs::temp_directory_path();
  fs::path dir = base / ("drivers-" + std::to_string(getpid())) / (tag + "-" + std::to_string(counter++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Only the user may change it: the driver list refuses libraries in
  // folders that others can write.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  return dir.string();
}

// An existing target is replaced; a copy that fails throws, since no error code is passed.
std::string CopyFileTo(const std::string& source, const std::string& folder,
                       const std::string& fileName) {
  fs::path target = fs::path(folder) / fileName;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing);
  return target.string();
}

namespace {

// The file offsets of a named section of a 64-bit ELF file held in bytes.
bool FindFileSection(const std::string& bytes, const char* name, size_t* start, size_t* end) {
  Elf64_Ehdr eh;
  if (bytes.size() < sizeof eh) return false;
  // Copied out rather than cast, because the bytes of a string need not be aligned for the header.
  std::memcpy(&eh, bytes.data(), sizeof eh);
  // The entry size must match the struct used to step through the table, and the index of the name
  // table must lie inside it.
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shstrndx >= eh.e_shnum)
    return false;
  auto header = [&](size_t index, Elf64_Shdr& sh) {
    const size_t at = eh.e_shoff + index * sizeof(Elf64_Shdr);
    if (at + sizeof sh > bytes.size()) return false;
    std::memcpy(&sh, bytes.data() + at, sizeof sh);
    return true;
  };
  Elf64_Shdr names;
  if (!header(eh.e_shstrndx, names)) return false;
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh;
    if (!header(i, sh)) return false;
    const size_t nameAt = names.sh_offset + sh.sh_name;
    // Section names are offsets into the name table. c_str() ends in a zero, so strcmp stops at
    // the end of the file even if the name is not terminated.
    if (nameAt >= bytes.size() || std::strcmp(bytes.c_str() + nameAt, name) != 0) continue;
    // A NOBITS section takes no room in the file, so its offset leads to no bytes of its own.
    if (sh.sh_type == SHT_NOBITS || sh.sh_offset + sh.sh_size > bytes.size()) return false;
    *start = sh.sh_offset;
    *end = sh.sh_offset + sh.sh_size;
    return true;
  }
  return false;
}

}  // namespace

// Replaces the version in place, with one of the same length so that no offset in the file moves.
// Do this before the library is loaded: truncating a mapped file can crash the process using it.
void PatchFileVersion(const std::string& path, const std::string& version) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The block is looked for in its own section: the same text may stand
  // earlier in the file among the constants (a build without optimisation
  // keeps them), and patching there changes nothing the readers see.
  size_t sectionStart = 0, sectionEnd = 0;
  ASSERT_TRUE(FindFileSection(bytes, ".jv_version", &sectionStart, &sectionEnd)) << path;
  const std::string section = bytes.substr(sectionStart, sectionEnd - sectionStart);
  // The length 16 is spelled out to include the zero after the 15 letters.
  ASSERT_EQ(section.rfind(std::string("JVVERSIONBLOCK1\0", 16), 0), 0u) << path;
  // 11 letters and two zeros make 13. The leading zero keeps the key from matching the tail of a
  // longer one.
  const std::string key("\0FileVersion\0", 13);
  size_t at = section.find(key);
  ASSERT_NE(at, std::string::npos) << path;
  // From an offset in the section to one in the file, then past the key to the first character of
  // the value.
  at += sectionStart;
  at += key.size();
  ASSERT_LT(at + version.size(), sectionEnd) << path;
  ASSERT_EQ(bytes.find('\0', at) - at, version.size()) << "versions must have the same length";
  bytes.replace(at, version.size(), version);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RawLibrary::RawLibrary(const std::string& path) {
  // RTLD_NOW makes a library with unresolved functions fail here rather than at a later call;
  // RTLD_LOCAL keeps the equally named exports of several drivers apart.
  module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module_) entries_ = LookUpDriverEntryPoints(module_);
}

// Entry points and symbols taken from this object must not be used after this.
RawLibrary::~RawLibrary() {
  if (module_) dlclose(module_);
}

void* RawLibrary::Symbol(const char* name) const { return module_ ? dlsym(module_, name) : nullptr; }

std::string LastErrorText(const LdEntryPoints& ld) {
  // Starts empty, so a call that writes nothing yields an empty text.
  char buf[256] = "";
  ld.GetLastErrorText(0, buf, sizeof buf);
  return buf;
}

void EnsureApplication() {
  if (QApplication::instance()) return;
  // QApplication keeps references to argc and argv, so they must live as long as it does. The
  // application itself is never deleted.
  static int argc = 1;
  static char name[] = "drivers_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

QWidget* ModalWidget() {
  // Falls back to a visible modal window when Qt reports no active one; null means that none is
  // open.
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) return w;
  return nullptr;
}

// Configure blocks while the sheet is open, so act has to close the sheet or the call will not
// return. The flag tells a sheet that never appeared from one that was handled.
int16_t RunConfigure(DPLCDriver& driver, const std::function<void(QWidget*)>& act) {
  EnsureApplication();
  bool acted = false;
  QTimer::singleShot(0, [&] {
    QWidget* sheet = ModalWidget();
    acted = sheet != nullptr;
    if (sheet) act(sheet);
  });
  const int16_t codes[] = {1, 2};
  const char* names[] = {"RS232", "RS422"};
  const int16_t r = driver.Configure(2, codes, names);
  EXPECT_TRUE(acted) << "the sheet was not shown";
  return r;
}

// Buttons are found by object name, not by their label.
void Press(QWidget* window, const char* id) {
  auto* b = window->findChild<QPushButton*>(id);
  ASSERT_NE(b, nullptr) << id;
  b->click();
}

// Call this before the step that opens the message. The text is filled only when the timer fires,
// so the string must still exist then.
void AnswerNextMessage(std::string& text) {
  QTimer::singleShot(0, [&text] {
    auto* box = qobject_cast<QMessageBox*>(ModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text().toStdString();
    box->accept();
  });
}

}  // namespace drvtest
