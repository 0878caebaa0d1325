/*
 * Connects the UI components to JSON and registers them by name. Values are split in two: public
 * members are listed in a component's Describe, while values behind setters are carried by a small
 * view struct. A view's Of copies the values out of a component and its ApplyTo hands them back
 * through the setters, so the checks and dirty marks in those setters still run. The
 * SNAKE_UI_THROUGH_VIEW lines tie a component to its view. A new value behind a setter needs an
 * entry in the view's members, Describe, Of and ApplyTo alike.
 */
#include "platform/ui/UiComponents.h"

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Views.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ListScroller.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace platform::ui {

// Each enum listed in this block is the type of a field that is described further down with
// serial::EnumAsName. An enum that gets its first such field needs its own line here.
PLATFORM_SERIAL_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)
PLATFORM_SERIAL_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight)
using ScaleMode = CanvasScaler::ScaleMode;
PLATFORM_SERIAL_ENUM_NAMES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
using ScreenMatchMode = CanvasScaler::ScreenMatchMode;
PLATFORM_SERIAL_ENUM_NAMES(CanvasScaler::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
using ImageType = Image::Type;
PLATFORM_SERIAL_ENUM_NAMES(Image::Type, Simple, Sliced, Tiled, Filled)
using FillMethod = Image::FillMethod;
PLATFORM_SERIAL_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
using Transition = Selectable::Transition;
PLATFORM_SERIAL_ENUM_NAMES(Selectable::Transition, None, ColorTint)
using SliderDirection = Slider::Direction;
PLATFORM_SERIAL_ENUM_NAMES(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)
using MovementType = ScrollRect::MovementType;
PLATFORM_SERIAL_ENUM_NAMES(ScrollRect::MovementType, Unrestricted, Clamped)
using Corner = GridLayoutGroup::Corner;
PLATFORM_SERIAL_ENUM_NAMES(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
using StartAxis = GridLayoutGroup::StartAxis;
PLATFORM_SERIAL_ENUM_NAMES(GridLayoutGroup::StartAxis, Horizontal, Vertical)
using Constraint = GridLayoutGroup::Constraint;
PLATFORM_SERIAL_ENUM_NAMES(GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount)
using FitMode = ContentSizeFitter::FitMode;
PLATFORM_SERIAL_ENUM_NAMES(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize)

namespace {

using serial::ReadThroughView;
using serial::WriteThroughView;

// The five layout values of a rect transform. The views are plain aggregates, so Of fills them by
// position with a braced list.
struct RectView {
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  static void Describe(serial::Fields<RectView>& f) {
    f("anchorMin", &RectView::anchorMin)("anchorMax", &RectView::anchorMax)("pivot", &RectView::pivot)(
        "anchoredPosition", &RectView::anchoredPosition)("sizeDelta", &RectView::sizeDelta);
  }
  static RectView Of(const RectTransform& r) {
    // The order must follow the member declaration. All five are Vec2, so two swapped values would
    // still compile and end up under each other's names.
    return {r.AnchorMin(), r.AnchorMax(), r.Pivot(), r.AnchoredPosition(), r.SizeDelta()};
  }
  // One call hands over the five values together, so the transform is not given a new anchor while
  // it still has the old offset or size. The argument order matters as it does in Of.
  void ApplyTo(RectTransform& r) const { r.SetLayout(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta); }
};

// Carries only the fill amount, which sits behind a setter. The other image values are public
// members and are listed in Image::Describe.
struct ImageView {
  float fillAmount;
  static void Describe(serial::Fields<ImageView>& f) { f("fillAmount", &ImageView::fillAmount); }
  static ImageView Of(const Image& i) { return {i.FillAmount()}; }
  void ApplyTo(Image& i) const { i.SetFillAmount(fillAmount); }
};

// The three label values whose setters mark the layout dirty. The font and the alignment are plain
// members and stay in Text::Describe.
struct TextView {
  std::string text;
  int fontSize;
  float lineSpacing;
  static void Describe(serial::Fields<TextView>& f) {
    f("text", &TextView::text)("fontSize", &TextView::fontSize)("lineSpacing", &TextView::lineSpacing);
  }
  // GetText returns a reference to the label's storage; the std::string member makes a copy of it,
  // so the view does not depend on the label afterwards.
  static TextView Of(const Text& t) { return {t.GetText(), t.FontSize(), t.LineSpacing()}; }
  void ApplyTo(Text& t) const {
    t.SetText(text);
    // A size of -3 read for a label at 14 differs, so SetFontSize logs it and stores 0. A size
    // equal to the current one does not reach the setter at all.
    if (fontSize != t.FontSize()) t.SetFontSize(fontSize);  // the setter logs bad sizes
    t.SetLineSpacing(lineSpacing);
  }
};

// The part that buttons, toggles, sliders and dropdowns have in common. Button uses this view as
// it is, and the other three views derive from it.
struct SelectableView {
  bool interactable;
  static void Describe(serial::Fields<SelectableView>& f) { f("interactable", &SelectableView::interactable); }
  static SelectableView Of(const Selectable& s) { return {s.Interactable()}; }
  void ApplyTo(Selectable& s) const { s.SetInteractable(interactable); }
};

// Adds the state and the group to the selectable part. Both are needed together, because the group
// has a say in whether a toggle may change.
struct ToggleView : SelectableView {
  bool isOn;
  Ref<ToggleGroup> group;
  static void Describe(serial::Fields<ToggleView>& f) {
    // The static Describe of a derived view hides the one of its base, so the base fields have to
    // be pulled in explicitly. Without this line "interactable" would be left out for toggles.
    f.Base<SelectableView>();
    f("isOn", &ToggleView::isOn)("group", &ToggleView::group);
  }
  // The base struct counts as the first element of the aggregate, so its view comes first in the
  // list and the view's own members follow in declaration order.
  static ToggleView Of(const Toggle& t) { return {SelectableView::Of(t), t.IsOn(), t.Group()}; }
  void ApplyTo(Toggle& t) const {
    SelectableView::ApplyTo(t);
    // The group goes in before the state. The other way round, SetGroup would find an enabled
    // toggle already on and call NotifyToggleOn with notify set, so the toggles it switches off
    // would fire onValueChanged during a read.
    t.SetGroup(group.Get());
    // Passes notify as false, which Set also hands on to the group, so neither this toggle nor the
    // ones it switches off report a change.
    t.SetIsOnWithoutNotify(isOn);
  }
};

// The slider's rects, direction, range and value. The members stand in the order in which ApplyTo
// sets them, with the value at the end.
struct SliderView : SelectableView {
  Ref<RectTransform> fillRect, handleRect;
  Slider::Direction direction;
  float minValue, maxValue;
  bool wholeNumbers;
  float value;
  static void Describe(serial::Fields<SliderView>& f) {
    f.Base<SelectableView>();
    // Only the direction is an enum and takes EnumAsName; the two rects are references to other
    // components.
    f("fillRect", &SliderView::fillRect)("handleRect", &SliderView::handleRect)(
        "direction", &SliderView::direction, serial::EnumAsName)("minValue", &SliderView::minValue)(
        "maxValue", &SliderView::maxValue)("wholeNumbers", &SliderView::wholeNumbers)("value", &SliderView::value);
  }
  static SliderView Of(const Slider& s) {
    // minValue and maxValue are neighbours of the same type, as are the two rects, so a swap in
    // this list would compile unnoticed.
    return {SelectableView::Of(s), s.FillRect(), s.HandleRect(), s.GetDirection(), s.MinValue(), s.MaxValue(),
            s.WholeNumbers(), s.Value()};
  }
  void ApplyTo(Slider& s) const {
    SelectableView::ApplyTo(s);
    // The view holds references, while the setters take what Get returns. The rects are resolved
    // here, at the time the view is applied.
    s.SetFillRect(fillRect.Get());
    s.SetHandleRect(handleRect.Get());
    s.SetDirection(direction);
    s.SetMinValue(minValue);
    s.SetMaxValue(maxValue);
    s.SetWholeNumbers(wholeNumbers);
    // The value comes last, when the new limits and the whole-number setting are in place. With a
    // range of 0 to 10 and a value of 7, the 7 is set when the maximum is already 10; set first,
    // it would meet the slider's previous range.
    s.SetValueWithoutNotify(value);
  }
};

// The part shared by the line layouts and the grid, which both derive their views from this one.
struct LayoutGroupView {
  RectOffset padding;
  TextAnchor childAlignment;
  static void Describe(serial::Fields<LayoutGroupView>& f) {
    // The padding is a RectOffset, which has its own Describe with the four sides, so its values
    // are nested under "padding".
    f("padding", &LayoutGroupView::padding)("childAlignment", &LayoutGroupView::childAlignment, serial::EnumAsName);
  }
  static LayoutGroupView Of(const LayoutGroup& g) { return {g.Padding(), g.ChildAlignment()}; }
  void ApplyTo(LayoutGroup& g) const {
    g.SetPadding(padding);
    g.SetChildAlignment(childAlignment);
  }
};

// Serves the horizontal and the vertical group alike. Of and ApplyTo take their common base class,
// so one view is enough for both.
struct LineLayoutView : LayoutGroupView {
  float spacing;
  // Seven bools follow one another here and on the next line. Of fills them by position, so a new
  // flag must be inserted at the same place in both, or the flags after it shift without a compile
  // error.
  bool childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight;
  bool childScaleWidth, childScaleHeight, reverseArrangement;
  static void Describe(serial::Fields<LineLayoutView>& f) {
    // Brings in the padding and the child alignment ahead of the line layout's own fields.
    f.Base<LayoutGroupView>();
    f("spacing", &LineLayoutView::spacing)("childControlWidth", &LineLayoutView::childControlWidth)(
        "childControlHeight", &LineLayoutView::childControlHeight)(
        "childForceExpandWidth", &LineLayoutView::childForceExpandWidth)(
        "childForceExpandHeight", &LineLayoutView::childForceExpandHeight)(
        "childScaleWidth", &LineLayoutView::childScaleWidth)("childScaleHeight", &LineLayoutView::childScaleHeight)(
        "reverseArrangement", &LineLayoutView::reverseArrangement);
  }
  static LineLayoutView Of(const HorizontalOrVerticalLayoutGroup& g) {
    return {LayoutGroupView::Of(g), g.Spacing(),          g.ChildControlWidth(), g.ChildControlHeight(),
            g.ChildForceExpandWidth(), g.ChildForceExpandHeight(), g.ChildScaleWidth(), g.ChildScaleHeight(),
            g.ReverseArrangement()};
  }
  void ApplyTo(HorizontalOrVerticalLayoutGroup& g) const {
    // Each derived view applies its base part first and then its own values; leaving this call out
    // would drop the padding and the alignment that were read.
    LayoutGroupView::ApplyTo(g);
    g.SetSpacing(spacing);
    g.SetChildControlWidth(childControlWidth);
    g.SetChildControlHeight(childControlHeight);
    g.SetChildForceExpandWidth(childForceExpandWidth);
    g.SetChildForceExpandHeight(childForceExpandHeight);
    g.SetChildScaleWidth(childScaleWidth);
    g.SetChildScaleHeight(childScaleHeight);
    g.SetReverseArrangement(reverseArrangement);
  }
};

// Unlike the line layouts, the grid has a Vec2 as its spacing, with one value for each axis, which
// is why the spacing is not part of the shared base view.
struct GridView : LayoutGroupView {
  Vec2 cellSize, spacing;
  GridLayoutGroup::Corner startCorner;
  GridLayoutGroup::StartAxis startAxis;
  GridLayoutGroup::Constraint constraint;
  int constraintCount;
  static void Describe(serial::Fields<GridView>& f) {
    f.Base<LayoutGroupView>();
    // The corner, the axis and the constraint are enums and each needs its own EnumAsName; the
    // flag applies to the one field it is passed with.
    f("cellSize", &GridView::cellSize)("spacing", &GridView::spacing)("startCorner", &GridView::startCorner,
                                                                      serial::EnumAsName)(
        "startAxis", &GridView::startAxis, serial::EnumAsName)("constraint", &GridView::constraint, serial::EnumAsName)(
        "constraintCount", &GridView::constraintCount);
  }
  static GridView Of(const GridLayoutGroup& g) {
    // cellSize and spacing are both Vec2 and adjacent, so their order here has to be kept with
    // care. The three enums have distinct types, and a swap among them would not compile.
    return {LayoutGroupView::Of(g), g.CellSize(),      g.Spacing(),          g.StartCorner(),
            g.GetStartAxis(),       g.GetConstraint(), g.ConstraintCount()};
  }
  void ApplyTo(GridLayoutGroup& g) const {
    LayoutGroupView::ApplyTo(g);
    g.SetCellSize(cellSize);
    g.SetSpacing(spacing);
    g.SetStartCorner(startCorner);
    g.SetStartAxis(startAxis);
    // The kind of constraint is set before its count, so SetConstraintCount runs when the grid
    // already has the new constraint.
    g.SetConstraint(constraint);
    g.SetConstraintCount(constraintCount);
  }
};

// Every value of a layout element is behind a setter, so the view holds them all and
// LayoutElement::Describe stays empty.
struct LayoutElementView {
  bool ignoreLayout;
  // Six floats in a row, filled by position in Of: minimum, preferred and flexible, each as width
  // and then height. The same order is kept in Describe and ApplyTo, which makes the lists easy to
  // compare.
  float minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight;
  int layoutPriority;
  static void Describe(serial::Fields<LayoutElementView>& f) {
    f("ignoreLayout", &LayoutElementView::ignoreLayout)("minWidth", &LayoutElementView::minWidth)(
        "minHeight", &LayoutElementView::minHeight)("preferredWidth", &LayoutElementView::preferredWidth)(
        "preferredHeight", &LayoutElementView::preferredHeight)("flexibleWidth", &LayoutElementView::flexibleWidth)(
        "flexibleHeight", &LayoutElementView::flexibleHeight)("layoutPriority", &LayoutElementView::layoutPriority);
  }
  static LayoutElementView Of(const LayoutElement& e) {
    return {e.IgnoreLayout(),  e.MinWidth(),      e.MinHeight(),      e.PreferredWidth(),
            e.PreferredHeight(), e.FlexibleWidth(), e.FlexibleHeight(), e.LayoutPriority()};
  }
  void ApplyTo(LayoutElement& e) const {
    e.SetIgnoreLayout(ignoreLayout);
    e.SetMinWidth(minWidth);
    e.SetMinHeight(minHeight);
    e.SetPreferredWidth(preferredWidth);
    e.SetPreferredHeight(preferredHeight);
    e.SetFlexibleWidth(flexibleWidth);
    e.SetFlexibleHeight(flexibleHeight);
    e.SetLayoutPriority(layoutPriority);
  }
};

// Adds the list of options and the chosen value. The view has a vector of its own, so a change to
// the dropdown's list does not reach it.
struct DropdownView : SelectableView {
  std::vector<Dropdown::OptionData> options;
  int value;
  static void Describe(serial::Fields<DropdownView>& f) {
    f.Base<SelectableView>();
    f("options", &DropdownView::options)("value", &DropdownView::value);
  }
  static DropdownView Of(const Dropdown& d) { return {SelectableView::Of(d), d.Options(), d.Value()}; }
  void ApplyTo(Dropdown& d) const {
    SelectableView::ApplyTo(d);
    // The options are replaced before the value is set, so the value is applied against the new
    // list and not the one the dropdown had before.
    d.SetOptions(options);
    d.SetValueWithoutNotify(value);
  }
};

// One fit mode for each axis. Both have the same enum type, so the horizontal one must stay first
// in the member list and in Of.
struct FitterView {
  ContentSizeFitter::FitMode horizontalFit, verticalFit;
  static void Describe(serial::Fields<FitterView>& f) {
    f("horizontalFit", &FitterView::horizontalFit, serial::EnumAsName)("verticalFit", &FitterView::verticalFit,
                                                                       serial::EnumAsName);
  }
  static FitterView Of(const ContentSizeFitter& c) { return {c.HorizontalFit(), c.VerticalFit()}; }
  void ApplyTo(ContentSizeFitter& c) const {
    c.SetHorizontalFit(horizontalFit);
    c.SetVerticalFit(verticalFit);
  }
};

}  // namespace

// Defines the converter pair of a component read through a view.
#define SNAKE_UI_THROUGH_VIEW(T, View)                                                       \
  void T::ReadJson(const serial::Json& in, T& c, serial::ReadContext& ctx) {                 \
    ReadThroughView<View>(in, c, ctx);                                                       \
  }                                                                                          \
  void T::WriteJson(const T& c, serial::Json& out, serial::WriteContext& ctx) {              \
    WriteThroughView<View>(c, out, ctx);                                                     \
  }

// Only setters: the layout values are all in the view.
void RectTransform::Describe(serial::Fields<RectTransform>&) {}
// Expands to the two member function definitions, so no semicolon follows. The view is in the
// unnamed namespace above, which is visible to the rest of this source file.
SNAKE_UI_THROUGH_VIEW(RectTransform, RectView)

void Canvas::Describe(serial::Fields<Canvas>& f) {
  // Each call on the Fields object returns something that can be called again, so one statement
  // lists all fields. These are public members, bound by member pointer, and no canvas setter is
  // involved.
  f("renderMode", &Canvas::renderMode, serial::EnumAsName)("worldCamera", &Canvas::worldCamera)(
      "planeDistance", &Canvas::planeDistance)("sortingOrder", &Canvas::sortingOrder)(
      "sortingLayerName", &Canvas::sortingLayerName)("overrideSorting", &Canvas::overrideSorting)(
      "faceCamera", &Canvas::faceCamera);
}

void CanvasScaler::Describe(serial::Fields<CanvasScaler>& f) {
  // The scale mode and the match mode are the two enums here, and each is passed with EnumAsName.
  // The remaining fields are plain values, so the scaler needs no view.
  f("uiScaleMode", &CanvasScaler::uiScaleMode, serial::EnumAsName)("scaleFactor", &CanvasScaler::scaleFactor)(
      "referenceResolution", &CanvasScaler::referenceResolution)(
      "screenMatchMode", &CanvasScaler::screenMatchMode, serial::EnumAsName)(
      "matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)("fallbackScreenDpi", &CanvasScaler::fallbackScreenDpi)(
      "defaultSpriteDpi", &CanvasScaler::defaultSpriteDpi);
}

void CanvasGroup::Describe(serial::Fields<CanvasGroup>& f) {
  f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)(
      "blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void Graphic::Describe(serial::Fields<Graphic>& f) {
  // Image, RawImage and Text pull these fields in through Base, so a field added here shows up in
  // all three.
  f("color", &Graphic::color)("raycastTarget", &Graphic::raycastTarget)("material", &Graphic::material);
}

void Image::Describe(serial::Fields<Image>& f) {
  f.Base<Graphic>();
  // The fill amount is missing from this list on purpose of the split: ImageView carries it, so
  // that it passes through SetFillAmount.
  f("sprite", &Image::sprite)("spriteSize", &Image::spriteSize)("type", &Image::type, serial::EnumAsName)(
      "fillMethod", &Image::fillMethod, serial::EnumAsName)("fillOrigin", &Image::fillOrigin)(
      "fillClockwise", &Image::fillClockwise)("preserveAspect", &Image::preserveAspect)("border", &Image::border);
}
SNAKE_UI_THROUGH_VIEW(Image, ImageView)

void RawImage::Describe(serial::Fields<RawImage>& f) {
  f.Base<Graphic>();
  // All of these are public members, so RawImage has no view, unlike Image.
  f("texture", &RawImage::texture)("uvRect", &RawImage::uvRect)("textureSize", &RawImage::textureSize);
}

void Text::Describe(serial::Fields<Text>& f) {
  f.Base<Graphic>();
  // The values in TextView must not be repeated here. richText and the limit on visible characters
  // are in neither list.
  f("font", &Text::font)("alignment", &Text::alignment, serial::EnumAsName);
}
SNAKE_UI_THROUGH_VIEW(Text, TextView)

void Selectable::ColorBlock::Describe(serial::Fields<ColorBlock>& f) {
  // A nested value type with its own Describe; Selectable lists a block as the single field
  // "colors", and the colours sit inside it.
  f("normalColor", &ColorBlock::normalColor)("highlightedColor", &ColorBlock::highlightedColor)(
      "pressedColor", &ColorBlock::pressedColor)("disabledColor", &ColorBlock::disabledColor)(
      "colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Describe(serial::Fields<Selectable>& f) {
  // The interactable flag is not listed, as it is set through SetInteractable by SelectableView.
  // Types deriving from Selectable get these three fields through Base.
  f("transition", &Selectable::transition, serial::EnumAsName)("colors", &Selectable::colors)(
      "targetGraphic", &Selectable::targetGraphic);
}

void Button::Describe(serial::Fields<Button>& f) {
  f.Base<Selectable>();
  // The click event is the only field a button adds to Selectable.
  f("onClick", &Button::onClick);
}
// SelectableView takes a Selectable reference, which a Button converts to, so no view of its own
// is needed.
SNAKE_UI_THROUGH_VIEW(Button, SelectableView)

void Toggle::Describe(serial::Fields<Toggle>& f) {
  f.Base<Selectable>();
  // The event is an ordinary field, while the state that triggers it is applied by ToggleView
  // without notification.
  f("graphic", &Toggle::graphic)("onValueChanged", &Toggle::onValueChanged);
}
SNAKE_UI_THROUGH_VIEW(Toggle, ToggleView)

void Dropdown::OptionData::Describe(serial::Fields<OptionData>& f) { f("text", &OptionData::text); }
void Dropdown::Describe(serial::Fields<Dropdown>& f) {
  f.Base<Selectable>();
  // The options and the value are in DropdownView because their order of setting matters; these
  // members can be filled in any order.
  f("captionText", &Dropdown::captionText)("itemHeight", &Dropdown::itemHeight)("fontSize", &Dropdown::fontSize)(
      "onValueChanged", &Dropdown::onValueChanged);
}
SNAKE_UI_THROUGH_VIEW(Dropdown, DropdownView)

void ListScrollerCell::Describe(serial::Fields<ListScrollerCell>& f) {
  f("cellIdentifier", &ListScrollerCell::cellIdentifier);
}
void ListScroller::Describe(serial::Fields<ListScroller>& f) {
  f("scrollRect", &ListScroller::scrollRect)("spacing", &ListScroller::spacing);
}

void ToggleGroup::Describe(serial::Fields<ToggleGroup>& f) { f("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void Slider::Describe(serial::Fields<Slider>& f) {
  f.Base<Selectable>();
  // All other slider values have setters and are in SliderView, which leaves the event.
  f("onValueChanged", &Slider::onValueChanged);
}
SNAKE_UI_THROUGH_VIEW(Slider, SliderView)

void ScrollRect::Describe(serial::Fields<ScrollRect>& f) {
  // No view here: the scroll settings are public members. Only the movement type is an enum and is
  // passed with EnumAsName.
  f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal)(
      "vertical", &ScrollRect::vertical)("movementType", &ScrollRect::movementType, serial::EnumAsName)(
      "inertia", &ScrollRect::inertia)("decelerationRate", &ScrollRect::decelerationRate)(
      "scrollSensitivity", &ScrollRect::scrollSensitivity)("onValueChanged", &ScrollRect::onValueChanged);
}

void RectMask2D::Describe(serial::Fields<RectMask2D>& f) { f("padding", &RectMask2D::padding); }
void Mask::Describe(serial::Fields<Mask>& f) { f("showMaskGraphic", &Mask::showMaskGraphic); }

void RectOffset::Describe(serial::Fields<RectOffset>& f) {
  // Used as a nested value, for example for the padding in LayoutGroupView.
  f("left", &RectOffset::left)("right", &RectOffset::right)("top", &RectOffset::top)("bottom", &RectOffset::bottom);
}

// The layout components have only setters: everything is in their views.
void HorizontalLayoutGroup::Describe(serial::Fields<HorizontalLayoutGroup>&) {}
// The same view is named for the vertical group below, so a change to LineLayoutView affects both
// components.
SNAKE_UI_THROUGH_VIEW(HorizontalLayoutGroup, LineLayoutView)
void VerticalLayoutGroup::Describe(serial::Fields<VerticalLayoutGroup>&) {}
SNAKE_UI_THROUGH_VIEW(VerticalLayoutGroup, LineLayoutView)
void GridLayoutGroup::Describe(serial::Fields<GridLayoutGroup>&) {}
SNAKE_UI_THROUGH_VIEW(GridLayoutGroup, GridView)
void LayoutElement::Describe(serial::Fields<LayoutElement>&) {}
SNAKE_UI_THROUGH_VIEW(LayoutElement, LayoutElementView)
void ContentSizeFitter::Describe(serial::Fields<ContentSizeFitter>&) {}
SNAKE_UI_THROUGH_VIEW(ContentSizeFitter, FitterView)

#undef SNAKE_UI_THROUGH_VIEW

void EventSystem::Describe(serial::Fields<EventSystem>& f) {
  f("pixelDragThreshold", &EventSystem::pixelDragThreshold)("onBack", &EventSystem::onBack);
}

void GraphicRaycaster::Describe(serial::Fields<GraphicRaycaster>& f) {
  f("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

// Registers the concrete component types under their class names. Bases such as Graphic,
// Selectable and LayoutGroup are not registered, as they only contribute fields to the types built
// on them. A new UI component needs a line here besides its Describe.
void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<Dropdown>("Dropdown");
  ComponentRegistry::Register<ListScroller>("ListScroller");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Mask>("Mask");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<PointerInputModule>("PointerInputModule");
}

}  // namespace platform::ui
