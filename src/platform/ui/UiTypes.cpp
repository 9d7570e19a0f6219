// The registered names of the interface components: PascalCase types, camelCase fields.
#include "platform/ui/UiTypes.h"

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PadShortcut.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StartBindings.h"
#include "platform/ui/Text.h"

namespace moto {

// Binds the interface components to the names by which other code finds and sets them at run time.
// Each add call opens a type, and the chained calls attach its members: fields by member pointer,
// properties by getter and setter, computed values by a function that reads them, and operations
// by method. Shared members are registered once on Graphic or Selectable, and derived types refer
// to those through base. The strings are the lookup keys, so renaming one breaks whatever still
// uses the old name, even though the C++ member is unchanged.
void registerUiTypes(Registry& registry) {
    // UiSystem::layout() reads sortingOrder afresh each time, so a value written by name takes
    // effect at the next layout.
    registry.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);

    // The position goes through its getter and setter, while the anchors, pivot and size are
    // reached directly as fields.
    registry.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);

    // The mask has no settings here: UiSystem clips to the placement of its object while the
    // component is enabled.
    registry.add<RectMask>("RectMask");
    registry.add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("wheelStep", &ScrollRect::wheelStep)
        .op("ClampContent", &ScrollRect::clampContent);

    // UiSystem carries the combined alpha and blocksRaycasts down to the elements below; it does
    // not use the combined interactable.
    registry.add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    // Image, RawImage and Text name this type as their base, so color and raycastTarget are not
    // repeated there.
    registry.add<Graphic>("Graphic")
        .field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget);
    registry.add<Image>("Image")
        .base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("spriteRect", &Image::spriteRect)
        .field("fillAmount", &Image::fillAmount)
        .field("border", &Image::border)
        .field("preserveAspect", &Image::preserveAspect);
    registry.add<RawImage>("RawImage")
        .base<Graphic>()
        .field("texture", &RawImage::texture)
        .field("uvRect", &RawImage::uvRect)
        .computed<glm::vec2>("pictureSize", [](RawImage& r) {
            const auto& p = r.picture();
            // Without a picture the size reads as (0, 0), so a reader needs no separate null
            // check; a 640 by 480 picture reads as (640, 480).
            return p ? glm::vec2(p->width, p->height) : glm::vec2(0.0f);
        });
    // The preferred sizes are asked of the text itself and have no setter here, so they can be
    // read by name but not assigned.
    registry.add<Text>("Text")
        .base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .computed<float>("preferredWidth", [](Text& t) { return t.preferredWidth(); })
        .computed<float>("preferredHeight", [](Text& t) { return t.preferredHeight(); });

    // Holds what Button, Dropdown, Slider and InputField share; a field added here belongs to the
    // base of all four.
    registry.add<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
    registry.add<Button>("Button")
        .base<Selectable>()
        .field("onClick", &Button::onClick)
        .op("Click", &Button::click);
    registry.add<PadShortcut>("PadShortcut").field("button", &PadShortcut::button);
    // There are two ways to change the choice: assigning value calls setValueWithoutNotify, while
    // the SetValue operation calls setValue. Keep them apart, as swapping the methods would change
    // what a plain assignment sets off.
    registry.add<Dropdown>("Dropdown")
        .base<Selectable>()
        .field("options", &Dropdown::options)
        .field("optionSprites", &Dropdown::optionSprites)
        .field("captionImage", &Dropdown::captionImage)
        .property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify)
        .field("captionText", &Dropdown::captionText)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("itemFontSize", &Dropdown::itemFontSize)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .op("SetValue", &Dropdown::setValue);
    registry.add<StartBindings>("StartBindings").field("onStart", &StartBindings::onStart);
    // The value is split as in Dropdown, with setValueWithoutNotify behind the property and
    // setValue behind the operation.
    registry.add<Slider>("Slider")
        .base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify)
        .field("fillRect", &Slider::fillRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue);
    // Unlike the value of Slider and Dropdown, text is a plain field, so assigning it by name runs
    // no setter; SubmitText is the operation that goes through a method.
    registry.add<InputField>("InputField")
        .base<Selectable>()
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("contentType", &InputField::contentType)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .op("SubmitText", &InputField::submitText);
}

}  // namespace moto
