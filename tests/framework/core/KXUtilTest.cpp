// Small utilities: array comparison, hex dumps, memory images, collection dumps, the reference-counted
// callback, and the unpacked size of pictures packed into an atlas.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "framework/core/KXLog.h"
#include "framework/core/KXOrvexUtil.h"
#include "framework/core/KXRefCall.h"
#include "framework/core/KXUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

TEST(KXUtil, CompareArrayLimitsBothLengthsThenComparesInOrder) {
  using V = std::vector<int>;
  // A count of -1 sets no limit, and a count of 0 compares nothing, which makes {4} and {} equal.
  struct Case { V a, b; int count, want; };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2}, 2, 0},   // both cut to two
      {{1, 2, 3}, {1, 2}, -1, 1},  // the longer is the larger
      {{1, 2}, {1, 2, 3}, -1, -1},
      {{1, 5}, {1, 2, 3}, -1, 1},  // the first difference decides before the lengths
      {{0, 9}, {1}, -1, -1},
      {{}, {}, -1, 0},
      {{4}, {}, 0, 0},
  };
  // The result is compared exactly, so it has to be -1, 0 or 1 and not just carry the right sign.
  for (const Case& c : cases) EXPECT_EQ(KXUtil::CompareArray比较字节数组(c.a, c.b, c.count), c.want);
  int x = 1, y = 2;
  KXUtil::Swap(x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
}

TEST(KXUtil, HexDumpsAndMemoryImages) {
  // Each byte takes two upper-case digits, with a leading zero where needed: 10 gives 0A and 255
  // gives FF.
  EXPECT_EQ(KXUtil::BytesToHexString(std::vector<std::uint8_t>{10, 255}), "0x0AFF");
  EXPECT_EQ(KXUtil::BytesToHexString(std::vector<std::uint8_t>{}), "0x");
  // A null pointer is told apart from an empty array, which gives the bare prefix.
  EXPECT_EQ(KXUtil::BytesToHexString(nullptr), "null");

  // Two bytes for a and two for b, so there is no padding and b starts at index 2.
  struct Pod { std::uint16_t a; std::uint8_t b[2]; };
  Pod p{0x0102, {0xAB, 0xCD}};
  auto all = KXUtil::StructToBytes(p);
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), sizeof(Pod));
  // A byte of b is checked because the order of the two bytes of a depends on the machine.
  EXPECT_EQ((*all)[2], 0xAB);
  // The second argument cuts the image to its first bytes.
  auto two = KXUtil::StructToBytes(p, 2);
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->size(), 2u);
  LogCapture log;
  // 64 bytes are more than the 4 the struct has, so the call gives no value and logs an error. The
  // capture has to exist before this call to see it.
  EXPECT_FALSE(KXUtil::StructToBytes(p, 64).has_value());
  EXPECT_TRUE(log.Contains("struct to bytes error:"));
}

TEST(KXUtil, CollectionDumps) {
  // std::map keeps its keys sorted, so the dumped order is fixed and can be compared as text.
  std::map<std::string, int> m{{"a", 1}, {"b", 2}};
  EXPECT_EQ(KXDictionaryExtension::kxexToString(m), "Dictionary<std::string,int> = {(a,1),(b,2)}");
  EXPECT_EQ(KXDictionaryExtension::kxexToString(std::map<int, bool>{}), "Dictionary<int,bool> = {}");
  // Booleans are written with a capital letter, unlike the C++ spelling.
  EXPECT_EQ(KXDictionaryExtension::kxexToString(std::map<int, bool>{{3, true}}), "Dictionary<int,bool> = {(3,True)}");
  EXPECT_EQ(KXListExtension::kxexToString(std::vector<int>{1, 2, 3}), "List<int> = {1,2,3}");
  EXPECT_EQ(KXListExtension::kxexToString(std::vector<std::string>{}), "List<std::string> = {}");
  // The shared builder starts empty every time.
  EXPECT_EQ(KXListExtension::kxexToString(std::vector<float>{0.5f}), "List<float> = {0.5}");
}

