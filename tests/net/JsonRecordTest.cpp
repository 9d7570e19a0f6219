// JSON records from outside text: objects read by field, everything else refused with a reason.
#include "platform/net/JsonRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace moto::test {
namespace {

// Checks that JsonRecord::parse accepts one JSON object within its limits, and that fields are
// then read from it by name. A failure is a false result with a reason in the error string. Nested
// objects come back as records that are read in the same way.
TEST(JsonRecord, RefusesAnythingButOneObjectWithinTheLimits) {
    struct Case {
        const char* name;
        std::string text;
        const char* errorHas;
    };
    // The nested row is well-formed JSON whose top level is an array, yet the error must name the
    // depth, so nesting is judged before the type.
    for (const Case& c : {
             Case{"empty", "", "not valid JSON"},
             Case{"not JSON", "<html>502 Bad Gateway</html>", "not valid JSON"},
             Case{"cut off", R"({"data": {"city": "北京)", "not valid JSON"},
             Case{"invalid UTF-8", "{\"city\": \"\xff\xfe\"}", "UTF-8"},
             Case{"an array", "[1, 2]", "array, not an object"},
             Case{"a string", R"("北京市")", "string, not an object"},
             Case{"deeply nested", std::string(10000, '[') + std::string(10000, ']'), "nested deeper"},
             Case{"too long", "{\"a\": \"" + std::string(70000, 'x') + "\"}", "longer than"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(JsonRecord::parse(c.text, error));
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
    }
}

TEST(JsonRecord, BracketsInsideStringsDoNotCountAsNesting) {
    std::string error;
    // The value decodes to 100 brackets, one escaped quote and three more brackets, 104 characters
    // in all. The escaped quote must not be taken for the end of the string.
    const std::string text = R"({"a": ")" + std::string(100, '[') + R"(\"[[["})";
    auto record = JsonRecord::parse(text, error);
    ASSERT_TRUE(record) << error;
    std::string a;
    EXPECT_TRUE(record->readText("a", a, error));
    EXPECT_EQ(a.size(), 104u);
}

TEST(JsonRecord, ReadsTextFieldsAndNestedObjects) {
    std::string error;
    auto record =
        JsonRecord::parse(R"({"code": "0", "n": 5, "data": {"city": "北京市", "none": null}})", error);
    ASSERT_TRUE(record) << error;
    // The preset value shows that an absent field counts as success and leaves the target
    // untouched, so callers can fill in defaults first.
    std::string code = "kept", missing = "kept";
    EXPECT_TRUE(record->readText("code", code, error));
    EXPECT_EQ(code, "0");
    EXPECT_TRUE(record->readText("missing", missing, error));
    EXPECT_EQ(missing, "kept");
    std::string n;
    EXPECT_FALSE(record->readText("n", n, error));
    EXPECT_EQ(error, R"("n" is a number, not text)");

    auto data = record->object("data", error);
    ASSERT_TRUE(data) << error;
    std::string city, none;
    EXPECT_TRUE(data->readText("city", city, error));
    EXPECT_EQ(city, "北京市");
    // A null is present but not text, so it fails where an absent field would pass.
    EXPECT_FALSE(data->readText("none", none, error));
    EXPECT_FALSE(record->object("code", error));
    // Unlike readText, object treats an absent field as a failure, since there is no record to
    // return.
    EXPECT_FALSE(record->object("absent", error));
}

}  // namespace
}  // namespace moto::test
