// Tests of the preference store's values: types, defaults, persistence and what each commit writes.
#include "platform/store/PreferenceStore.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace moto {
namespace {

using test::TempDir;
using namespace std::string_literals;

// Checks the preference store from typed reads in memory to what a reopened folder still holds.
// Many tests run a table of cases through the typed getters by way of read() and compare with
// identical(), so that type and exact bits count. Tests on disk share a fixture whose reopen()
// replaces the store object, which forces the next reads to come from the file. How much was
// written is judged by the difference between two stats() readings. The last tests cover the
// shared store and the default data folder, which depends on environment variables.
PrefValue defaultOf(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return std::int32_t{0};
        case PrefType::Float:
            return 0.0f;
        case PrefType::String:
            return std::string();
    }
    return std::int32_t{0};
}

// Reads `key` with the typed getter for `type`, with the caller's default when one is given.
PrefValue read(const PreferenceStore& store, const std::string& key, PrefType type,
               const std::optional<PrefValue>& callerDefault) {
    // A given default must hold the alternative that belongs to type, or std::get throws. Without
    // one the getter is called with the key alone, which tests the getter's own default.
    switch (type) {
        case PrefType::Int:
            return callerDefault ? store.getInt(key, std::get<std::int32_t>(*callerDefault))
                                 : store.getInt(key);
        case PrefType::Float:
            return callerDefault ? store.getFloat(key, std::get<float>(*callerDefault)) : store.getFloat(key);
        case PrefType::String:
            return callerDefault ? store.getString(key, std::get<std::string>(*callerDefault))
                                 : store.getString(key);
    }
    return {};
}

// Equal in type and value, floats bit for bit (so -0 differs from 0 and a NaN equals itself).
bool identical(const PrefValue& a, const PrefValue& b) {
    // Comparing the alternatives first also guarantees that b holds a float when a does, so the
    // std::get below can't throw.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Floats are shown with their bits too, because std::to_string prints six decimals: the smallest
// subnormal would read as 0.000000, just like zero.
std::string show(const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        return "float " + std::to_string(*f) + " bits " + std::to_string(std::bit_cast<std::uint32_t>(*f));
    }
    return "string \"" + std::get<std::string>(value) + "\"";
}

// A store on its own folder; reopen() closes it and opens the folder in a new store object.
class StoreOnDisk : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }

    void reopen() {
        // The old store has to be gone before the new one opens: while it lives it owns the
        // folder, and a second open would report Locked instead of Opened.
        store_.reset();
        store_ = std::make_unique<PreferenceStore>();
        const StoreOpenResult result = store_->open(dir_.path());
        ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
    }

    // Declared before the store, so it is destroyed after it: the store can still write its
    // pending changes into the folder when a test ends.
    TempDir dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST(PreferenceStore, MissingKeysReadAsTheCallersDefaultOrTheTypesZero) {
    PreferenceStore store;
    const struct {
        PrefType type;
        std::optional<PrefValue> callerDefault;
        PrefValue expected;
    } cases[] = {
        {PrefType::Int, std::nullopt, std::int32_t{0}},
        {PrefType::Int, std::int32_t{-42}, std::int32_t{-42}},
        {PrefType::Float, std::nullopt, 0.0f},
        {PrefType::Float, 2.5f, 2.5f},
        {PrefType::String, std::nullopt, std::string()},
        {PrefType::String, std::string("fallback"), std::string("fallback")},
    };
    for (const auto& c : cases) {
        const PrefValue got = read(store, "missing", c.type, c.callerDefault);
        EXPECT_TRUE(identical(got, c.expected)) << show(got) << " instead of " << show(c.expected);
    }
    // The reads above must not have created the key, not even those with a default.
    EXPECT_FALSE(store.hasKey("missing"));
    EXPECT_FALSE(store.get("missing").has_value());
}

