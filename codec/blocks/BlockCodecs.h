#pragma once
// The block codecs: the block header codec (the rules of the block
// properties shared by every block kind) and the codecs of graphic, text and
// system blocks, which send a block as a run of TX records (header, the
// list of the block's objects, list end) and read it back.
//
// Every codec class is a CodecDescription; the header layouts, bodies, sizes
// and block-code sets of the variants are their BlockVariant (family data).

#include <cstdint>
#include <span>
#include <string>

#include "codec/CodecFamilies.h"
#include "codec/framework/DescribedCodec.h"
#include "model/blocks/BlockNameKeeping.h"
#include "model/blocks/BlockRules.h"
#include "model/blocks/graphic/ReceivedAlarmGroup.h"
#include "model/contents/BlockContainer.h"

class DBlock;

// The steps of a block header, in the order a layout lists them.
enum class HeaderStep : uint8_t {
  No,             // short
  Name,           // text
  ColorsIfModel,  // BgColor, FgColor words on colour models
  Colors,         // BgColor, FgColor words
  IODisplay,
  IOPrinter,
  Width,          // the block width as short, "EOL" for 0 and for other blocks
  IOPrCompl,
  PrComplYN,      // the reset flag as "Y"/"N"
  PrComplReset,   // IOPrCompl with its reset flag, two fields
  StatusWord,     // the property's text
  PasswordIfUsed,
  SecurityLevel,  // word
  KeysAll,        // every key of the block key range
  KeysFirst8,
  KeysRest,       // from the ninth on
  GraphicFlag,    // short 1 for a graphic block, 0 otherwise
  One,            // short 1
  ScreenSize,     // on models with the screen-size code
  ObjectCount,    // word
  Cursor,         // CursorColor, CursorThickness words
  PreloadShort,
  PreloadWord,
  KindFlag,       // short 0 for a text block, 1 for the others
  KeyField,       // on models with a key field range
  Mail,           // the mail fields the header codec uses
};

enum class HeaderLayout : uint8_t { None, H1, H2, H3, H4, H5, H6, H7, H8 };

enum class BlockBody : uint8_t {
  Header,           // the header codec: nothing of its own
  Graphic,          // entries of graphic objects, fill objects last
  TextStream,       // the screen text itself, dynamic objects marked
  TextTwoPasses,    // entries: dynamic objects, then the statics by character
  TextOnePass,      // entries in block order, statics by character
  TextByLine,       // entries in block order, strings by line
  System,           // only the header
};

// How far the rows of a text block may run: the oldest terminals set no
// limits of their own, the smallest one has two short rows.
enum class TextRows : uint8_t { Unlimited, Standard, TwoRows };

struct BlockVariant {
  HeaderLayout layout = HeaderLayout::None;
  BlockBody body = BlockBody::Header;
  int constantSize = -1;        // -1: the header size formula
  bool preloadSize = false;     // + 3 when PreloadBlockNo is not the default
  int32_t maxBlockSize = 65535; // 0: no limit
  uint16_t codes = 0;           // the block codes allowed (bit n for code n)
  uint16_t codesNotOnTouch = 0; // and those not on models with touch keys
  bool codeSixToEight = false;  // MapCode maps code 6 to 8
  bool newerReader = false;     // a received object the terminal does not support fails the read
  bool screenSizeR300 = false;  // the screen-size code of R300 on
  int screenSizeChoice = 0;     // the default ScreenSize choice; 0: the screen's text size
  bool sendsLineBreaks = true;  // the QOV terminals take carriage returns
  TextRows textRows = TextRows::Standard;
};

// What the block codecs offer beyond the described rules: the pieces of the
// block records that the kinds share.
class BlockCodec : public DescribedCodec,
                   public BlockRules,
                   public BlockNameKeeping,
                   public TextBlockRules,
                   public DTextBlockHeaderRules {
 public:
  using DescribedCodec::DescribedCodec;

  const BlockVariant& Variant() const { return GetFamily<BlockVariant>(); }

  bool Write(TransferFrame& frame, DBase& block) const override;
  bool Read(TransferFrame& frame, DBase& block) const override;
  int GetRecordSize(const DBase& block) const override;
  int ValidateObject(DBase& block, Property** failing) const override;

  // BlockRules
  uint32_t GetMaxNameLength() const override { return 6; }
  uint32_t GetHighestBlockNumber() const override;
  int32_t GetMaxBlockSize() const override { return Variant().maxBlockSize; }
  // BlockNameKeeping: the terminal keeps block names when the header of
  // each kind of block it has carries the name.
  bool KeepsBlockNames() const override;
  // DTextBlockHeaderRules: the header of any received block.
  bool ReadBlockHeader(TransferFrame& frame, DBase& block, bool& graphic) const override;
  // TextBlockRules: rows 0 to 2047 everywhere but on the smallest terminal
  // (two rows of 16); free-running rows of 150 cells up to row 65535 from
  // the QOV 90 on.
  uint32_t GetMaxRowIndex(const DBlock& block) const override;
  uint32_t GetMaxColumns(const DBlock& block) const override;
  uint32_t GetFreeRowLimit() const override;
  bool AllowsVerticalScroll() const override { return Variant().textRows != TextRows::TwoRows; }

  bool IsBlockCodeAllowed(int code) const;
  // Codes 0-6 give 1-7 (6 gives 8 from R700 V1.00 on); false for others.
  bool MapCode(int code, int& out) const;

  // The header in this codec's layout.
  bool WriteHeader(TransferFrame& frame, DBase& block) const;
  bool ReadHeader(TransferFrame& frame, DBase& block, bool& graphic) const;
  // The object count the header carries.
  int GetEntryCount(DBase& block) const;
  // The screen-size code of the header and its reading.
  int ScreenSizeCode(const DBase& block) const;
  void ApplyScreenSizeCode(int code, DBase& block, bool& graphic) const;
  // The header size formula against a new block of the kind.
  int HeaderSize(const DBase& block) const;

 private:
  bool WriteStep(TransferFrame& frame, DBase& block, HeaderStep step) const;
  bool ReadStep(TransferFrame& frame, DBase& block, HeaderStep step, bool& graphic) const;
  bool WriteKeys(TransferFrame& frame, DBase& block, int first, int last) const;
  bool ReadKeys(TransferFrame& frame, DBase& block, int first, int last) const;
  bool WriteBlock(TransferFrame& frame, DBase& block) const;
  bool WriteTextStream(TransferFrame& frame, DBase& block) const;
  bool WriteTextEntries(TransferFrame& frame, DBase& block) const;
  bool ReadGraphicEntries(TransferFrame& frame, DBase& block) const;
  bool ReadTextStream(TransferFrame& frame, DBase& block) const;
  bool ReadTextEntries(TransferFrame& frame, DBase& block) const;
  // The codec that writes and reads the header of a block.
  const BlockCodec& HeaderCodecFor(const DBase& block) const;
};

std::span<const BuiltCodecFamily> BlockCodecFamilies();
