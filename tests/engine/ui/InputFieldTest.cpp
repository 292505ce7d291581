// Text entry: focus on tap, typing, backspace over multi-byte characters, the character limit, the label it
// shows, and the end of editing by Return or by a press elsewhere.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using namespace uitest;

namespace {
struct NameEntry {
  InputField* field = nullptr;
  Text* label = nullptr;
  SceneObject* placeholder = nullptr;
  std::vector<std::string> changes, ends;
};

void BuildEntry(TestWorld& w, NameEntry& n, int limit) {
  w.LoadScene("ui", [&](Scene& s) {
    SceneObject* c = MakeCanvas(s, "Canvas");
    Image* bg = AddImage(c, "Name", {0, 200}, {400, 80});
    n.field = bg->Object()->AddBehaviour<InputField>();
    n.field->characterLimit = limit;
    n.label = AddRect(bg->Object(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->Object()->AddBehaviour<Text>();
    n.placeholder = AddRect(bg->Object(), "Placeholder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->Object();
    n.placeholder->AddBehaviour<Text>("Enter a name");
    n.field->textComponent = n.label;
    n.field->placeholder = n.placeholder;
    n.field->onValueChanged = [&n](const std::string& t) { n.changes.push_back(t); };
    n.field->onEndEdit = [&n](const std::string& t) { n.ends.push_back(t); };
    AddImage(c, "Elsewhere", {0, -300}, {200, 200});
  });
  w.Step();
}
}  // namespace

TEST(InputField, TypingBackspaceAndReturn) {
  NameEntry n;  // outlives the world: a field still focused at shutdown ends its edit into it
  TestWorld w;
  BuildEntry(w, n, 0);
  UIDriver::Type("ignored");  // not focused yet
  w.Step();
  EXPECT_EQ(n.field->GetText(), "");
  ASSERT_TRUE(UIDriver::Tap("Canvas/Name"));
  w.Step(2);
  ASSERT_TRUE(n.field->IsFocused());
  UIDriver::Type("Ada\tL");  // control characters are dropped
  w.Step();
  EXPECT_EQ(n.field->GetText(), "AdaL");
  EXPECT_EQ(n.label->text, "AdaL");
  w.Step();
  EXPECT_FALSE(n.placeholder->ActiveSelf());
  UIDriver::PressKey(Key::Backspace);
  w.Step(2);
  EXPECT_EQ(n.field->GetText(), "Ada");
  UIDriver::PressKey(Key::Return);
  w.Step(2);
  EXPECT_FALSE(n.field->IsFocused());
  EXPECT_EQ(n.ends, (std::vector<std::string>{"Ada"}));
  EXPECT_EQ(n.changes, (std::vector<std::string>{"AdaL", "Ada"}));
  UIDriver::Type("x");
  w.Step();
  EXPECT_EQ(n.field->GetText(), "Ada");
}

TEST(InputField, LimitCountsCharactersAndBackspaceRemovesWholeOnes) {
  NameEntry n;  // outlives the world: a field still focused at shutdown ends its edit into it
  TestWorld w;
  BuildEntry(w, n, 4);
  ASSERT_TRUE(UIDriver::Tap("Canvas/Name"));
  w.Step(2);
  UIDriver::Type("赛车手abc");
  w.Step();
  EXPECT_EQ(n.field->GetText(), "赛车手a");
  EXPECT_EQ(CountCodePoints(n.field->GetText()), 4u);
  UIDriver::PressKey(Key::Backspace);
  w.Step(2);
  UIDriver::PressKey(Key::Backspace);
  w.Step(2);
  EXPECT_EQ(n.field->GetText(), "赛车");
  // Backspace on an empty field does nothing.
  n.field->SetText("");
  UIDriver::PressKey(Key::Backspace);
  w.Step(2);
  EXPECT_EQ(n.field->GetText(), "");
  w.Step();
  EXPECT_TRUE(n.placeholder->ActiveSelf());
}

TEST(InputField, APressElsewhereEndsTheEdit) {
  NameEntry n;  // outlives the world: a field still focused at shutdown ends its edit into it
  TestWorld w;
  BuildEntry(w, n, 0);
  ASSERT_TRUE(UIDriver::Tap("Canvas/Name"));
  w.Step(2);
  UIDriver::Type("Bo");
  w.Step();
  ASSERT_TRUE(UIDriver::Tap("Canvas/Elsewhere"));
  w.Step(2);
  EXPECT_FALSE(n.field->IsFocused());
  EXPECT_EQ(n.ends, (std::vector<std::string>{"Bo"}));
  EXPECT_EQ(w.E().GetSystem<UISystem>().Focused(), nullptr);
}

TEST(TextMetrics, ApproximateMeasureOfLatinAndChineseText) {
  EXPECT_NEAR(ApproximateTextMeasure("abcd", nullptr, 20).x, 4 * 0.55f * 20, 1e-4f);
  EXPECT_NEAR(ApproximateTextMeasure("赛车", nullptr, 20).x, 40, 1e-4f);
  Vec2 two = ApproximateTextMeasure("ab\n赛车手", nullptr, 10);
  EXPECT_NEAR(two.x, 30, 1e-4f);
  EXPECT_NEAR(two.y, 2 * 10 * kApproxLineHeight, 1e-4f);
  EXPECT_EQ(ApproximateTextMeasure("", nullptr, 10), (Vec2{0, 0}));
  // Broken bytes count as one character each and never read past the end.
  EXPECT_EQ(CountCodePoints(std::string("a\xE8\xB5", 3)), 3u);
  // A replaced measure serves every text widget.
  SetTextMeasure([](std::string_view, const Font*, float) { return Vec2{7, 9}; });
  Text t("x");
  EXPECT_EQ(t.PreferredSize(), (Vec2{7, 9}));
  SetTextMeasure(nullptr);
}
