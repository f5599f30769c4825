/*
 * Sets up and clears the process-wide state the block tests run on, and turns objects into text or
 * printed lines that a test can compare. Setup installs the clock, type registrations, terminal,
 * driver and codecs; teardown takes back the pointers to fixture members before those members are
 * destroyed. Text import depends on the registered factories, since it builds its object from the
 * section name. Listings go through a temporary print source, a PDF in the scratch folder and the
 * pdftotext program, which must be installed.
 */
#include "BlockFixtures.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <unistd.h>

#include <filesystem>

#include "model/print/ProjectPrint.h"
#include "model/blocks/ContentsHooks.h"
#include "model/core/ObjectTypeTable.h"

JV_IMPLEMENT_DATA_CLASS(blocktest::TestField)
JV_IMPLEMENT_DATA_CLASS(blocktest::TestSymbol)
JV_IMPLEMENT_DATA_CLASS(blocktest::TestText)
JV_IMPLEMENT_DATA_CLASS(blocktest::TestLine)
JV_IMPLEMENT_DATA_CLASS(blocktest::TestKeyBox)
JV_IMPLEMENT_DATA_CLASS(blocktest::TestTouchKey)

#include "support/ModelTestState.h"

namespace blocktest {

std::vector<std::string>& ConversionLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {

template <class T>
DBase* Make() {
  return new T;
}

// The class info and the type id factory are separate registrations; ImportText creates its
// objects by type id. The factory's object is a plain new, so the caller owns it.
template <class T>
void RegisterSample() {
  ClassRegistry::Register(&T::classInfo);
  TypeTableRegisterFactory(T::kTypeId, &Make<T>);
}

// Not owned. It is a global because the accessor is a plain function that can carry no project of
// its own.
TestProject* g_project = nullptr;
DBase* CurrentTestProject() { return g_project; }

// An unset or empty JV_TEST_TMP both fall back to /tmp, giving /tmp/model_blocks.
std::string ScratchFolder() {
  const char* tmp = std::getenv("JV_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "model_blocks";
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace

void RegisterSampleTypes() {
  RegisterSample<TestField>();
  RegisterSample<TestSymbol>();
  RegisterSample<TestText>();
  RegisterSample<TestLine>();
  RegisterSample<TestKeyBox>();
  RegisterSample<TestTouchKey>();
}

void BlockTest::SetUp() {
  // The block password is stored protected with the user's key: never the
  // real profile's.
  if (!std::getenv("JV_PROFILE_DIR")) {
    // The variable outlives the test, so later tests in the same process skip this branch and
    // share the folder; the process id separates parallel runs.
    std::string dir = ScratchFolder() + "/profile-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    setenv("JV_PROFILE_DIR", dir.c_str(), 1);
  }
  Clock::Install(&clock);
  clock.SetDate({2026, 12, 16});
  RegisterModelCoreTypes();
  RegisterModelContentsTypes();
  RegisterModelBlocksTypes();
  RegisterSampleTypes();
  context.SetTerminal(&terminal);
  test_driver::Reset();
  driver = MakeTestDriver();
  context.SetDriver(driver.get());
  // Called only for the side effect: Codec() creates the entry on first use. A test can take one
  // away again with Drop().
  for (int type : {3, 4, 8, 18, 26, 38, 43, 44, 50, 51, 52, 94}) terminal.Codec(type);
  testsupport::ResetDataModelModes();
  SetConversionTerminal(nullptr);
  ConversionLog().clear();
}

void BlockTest::TearDown() {
  SetConversionTerminal(nullptr);
  testsupport::ResetDataModelModes();
  InstallTestProject(nullptr);
  context.SetDriver(nullptr);
  Clock::Install(nullptr);
}

std::string BlockTest::ExportText(DBase& object) {
  TextFileContext ctx;
  ctx.OpenMemory();
  EXPECT_TRUE(object.ExportText(ctx));
  return ctx.TakeText();
}

// Returns null when the section's type yields no object or its import fails; a half-read object is
// freed here.
std::unique_ptr<DBase> BlockTest::ImportText(const std::string& text) {
  DBase::ResetImportCache();
  TextFileContext ctx;
  ctx.OpenText(text, "test");
  ctx.NextLine();
  std::unique_ptr<DBase> object(TypeTableFindFactory(TypeTableFindTypeId(ctx.GetSectionName())));
  if (!object) return nullptr;
  ctx.NextLine();
  ctx.EnterSection();
  if (!object->ImportText(ctx)) return nullptr;
  return object;
}

// ------------------------------------------------------------ listings

namespace {

class ListingSource : public ProjectPrintSource {
 public:
  using Body = std::function<bool(PrintContext&, PrintExtent&, const PrintOptions&)>;
  // The previous source is saved before this one is installed, so the destructor can put it back.
  ListingSource(Body body, bool compact) : body_(std::move(body)), previous_(ProjectPrintSource::Installed()) {
    options_.printAll = 1;
    options_.printCompact = compact ? 1 : 0;
    ProjectPrintSource::Install(this);
  }
  ~ListingSource() override { ProjectPrintSource::Install(previous_); }
  const PrintOptions* GetPrintOptions() override { return &options_; }
  int GetTerminalScreenWidth() override { return 320; }
  bool PrintProject(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override {
    if (extent.Enter(ctx)) {
      extent.MarkStart(ctx);
      // The body's result is ignored; the extent alone decides whether another page follows.
      body_(ctx, extent, options);
      extent.MarkEnd(ctx);
    }
    return extent.MoreToPrint(ctx);
  }
  void PrintTitleBlock(PrintContext&, const PrintOptions&) override {}

 private:
  Body body_;
  PrintOptions options_;
  ProjectPrintSource* previous_;
};

}  // namespace

std::vector<std::string> ListingLines(const std::function<bool(PrintContext&, PrintExtent&, const PrintOptions&)>& body,
                                      bool compact) {
  // QGuiApplication keeps references to argc and argv, so they are static like the application,
  // which is made only if none exists yet.
  static int argc = 1;
  static char name[] = "model_blocks_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = qGuiApp ? nullptr : new QGuiApplication(argc, argv);
  (void)app;

  ListingSource source(body, compact);
  std::string path = ScratchFolder() + "/listing-" + std::to_string(getpid()) + ".pdf";
  {
    // The inner scope destroys the writer, which finishes the PDF before pdftotext opens it.
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    PrintProjectTo(writer, true);
  }
  QProcess process;
  process.start("pdftotext", {"-layout", QString::fromStdString(path), "-"});
  process.waitForFinished(60000);
  std::string text = process.readAllStandardOutput().toStdString();
  std::filesystem::remove(path);
  std::vector<std::string> lines;
  size_t start = 0;
  // Text after the last newline is dropped, so empty output gives no lines.
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string line = text.substr(start, nl - start);
    // Columns become runs of blanks; one blank between words is enough.
    std::string squeezed;
    for (char c : line) {
      // A form feed marks a page break and would otherwise stick to the next page's first line.
      if (c == '\f') continue;
      // Skips leading and repeated blanks: "  Name   Type" becomes "Name Type".
      if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
      squeezed += c;
    }
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    if (!squeezed.empty()) lines.push_back(squeezed);
  }
  return lines;
}

void InstallTestProject(TestProject* project) {
  g_project = project;
  SetProjectObjectAccessor(project ? &CurrentTestProject : &GetCurrentProjectDataObject);
}

}  // namespace blocktest
