#pragma once
// The project as one printed document: the front page, the contents with
// the page of each section, the sections its parts print themselves, and the
// three the project prints itself (the I/O cross reference, the block
// manager, the project test). The sections are one table: number, option,
// contents title and who prints it.
//
// The cross reference and the project test are collected on the counting
// pass and kept for the page passes, so that the counted pages and the
// printed ones agree.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DProject;
class IOReferenceList;
class PrintContext;
class PrintExtent;
class PrintSectionObject;
struct PrintOptions;

class ProjectPrintout {
 public:
  explicit ProjectPrintout(DProject& project);
  ~ProjectPrintout();
  ProjectPrintout(const ProjectPrintout&) = delete;
  ProjectPrintout& operator=(const ProjectPrintout&) = delete;

  // The file name of the document the project belongs to (the front page
  // shows it without folder and extension).
  void SetDocumentPath(const std::string& path) { documentPath_ = path; }

  // The sections in order; false as soon as one cannot be printed.
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options);

  // The block manager section is printed by a diagram layout that the block
  // manager installs (a fresh one of the project per printout); without one
  // the section is left out of the pages and the contents.
  using BlockManagerFactory = std::function<std::unique_ptr<PrintSectionObject>(DProject& project)>;
  static void SetBlockManagerFactory(BlockManagerFactory factory);
  static bool PrintsBlockManager();

 private:
  struct Section;
  static const Section kSections[];
  bool WillPrint(const Section& section, PrintContext& ctx, const PrintOptions& options) const;
  // `sections` holds the extents of all sections (the contents reads their
  // pages).
  bool PrintSection(const Section& section, PrintContext& ctx, PrintExtent& extent, PrintExtent& sections,
                    const PrintOptions& options);
  bool PrintFrontPage(PrintContext& ctx);
  bool PrintContents(PrintContext& ctx, PrintExtent& sections, const PrintOptions& options);
  bool PrintCrossReference(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options);
  bool PrintProjectTest(PrintContext& ctx);

  DProject& project_;
  std::string documentPath_;
  std::unique_ptr<IOReferenceList> references_;
  std::vector<std::string> testLines_;
  std::unique_ptr<PrintSectionObject> blockDiagram_;
};

// The printout of a project (null in a build without it).
ProjectPrintout* GetProjectPrintout(DProject& project);

// What the print job asks of the project side, answered from the root
// object and the current project; the program installs it at start-up.
void InstallProjectPrintSource();