// Tries the three stored types against the three getters. Where they match the value comes back;
// otherwise nothing is converted: a stored 7 read as a float gives -1.0f with the caller's default
// and 0.0f without one.
TEST(PreferenceStore, ReadingAKeyAsAnotherTypeGivesTheCallersDefault) {
    const std::vector<PrefValue> stored = {std::int32_t{7}, 1.5f, std::string("seven")};
    const std::vector<PrefValue> callerDefaults = {std::int32_t{-1}, -1.0f, std::string("none")};
    for (const PrefValue& value : stored) {
        PreferenceStore store;
        store.set("key", value);
        for (const PrefValue& callerDefault : callerDefaults) {
            // Relies on PrefType numbering the types in the order of PrefValue's alternatives, so
            // that an index can be cast to a type.
            const auto type = static_cast<PrefType>(callerDefault.index());
            const PrefValue expected = type == static_cast<PrefType>(value.index()) ? value : callerDefault;
            const PrefValue got = read(store, "key", type, callerDefault);
            EXPECT_TRUE(identical(got, expected)) << "stored " << show(value) << ", read " << show(got);
            EXPECT_TRUE(identical(read(store, "key", type, std::nullopt),
                                  type == static_cast<PrefType>(value.index()) ? value : defaultOf(type)));
        }
        // Reads with the wrong type must leave the stored value and its type alone.
        ASSERT_TRUE(store.get("key").has_value());
        EXPECT_TRUE(identical(*store.get("key"), value));
        EXPECT_TRUE(store.hasKey("key"));
    }
}

TEST(PreferenceStore, AStoreWithoutAFileKeepsItsValuesInMemory) {
    PreferenceStore store;
    EXPECT_FALSE(store.isOpen());
    store.setInt("laps", 3);
    store.setString("rider", "Ana");
    // Without a file a commit still succeeds and clears the pending changes, but it is not counted
    // in the stats.
    EXPECT_TRUE(store.commitFrame());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_EQ(store.stats().commits, 0u);
    EXPECT_EQ(store.getInt("laps"), 3);
    EXPECT_EQ(store.getString("rider"), "Ana");
    ASSERT_EQ(store.entries().size(), 2u);
    EXPECT_EQ(store.entries()[0].key, "laps");  // name order
    EXPECT_EQ(store.entries()[1].type(), PrefType::String);
}

TEST_F(StoreOnDisk, ValuesSurviveCloseAndReopenBitForBit) {
    // The values sit at the edges of their types or are easily damaged on the way: bytes that are
    // not UTF-8, embedded zeros, a long text. The s suffix keeps what follows a zero, so "a\0b\0"s
    // has 4 bytes. The UTF-8 literal is split because the c after \xBC would be read as another
    // hex digit.
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"int.zero", std::int32_t{0}},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"float.third", 1.0f / 3.0f},
        {"float.negativeZero", -0.0f},
        {"float.smallestSubnormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.minusInfinity", -std::numeric_limits<float>::infinity()},
        {"string.empty", std::string()},
        {"string.utf8", std::string("R\xC3\xBC"
                                    "ckw\xC3\xA4rts \xF0\x9F\x8F\x8D")},
        {"string.notUtf8", "\xFF\xFE\x80\xC3"s},
        {"string.embeddedNul", "a\0b\0"s},
        {"string.long", std::string(200000, 'x')},
    };
    for (const auto& [key, value] : values) store_->set(key, value);
    // Kept out of the table because it is checked with isnan and not by its bits. It is also the
    // extra entry in the count at the end.
    store_->setFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store_->commitFrame());

    reopen();
    for (const auto& [key, value] : values) {
        const std::optional<PrefValue> got = store_->get(key);
        ASSERT_TRUE(got.has_value()) << key;
        EXPECT_TRUE(identical(*got, value)) << key << ": " << show(*got) << " instead of " << show(value);
    }
    EXPECT_TRUE(std::isnan(store_->getFloat("float.nan")));
    EXPECT_EQ(store_->entries().size(), values.size() + 1);
}

TEST_F(StoreOnDisk, BlobsSurviveReopenWithTheFramesValuesAndAnUnchangedBlobWritesNothing) {
    PrefBlob bytes(70000);
    // The second term shifts the pattern by one every 256 bytes, so neighbouring blocks differ:
    // bytes[0] is 0 and bytes[256] is 1. Without it a swapped or repeated block could go
    // unnoticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + (i >> 8));
    bytes[5] = 0;  // an embedded zero must not end it
    store_->setBlob("ride", bytes);
    store_->setBlob("empty", {});
    store_->setInt("laps", 2);
    ASSERT_TRUE(store_->commitFrame());
    // Two blobs and an int were set in this frame, and they share a single commit.
    EXPECT_EQ(store_->stats().commits, 1u);
    store_->setBlob("ride", bytes);
    // The same content again leaves nothing pending, so the next commit would have nothing to
    // write.
    EXPECT_FALSE(store_->hasPendingChanges());

    reopen();
    const PrefBlob* ride = store_->getBlob("ride");
    ASSERT_NE(ride, nullptr);
    EXPECT_EQ(*ride, bytes);
    // An empty blob is stored as such and is told apart from a missing one, which gives a null
    // pointer.
    ASSERT_NE(store_->getBlob("empty"), nullptr);
    EXPECT_TRUE(store_->getBlob("empty")->empty());
    EXPECT_EQ(store_->getBlob("missing"), nullptr);
    EXPECT_EQ(store_->getInt("laps"), 2);
    // Blobs are not keys: the key listing is what it was.
    EXPECT_EQ(store_->entries().size(), 1u);
}

