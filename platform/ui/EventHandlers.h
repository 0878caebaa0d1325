#pragma once
// Interfaces of components that receive UI events. A component implements the ones it
// wants; the input module sends each event to the first object at or above the hit that
// has an active and enabled component implementing it.
namespace platform::ui {

class PointerEventData;

#define PLATFORM_UI_HANDLER(Name, Method)                       \
  class Name {                                                  \
   public:                                                      \
    virtual ~Name() = default;                                  \
    virtual void Method(PointerEventData& eventData) = 0;       \
  }

PLATFORM_UI_HANDLER(IPointerEnterHandler, OnPointerEnter);
PLATFORM_UI_HANDLER(IPointerExitHandler, OnPointerExit);
PLATFORM_UI_HANDLER(IPointerDownHandler, OnPointerDown);
PLATFORM_UI_HANDLER(IPointerUpHandler, OnPointerUp);
PLATFORM_UI_HANDLER(IPointerClickHandler, OnPointerClick);
PLATFORM_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag);
PLATFORM_UI_HANDLER(IBeginDragHandler, OnBeginDrag);
PLATFORM_UI_HANDLER(IDragHandler, OnDrag);
PLATFORM_UI_HANDLER(IEndDragHandler, OnEndDrag);
PLATFORM_UI_HANDLER(IDropHandler, OnDrop);
PLATFORM_UI_HANDLER(IScrollHandler, OnScroll);

#undef PLATFORM_UI_HANDLER

}  // namespace platform::ui
