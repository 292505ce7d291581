// KXXmlSettings through the bridge's settings class, which reads the packaged KXSettings.xml.
#include "framework/config/KXXmlSettings.h"

#include <gtest/gtest.h>

#include "engine/bridge/Bridge.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks setting lookups made through the bridge against KXSettings text placed in the engine's
// resources, and then the bridge's own class registry. The fixture resets the KXXmlSettings bridge
// before and after each of its tests, while its world is alive, so no bridge state passes between
// them. A failed lookup also shows a dialog, so the tests read the dialog log along with the
// returned value.
class KXXmlSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { KXXmlSettings::ResetBridge(); }
  void TearDown() override { KXXmlSettings::ResetBridge(); }
  const std::vector<engine::DialogContent>& Shown() { return world.E().Dialog().ShownLog(); }
  testing_support::TestWorld world;
};

TEST_F(KXXmlSettingsTest, ValuesPlaceholdersAndMissingElements) {
  world.E().Res().AddText("KXSettings",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n"
                          "  <android_mta_app_id>A1B2</android_mta_app_id>\n"
                          "  <android_umeng_app_id>xxxxxUMENG</android_umeng_app_id>\n"
                          "  <group><nested>deep</nested></group>\n  <empty/>\n</settings>\n");
  EXPECT_EQ(KXXmlSettings::GetSetting("android_mta_app_id"), "A1B2");
  // Elements are found by name at any depth, here inside group.
  EXPECT_EQ(KXXmlSettings::GetSetting("nested"), "deep");
  // An element that exists but is empty gives an empty string and no dialog, unlike an absent one,
  // which gives nullopt.
  EXPECT_EQ(KXXmlSettings::GetSetting("empty"), "");
  EXPECT_TRUE(Shown().empty());

  // With the flag set, the placeholder value is still returned, but a dialog reports it.
  EXPECT_EQ(KXXmlSettings::GetSetting("android_umeng_app_id", true), "xxxxxUMENG");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].message, "KXXmlSettings.GetSetting(android_umeng_app_id)没有赋值，value=xxxxxUMENG");

  EXPECT_EQ(KXXmlSettings::GetSetting("absent"), std::nullopt);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_NE(Shown()[1].message.find("KXSettings.xml"), std::string::npos);
  EXPECT_NE(Shown()[1].message.find("elementName=absent"), std::string::npos);
}

TEST_F(KXXmlSettingsTest, MissingOrBrokenFileGivesNone) {
  // No KXSettings text has been added to this world yet, so this lookup covers the missing file
  // and shows the first dialog.
  EXPECT_EQ(KXXmlSettings::GetSetting("android_mta_app_id"), std::nullopt);
  // The settings element is never closed, so the lookup fails even though the element a is itself
  // complete.
  world.E().Res().AddText("KXSettings", "<settings><a>1</a>");
  EXPECT_EQ(KXXmlSettings::GetSetting("a"), std::nullopt);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_NE(Shown()[1].message.find("elementName=a"), std::string::npos);
}

TEST(Bridge, AbsentClassesAndRegisteredOnes) {
  // Naming an absent class does not throw; calling a static method on it or constructing an object
  // does.
  engine::JavaClass missing("com.example.Nothing");
  EXPECT_FALSE(missing.Present());
  EXPECT_THROW(missing.CallStatic("anything"), engine::BridgeError);
  EXPECT_THROW(engine::JavaObject("com.example.Nothing"), engine::BridgeError);

  engine::BridgeClassDef def;
  def.statics["twice"] = [](const engine::BridgeArgs& a) -> engine::BridgeValue {
    return engine::Bridge::AsInt(a.at(0)) * 2;
  };
  def.constructor = [](const engine::BridgeArgs& a) {
    auto inst = std::make_shared<engine::BridgeInstance>();
    std::string name = *engine::Bridge::AsText(a.at(0));
    // The name is captured by copy because the constructor's local variable is gone by the time
    // greet is called.
    inst->AddMethod("greet", [name](const engine::BridgeArgs&) -> engine::BridgeValue { return "hi " + name; });
    return inst;
  };
  engine::Bridge::Register("test.Greeter", def);
  engine::JavaClass cls("test.Greeter");
  EXPECT_TRUE(cls.Present());
  EXPECT_EQ(engine::Bridge::AsInt(cls.CallStatic("twice", {std::int64_t{21}})), 42);
  EXPECT_THROW(cls.CallStatic("thrice"), engine::BridgeError);
  engine::JavaObject obj("test.Greeter", {std::string("ann")});
  EXPECT_EQ(engine::Bridge::AsText(obj.Call("greet")), "hi ann");
  EXPECT_THROW(obj.Call("wave"), engine::BridgeError);
  // Unregistering removes this class alone; com.kx.KXSettings stays registered.
  engine::Bridge::Unregister("test.Greeter");
  EXPECT_FALSE(engine::Bridge::Has("test.Greeter"));
  EXPECT_TRUE(engine::Bridge::Has("com.kx.KXSettings"));
}

}  // namespace