TEST_F(StoreOnDisk, SettingAKeyWithAnotherTypeReplacesValueAndTypeInTheFile) {
    store_->setInt("key", 3);
    ASSERT_TRUE(store_->commitFrame());
    store_->setString("key", "three");
    ASSERT_TRUE(store_->commitFrame());

    reopen();
    EXPECT_EQ(store_->getString("key"), "three");
    // The old 3 must not show through: the key now holds a string, so an int read falls back to
    // the caller's -1.
    EXPECT_EQ(store_->getInt("key", -1), -1);
    ASSERT_EQ(store_->entries().size(), 1u);
    EXPECT_EQ(store_->entries()[0].type(), PrefType::String);
}

// Uses every text both as a key and as a value, so quotes, parameter markers, format codes, an
// embedded zero and the empty string are tried in both places. Text pasted into a statement would
// break it or change the tables.
TEST_F(StoreOnDisk, KeysAndValuesThatLookLikeSqlRoundTripUnchanged) {
    const std::vector<std::string> texts = {
        "'",
        "''",
        "\"",
        "'); DROP TABLE prefs; --",
        "x'); DROP TABLE migrations; --",
        "' OR '1'='1",
        "; DELETE FROM prefs;",
        "?1",
        "?",
        ":value",
        "@key",
        "$key",
        "\\'",
        "%s%n%d",
        "before\0after'); DROP TABLE prefs; --"s,
        "",
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        store_->setString(texts[i], texts[i]);
        // The prefix gives a second, distinct key per text, hence twice as many entries as texts.
        store_->setInt("int:" + texts[i], static_cast<std::int32_t>(i));
    }
    ASSERT_TRUE(store_->commitFrame());

    reopen();
    ASSERT_EQ(store_->entries().size(), 2 * texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // One of the texts is empty, so the default must be something else, or a lost key would
        // look like a correct read.
        EXPECT_EQ(store_->getString(texts[i], "<missing>"), texts[i]);
        EXPECT_EQ(store_->getInt("int:" + texts[i], -1), static_cast<std::int32_t>(i)) << texts[i];
    }
}

// Sets a key twice, with a commit in between, and expects the second set to be pending exactly
// when it differs in type or bits. So 1 then 1.0f is a change, while a NaN followed by the same
// NaN is not.
TEST_F(StoreOnDisk, ASetCommitsOnlyWhenItChangesTypeOrValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        PrefValue first;
        PrefValue second;
        bool changes;
    } cases[] = {
        {std::int32_t{5}, std::int32_t{5}, false},
        {std::int32_t{5}, std::int32_t{6}, true},
        {1.5f, 1.5f, false},
        {0.0f, -0.0f, true},  // floats compare bit for bit
        {nan, nan, false},
        {std::string("a"), std::string("a"), false},
        {std::string(), std::string(), false},
        {std::string("a"), std::string("a "), true},
        {std::int32_t{1}, 1.0f, true},
        {std::string("1"), std::int32_t{1}, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A fresh key per case keeps the value left by one case from deciding the outcome of the
        // next.
        const std::string key = "key" + std::to_string(index++);
        store_->set(key, c.first);
        ASSERT_TRUE(store_->commitFrame());
        // Taken after the first commit, so the differences below belong to the second set alone.
        const StoreStats before = store_->stats();

        store_->set(key, c.second);
        EXPECT_EQ(store_->hasPendingChanges(), c.changes) << show(c.first) << " then " << show(c.second);
        EXPECT_TRUE(store_->commitFrame());
        EXPECT_EQ(store_->stats().commits - before.commits, c.changes ? 1u : 0u) << show(c.second);
        EXPECT_EQ(store_->stats().rowsWritten - before.rowsWritten, c.changes ? 1u : 0u) << show(c.second);
    }
}

