#pragma once
#include <functional>
#include <string>
#include <utility>

namespace toolkit {

// An event property: the handler to call and, when it came from a stored description, the name of
// the form's method it was bound to (written back under that name).
template <class... Args>
struct TEvent {
    std::function<void(Args...)> Handler;
    std::string MethodName;

    TEvent() = default;
    TEvent(std::function<void(Args...)> handler, std::string methodName = {})
        : Handler(std::move(handler)), MethodName(std::move(methodName)) {}

    explicit operator bool() const { return static_cast<bool>(Handler); }
    void operator()(Args... args) const {
        if (Handler) Handler(std::forward<Args>(args)...);
    }
};

class TObject;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held, plus the double-click mark, as bits.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                             ssDouble = 64;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = TEvent<TObject*>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TKeyEvent = TEvent<TObject*, unsigned&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;
using TCloseEvent = TEvent<TObject*, TCloseAction&>;

} // namespace toolkit
