// Message boxes, assertions and the persistent root: what the developer and the player see, and what survives
// scene loads.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "framework/core/KXAssert.h"
#include "framework/core/KXDebug.h"
#include "framework/platform/KXDontDestroy.h"
#include "framework/platform/KXMsg.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

// Opens message boxes, failing assertions and persistent objects in a fresh world and reads the
// result from the dialog log or the object tree. The dialog log keeps what was shown even after a
// box is answered, so its size counts all boxes so far. The assertion limit and object destruction
// depend on frames, so those tests step the world between actions.
TEST(KXMsg, InformationBoxesAndConfirmations) {
  TestWorld w;
  auto& d = w.E().Dialog();
  KXMsg::msgBox("x");
  KXMsg::msgBox("x", "T");
  ASSERT_EQ(d.ShownLog().size(), 2u);
  EXPECT_EQ(d.ShownLog()[0].title, "INFO");
  EXPECT_EQ(d.ShownLog()[0].message, "x");
  EXPECT_EQ(d.ShownLog()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(d.ShownLog()[1].title, "T");
  // Two boxes are open, and each answer closes the top one, so the confirmations below start with
  // none.
  d.AnswerTop(0);
  d.AnswerTop(0);

  for (int button : {0, 1}) {
    std::vector<bool> answers;
    KXMsg::confirmBox("Quit?", "Q", [&](bool yes) { answers.push_back(yes); }, "Yes", "No");
    EXPECT_EQ(d.OpenDialogs().back().content.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(d.AnswerTop(button));
    EXPECT_FALSE(d.AnswerTop(button));  // answered once, then closed
    // The first button answers true and the second false. The list has one entry, so the refused
    // second answer did not run the callback again.
    EXPECT_EQ(answers, std::vector<bool>{button == 0});
  }
}

TEST(KXAssert, AFailureShowsItsTextAtMostOnceEveryTwoRenderedFrames) {
  TestWorld w;
  auto& d = w.E().Dialog();
  // The frame of the last report is static and may come from an earlier world, where it could hide
  // this test's first failure.
  KXAssert::sLastFrame = -1;
  w.Step(1);
  KXAssert::IsTrue(false, "x");
  ASSERT_EQ(d.ShownLog().size(), 1u);
  EXPECT_EQ(d.ShownLog()[0].message, "x，KXAssert 堆栈信息已复制: \n堆栈空");
  KXAssert::IsNotNull(nullptr);  // same frame: dropped
  w.Step(1);
  KXAssert::IsFalse(true);  // next frame: dropped
  EXPECT_EQ(d.ShownLog().size(), 1u);
  w.Step(1);
  // If the first box appears in frame n, the failures in n and n + 1 are dropped and this one in n
  // + 2 is shown. The dropped ones do not extend the wait.
  KXAssert::IsNull(&w);  // two rendered frames later: shown, with the default text
  ASSERT_EQ(d.ShownLog().size(), 2u);
  EXPECT_EQ(d.ShownLog()[1].message, "出错了，KXAssert 堆栈信息已复制: \n堆栈空");
  KXAssert::IsTrue(true);  // a passing check shows nothing
  // Five frames take the limit out of play, so the silence of the next check is due to its
  // passing.
  w.Step(5);
  KXAssert::IsTrue(true, "fine");
  EXPECT_EQ(d.ShownLog().size(), 2u);
}

TEST(KXDebug, DumpTransformIndentsFourSpacesPerLevel) {
  TestWorld w;
  w.LoadScene("s", [](engine::Scene& s) {
    auto* a = s.CreateObject("A");
    a->AddChild("B")->AddChild("C");
  });
  std::string sb;
  KXDebug::DumpTransform(engine::Find("A"), &sb, 0);
  EXPECT_EQ(sb, "0.A\n    1.B\n        2.C\n");
  std::string deep;
  // The start level sets both the number and the indentation. Level 40 would need 160 spaces, so
  // it reaches the cap.
  KXDebug::DumpTransform(engine::Find("A/B/C"), &deep, 40);  // indentation caps at 121 spaces
  EXPECT_EQ(deep, std::string(121, ' ') + "40.C\n");
}

TEST(KXDontDestroy, TheRootAndItsChildrenSurviveSceneLoads) {
  TestWorld w;
  w.LoadScene("one", [](engine::Scene& s) { s.CreateObject("Level"); });
  engine::SceneObject* root = KXDontDestroy::sInstance();
  EXPECT_EQ(root->Name(), "KXDontDestroy");
  // A handle is used because it can still be asked whether the object is alive after the object
  // has been destroyed.
  engine::Handle<engine::SceneObject> x = KXDontDestroy::NewDontDestroyGO("X");
  EXPECT_EQ(x->Parent(), root);
  EXPECT_EQ(KXDontDestroy::NewDontDestroyGO()->Name(), "New Object");
  w.LoadScene("two", [](engine::Scene& s) { s.CreateObject("Other"); });
  w.Step(2);
  EXPECT_TRUE(x.Alive());
  EXPECT_EQ(KXDontDestroy::sInstance(), root);
  EXPECT_EQ(engine::Find("Level"), nullptr);
  engine::Destroy(root);
  // The handle is checked only after a frame has run, which gives the requested destruction time
  // to take place.
  w.Step(1);
  EXPECT_FALSE(x.Alive());  // gone with the old root
  // Asking again after the root was destroyed builds a new one in the persistent scene and does
  // not return the dead object.
  engine::SceneObject* fresh = KXDontDestroy::sInstance();
  EXPECT_EQ(fresh->Name(), "KXDontDestroy");
  EXPECT_TRUE(fresh->GetScene()->IsPersistent());
}
