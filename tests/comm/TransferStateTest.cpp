#include <gtest/gtest.h>

#include "comm/TransferFrame.h"

namespace {

// What a receive or a codec remembers between records must not reach the
// next transfer: an aborted one could otherwise point it at objects of a
// project that is gone.
TEST(TransferState, ResetForgetsWhatTheLastTransferCarried) {
  TransferFrame frame;
  int table = 0;
  frame.SetCurrentBlockNumber(17);
  frame.SetCurrentAlarmGroupName("GROUP1");
  frame.SetCurrentMessageTable(reinterpret_cast<DBase*>(&table));
  frame.SetCurrentMessageTableText("LIB.001");
  frame.SetCodecState(TransferFrame::CodecSlot::SymbolBitmapOffset, 4096);
  frame.SetCodecState(TransferFrame::CodecSlot::AddressListFollows, 1);
  frame.Reset();
  EXPECT_EQ(frame.GetCurrentBlockNumber(), 0u);
  EXPECT_EQ(frame.GetCurrentAlarmGroupName(), "");
  EXPECT_EQ(frame.GetCurrentMessageTable(), nullptr);
  EXPECT_EQ(frame.GetCurrentMessageTableText(), "");
  EXPECT_EQ(frame.GetCodecState(TransferFrame::CodecSlot::SymbolBitmapOffset), 0);
  EXPECT_EQ(frame.GetCodecState(TransferFrame::CodecSlot::AddressListFollows), 0);
}

}  // namespace
