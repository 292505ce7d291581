// KXResourcesKX holders and typed loads, KXFile paths and whole-file access, KXString text files.
#include "framework/config/KXResourcesKX.h"

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "framework/config/KXFile.h"
#include "framework/config/KXString.h"
#include "framework/core/KXLog.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Covers loading through resource holders, the path rules and whole-file access of KXFile, and the
// text files of KXString. The fixture registers one resource for each situation a load can meet: a
// holder with a texture, with both kinds or with nothing, a template without a holder, a bare
// sprite and a text. Its tests load these by name and compare the result with the shared texture
// and sprite kept in the fixture. The file tests need no such set and create their own world.
class KXResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texture = std::make_shared<engine::Texture>();
    texture->name = "tex";
    sprite = std::make_shared<engine::Sprite>();
    sprite->name = "spr";
    auto& res = world.E().Res();
    // Local copies let the template builders capture the shared pointers by value, so they do not
    // depend on the fixture object.
    auto tex = texture;
    auto spr = sprite;
    res.AddTemplate("Holders/TextureOnly", [tex](engine::SceneObject& root) {
      root.AddBehaviour<KXResourcesKX>()->mTexture = tex;
    });
    res.AddTemplate("Holders/Both", [tex, spr](engine::SceneObject& root) {
      auto* h = root.AddBehaviour<KXResourcesKX>();
      h->mTexture = tex;
      h->mSprite = spr;
    });
    res.AddTemplate("Holders/Empty", [](engine::SceneObject& root) { root.AddBehaviour<KXResourcesKX>(); });
    res.AddTemplate("Plain", [](engine::SceneObject& root) { root.AddChild("child"); });
    res.Add<engine::Sprite>("Pictures/Icon", spr);
    res.AddText("Texts/Hello", "hello");
  }
  TestWorld world;
  engine::TextureRef texture;
  engine::SpriteRef sprite;
};

TEST_F(KXResourcesTest, GenericLoadUnwrapsHolders) {
  EXPECT_EQ(KXResourcesKX::Load("Holders/TextureOnly").As<engine::Texture>(), texture);
  // With both filled in, the generic load prefers the texture; the sprite is reached only by
  // asking for its type.
  EXPECT_EQ(KXResourcesKX::Load("Holders/Both").As<engine::Texture>(), texture);
  EXPECT_TRUE(KXResourcesKX::Load("Plain").Is<engine::Template>());
  EXPECT_EQ(KXResourcesKX::Load("Texts/Hello").As<engine::TextAsset>()->text, "hello");
  EXPECT_EQ(KXResourcesKX::Load("Pictures/Icon").As<engine::Sprite>(), sprite);
  EXPECT_TRUE(KXResourcesKX::Load("Nothing").IsNone());

  testing_support::LogCapture log;
  KXLog::SetEnabled(true);
  // A holder with nothing in it is reported in the log together with its path, and the load falls
  // back to the template itself.
  KXAsset holder = KXResourcesKX::Load("Holders/Empty");
  KXLog::SetEnabled(false);
  EXPECT_TRUE(holder.Is<engine::Template>());
  EXPECT_TRUE(log.Contains("出错了, res.mResourcesObject == null"));
  EXPECT_TRUE(log.Contains("Holders/Empty"));
}

TEST_F(KXResourcesTest, TypedLoadTakesTheRequestedKindOrNone) {
  // A texture is not turned into a sprite: a kind that the holder lacks gives null.
  EXPECT_EQ(KXResourcesKX::Load<engine::Sprite>("Holders/TextureOnly"), nullptr);
  EXPECT_EQ(KXResourcesKX::Load<engine::Texture>("Holders/TextureOnly"), texture);
  EXPECT_EQ(KXResourcesKX::Load<engine::Sprite>("Holders/Both"), sprite);
  // Once a holder has contents its template is hidden from typed loads, whereas a template without
  // a holder can be asked for as such.
  EXPECT_EQ(KXResourcesKX::Load<engine::Template>("Holders/Both"), nullptr);
  EXPECT_NE(KXResourcesKX::Load<engine::Template>("Plain"), nullptr);
  EXPECT_EQ(KXResourcesKX::Load<engine::Sprite>("Plain"), nullptr);
  EXPECT_EQ(KXResourcesKX::Load<engine::Sprite>("Pictures/Icon"), sprite);
  EXPECT_EQ(KXResourcesKX::Load<engine::AudioClip>("Pictures/Icon"), nullptr);
  EXPECT_EQ(KXResourcesKX::Load<engine::TextAsset>("Missing"), nullptr);
}

