// The toasts of a window as a stack of cards at its bottom; the stack fans out while the pointer
// rests on it.
import QtQuick
import Quillory.UiKit

Item {
    id: stack
    property ToastCenter center
    property bool expanded: hover.hovered
    width: 340
    height: 50 + Math.max((center ? center.items.length : 0) - 1, 0) * (expanded ? 58 : 10)
    HoverHandler { id: hover }

    Repeater {
        model: stack.center ? stack.center.items : []
        ToastRow {
            required property var modelData
            required property int index
            toast: modelData
            width: stack.width
            y: stack.height - height - index * (stack.expanded ? 58 : 10)
            z: -index
            scale: stack.expanded ? 1 : 1 - 0.05 * index
            transformOrigin: Item.Bottom
            opacity: stack.expanded ? 1 : Math.max(1 - 0.3 * index, 0)
            onUndo: stack.center.undo(modelData.id)
            Behavior on y { NumberAnimation { duration: Tokens.reduceMotion ? 150 : 320; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutExpo } }
            Behavior on scale { NumberAnimation { duration: Tokens.reduceMotion ? 150 : 320; easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutExpo } }
        }
    }
}
