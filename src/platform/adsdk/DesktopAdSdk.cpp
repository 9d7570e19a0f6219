// Placeholder banners built from interface components; loads succeed at once.
#include "platform/adsdk/DesktopAdSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace moto {
namespace {

// Draws each banner as a grey labelled box on its own canvas, while the base class keeps the
// visible and destroyed flags. The constructor builds the objects inactive, and createBanner()
// then calls show() to bring them up. Show, hide and destroy update the base flags first, then the
// objects if the handle still finds them.
class DesktopBanner final : public BannerView {
public:
    DesktopBanner(std::string unitId, AdSize size, int x, int y) : BannerView(std::move(unitId), size, x, y) {
        Engine* engine = Engine::currentOrNull();
        // Without an engine the handle stays empty, so the banner only tracks its flags.
        if (!engine) return;
        GameObject& root = engine->createObject("AdMobBanner");
        root.setActive(false);
        root.setLayer(GameObject::layerFromName("UI"));
        engine->keepAcrossLoads(root);
        root.addComponent<Canvas>()->sortingOrder = 1000;
        GameObject& box = engine->createObject("Box", &root);
        box.setLayer(root.layer());
        auto* rect = box.addComponent<RectTransform>();
        // Anchors and pivot share the top left corner, so the anchored position places the box's
        // own top left corner.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
        rect->sizeDelta = {static_cast<float>(size.width), static_cast<float>(size.height)};
        // The SDK's position is in screen pixels from the top left; the canvas works in its own units.
        const float scale = root.getComponent<Canvas>()->scaleFactor();
        // Y is negated because it grows upwards on the canvas: at a scale of 2, pixel (100, 40)
        // becomes (50, -20).
        rect->setAnchoredPosition({static_cast<float>(x) / scale, -static_cast<float>(y) / scale});
        box.addComponent<Image>()->color = {0.85f, 0.85f, 0.85f, 0.92f};
        GameObject& caption = engine->createObject("Label", &box);
        caption.setLayer(root.layer());
        caption.addComponent<RectTransform>()->stretch();
        auto* text = caption.addComponent<Text>();
        text->text = "AdMob banner\n" + this->unitId();
        text->fontSize = 16;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = {0.2f, 0.2f, 0.2f, 1.0f};
        object_ = Handle<GameObject>(&root);
    }
    // The qualified name states that this class's version runs, as virtual calls in a destructor
    // go no further down.
    ~DesktopBanner() override { DesktopBanner::destroy(); }

    void loadAd(const AdRequest&) override {
        // Runs inside the call, so a handler must be set before loadAd() to be told.
        if (events.loaded) events.loaded();
    }
    void show() override {
        BannerView::show();
        if (GameObject* o = object_.get()) o->setActive(true);
    }
    void hide() override {
        BannerView::hide();
        if (GameObject* o = object_.get()) o->setActive(false);
    }
    void destroy() override {
        BannerView::destroy();
        if (GameObject* o = object_.get()) o->engine().destroy(*o);
        // Emptying the handle makes a second destroy(), such as the destructor's after an explicit
        // one, leave the engine alone.
        object_.reset();
    }

private:
    Handle<GameObject> object_;
};

}  // namespace

void DesktopAdSdk::initialize(const std::string& appId) {
    Log::info("advertising SDK started for ", appId);
}

std::unique_ptr<BannerView> DesktopAdSdk::createBanner(const std::string& unitId, AdSize size, int x, int y) {
    auto banner = std::make_unique<DesktopBanner>(unitId, size, x, y);
    banner->show();  // a new view shows unless it is hidden, as the SDK's do
    return banner;
}

}  // namespace moto
