#pragma once
// The print selection: which parts of a project a printout contains and how.
// The root object holds one, loaded from the profile section "Settings" when
// it is built; the print dialog edits it and writes it back.

#include <cstdint>

class PrintContext;
class PrintExtent;
struct PrintOptions;

// Something that prints one section of a project printout in its own way: an
// open view handing in what it shows (the I/O cross-reference view, the
// block manager view's layout).
class PrintSectionObject {
 public:
  virtual ~PrintSectionObject() = default;
  virtual bool PrintSection(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) = 0;
};

struct PrintOptions {
  int32_t printAll = 0;           // blocks: 0 none, 1 all, 2 the range below
  int32_t printFrom = 0;          // first block number of the range
  int32_t printTo = 0;            // last block number of the range
  int32_t printBlockList = 0;
  int32_t printAlarms = 0;
  int32_t printTimeChannels = 0;
  int32_t printFunctionKeys = 0;
  int32_t printLeds = 0;
  int32_t printSymbol = 0;
  int32_t printSetup = 0;
  int32_t printTextLibrary = 0;   // the message library
  int32_t printBlockDiagram = 0;  // the block manager
  int32_t blockDiagramScale = 0;  // percent; 0 = fit to one page
  int32_t printTextStrips = 0;
  int32_t printXRef = 0;          // the I/O cross-reference
  int32_t printXRefAsView = 0;    // ... as the open view shows it
  int32_t printBDiaAsView = 0;    // the block manager as the open view shows it
  int32_t printIONameList = 0;
  int32_t printPasswords = 0;
  int32_t printContents = 0;
  int32_t printFlyLeaf = 0;       // the front page
  int32_t printDoc = 0;           // the objects' documentation texts
  int32_t printDates = 0;         // creation and modification dates
  int32_t printTestList = 0;      // the project test list
  int32_t fillTextstripPage = 0;
  int32_t printCompact = 0;

  // Not stored. The locked flag disables the print dialog's options; the
  // views are registered while they are open.
  int32_t locked = 0;
  PrintSectionObject* xrefView = nullptr;
  PrintSectionObject* blockDiagramView = nullptr;

  // Every field cleared.
  PrintOptions() = default;
  // A new record is a whole copy (see Assign).
  PrintOptions(const PrintOptions& other) { Assign(other); }
  // Copies the stored values into a record that exists already; its locked
  // flag and its views stay as they were.
  PrintOptions& operator=(const PrintOptions& other);

  // Copies everything, the locked flag and the views included: the copy a
  // printout takes of the selection it prints.
  void Assign(const PrintOptions& other);

  // The profile section "Settings", with the defaults for missing keys.
  void Load();
  // False when the profile could not be written.
  bool Save() const;
};
