// The tag-link object as the program uses it: created by class id from the
// registered module jvtgr, asked through its interfaces.

#include <gtest/gtest.h>

#include "modules/taglink/IJVTagrelay.h"
#include "platform/ComponentHost.h"

namespace {

// The test framework builds a new fixture for each test, so each one starts with its own object; a
// failed ASSERT in SetUp skips the test body.
class TagLinkComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegisterComponentModule(JV_JVTGR_MODULE), S_OK);
    link = CreateComponent<IJVTagrelay>(CLSID_JVTagrelay);
    ASSERT_TRUE(link);
  }
  ComPtr<IJVTagrelay> link;
};

TEST_F(TagLinkComponentTest, IdentityInterfacesAndAggregation) {
  ComPtr<IJVTagrelay_Tag> tag = link.As<IJVTagrelay_Tag>();
  EXPECT_TRUE(tag);
  // Starts as a non-null value, so that the check below proves the refused query cleared it.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(link->QueryInterface(IID_IJVTagrelay_AlarmImport, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  // COM identity: asking any interface of one object for IUnknown must give the same pointer.
  ComPtr<IUnknown> a = link.As<IUnknown>(), b = tag.As<IUnknown>();
  EXPECT_EQ(a.Get(), b.Get());
  void* aggregated = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_JVTagrelay, a.Get(), IJVTagrelay::kIid, &aggregated), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated, nullptr);
}

TEST_F(TagLinkComponentTest, FreshObjectAnswers) {
  int32_t status = 0;
  EXPECT_EQ(link->GetStatus(&status), S_FALSE);
  EXPECT_EQ(status, 0x01);

  int16_t flag = 7;
  int32_t datatype = 9;
  BStr local, server, io, descr;
  EXPECT_EQ(link->GetNextNotify(&flag, local.Out(), server.Out(), io.Out(), descr.Out(), &datatype), S_FALSE);
  // Even with nothing to report, the call must hand out allocated empty strings, not null.
  for (BStr* s : {&local, &server, &io, &descr}) {
    ASSERT_NE(s->Get(), nullptr);
    EXPECT_EQ(s->Str(), "");
  }
  ComPtr<IJVTagrelay_Tag> tag = link.As<IJVTagrelay_Tag>();
  // A null second argument is accepted here, while the two calls below show that a null string or
  // datatype pointer is refused.
  EXPECT_EQ(tag->GetNextNotify2(&flag, nullptr, local.Out(), server.Out(), io.Out(), descr.Out(), &datatype), S_FALSE);
  EXPECT_EQ(tag->GetNextNotify2(&flag, nullptr, nullptr, server.Out(), io.Out(), descr.Out(), &datatype), E_POINTER);
  EXPECT_EQ(tag->GetNextNotify2(&flag, nullptr, local.Out(), server.Out(), io.Out(), descr.Out(), nullptr), E_POINTER);

  BStr error;
  EXPECT_EQ(link->GetNextError(error.Out()), S_FALSE);
  EXPECT_EQ(error.Str(), "");
  BStr text;
  EXPECT_EQ(link->GetString(3, 1, text.Out()), S_FALSE);
  // This failure also queues an error text, read back next; the call before it queued none, since
  // this text comes out first.
  EXPECT_EQ(link->GetString(2, 0, text.Out()), S_FALSE);  // "No Projects in list"
  EXPECT_EQ(link->GetNextError(error.Out()), S_OK);
  EXPECT_EQ(error.Str(), "No Projects in list");
  EXPECT_EQ(link->Rollback(), S_OK);
  BStr none(""), path("/nowhere/driver.so");
  EXPECT_EQ(link->SetProjectInfo(path.Get(), none.Get(), none.Get(), none.Get()), S_FALSE);
}

TEST_F(TagLinkComponentTest, ConfigureWithoutDialogsIsACancel) {
  EXPECT_EQ(link->Configure(), S_FALSE);
  BStr error;
  EXPECT_EQ(link->GetNextError(error.Out()), S_OK);
  EXPECT_EQ(error.Str(), "Cancel");
}

TEST_F(TagLinkComponentTest, QueuedTagsComeBackAsAuditStrings) {
  ComPtr<IJVTagrelay_Tag> tag = link.As<IJVTagrelay_Tag>();
  BStr l("Start"), s("start.plc"), old(""), io("x12"), d("start button");
  // The lower-case x12 has to come back as X12 in the audit string.
  EXPECT_EQ(tag->Tag2(1, 77, l.Get(), s.Get(), old.Get(), io.Get(), d.Get(), 1), S_OK);
  EXPECT_EQ(link->Commit(), S_OK);  // offline: kept as audit
  BStr text;
  ASSERT_EQ(link->GetString(1, 0, text.Out()), S_OK);
  // Searching backwards from position 0 can match only at the start, so this checks the leading
  // keys and their order.
  EXPECT_EQ(text.Str().rfind("LN=Start\x05TGRN=start.plc\x05", 0), 0u);
  EXPECT_NE(text.Str().find("IO=X12\x05"), std::string::npos);
  // Only one request was queued, so index 1 is already past the end.
  EXPECT_EQ(link->GetString(1, 1, text.Out()), S_FALSE);
}

}  // namespace
