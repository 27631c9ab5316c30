/*
 * Checks the values that shaders are fed: property ids, materials, process-wide shader floats and
 * textures. The pattern running through it is that bad input is refused and reported while the
 * previous value stays, so many tests set a good value, then a bad one, then read back and count
 * the logged errors. The texture tests also follow the version counter and the life of the CPU
 * copy of the pixels, which can be let go and painted again on demand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFxTestSupport.h"

namespace engine {
namespace {

TEST(PropertyIdTest, SameNameSameIdAndNamesRoundTrip) {
    // Get and the constructor must give equal ids for equal names; a default-made id is invalid
    // and has an empty name.
    const PropertyId a = PropertyId::Get("_TestColorA");
    const PropertyId b("_TestColorB");
    EXPECT_EQ(a, PropertyId::Get("_TestColorA"));
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a.Name(), "_TestColorA");
    EXPECT_TRUE(a.Valid());
    EXPECT_FALSE(PropertyId().Valid());
    EXPECT_EQ(PropertyId().Name(), "");
}

TEST(MaterialTest, PropertiesReadBackWithFallbacksForUnset) {
    Material m(ShaderKind::Stripes, "belt");
    static const PropertyId stripe("_StripeColor");
    static const PropertyId ratio("_StripeRatio");
    static const PropertyId map("_DoubleColorMap");

    // Reading an unset property returns the caller's fallback and must not create an entry, which
    // the HasProperty check below confirms.
    EXPECT_EQ(m.GetColor(stripe, Color::Black()), Color::Black());
    EXPECT_EQ(m.GetFloat(ratio, 0.5f), 0.5f);
    EXPECT_EQ(m.GetTextureScale(map), Vec2(1.f));
    EXPECT_EQ(m.GetTextureOffset(map), Vec2(0.f));
    EXPECT_FALSE(m.HasProperty(stripe));

    m.SetColor(stripe, Color::FromRgb(0x102030));
    // The second set has to overwrite the first entry. A list that only appended could still
    // return the old colour.
    m.SetColor(stripe, Color::FromRgb(0x405060));
    m.SetFloat(ratio, 0.25f);
    m.SetTextureScale(map, Vec2(1.f, 8.f));
    // Setting by text must reach the same entry as the id made from that text.
    m.SetTextureOffset("_DoubleColorMap", Vec2(0.f, 0.5f));
    EXPECT_EQ(m.GetColor(stripe), Color::FromRgb(0x405060));
    EXPECT_EQ(m.Colors().size(), 1u) << "setting twice replaces";
    EXPECT_EQ(m.GetFloat("_StripeRatio"), 0.25f);
    EXPECT_EQ(m.GetTextureScale(map), Vec2(1.f, 8.f));
    EXPECT_EQ(m.GetTextureOffset(map), Vec2(0.f, 0.5f));
    EXPECT_EQ(m.GetTexture(map), nullptr) << "scale and offset need no texture";
    EXPECT_TRUE(m.HasProperty(stripe));
    EXPECT_TRUE(m.HasProperty(map));

    const auto texture = Texture::Create(2, 2, TextureFormat::RGBA8);
    m.SetTexture(Material::MainTexId(), texture);
    EXPECT_EQ(m.GetTexture("_MainTex"), texture.get());
}

TEST(MaterialTest, CloneIsIndependentAndSharesTextures) {
    auto original = Material::Create(ShaderKind::Lit, Color::FromRgb(0xFF0000), "gate");
    original->SetTexture(Material::MainTexId(), Texture::White());
    auto copy = original->Clone();
    copy->SetColor(Color::FromRgb(0x00FF00));
    // Set on the copy alone: if the two shared a value table, the property would also appear on
    // the original.
    copy->SetFloat("_DissolveValue", 0.5f);
    EXPECT_EQ(original->color(), Color::FromRgb(0xFF0000));
    EXPECT_FALSE(original->HasProperty("_DissolveValue"));
    // Textures are shared by reference, so both materials hold the same pointer.
    EXPECT_EQ(copy->GetTexture(Material::MainTexId()), Texture::White().get());
    EXPECT_EQ(copy->name, "gate");
}

TEST(MaterialTest, NonFiniteValuesAreRejectedAndReported) {
    support::LogLines capture;
    Material m;
    m.SetFloat("_DissolveValue", 0.3f);
    m.SetFloat("_DissolveValue", NAN);
    // One infinite component rejects the whole colour, so the material keeps its default white and
    // no part of the new value is mixed in.
    m.SetColor(Material::ColorId(), Color(INFINITY, 0.f, 0.f, 1.f));
    m.SetTextureOffset("_MainTex", Vec2(NAN, 0.f));
    EXPECT_EQ(m.GetFloat("_DissolveValue"), 0.3f);
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.f));
    // One report for each refused set; the valid 0.3 logs nothing.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
}

TEST(MaterialTest, ShaderKindsParseByName) {
    const struct {
        const char* name;
        bool ok;
        ShaderKind kind;
    } cases[] = {{"lit", true, ShaderKind::Lit},         {"unlit", true, ShaderKind::Unlit},
                 {"stripes", true, ShaderKind::Stripes}, {"dissolve", true, ShaderKind::Dissolve},
                 {"Lit", false, ShaderKind::Lit},        {"", false, ShaderKind::Lit}};
    for (const auto& c : cases) {
        ShaderKind kind = ShaderKind::Lit;
        EXPECT_EQ(Material::ParseShaderKind(c.name, kind), c.ok) << c.name;
        // On a failed parse only the return value is checked, so these rows say nothing about the
        // output argument.
        if (c.ok) {
            EXPECT_EQ(kind, c.kind) << c.name;
        }
    }
    EXPECT_EQ(Material::Default(ShaderKind::Unlit)->shader, ShaderKind::Unlit);
}

TEST(GlobalShaderValuesTest, FloatsReachEveryoneAndBadValuesAreRefused) {
    support::LogLines capture;
    // These values are shared by the whole process, so whatever other tests have set is removed
    // first, and the test clears up after itself at the end.
    GlobalShaderValues::Clear();
    // The version may start anywhere, so only its rise is tested.
    const uint64_t before = GlobalShaderValues::Version();
    GlobalShaderValues::SetFloat("_BackgroundDesaturation", 0.4f);
    EXPECT_GT(GlobalShaderValues::Version(), before);
    EXPECT_EQ(GlobalShaderValues::GetFloat("_BackgroundDesaturation"), 0.4f);
    GlobalShaderValues::SetFloat("_BackgroundDesaturation", NAN);
    EXPECT_EQ(GlobalShaderValues::GetFloat("_BackgroundDesaturation"), 0.4f);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(GlobalShaderValues::GetFloat("_Unset", -1.f), -1.f);
    GlobalShaderValues::Clear();
    EXPECT_TRUE(GlobalShaderValues::Floats().empty());
}

TEST(TextureTest, BadSizesAndPixelCountsFallBackSafely) {
    support::LogLines capture;
    // A bad size gives a 1 by 1 texture as a whole; the height is not cut to some maximum on its
    // own.
    auto huge = Texture::Create(0, 100000, TextureFormat::RGBA8);
    EXPECT_EQ(huge->Width(), 1);
    EXPECT_EQ(huge->Height(), 1);
    // Four pixels at one byte each need 4 bytes and only 3 are given. The texture still ends up
    // with a buffer of the right length, so later pixel access stays in range.
    auto wrong = Texture::Create(2, 2, TextureFormat::R8, std::vector<uint8_t>(3, 9));
    EXPECT_EQ(wrong->Pixels().size(), 4u);
    EXPECT_FALSE(wrong->SetPixels(std::vector<uint8_t>(5)));
    // One error each for the size, the short buffer and the refused SetPixels.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);

    auto t = Texture::Create(2, 1, TextureFormat::RGBA8);
    const uint64_t version = t->Version();
    t->SetPixel(1, 0, Color(1.f, 0.5f, 0.f, 1.f));
    t->SetPixel(5, 5, Color::White());  // outside: ignored
    t->Apply();
    EXPECT_GT(t->Version(), version);
    // Channels are stored in 8 bits, so 0.5 comes back as the nearest step and can be off by up to
    // 1/255.
    EXPECT_NEAR(t->GetPixel(1, 0).g, 0.5f, 1.f / 255.f);
    EXPECT_EQ(t->GetPixel(0, 0), Color(0.f, 0.f, 0.f, 0.f));
}

TEST(TextureTest, ARepaintableTextureLetsUploadedPixelsGoAndKeepsLaterBlocksForTheRenderer) {
    support::LogLines capture;
    int repaints = 0;
    auto t = Texture::Create(4, 2, TextureFormat::R8);
    // With no repaint callback the pixels could not be recovered, so the release does nothing.
    t->ReleaseUploadedPixels();
    EXPECT_EQ(t->Pixels().size(), 8u) << "without a repaint the pixels stay";
    t->SetRepaint([&repaints] {
        ++repaints;
        return std::vector<uint8_t>(8, 7);
    });
    // The counter covers all textures in the process, so only differences from this reading are
    // meaningful. Releasing 4 by 2 pixels of one byte takes off 8.
    const int64_t kept = Texture::CpuPixels().Bytes();
    t->ReleaseUploadedPixels();
    EXPECT_EQ(Texture::CpuPixels().Bytes(), kept - 8);

    const uint64_t version = t->Version();
    // The numbers are x, y, width and height. With the CPU copy gone there is nothing to paint
    // into, so the block waits in the pending list and does not bring the pixels back.
    t->SetRegion({2, 1, 2, 1, {200, 201}});
    EXPECT_EQ(t->Version(), version) << "no whole upload for a block";
    ASSERT_EQ(t->PendingRegions().size(), 1u);
    EXPECT_EQ(repaints, 0);
    // Reading forces the repaint callback to run once, filling the copy with 7, and the byte
    // counter returns to its earlier value. An R8 pixel reads its byte as alpha.
    EXPECT_EQ(t->GetPixel(0, 0).a, 7.f / 255.f) << "a reader gets the pixels painted again";
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(Texture::CpuPixels().Bytes(), kept);

    // The same block again, now with a CPU copy: it is written there and the version rises. Pixel
    // (3, 1) is its second, hence 201.
    t->SetRegion({2, 1, 2, 1, {200, 201}});
    EXPECT_GT(t->Version(), version) << "with the copy back, the block is painted in";
    EXPECT_EQ(t->GetPixel(3, 1).a, 201.f / 255.f);
    // Columns 3 and 4 of a texture 4 wide run over the edge; the next block brings one byte for
    // two pixels.
    t->SetRegion({3, 1, 2, 1, {1, 2}});
    t->SetRegion({0, 0, 2, 1, {1}});
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u) << "a block outside or of the wrong length";
}

}  // namespace
}  // namespace engine