TEST_F(StoreOnDisk, TheChangesOfOneFrameGoInOneCommit) {
    const StoreStats before = store_->stats();
    for (int i = 0; i < 25; ++i) store_->setInt("key" + std::to_string(i), i);
    store_->setInt("key0", 100);  // the same key twice in a frame is one row
    ASSERT_TRUE(store_->commitFrame());
    EXPECT_EQ(store_->stats().commits - before.commits, 1u);
    // 26 sets touch 25 keys, key0 to key24. key0 is written once, with its last value 100.
    EXPECT_EQ(store_->stats().rowsWritten - before.rowsWritten, 25u);
    EXPECT_FALSE(store_->hasPendingChanges());

    EXPECT_TRUE(store_->commitFrame());
    EXPECT_EQ(store_->stats().commits - before.commits, 1u) << "an empty frame must not commit";

    reopen();
    EXPECT_EQ(store_->getInt("key0"), 100);
    EXPECT_EQ(store_->getInt("key24"), 24);
}

TEST_F(StoreOnDisk, FlushWritesPendingChangesWhereAnotherStoreSeesThem) {
    store_->setFloat("volume", 0.25f);
    ASSERT_TRUE(store_->flush());
    EXPECT_FALSE(store_->hasPendingChanges());
    EXPECT_EQ(store_->stats().commits, 1u);
    // A flush with nothing pending succeeds too, but adds no commit.
    EXPECT_TRUE(store_->flush());
    EXPECT_EQ(store_->stats().commits, 1u) << "nothing pending, nothing to commit";

    // The first store owns the folder; a second one is a read-only copy of what reached the file.
    PreferenceStore other;
    // Locked is the expected answer here, as the fixture's store still has the folder open. The
    // second store loads the values all the same, which shows that flush() brought them to the
    // file.
    ASSERT_EQ(other.open(dir_.path(), 0).status, StoreOpenStatus::Locked);
    EXPECT_EQ(other.getFloat("volume"), 0.25f);
}

// No commitFrame() or flush() is called: destroying the store inside reopen() has to write the
// changes.
TEST_F(StoreOnDisk, ChangesStillPendingWhenTheStoreIsDestroyedAreWritten) {
    store_->setInt("unlocked", 4);
    store_->setString("bike", "trial");
    reopen();
    EXPECT_EQ(store_->getInt("unlocked"), 4);
    EXPECT_EQ(store_->getString("bike"), "trial");
    EXPECT_TRUE(store_->hasKey("bike"));
    EXPECT_FALSE(store_->hasKey("never set"));
}

TEST(PreferenceStore, SharedIsAnInMemoryStoreUntilOneIsInstalled) {
    PreferenceStore& fallback = PreferenceStore::shared();
    EXPECT_FALSE(fallback.isOpen());
    {
        PreferenceStore installed;
        PreferenceStore::setShared(&installed);
        EXPECT_EQ(&PreferenceStore::shared(), &installed);
        // Null brings back the very same fallback object, which is why addresses are compared and
        // not values.
        PreferenceStore::setShared(nullptr);
        EXPECT_EQ(&PreferenceStore::shared(), &fallback);
        // Installed once more so that the store is still the shared one when its destructor runs
        // at the end of the block.
        PreferenceStore::setShared(&installed);
    }
    EXPECT_EQ(&PreferenceStore::shared(), &fallback) << "a destroyed store must not stay installed";
}

// Sets or unsets the variables for one test and puts back what was there.
class DataDirEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string, because setenv may invalidate the pointer from getenv. An
            // unset variable is kept as nullopt, so it can be told from one set to an empty text.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        // Runs after a failed assertion as well, so later tests in the process see the original
        // environment.
        for (const auto& [name, value] : saved_) setVariable(name, value);
    }
    static void setVariable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // The names can be kept as bare pointers, since they point to string literals.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// An absolute XDG_DATA_HOME is used as it is; unset, empty or relative, it gives way to
// .local/share under HOME. The changing answers within one process require the variables to be
// read anew on each call.
TEST_F(DataDirEnvironment, DefaultDataDirFollowsXdgDataHomeElseHome) {
    const struct {
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/motostunt"},
        {std::nullopt, "/home/rider/.local/share/motostunt"},
        {"", "/home/rider/.local/share/motostunt"},
        {"relative/dir", "/home/rider/.local/share/motostunt"},  // ignored, as XDG says
    };
    for (const auto& c : cases) {
        setVariable("HOME", "/home/rider");
        setVariable("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PreferenceStore::defaultDataDir(), std::filesystem::path(c.expected))
            << "XDG_DATA_HOME=" << c.xdg.value_or("<unset>");
    }
}

}  // namespace
}  // namespace moto
