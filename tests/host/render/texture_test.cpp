/*
 * Writes pixels through set_pixel, fill, set_pixels, raw bytes or PNG data and reads them back
 * another way, so that all these paths have to agree. Colours in eight-bit formats are mostly
 * compared within 0.003, since a step of 1/255 rounds by at most about 0.002. Later cases cover
 * render textures, whose pixels last from create to release, the pool that hands them out again,
 * sprites cut from a texture, and materials. The shader library is reached through static calls
 * and outlives a test, so the material case resets it first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host/render/image.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/render/texture_pool.h"

namespace host_test {
using namespace host;

// Writes one colour to the last pixel of a 3 by 2 texture in each format. A channel the format
// does not store reads as 1: RGB24 loses alpha, while Alpha8 keeps alpha alone and reads as white.
TEST(Texture, PixelsConvertThroughEachFormat) {
  const Color c{0.2f, 0.4f, 0.6f, 0.8f};
  struct Case {
    TextureFormat f;
    Color expect;
  };
  for (Case k : {Case{TextureFormat::RGBA32, c}, Case{TextureFormat::ARGB32, c},
                 Case{TextureFormat::RGB24, Color{0.2f, 0.4f, 0.6f, 1}},
                 Case{TextureFormat::Alpha8, Color{1, 1, 1, 0.8f}}, Case{TextureFormat::RGBAFloat, c}}) {
    Texture t(3, 2, k.f);
    ASSERT_EQ(t.raw_data().size(), 6u * bytes_per_pixel(k.f));
    t.set_pixel(2, 1, c);
    Color got = t.get_pixel(2, 1);
    EXPECT_NEAR(got.r, k.expect.r, 0.003f) << to_string(k.f);
    EXPECT_NEAR(got.g, k.expect.g, 0.003f) << to_string(k.f);
    EXPECT_NEAR(got.b, k.expect.b, 0.003f) << to_string(k.f);
    EXPECT_NEAR(got.a, k.expect.a, 0.003f) << to_string(k.f);
  }
  // Pins the byte order, which a round trip through set_pixel and get_pixel cannot show: alpha
  // comes first, and 0.5 * 255 = 127.5 is rounded up to 128.
  Texture argb(1, 1, TextureFormat::ARGB32);
  argb.set_pixel(0, 0, Color{1, 0, 0, 0.5f});
  EXPECT_EQ(argb.raw_data(), (std::vector<uint8_t>{128, 255, 0, 0}));
}

TEST(Texture, ReadsOutsideFollowTheWrapModeAndWritesOutsideAreIgnored) {
  Texture t(4, 1);
  for (int x = 0; x < 4; ++x) t.set_pixel(x, 0, Color(x * 0.25f, 0, 0));
  // Neither write may land anywhere. Wrapped, 9 would hit pixel 1 and -1 pixel 3; clamped, they
  // would hit 3 and 0, and a read below would see 1.0.
  t.set_pixel(9, 0, Color::white());
  t.set_pixel(-1, 0, Color::white());
  // The pixels hold 0, 0.25, 0.5 and 0.75. Repeat takes x modulo 4, for negative x too: 5 reads
  // pixel 1 and -1 reads pixel 3.
  t.set_wrap_mode(WrapMode::Repeat);
  EXPECT_NEAR(t.get_pixel(5, 0).r, 0.25f, 0.003f);
  EXPECT_NEAR(t.get_pixel(-1, 0).r, 0.75f, 0.003f);
  t.set_wrap_mode(WrapMode::Clamp);
  EXPECT_NEAR(t.get_pixel(9, 0).r, 0.75f, 0.003f);
  EXPECT_NEAR(t.get_pixel(-3, 0).r, 0.0f, 0.003f);
  // Mirror repeats the edge pixel before turning back, so 4 reads pixel 3 and -1 reads pixel 0.
  t.set_wrap_mode(WrapMode::Mirror);
  EXPECT_NEAR(t.get_pixel(4, 0).r, 0.75f, 0.003f);
  EXPECT_NEAR(t.get_pixel(-1, 0).r, 0.0f, 0.003f);
}

TEST(Texture, SizesAndRawDataAreChecked) {
  // A bad size does not throw: the texture ends up with width 0 and an error text.
  Texture bad(0, 5);
  EXPECT_EQ(bad.width(), 0);
  EXPECT_FALSE(bad.last_error().empty());
  Texture t(2, 2, TextureFormat::RGB24);
  EXPECT_FALSE(t.resize(Texture::kMaxSize + 1, 1));
  EXPECT_EQ(t.width(), 2);

  // 2 * 2 pixels of 3 bytes make 12, with no padding between rows.
  std::vector<uint8_t> raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_TRUE(t.load_raw_data(raw));
  EXPECT_EQ(encode_raw(t), raw);
  Texture copy(2, 2, TextureFormat::RGB24);
  std::string err;
  // One byte short has to fail before anything is written, so the copy still holds its initial
  // zeros.
  EXPECT_FALSE(decode_raw(std::vector<uint8_t>(raw.begin(), raw.end() - 1), copy, &err));
  EXPECT_NE(err.find("11 bytes"), std::string::npos);
  EXPECT_EQ(copy.raw_data(), std::vector<uint8_t>(12, 0));
  EXPECT_TRUE(decode_raw(raw, copy));
  EXPECT_EQ(copy.get_pixels().size(), 4u);
}

// A fill is written when pixels are next used: every read sees it, and
// whatever is written after it wins.
TEST(Texture, FillIsSeenByEveryReadAndLaterWritesWin) {
  const Color fill{0.2f, 0.4f, 0.6f, 0.8f};
  for (TextureFormat f : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::Alpha8,
                          TextureFormat::RGBAFloat}) {
    Texture t(5, 3, f);
    t.set_pixel(4, 2, Color::white());
    t.fill(fill);
    // A single pixel written with set_pixel supplies the expected bytes. Fill must convert colours
    // just as set_pixel does, which allows exact comparison even where the format rounds.
    Texture one(1, 1, f);
    one.set_pixel(0, 0, fill);
    const Color want = one.get_pixel(0, 0);
    EXPECT_EQ(t.get_pixel(4, 2), want) << to_string(f);
    std::vector<uint8_t> raw;
    for (int i = 0; i < 15; ++i) raw.insert(raw.end(), one.raw_data().begin(), one.raw_data().end());
    EXPECT_EQ(t.raw_data(), raw) << to_string(f);

    t.fill(Color::black());
    // The pending black must still reach the other pixels when one pixel is written after it.
    // Pixels are listed row by row, so (1, 1) is at 1 * 5 + 1 = 6.
    t.set_pixel(1, 1, fill);
    std::vector<Color> px = t.get_pixels();
    EXPECT_EQ(px[1 * 5 + 1], want) << to_string(f);
    EXPECT_EQ(px[0], t.get_pixel(4, 2)) << to_string(f);
    EXPECT_NE(px[0], want) << to_string(f);
  }
  // Raw bytes, a whole set of pixels and a new size replace a pending fill.
  Texture t(2, 1);
  t.fill(Color::red());
  ASSERT_TRUE(t.load_raw_data(std::vector<uint8_t>(8, 7)));
  EXPECT_EQ(t.raw_data(), std::vector<uint8_t>(8, 7));
  t.fill(Color::red());
  ASSERT_TRUE(t.set_pixels({Color::blue(), Color::green()}));
  EXPECT_EQ(t.get_pixel(0, 0), Color::blue());
  t.fill(Color::red());
  // The new size starts as 3 * 4 zero bytes; a red fill left pending would show up here.
  ASSERT_TRUE(t.resize(3, 1));
  EXPECT_EQ(t.raw_data(), std::vector<uint8_t>(12, 0));
  RenderTexture rt(2, 2);
  ASSERT_TRUE(rt.create());
  rt.fill(Color::red());
  // Release drops the fill along with the pixels, so the second create starts clear, not red.
  rt.release();
  ASSERT_TRUE(rt.create());
  EXPECT_EQ(rt.get_pixel(1, 1), Color::clear());
}

TEST(Png, RoundTripKeepsPixelsSizeAndRowOrder) {
  // Red rises with x and green with y, so swapped rows or columns would change the bytes.
  Texture src(5, 3, TextureFormat::RGBA32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) src.set_pixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, (x + y) / 6.0f));
  std::vector<uint8_t> png = encode_png(src);
  // The PNG signature alone takes 8 bytes, and its second byte is 'P'.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');

  // The target texture takes the picture's own size.
  Texture dst(160, 120);
  std::string err;
  ASSERT_TRUE(decode_png(png, dst, &err)) << err;
  EXPECT_EQ(dst.width(), 5);
  EXPECT_EQ(dst.height(), 3);
  EXPECT_EQ(dst.raw_data(), src.raw_data());

  // Other formats convert on the way in and out.
  Texture rgb(1, 1, TextureFormat::RGB24);
  // Decoding replaces the size of the target but keeps its format, so alpha is dropped here and
  // reads as 1.
  ASSERT_TRUE(decode_png(png, rgb));
  EXPECT_EQ(rgb.format(), TextureFormat::RGB24);
  EXPECT_NEAR(rgb.get_pixel(4, 2).r, 1.0f, 0.003f);
  EXPECT_NEAR(rgb.get_pixel(4, 2).a, 1.0f, 0.003f);
  Texture again(1, 1);
  ASSERT_TRUE(decode_png(encode_png(rgb), again));
  // Row 2 has green 2 / 2 = 1, so the last row is still last after both conversions.
  EXPECT_NEAR(again.get_pixel(0, 2).g, 1.0f, 0.003f);
  Texture floats(2, 1, TextureFormat::RGBAFloat);
  floats.fill(Color(0, 1, 0, 1));
  ASSERT_TRUE(decode_png(encode_png(floats), again));
  EXPECT_EQ(again.format(), TextureFormat::RGBA32);
  EXPECT_EQ(again.get_pixel(1, 0), Color(0, 1, 0, 1));
}

TEST(Png, CorruptInputFailsAndLeavesTheTextureAlone) {
  Texture src(4, 4);
  src.fill(Color::red());
  std::vector<uint8_t> png = encode_png(src);
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> noise = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Damage inside the pixel data (damaged ancillary chunks are skipped by design).
  std::vector<uint8_t> flipped = png;
  const std::string idat = "IDAT";
  auto at = std::search(flipped.begin(), flipped.end(), idat.begin(), idat.end());
  ASSERT_NE(at, flipped.end());
  // The four letters are the chunk type and the next two bytes the zlib header, so index 6 lies in
  // the compressed data itself.
  at[6] ^= 0xff;
  for (const auto& bad : {std::vector<uint8_t>{}, noise, cut, flipped}) {
    Texture t(2, 2);
    // This fill may still be pending when decoding fails, and a failed decode has to leave it in
    // place as well as the size.
    t.fill(Color::blue());
    std::string err;
    EXPECT_FALSE(decode_png(bad, t, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.get_pixel(1, 1), Color::blue());
  }
  Texture empty;
  std::string err;
  EXPECT_TRUE(encode_png(empty, &err).empty());
  EXPECT_FALSE(err.empty());
}

TEST(RenderTexture, CreateReleaseAndSettingsRoundUp) {
  RenderTexture rt(8, 4, 20);
  // 20 bits go up to 24, and below 3 samples go up to 4.
  EXPECT_EQ(rt.depth_bits(), 24);
  rt.set_samples(3);
  EXPECT_EQ(rt.samples(), 4);
  EXPECT_FALSE(rt.is_created());
  EXPECT_EQ(rt.wrap_mode(), WrapMode::Clamp);
  ASSERT_TRUE(rt.create());
  rt.fill(Color::green());
  EXPECT_EQ(rt.get_pixel(7, 3), Color::green());
  rt.release();
  EXPECT_FALSE(rt.is_created());
  // A released texture reads as clear instead of the green it held. Its size can then change, and
  // create allocates for the new one.
  EXPECT_EQ(rt.get_pixel(0, 0), Color::clear());
  EXPECT_TRUE(rt.set_size(16, 16));
  EXPECT_TRUE(rt.create());
  EXPECT_EQ(rt.raw_data().size(), 16u * 16u * 4u);
}

TEST(RenderTexturePool, ReleasedTextureOfTheSameKindComesBack) {
  RenderTexturePool pool;
  auto a = pool.get(512, 512, 16, TextureFormat::ARGB32);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->temporary());
  EXPECT_TRUE(a->is_created());
  EXPECT_EQ(a->depth_bits(), 16);
  // While in use, another get makes a second one.
  auto b = pool.get(512, 512, 16, TextureFormat::ARGB32);
  EXPECT_NE(a, b);
  EXPECT_TRUE(pool.release(a));
  EXPECT_FALSE(pool.release(a));  // twice
  EXPECT_FALSE(a->temporary());
  EXPECT_EQ(pool.get(512, 512, 16, TextureFormat::ARGB32), a);
  // A different size, depth or format is a different kind.
  EXPECT_TRUE(pool.release(a));
  // a is free during these three calls, so a pool that ignored width, depth or format would return
  // it.
  EXPECT_NE(pool.get(256, 512, 16, TextureFormat::ARGB32), a);
  EXPECT_NE(pool.get(512, 512, 24, TextureFormat::ARGB32), a);
  EXPECT_NE(pool.get(512, 512, 16, TextureFormat::RGBA32), a);
  EXPECT_EQ(pool.get(512, 512, 16, TextureFormat::ARGB32), a);
  // The pool takes back just what it handed out itself.
  EXPECT_FALSE(pool.release(std::make_shared<RenderTexture>(4, 4)));
  EXPECT_EQ(pool.get(0, 4), nullptr);
}

TEST(RenderTexturePool, UnusedTexturesAreFreedAndAbandonedOnesTakenBack) {
  RenderTexturePool pool;
  {
    auto lost = pool.get(64, 64);  // never released, dropped by its user
  }
  // The pool finds that nobody else holds the dropped texture, so it counts 1 here and not 2.
  auto again = pool.get(64, 64);
  EXPECT_EQ(pool.size(), 1);
  pool.release(again);
  // A texture survives kKeepFrames unused frames and is freed by the one after.
  for (int i = 0; i < RenderTexturePool::kKeepFrames; ++i) pool.end_frame();
  EXPECT_EQ(pool.size(), 1);
  pool.end_frame();
  EXPECT_EQ(pool.size(), 0);
  // Whoever still holds a freed texture keeps its pixels.
  EXPECT_TRUE(again->is_created());
}

TEST(Sprite, RectangleMustLieInsideTheTexture) {
  auto tex = std::make_shared<Texture>(64, 32);
  std::string err;
  // 32 + 40 = 72 goes past the width of 64.
  EXPECT_EQ(Sprite::create(tex, {32, 0, 40, 32}, {0.5f, 0.5f}, 100, &err), nullptr);
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(Sprite::create(nullptr, {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(Sprite::create(tex, {0, 0, 1, 1}, {0.5f, 0.5f}, 0), nullptr);
  auto s = Sprite::create(tex, {32, 0, 32, 16}, {0, 0}, 16);
  ASSERT_TRUE(s);
  // 32 by 16 pixels at 16 per unit are 2 by 1 units, and a pivot in the corner puts the centre at
  // half of that. The uv values are two corners: 32/64, 0, 64/64 and 16/32.
  EXPECT_EQ(s->bounds().size(), Vec3(2, 1, 0));
  EXPECT_EQ(s->bounds().center, Vec3(1, 0.5f, 0));
  EXPECT_EQ(s->uv_rect(), Vec4(0.5f, 0, 1, 0.5f));
}

TEST(Material, ValuesKeywordsAndShaderLookUp) {
  Shader::reset_library();
  auto std_shader = Shader::find(shader_names::kStandard);
  ASSERT_TRUE(std_shader);
  EXPECT_EQ(Shader::find(shader_names::kStandard), std_shader);  // one per name
  EXPECT_EQ(Shader::find("Custom/DepthShader"), nullptr);
  auto depth = Shader::add("Custom/DepthShader");
  EXPECT_EQ(Shader::find("Custom/DepthShader"), depth);
  // A reset forgets added shaders, while the standard one stays the same object, so pointers to it
  // remain valid.
  Shader::reset_library();
  EXPECT_EQ(Shader::find("Custom/DepthShader"), nullptr);
  EXPECT_EQ(Shader::find(shader_names::kStandard), std_shader);

  Material m(std_shader, "wall");
  EXPECT_FALSE(m.has_property("_Angle"));
  EXPECT_EQ(m.get_float("_Angle"), 0.0f);
  EXPECT_EQ(m.get_matrix("_LightViewProj"), Mat4::identity());
  EXPECT_EQ(m.main_texture_scale(), Vec2(1, 1));
  m.set_float("_Angle", 30);
  // Ints are kept with the floats, which is why float_names lists _Steps below.
  m.set_int("_Steps", 3);
  m.set_color(Color::red());
  m.set_matrix("_LightViewProj", Mat4::translate({1, 2, 3}));
  auto tex = std::make_shared<Texture>(2, 2);
  m.set_main_texture_offset({0, 0.75f});  // offset before the texture is set
  m.set_main_texture(tex);
  m.set_main_texture_scale({0.25f, 0.25f});
  m.enable_keyword("MIRROR_RECURSION");
  EXPECT_TRUE(m.has_property("_Angle"));
  EXPECT_EQ(m.get_int("_Steps"), 3);
  EXPECT_EQ(m.color(), Color::red());
  EXPECT_EQ(m.main_texture(), tex);
  EXPECT_EQ(m.main_texture_offset(), Vec2(0, 0.75f));
  EXPECT_EQ(m.get_matrix("_LightViewProj"), Mat4::translate({1, 2, 3}));
  EXPECT_TRUE(m.is_keyword_enabled("MIRROR_RECURSION"));
  EXPECT_EQ(m.float_names(), (std::vector<std::string>{"_Angle", "_Steps"}));
  EXPECT_EQ(m.texture_names(), (std::vector<std::string>{"_MainTex"}));

  auto copy = m.clone();
  // What changes on the copy is read again on m, to show that the two share no values or keywords.
  copy->set_float("_Angle", 90);
  copy->set_main_texture_offset({0.5f, 0.5f});
  copy->disable_keyword("MIRROR_RECURSION");
  EXPECT_EQ(copy->name, "wall");
  EXPECT_EQ(copy->main_texture(), tex);  // textures are shared, not copied
  EXPECT_EQ(m.get_float("_Angle"), 30.0f);
  EXPECT_EQ(m.main_texture_offset(), Vec2(0, 0.75f));
  EXPECT_TRUE(m.is_keyword_enabled("MIRROR_RECURSION"));
}

}  // namespace host_test
