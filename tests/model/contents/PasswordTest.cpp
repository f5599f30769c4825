// The password object: the codec's limits, the older confirmation-text
// lines, comparison without level names and without secrets in the verify
// log, and the masked printout.

#include "ContentsFixtures.h"
#include "ContentsPrint.h"
#include "model/contents/Password.h"

namespace contentstest {
namespace {

// Checks the password object against a fake terminal with a codec for type 10. The codec decides
// how many levels there are and how long their texts may be, while text import, the archive,
// comparison and printing work on the object itself. Two rules run through the tests: level names
// do not count as a difference, and password texts must not appear in the verify log or on paper.
class PasswordTest : public ContentsTest {
 protected:
  void SetUp() override {
    ContentsTest::SetUp();
    // Asking for the codec is enough to create it, and its own defaults provide the limits.
    terminal.CodecFor(10);
  }
};

TEST_F(PasswordTest, LimitsComeFromTheCodec) {
  DPassword password;
  EXPECT_EQ(password.GetLevelCount(), 8);
  EXPECT_EQ(password.Password(0).GetMaxLength(), 8u);
  EXPECT_EQ(password.ConfirmText(7).GetMaxLength(), 20u);
  EXPECT_EQ(password.PasswordRunProg().GetMaxLength(), 8u);
  EXPECT_EQ(password.Name(3).GetMaxLength(), 40u);
  EXPECT_TRUE(password.Password(0).IsActive());
  terminal.DropCodec(10);
  // The same object loses its levels as soon as the codec is gone, so the limits are asked for at
  // each call and not kept from construction.
  EXPECT_EQ(password.GetLevelCount(), 0);
  EXPECT_FALSE(password.Password(0).IsActive());
  EXPECT_FALSE(password.Password(0).IsValidText("1234"));
  // Without a password codec the object is valid and exports only its base.
  EXPECT_TRUE(password.Validate(nullptr));
  std::string text = Export(password);
  // The first and the last match being the same means that the word occurs no more than once, so
  // no password lines follow the section header.
  EXPECT_EQ(text.find("Password"), text.rfind("Password")) << text;
}

TEST_F(PasswordTest, PlainConfirmTextLinesFillTheLevelsInOrder) {
  DPassword password;
  // Lines without an index go to levels 0, 1 and 2 in the order they appear, while ConfirmText_6
  // names its level directly.
  Import(password,
         "[Password]\nIOLogin=M1\nPassword_0=1111\nName_0=Operator\nTimeoutLimit=5\n"
         "ConfirmText=first\nConfirmText=second\nConfirmText=third\nConfirmText_6=seventh\n");
  EXPECT_EQ(password.ConfirmText(0).Get(), "first");
  EXPECT_EQ(password.ConfirmText(1).Get(), "second");
  EXPECT_EQ(password.ConfirmText(2).Get(), "third");
  EXPECT_EQ(password.ConfirmText(6).Get(), "seventh");
  EXPECT_EQ(password.TimeoutLimit().Get(), 5u);
  EXPECT_EQ(password.Password(0).Get(), "1111");

  std::unique_ptr<DBase> back = ArchiveRoundTrip(password);
  ASSERT_TRUE(back);
  EXPECT_EQ(Export(*back), Export(password));
  DPassword again;
  Import(again, Export(password));
  EXPECT_EQ(Export(again), Export(password));
}

TEST_F(PasswordTest, NamesNeverDifferAndSecretsStayOutOfTheVerifyLog) {
  DPassword a, b;
  a.Name(0).Set("Operator");
  b.Name(0).Set("Service");
  EXPECT_TRUE(a.Compare(b));
  a.Password(2).Set("secret1");
  b.Password(2).Set("secret2");
  // A second, harmless difference shows that the log does print the values of ordinary fields.
  a.TimeoutLimit().Set(3);
  EXPECT_FALSE(a.Compare(b));

  // Reporting has to be on and a log started before the comparison, which is therefore run a
  // second time.
  SetVerifyReporting(true);
  StartVerifyLog();
  EXPECT_FALSE(a.Compare(b));
  VerifyLog* log = GetVerifyLog();
  ASSERT_TRUE(log);
  bool namedKey = false, timeout = false;
  for (int i = 0; i < log->GetCount(); ++i) {
    std::string objectText, message;
    DBase* object = nullptr;
    log->GetAt(i, objectText, message, object);
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    EXPECT_EQ(objectText.find("secret"), std::string::npos) << objectText;
    // A differing password is logged by its field name, Password_2, without its values, whereas
    // the timeout entry shows both sides, 3 and 0.
    if (message.find("Password_2") != std::string::npos) namedKey = true;
    if (message.find("TimeoutLimit:[3] != [0]") != std::string::npos) timeout = true;
  }
  EXPECT_TRUE(namedKey);
  EXPECT_TRUE(timeout);
}

TEST_F(PasswordTest, PrintoutMasksEveryPassword) {
  DPassword password;
  password.Password(0).Set("4711");
  // Eight characters are the longest password the codec allows, so a text of full length is masked
  // too.
  password.Password(3).Set("abcdefgh");
  password.PasswordRunProg().Set("0042");
  password.IOLogin().FromString("M10");
  password.TimeoutLimit().Set(15);
  PrintOptions options;
  options.printPasswords = 1;
  std::string text = PrintToText(password, options, "passwords");
  EXPECT_NE(text.find("Passwords"), std::string::npos) << text;
  EXPECT_NE(text.find("********"), std::string::npos) << text;
  // The passwords of levels 0 and 3 and the separate PasswordRunProg text are searched for one by
  // one, since a mask on one line does not prove the others are hidden.
  for (const char* secret : {"4711", "abcdefgh", "0042"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  EXPECT_NE(text.find("Login signal"), std::string::npos);
  EXPECT_NE(text.find("15 minutes"), std::string::npos);
  // Level 2 has no password: its line is not printed.
  EXPECT_EQ(text.find("level   2"), std::string::npos);

  options.printPasswords = 0;
  EXPECT_EQ(PrintToText(password, options, "passwords_off").find("Passwords"), std::string::npos);
}

}  // namespace
}  // namespace contentstest
