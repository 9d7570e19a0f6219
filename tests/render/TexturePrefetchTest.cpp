// Pictures decoded off the main thread: the same pixels the texture store would decode, each taken
// once, and nothing for paths the store must read or make itself.
#include "platform/assets/AssetFiles.h"
#include "platform/render/ImageFile.h"
#include "platform/render/TexturePrefetch.h"

#include <gtest/gtest.h>

namespace moto::test {
namespace {

const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

std::shared_ptr<const AssetFiles> assets() {
    std::string error;
    std::shared_ptr<const AssetFiles> files = AssetFiles::open(kAssets, error);
    EXPECT_TRUE(files) << error;
    return files;
}

TEST(TexturePrefetch, APictureIsTheStoresOwnDecodeTakenOnceAndOthersAreLeftToTheStore) {
    const std::shared_ptr<const AssetFiles> files = assets();
    ASSERT_TRUE(files);
    TexturePrefetch prefetch(files, {"textures/title.png", "textures/missing.png", "builtin/white",
                                     "/tmp/picture.png", "textures/title.png"});

    std::string error;
    const std::optional<std::string> bytes = files->read("textures/title.png", error);
    ASSERT_TRUE(bytes) << error;
    const std::optional<PixelImage> expected = decodeImage(*bytes, error);
    ASSERT_TRUE(expected) << error;
    const std::optional<PixelImage> taken = prefetch.take("textures/title.png");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->width, expected->width);
    EXPECT_EQ(taken->height, expected->height);
    EXPECT_EQ(taken->rgba, expected->rgba);

    // Taken already, never asked for, not decodable, generated or the player's own: the store's.
    for (const char* path : {"textures/title.png", "textures/coin.png", "textures/missing.png", "builtin/white",
                             "/tmp/picture.png"}) {
        EXPECT_FALSE(prefetch.take(path)) << path;
    }
}

TEST(TexturePrefetch, OneNeverTakenEndsWithItsThread) {
    const std::shared_ptr<const AssetFiles> files = assets();
    ASSERT_TRUE(files);
    { TexturePrefetch prefetch(files, {"textures/title.png", "textures/coin.png"}); }
    TexturePrefetch nothing(files, {});
    EXPECT_FALSE(nothing.take("textures/title.png"));
}

}  // namespace
}  // namespace moto::test
