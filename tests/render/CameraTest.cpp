// Cameras without a window: projections, screen/viewport/world conversions, rays, the camera list.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"

#include <gtest/gtest.h>

namespace moto::test {
namespace {

// Compares each axis on its own with an absolute tolerance. The checks are EXPECTs, so one call
// can report all three axes and the test goes on.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public testing::Test {
protected:
    // Runs before each test against the one global registry, so registering the same types again
    // has to be harmless.
    CameraTest() { registerRenderTypes(Registry::global()); }

    // The engine owns the object and its camera; the reference is good only while both live in
    // this test's engine.
    Camera& camera(const std::string& name, glm::vec3 position, glm::vec3 euler) {
        GameObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return *o.addComponent<Camera>();
    }

    Engine engine;
};

TEST_F(CameraTest, KnownPointsLandOnTheScreenEdges) {
    // A vertical field of view of 90 degrees puts (0, d, -d) on the top edge, whatever the width.
    Camera& cam = camera("Cam", {0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90.0f;
    // The third component is the depth along the forward axis, -Z. At depth 4 the half height is 4
    // * tan(45) = 4, so y = 4 is the top edge, 1.0.
    expectNear(cam.worldToViewportPoint({0, 4, -4}), {0.5f, 1.0f, 4.0f}, 1e-4f);
    // (640, 360) is the middle of 1280 x 720, the size the screen has here without being set.
    expectNear(cam.worldToScreenPoint({0, 0, -10}), {640, 360, 10}, 1e-3f);
    const float aspect = 1280.0f / 720.0f;
    expectNear(cam.worldToViewportPoint({-4 * aspect, -4, -4}), {0, 0, 4}, 1e-4f);

    cam.orthographic = true;
    cam.orthographicSize = 5.0f;
    // The orthographic size is half the view's height, so y = 5 is the top edge at any depth, here
    // 30.
    expectNear(cam.worldToViewportPoint({0, 5, -30}), {0.5f, 1.0f, 30.0f}, 1e-4f);
    // Half the width is 5 * 1280 / 720 = 8.89, so this is the right bottom corner: screen y counts
    // up from the bottom.
    expectNear(cam.worldToScreenPoint({5 * aspect, -5, -2}), {1280, 0, 2}, 1e-2f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        bool orthographic;
        glm::vec4 rect;
        glm::ivec2 screen;
    };
    const Case cases[] = {
        {false, {0, 0, 1, 1}, {1280, 720}},
        {false, {0.5f, 0.25f, 0.5f, 0.5f}, {1280, 720}},
        {false, {0, 0, 1, 1}, {1080, 1920}},
        {true, {0, 0, 1, 1}, {1280, 720}},
        {true, {0.1f, 0.0f, 0.3f, 1.0f}, {1920, 1080}},
    };
    Camera& cam = camera("Cam", {3, 4, 10}, {-20, 35, 0});
    const glm::vec3 points[] = {{0, 0, 0}, {2, 1, -3}, {-4, 2, 1}, {3, 4, -20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orthographic " << c.orthographic << " rect " << c.rect.x << ","
                                        << c.rect.y << "," << c.rect.z << "," << c.rect.w);
        // The size has to be set before any conversion, since the camera's pixel rectangle is its
        // share of the screen.
        engine.screen().setSize(c.screen.x, c.screen.y);
        cam.orthographic = c.orthographic;
        cam.rect = c.rect;
        for (const glm::vec3& p : points) {
            const glm::vec3 s = cam.worldToScreenPoint(p);
            // The way back works only because the screen point keeps its depth in z.
            expectNear(cam.screenToWorldPoint(s), p, 1e-3f);
            expectNear(cam.viewportToWorldPoint(cam.worldToViewportPoint(p)), p, 1e-3f);
            expectNear(cam.viewportToScreenPoint(cam.screenToViewportPoint(s)), s, 1e-3f);
            // The ray through the point's screen position passes through the point.
            const Ray ray = cam.screenPointToRay(glm::vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // With a unit direction the dot product is the distance along the ray, and a positive
            // one means the point is ahead of the origin.
            const float along = glm::dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f);
            expectNear(ray.point(along), p, 2e-3f);
        }
    }
}

TEST_F(CameraTest, TheRectangleMapsViewportToPixels) {
    Camera& cam = camera("Cam", {0, 0, 0}, {0, 0, 0});
    cam.rect = {0.5f, 0.25f, 0.5f, 0.5f};
    const glm::vec4 r = cam.pixelRect();
    // The rectangle starts at 0.5 * 1280 = 640 and 0.25 * 720 = 180. The vec3 leaves out the
    // height, which the aspect below covers.
    expectNear(glm::vec3(r.x, r.y, r.z), {640, 180, 640}, 1e-4f);
    EXPECT_FLOAT_EQ(cam.aspect(), 640.0f / 360.0f);
    expectNear(cam.viewportToScreenPoint({0, 0, 1}), {640, 180, 1}, 1e-4f);
    expectNear(cam.viewportToScreenPoint({1, 1, 1}), {1280, 540, 1}, 1e-4f);
    // The centre of the rectangle looks straight down the forward axis, from the near plane.
    const Ray centre = cam.screenPointToRay({960, 360});
    expectNear(centre.direction, {0, 0, -1}, 1e-5f);
    expectNear(centre.origin, {0, 0, -cam.nearClipPlane}, 1e-5f);
}

TEST_F(CameraTest, TheCameraListFollowsDepthEnabledAndTag) {
    Camera& back = camera("Back", {}, {});
    Camera& front = camera("Front", {}, {});
    Camera& off = camera("Off", {}, {});
    back.depth = -1.0f;
    front.depth = 2.0f;
    // A disabled camera drops out of the list, which leaves three of the four.
    off.setEnabled(false);
    front.gameObject().setTag("MainCamera");
    Camera& ui = camera("UI", {}, {});
    ui.gameObject().setLayer(GameObject::layerFromName("UI"));
    ui.cullingMask = 1 << GameObject::layerFromName("UI");

    // The order is by rising depth: -1, then the UI camera with its default depth, then 2.
    const std::vector<Camera*> all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &back);
    EXPECT_EQ(all[1], &ui);
    EXPECT_EQ(all[2], &front);
    EXPECT_EQ(Camera::main(), &front);
    // With the only tagged camera inactive there is no main camera; no other one takes its place.
    front.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    EXPECT_TRUE(ui.draws(ui.gameObject()));
    EXPECT_FALSE(ui.draws(back.gameObject()));
    EXPECT_TRUE(back.drawsLayer(GameObject::layerFromName("UI")));
    // Layer 40 is past the last bit of a 32-bit mask, where a plain shift of an int would be
    // undefined, so the answer has to be no.
    EXPECT_FALSE(back.drawsLayer(40));
}

}  // namespace
}  // namespace moto::test
