// The message boxes' texts and consequences per kind, and the splash's version text,
// animation frames and product launch.
#include <gtest/gtest.h>

#include "windows/MessageBoxKinds.h"
#include "windows/SplashSequence.h"

namespace qm {
namespace {

// One row per message box kind: the action expected from Yes, No and Close.
struct ActionCase {
  int kind;
  BoxAction yes, no, close;
};

// Kinds differ mainly in No (closing with the "no" result or doing nothing) and Close. Kinds 8 to
// 10 end the process on both Yes and Close, and Minimise minimises for every listed kind.
TEST(MessageBoxButtons, EachKindsConsequences) {
  const BoxAction end = BoxAction::EndProcess, one = BoxAction::CloseYes, two = BoxAction::CloseNo,
                  clear = BoxAction::ClearThenCloseYes, none = BoxAction::Nothing;
  for (const ActionCase& c : {
           ActionCase{0, one, two, two},   ActionCase{2, end, two, two},    ActionCase{3, one, two, two},
           ActionCase{4, one, none, two},  ActionCase{6, clear, none, two}, ActionCase{7, clear, none, two},
           ActionCase{8, end, none, end},  ActionCase{9, end, none, end},   ActionCase{10, end, none, end},
           ActionCase{11, one, none, two},
       }) {
    // The actions are compared through their names so that a failure prints readable names rather
    // than enum values.
    EXPECT_STREQ(boxActionName(messageBoxAction(c.kind, BoxButton::Yes)), boxActionName(c.yes)) << c.kind;
    EXPECT_STREQ(boxActionName(messageBoxAction(c.kind, BoxButton::No)), boxActionName(c.no)) << c.kind;
    EXPECT_STREQ(boxActionName(messageBoxAction(c.kind, BoxButton::Close)), boxActionName(c.close)) << c.kind;
    EXPECT_EQ(messageBoxAction(c.kind, BoxButton::Minimise), BoxAction::Minimise);
  }
}

// Each kind picks its text keys, whether the second button shows and its icon. Kind 2 shows both
// buttons and kind 8 hides No.
TEST(MessageBoxTexts, KeysIconsAndTheSecondButton) {
  const MessageBoxPresentation cancel = messageBoxPresentation(2);
  EXPECT_STREQ(cancel.describeKey, "CancelDesText");
  EXPECT_STREQ(cancel.yesKey, "YesText");
  EXPECT_STREQ(cancel.noKey, "NoText");
  EXPECT_TRUE(cancel.noVisible);
  EXPECT_STREQ(cancel.icon, "skin\\message_help.png");

  const MessageBoxPresentation url = messageBoxPresentation(8);
  EXPECT_STREQ(url.describeKey, "UrlFailDexText");
  EXPECT_STREQ(url.noKey, "CancelText");
  EXPECT_FALSE(url.noVisible);
  EXPECT_STREQ(url.icon, "skin\\message_exclamation.png");

  const MessageBoxPresentation space = messageBoxPresentation(11);
  // Kind 11 has no question and no No key; its single button uses the OK text.
  EXPECT_STREQ(space.questionKey, "");
  EXPECT_STREQ(space.noKey, "");
  EXPECT_STREQ(space.yesKey, "OkButtonText");

  // Kind 5 uses a layout file of its own, while kind 7 uses the common one.
  EXPECT_STREQ(messageBoxPresentation(5).layoutFile, "MessageBox_down.xml");
  EXPECT_STREQ(messageBoxPresentation(7).layoutFile, "MessageBox.xml");
}

// The version keeps at most three dot-separated parts: "1.2.3.4.5" becomes "1.2.3", shorter
// versions stay whole and empty stays empty.
TEST(SplashVersion, CutBeforeTheThirdDot) {
  EXPECT_EQ(splashVersionText("5.0.0.0"), "5.0.0");
  EXPECT_EQ(splashVersionText("5.2"), "5.2");
  EXPECT_EQ(splashVersionText("5.2.1"), "5.2.1");
  EXPECT_EQ(splashVersionText("1.2.3.4.5"), "1.2.3");
  EXPECT_EQ(splashVersionText(""), "");
}

// The logo cycles through 9 images, so tick 9 is back at 1.png and tick 500 (500 mod 9 = 5) shows
// 6.png. The overlay starts at 2.png, wraps after 12.png to 1.png at tick 11, and from tick 23 on
// is empty.
TEST(SplashFrames, LogoLoopsAndTheOverlayEndsAfterTheTwentyFourthTick) {
  EXPECT_EQ(splashFrame(0).logo, "skin/gif/1.png");
  EXPECT_EQ(splashFrame(0).overlay, "skin/light_gif/2.png");
  EXPECT_EQ(splashFrame(8).logo, "skin/gif/9.png");
  EXPECT_EQ(splashFrame(9).logo, "skin/gif/1.png");
  EXPECT_EQ(splashFrame(10).overlay, "skin/light_gif/12.png");
  EXPECT_EQ(splashFrame(11).overlay, "skin/light_gif/1.png");
  EXPECT_EQ(splashFrame(22).overlay, "skin/light_gif/12.png");
  EXPECT_EQ(splashFrame(23).overlay, "");
  EXPECT_EQ(splashFrame(500).overlay, "");
  EXPECT_EQ(splashFrame(500).logo, "skin/gif/6.png");
}

// The surrounding quotes are stripped. The working folder is the program's directory with its
// trailing slash, with no arguments and no PATH search.
TEST(SplashLaunch, QuotedPathRunsInItsOwnFolder) {
  const platform::LaunchRequest request =
      productLaunchRequest("\"/opt/Quillmarsh/Quillmarsh Kestrelio/RedUdireRirev.exe\"");
  EXPECT_EQ(request.program, "/opt/Quillmarsh/Quillmarsh Kestrelio/RedUdireRirev.exe");
  EXPECT_TRUE(request.arguments.empty());
  EXPECT_EQ(request.workingFolder, "/opt/Quillmarsh/Quillmarsh Kestrelio/");
  EXPECT_FALSE(request.searchPath);
  // An empty path (no record) stays empty, and its start fails.
  EXPECT_EQ(productLaunchRequest("\"\"").program, "");
}

}  // namespace
}  // namespace qm
