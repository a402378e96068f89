/*
 * Draws small scenes and compares single pixels of the captured frame, and checks the texture
 * cache, the pixel pool and the hit masks behind them. Most tests start from one three-coloured
 * picture, place nodes by their bottom left corner and then name points in scene coordinates, so
 * an expected colour can be worked out from the corner and an offset. Broken input is made by
 * hand: files cut short, PNGs that declare more than they hold, and invalid shaders and sheets. In
 * the scene such failures surface as faults, while direct calls to the caches throw.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "engine/animation/armature.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/progress_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "tests/support/engine_driver.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// kNothing is the opaque black of a frame where nothing was drawn.
constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kNothing{0, 0, 0, 255};

// PNG stores its numbers with the highest byte first: 40000 is 0x9C40 and gives the bytes 00 00 9C
// 40.
std::string bigEndian(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The length counts the data alone, while the checksum covers type and data. It is the usual
// CRC-32, starting from all ones and inverted at the end; an IEND chunk without data gets AE 42 60
// 82.
std::string pngChunk(const std::string& type, const std::string& data) {
    std::uint32_t crc = ~0u;
    for (const char byte : type + data) {
        // Where char is signed, a byte from 0x80 up would otherwise extend its sign and disturb
        // the upper bits of the sum.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0);
    }
    return bigEndian(data.size()) + type + data + bigEndian(~crc);
}

/// A well-formed black-and-white PNG of that size, whose rows after the first are missing: a decoder learns that
/// only once it has made room for all of them.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    // One filter byte, then a bit for each pixel rounded up to whole bytes: 40000 pixels make 5001
    // bytes. The stored block gives its length in two bytes, low one first, followed by their
    // complement, so a row may not exceed 65535 bytes.
    const std::string row(1 + (width + 7) / 8, '\0');
    // Zlib around one stored block, whose checksum over zeros is simply (count, 1).
    const std::string stored = std::string("\x78\x01\x01", 3) + char(row.size()) + char(row.size() >> 8) +
                               char(~row.size()) + char(~row.size() >> 8) + row + bigEndian(row.size() << 16 | 1);
    // The header's last five bytes are built with an explicit length, since the zeros among them
    // would otherwise end the string.
    return "\x89PNG\r\n\x1a\n" +
           pngChunk("IHDR", bigEndian(width) + bigEndian(height) + std::string("\x01\0\0\0\0", 5)) +
           pngChunk("IDAT", stored) + pngChunk("IEND", "");
}

struct DrawingTest : testing::Test, testkit::EngineDriver {
    /// 30 x 30: red at the top left, green at the top right, blue below.
    DrawingTest() {
        Image image = Image::blank(30, 30);
        for (int y = 0; y < 30; ++y) {
            // Image rows count from the top, so the red square covers the upper 10 rows. In the
            // scene, where y grows upwards, it lies at 20 to 30 above the picture's lower edge.
            for (int x = 0; x < 30; ++x) image.at(x, y) = y >= 10 ? kBlue : x < 10 ? kRed : kGreen;
        }
        addPicture("flag.png", image);
    }

    template <class T, class... Arguments>
    T& put(Node& parent, Vec2 corner, Arguments&&... arguments) {
        // The parent owns the node. Anchoring it at the bottom left makes a pixel's place simply
        // the corner plus an offset.
        T& node = parent.add<T>(std::forward<Arguments>(arguments)...);
        node.place(corner, anchor::kBottomLeft);
        return node;
    }

    void expectPixels(std::vector<std::pair<Vec2, Pixel>> expected) const {
        const Image frame = capture();
        for (const auto& [point, want] : expected) {
            // Scene points count from the bottom and image rows from the top: y = 0 is the last
            // row.
            const Pixel got = frame.at(point.x, frame.height - 1 - point.y);
            const int difference = std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b);
            // The tolerance of 3 is for the three channels together and leaves room for rounding;
            // alpha is not compared.
            EXPECT_LE(difference, 3) << "at " << point.x << ", " << point.y;
        }
    }
};

TEST_F(DrawingTest, PicturesStandUprightAndMirrorStretchAndFill) {
    put<Sprite>(scene(), {0, 0}, "flag.png");
    put<Sprite>(scene(), {100, 0}, "flag.png").setFlippedX(true);
    // The corners keep their size when the layout is larger than its picture. Plain stretching
    // from 30 to 100 would make the red square 33 wide, but at 20 from the left, (220, 95), the
    // frame must already be green.
    put<Layout>(scene(), {200, 0}, Size{100, 100}, "flag.png");
    // Filled from the top, 30 percent of 30 rows is 9: y = 25 is shown and y = 15 is not.
    put<ProgressSprite>(scene(), {400, 0}, "flag.png", FillFrom::Top).setPercent(30);
    expectPixels({{{5, 25}, kRed},
                  {{25, 25}, kGreen},
                  {{5, 5}, kBlue},
                  {{125, 25}, kRed},
                  {{205, 95}, kRed},
                  {{220, 95}, kGreen},
                  {{205, 80}, kBlue},
                  {{405, 25}, kRed},
                  {{405, 15}, kNothing}});
}

TEST_F(DrawingTest, TintAndOpacityCascadeAndGlobalZLiesOnTop) {
    auto& dim = scene().add<Node>();
    dim.setColor({255, 128, 128});
    // Half opacity over black: red gives 255 * 0.5, about 128, and blue is first tinted to 128 and
    // then halved to 64.
    dim.setOpacity(127.5);
    put<Sprite>(dim, {0, 0}, "flag.png");
    // The layer added next would cover this sprite; the global order lifts it above, so blue is
    // seen.
    put<Sprite>(scene(), {100, 0}, "flag.png").setGlobalZOrder(1);
    put<LayerColor>(scene(), {100, 0}, Color{0, 255, 0});
    // Added to the green layer beneath it, the blue part turns to (0, 255, 255).
    put<Sprite>(scene(), {200, 0}, "flag.png").setAdditive(true);
    expectPixels({{{5, 25}, {128, 0, 0}}, {{5, 5}, {0, 0, 64}}, {{105, 5}, kBlue}, {{205, 5}, {0, 255, 255}}});
}

TEST_F(DrawingTest, RectangleAndInvertedStencilClip) {
    auto& window = put<Layout>(scene(), {0, 0}, Size{100, 100});
    // The layer inside is larger than the window, so the cut shows at its edge: x = 99 is red and
    // x = 100 is empty.
    window.setClipping(true);
    window.add<LayerColor>(Color{255, 0, 0});

    auto& cover = scene().add<ClippingNode>(std::make_unique<Sprite>("flag.png"), true);
    cover.setPosition({200, 0});
    // The stencil is placed relative to the cover, so its centre is at (300, 100) and the hole
    // runs from 285 to 315 across. Being inverted, the clip leaves (290, 90) empty and (250, 100)
    // green.
    cover.stencil().setPosition({100, 100});
    cover.add<LayerColor>(Color{0, 255, 0});
    // A sibling drawn after the cover, partly over the hole: it must appear whole, so the stencil
    // may not outlast its node.
    put<Sprite>(scene(), {300, 100}, "flag.png");
    expectPixels(
        {{{99, 99}, kRed}, {{100, 50}, kNothing}, {{250, 100}, kGreen}, {{290, 90}, kNothing}, {{305, 105}, kBlue}});
}

TEST_F(DrawingTest, CustomShaderMixesASecondTexture) {
    addPicture("red.png", 4, 4, kRed);
    addResource("s.vsh", R"(attribute vec2 a_position; attribute vec2 a_texCoord; uniform mat4 u_projection;
        varying vec2 uv; void main() { gl_Position = u_projection * vec4(a_position, 0., 1.); uv = a_texCoord; })");
    addResource("s.fsh", R"(precision mediump float; uniform sampler2D u_texture0, other; varying vec2 uv;
        void main() { gl_FragColor = texture2D(u_texture0, uv) + texture2D(other, uv); })");
    addResource("bad.fsh", "void main( {");
    put<Sprite>(scene(), {0, 0}, "flag.png").setShader("s.vsh", "s.fsh", "other", "red.png");
    // When the shader does not compile, the sprite is drawn the ordinary way and stays blue, with
    // one fault that names the file.
    put<Sprite>(scene(), {100, 0}, "flag.png").setShader("s.vsh", "bad.fsh", "other", "red.png");
    expectPixels({{{5, 5}, {255, 0, 255}}, {{105, 5}, kBlue}});
    EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("bad.fsh")));
}

TEST_F(DrawingTest, ArmaturePartsFollowTheirJointsAndKeys) {
    addResource("animations/a.json", R"({
        "parts": [{"name": "hip", "x": 100, "y": 100}, {"name": "flag", "parent": "hip", "image": "flag.png", "x": 50}],
        "movements": [{"name": "turn", "frames": 30, "tracks": {"hip": {"rotation": [[0, 0], [30, 180]]}}}]})");
    scene().add<Armature>("a").play("turn");
    // Half a second is 15 of the 30 frames, so the hip has turned 90 degrees, clockwise. The
    // flag's centre moves from (150, 100) to (100, 50), and its red corner from the upper left to
    // the upper right, at (110, 60).
    wait(0.5);
    expectPixels({{{110, 60}, kRed}, {{90, 50}, kBlue}, {{150, 100}, kNothing}});
}

TEST_F(DrawingTest, ParticlesFlyAndDieAndTheEmitterStops) {
    addResource("p.plist",
                R"(<emitter image="flag.png" rate="60" duration="2"><life value="1"/><speed value="100"/></emitter>)");
    auto& emitter = put<ParticleSystem>(scene(), {100, 100}, "p.plist");
    wait(1.5);
    // At 60 a second and a life of one second, about 60 are alive at once. In that time one flies
    // 100 pixels, to x = 200 at most; with half a picture of 15 that leaves (230, 95) empty.
    EXPECT_NEAR(emitter.particleCount(), 60, 2);
    expectPixels({{{190, 95}, kBlue}, {{230, 95}, kNothing}});
    // At 3.5 seconds: emission ended at 2 and the last particles died at 3.
    wait(2);
    EXPECT_EQ(emitter.particleCount(), 0u);
}

TEST_F(DrawingTest, AsynchronousLoadsCompleteInOrderAndPurgingKeepsWhatIsShown) {
    addPicture("large.png", 1500, 1500);
    addResource("cut.png", director().files().read("large.png").substr(0, 200));
    addResource("huge.png", pngDeclaring(40000, 40000));
    addResource("tall.png", pngDeclaring(1, Image::kLargestSide + 1));
    // The widest picture allowed, with its single row present, so it is complete and has to load.
    addResource("widest.png", pngDeclaring(Image::kLargestSide, 1));
    std::vector<std::string> done;
    auto gone = std::make_unique<Lifetime>();
    director().textures().loadAsync(*gone, "flag.png", [&](bool) { done.push_back("gone"); });
    // The owner goes before the load is delivered, so its callback must never run: "gone" may not
    // appear in the list. The same file, asked for again below by the scene, still arrives.
    gone.reset();
    // The order asked for is kept although the first file is the longest to decode and "none.png"
    // cannot even be read.
    for (const std::string file : {"large.png", "cut.png", "none.png", "huge.png", "tall.png", "flag.png"}) {
        director().textures().loadAsync(scene(), file, [&, file](bool ok) { done.push_back(ok ? file : "failed"); });
    }
    step(8);
    EXPECT_THAT(done, ElementsAre("large.png", "failed", "failed", "failed", "failed", "flag.png"));
    EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("cut.png"), HasSubstr("none.png"),
                                          HasSubstr("huge.png: a picture of 40000 x 40000 pixels is beyond"),
                                          HasSubstr("tall.png: a picture of 1 x 4097 pixels")));
    EXPECT_EQ(director().textures().get("widest.png")->size().width, Image::kLargestSide);

    scene().add<Sprite>("flag.png");
    scene().add<Sprite>("large.png").removeFromParent();
    director().removeUnusedTextures();
    step();
    EXPECT_TRUE(director().textures().holds("flag.png"));
    EXPECT_FALSE(director().textures().holds("large.png"));
}

TEST_F(DrawingTest, TexturesThatNothingShowsAreKeptMostLatelyUsedFirstWithinTheBudget) {
    constexpr size_t kPicture = 10 * 10 * sizeof(Pixel);
    for (const char* file : {"a.png", "b.png", "c.png", "d.png"}) addPicture(file, 10, 10);
    TextureCache cache(director().files(), 2 * kPicture);
    for (const char* file : {"a.png", "b.png", "c.png", "d.png"}) cache.get(file);
    // The uses now run, latest first, a, b, d, c. As b is held here, it does not count towards the
    // budget of two pictures, which goes to a and d, and c is dropped.
    const auto shown = cache.get("b.png");
    cache.get("a.png");
    cache.removeUnused();
    for (const auto& [file, kept] : {std::pair{"a.png", true}, {"b.png", true}, {"c.png", false}, {"d.png", true}}) {
        EXPECT_EQ(cache.holds(file), kept) << file;
    }
    EXPECT_EQ(cache.unusedBytes(), 2 * kPicture);
    // A budget of nothing takes the rest of the unused ones; b stays for as long as shown holds
    // it.
    cache.removeUnused(0);
    EXPECT_FALSE(cache.holds("a.png"));
    EXPECT_TRUE(cache.holds("b.png")) << "what is shown stays beyond any budget";
}

TEST_F(DrawingTest, APrefetchedPictureComesOutOfItsGetAsItWouldHaveAndWhatNoOneAskedForGoesWithTheFrame) {
    addPicture("large.png", 1500, 1500);
    addResource("cut.png", director().files().read("large.png").substr(0, 200));
    // Turns the exception's text into a value, so that the messages of two caches can be compared.
    const auto failure = [](TextureCache& cache, const std::string& file) {
        try {
            cache.get(file);
        } catch (const Error& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    // Never prefetches, and so serves as the measure for sizes and error messages.
    TextureCache plain(director().files());
    const std::vector<std::string> broken{"cut.png", "none.png"};
    // At once, the frame loop decodes what no worker has taken yet; later, it takes what a worker decoded.
    for (const auto wait : {std::chrono::milliseconds(0), std::chrono::milliseconds(50)}) {
        TextureCache cache(director().files());
        const auto held = cache.get("flag.png");
        // One file that is loaded already, one that is asked for twice and two that fail: none of
        // this may change what get returns.
        const std::vector<std::string> files{"flag.png", "large.png", "cut.png", "none.png", "large.png"};
        cache.prefetch(files);
        std::this_thread::sleep_for(wait);
        EXPECT_EQ(cache.get("flag.png"), held);
        const auto large = cache.get("large.png");
        EXPECT_EQ(large->size(), plain.get("large.png")->size());
        EXPECT_EQ(cache.get("large.png"), large);
        for (const std::string& file : broken) {
            // The first get hands over the worker's failure in the same words as a direct load;
            // the second finds no failure stored and tries the file again.
            EXPECT_EQ(failure(cache, file), failure(plain, file));
            EXPECT_THAT(failure(cache, file), HasSubstr(file)) << "and again, decoded anew";
        }

        // The name differs between the rounds, because the picture added in the first would
        // otherwise exist when the second prefetches it.
        const std::string later = "later" + std::to_string(wait.count()) + ".png";
        cache.prefetch(std::vector<std::string>{later});
        // Gives the worker time to fail before the picture is added; otherwise it might find the
        // file after all.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        addPicture(later, 4, 4);
        cache.removeUnused();
        EXPECT_FALSE(cache.holds(later));
        EXPECT_EQ(cache.get(later)->size().width, 4) << "the failed prefetch went with the frame";
    }
}

TEST(PixelPoolTest, ABufferThatAPictureLetGoServesTheNextAndStaysWithinItsHold) {
    constexpr int kWidth = 301, kHeight = 217;
    const Pixel* used = nullptr;
    {
        // Filled with nines, so that a buffer reused without clearing would show.
        const Image dirty{kWidth, kHeight, Pixels(size_t{kWidth} * kHeight, Pixel{9, 9, 9, 9})};
        used = dirty.pixels.data();
    }
    // The same pages again, cleared for a blank picture though the pool hands them over as they were.
    const Image blank = Image::blank(kWidth, kHeight);
    // Only the address is compared; the buffer it came from has been given back, so it must not be
    // read through used.
    EXPECT_EQ(blank.pixels.data(), used);
    EXPECT_TRUE(std::ranges::all_of(blank.pixels, [](Pixel pixel) { return pixel == Pixel{0, 0, 0, 0}; }));

    {
        std::vector<Image> many;
        // At four bytes a pixel each picture takes 1 MiB, and all 40 are alive together. When they
        // are released the pool may keep no more than 4 MiB of them, yet must keep over 2.
        for (int i = 0; i < 40; ++i) many.push_back(Image::blank(512, 512));
    }
    EXPECT_LE(pixel_pool::heldBytes(), size_t{4} << 20);
    EXPECT_GT(pixel_pool::heldBytes(), size_t{2} << 20);
}

TEST_F(DrawingTest, AHitMaskIsMadeOncePerPictureAndAlpha) {
    addPicture("shape.png", {2, 1, {{0, 0, 0, 127}, {0, 0, 0, 128}}});
    // The threshold is inclusive: alpha 128 is a hit at 128 and 127 is not, while a threshold of 1
    // takes 127 as well. Equal pointers show that the mask is shared, and a different alpha makes
    // a mask of its own.
    const auto mask = director().textures().hitMask("shape.png", 128);
    EXPECT_EQ(director().textures().hitMask("shape.png", 128), mask);
    EXPECT_FALSE(mask->at(0, 0));
    EXPECT_TRUE(mask->at(1, 0));
    EXPECT_TRUE(director().textures().hitMask("shape.png", 1)->at(0, 0));
    EXPECT_THAT([] { director().textures().hitMask("none.png", 1); }, ThrowsMessage<Error>(HasSubstr("none.png")));
}

TEST_F(DrawingTest, BrokenSheetsAndEmittersNameTheirFile) {
    // Empty text, a document cut short, a wrong root element, and a frame that starts at 9 and is
    // 30 wide, so that it ends at 39, beyond the 30 pixels of flag.png.
    for (const char* text :
         {"", "<frames><fra", "<other/>", R"(<frames><frame name="a" x="9" y="0" w="30" h="3"/></frames>)"}) {
        addResource("flag.plist", text);
        EXPECT_THAT([] { director().spriteFrames().addSheet("flag.plist"); },
                    ThrowsMessage<Error>(HasSubstr("flag.plist")));
        // Called directly the loader throws, but a node in the scene reports a fault instead, and
        // the broken emitter does not keep the sprite after it from reporting its own.
        scene().add<ParticleSystem>("flag.plist");
        scene().add<Sprite>("UI/none.png");
        step();
        EXPECT_THAT(takeFaults(), ElementsAre(HasSubstr("flag.plist"), HasSubstr("UI/none.png")));
    }
}

}  // namespace
}  // namespace engine