TEST(KXRefCall, RunsOnceWhenEveryReferenceIsGiven) {
  TestWorld w;
  // The log switch is global, so its old value is kept here and put back at the end for the tests
  // that follow.
  bool was = KXLog::Enabled();
  KXLog::SetEnabled(true);
  LogCapture log;
  int calls = 0;
  // The count starts at 0 and the callback runs when it drops below that, so it takes one MinusRef
  // more than there were AddRef calls. Here the count goes 1, 2, 1, 0, and the third MinusRef
  // brings it to -1 and runs the callback.
  KXRefCall ref([&] { ++calls; });
  ref.AddRef();
  ref.AddRef();
  ref.MinusRef();
  ref.MinusRef();
  // Both added references are given back and the count is 0, which is not yet enough.
  EXPECT_EQ(calls, 0);
  ref.MinusRef();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ref.RefCount(), -1);
  ref.MinusRef();  // one too many: only logged
  ref.AddRef();    // too late: only logged
  EXPECT_EQ(calls, 1);
  // Neither late call moves the count, so -1 stays as the mark of a finished callback.
  EXPECT_EQ(ref.RefCount(), -1);
  EXPECT_TRUE(log.Contains("出错，没有预先调用AddRef，故不能调用Call(), _refCount=-1"));
  EXPECT_TRUE(log.Contains("出错，AddRef迟了，已经被调用"));
  KXLog::SetEnabled(was);
}

TEST(KXOrvexUtil, UnpackedSizesComeFromTheTableOrTheScreensOrientation) {
  // Makes a sprite with a texture of the given size; the packed flag decides whether that size may
  // be taken as the answer.
  auto sprite = [](int w, int h, bool packed) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture>();
    s->texture->Resize(w, h);
    s->packed = packed;
    return s;
  };
  SpriteRef loose = sprite(64, 32, false);
  // Listed and unlisted share the same 2048 atlas size, so a different answer for each can only
  // come from the table.
  SpriteRef listed = sprite(2048, 2048, true);
  SpriteRef unlisted = sprite(2048, 2048, true);
  {
    TestWorld w;
    // The table is a component on a resource object and is matched by sprite. It is registered
    // before the first size query in this world.
    w.E().Res().AddTemplate(KXOrvexUtil::kTableResource, [listed](SceneObject& root) {
      root.AddBehaviour<KXTexturesSizeInPack>()->mTexturesSizeInPack.push_back({listed, 640, 960});
    });
    EXPECT_EQ(KXOrvexUtil::GetSpriteUnpackTexturSize(loose), (KXOrvexUtil::KXTextureSize{64, 32}));
    EXPECT_EQ(KXOrvexUtil::GetSpriteUnpackTexturSize(listed), (KXOrvexUtil::KXTextureSize{640, 960}));
    // Not in the table, so the answer follows the screen, which is upright at this point.
    EXPECT_EQ(__KXSpriteOriginTextureExtension::kxexOriginTextureSize(unlisted), KXOrvexUtil::size720x1280);
    Device::SetScreenSize(800, 450);
    EXPECT_EQ(KXOrvexUtil::GetSpriteUnpackTexturSize(unlisted), KXOrvexUtil::size1280x720);
    // Upright again, which the 720 by 1280 expected after this block relies on.
    Device::SetScreenSize(450, 800);
  }
  // Another run without the table: built anew, empty.
  TestWorld w;
  // This sprite was 640 by 960 in the previous world; falling back to the screen's orientation
  // shows that no entry was carried over.
  EXPECT_EQ(KXOrvexUtil::GetSpriteUnpackTexturSize(listed), KXOrvexUtil::size720x1280);
  EXPECT_TRUE(KXOrvexUtil::allSpriteSizeInPack->empty());
}