TEST_F(KXResourcesTest, FindObjectsOfTypeAllSeesInactiveObjects) {
  world.LoadScene("s", [](engine::Scene& s) {
    auto* a = s.CreateObject("a");
    a->AddBehaviour<KXResourcesKX>();
    auto* b = a->AddChild("b");
    b->AddBehaviour<KXResourcesKX>();
    // Only the child is switched off, so a search limited to active objects would count one and
    // not two.
    b->SetActive(false);
  });
  EXPECT_EQ(KXResourcesKX::FindObjectsOfTypeAll<KXResourcesKX>().size(), 2u);
}

TEST(KXFilePaths, WritablePathForms) {
  TestWorld w;
  const std::string dir = engine::Device::DataDir();
  // Directory and name are joined by exactly one slash, whether or not the name brings its own. An
  // empty or null name gives the directory with no slash at the end.
  EXPECT_EQ(KXFile::getWritablePath("a.txt"), dir + "/a.txt");
  EXPECT_EQ(KXFile::getWritablePath("/a.txt"), dir + "/a.txt");
  EXPECT_EQ(KXFile::getWritablePath(""), dir);
  EXPECT_EQ(KXFile::getWritablePath(static_cast<const char*>(nullptr)), dir);
  EXPECT_EQ(KXFile::getWritablePath("sub/b.ini"), dir + "/sub/b.ini");
}

// A drive path needs a slash or backslash after the colon, so C:x and C: are relative. The letters
// A and B are not accepted as drives, while C and z are.
TEST(KXFilePaths, AbsoluteAndRelative) {
  struct Case {
    const char* path;
    bool absolute;
  } cases[] = {{"/x", true},   {"C:\\x", true}, {"z:/x", true}, {"A:\\x", false}, {"b:/x", false},
               {"C:x", false}, {"x", false},    {"", false},    {"C:", false},    {"/", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(KXFile::isAbsolute(c.path), c.absolute) << c.path;
    EXPECT_EQ(KXFile::isRelative(c.path), !c.absolute) << c.path;
  }
  // Null is neither absolute nor relative, so for it the two answers are not opposites.
  EXPECT_FALSE(KXFile::isAbsolute(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(KXFile::isRelative(static_cast<const char*>(nullptr)));
}

TEST(KXFileAccess, WholeFilesAndErrors) {
  TestWorld w;
  // A zero byte, a byte that is invalid in UTF-8 and a line feed would each expose a text
  // conversion on the way.
  KXBytes data = {0, 'a', 0xFF, '\n'};
  KXFile::writeToSavePath("f.bin", data);
  EXPECT_TRUE(KXFile::ExistsInSavePath("f.bin"));
  EXPECT_TRUE(KXFile::ExistsInFullPath(w.DataDir() + "/f.bin"));
  EXPECT_EQ(KXFile::loadFromSavePath("f.bin"), data);
  // The new content is shorter than the old four bytes, so leftovers would show if the file were
  // not replaced as a whole.
  KXFile::writeToSavePath("f.bin", KXBytes{'z'});
  EXPECT_EQ(KXFile::loadFromFullPath(w.DataDir() + "/f.bin"), KXBytes{'z'});
  EXPECT_FALSE(KXFile::ExistsInSavePath("missing"));
  EXPECT_THROW(KXFile::loadFromSavePath("missing"), KXFileError);
  EXPECT_THROW(KXFile::writeToFullPath(w.DataDir() + "/no/dir/f", KXBytes{1}), KXFileError);
}

TEST(KXStringFiles, TextFilesAndResources) {
  TestWorld w;
  KXString::writeWritableFile("t.txt", "中文 text");
  // The writer puts the UTF-8 byte order mark in front, and the reader takes it off again.
  EXPECT_EQ(*engine::Files::ReadAll(w.DataDir() + "/t.txt"), "\xEF\xBB\xBF中文 text");
  EXPECT_EQ(KXString::fromWritableFile("t.txt"), "中文 text");
  // 0xFF cannot occur in UTF-8, so reading replaces it with U+FFFD, the bytes EF BF BD, and does
  // not fail.
  KXFile::writeToSavePath("raw.txt", KXBytes{'a', 0xFF, 'b'});
  EXPECT_EQ(KXString::fromWritableFile("raw.txt"), "a\xEF\xBF\xBD" "b");
  EXPECT_THROW(KXString::fromWritableFile("missing.txt"), KXFileError);

  w.E().Res().AddText("Texts/T", "abc");
  w.E().Res().AddTemplate("Tmpl", nullptr);
  EXPECT_EQ(KXString::fromResourcesFile("Texts/T"), "abc");
  // A resource of another kind and a missing one raise the same error type, which differs from the
  // KXFileError of a missing file.
  EXPECT_THROW(KXString::fromResourcesFile("Tmpl"), KXStringError);
  EXPECT_THROW(KXString::fromResourcesFile("Missing"), KXStringError);
}

}  // namespace
