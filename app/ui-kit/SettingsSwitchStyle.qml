// The kit's on/off switch: a monochrome capsule whose knob slides across and stretches while
// pressed. It draws no label; `text` is its accessible name. Every press that ends flips it, even
// when the pointer is released off the switch.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    id: control
    checkable: true
    implicitWidth: 36
    implicitHeight: 21
    padding: 0
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    // Assistive technologies flip it as a click would.
    function accessiblePressAction() { control.flip() }
    function accessibleToggleAction() { control.flip() }
    function flip() {
        if (!enabled) return
        toggle()
        toggled()
    }
    onCanceled: control.flip()

    contentItem: Item {}
    background: Rectangle {
        implicitWidth: 36
        implicitHeight: 21
        radius: height / 2
        color: control.checked ? Tokens.ink : Tokens.primaryAt(Tokens.neutralFillOpacity)
        border.width: control.checked ? 0 : 1
        border.color: Tokens.primaryAt(Tokens.strokeOpacity)

        Rectangle {
            objectName: "knob"
            y: 2.5
            height: parent.height - 5
            width: height + (control.pressed ? 4 : 0)
            radius: height / 2
            x: control.checked ? parent.width - width - 2.5 : 2.5
            color: control.checked ? Tokens.surface : Tokens.inkTertiary
            Behavior on x {
                NumberAnimation {
                    duration: Tokens.reduceMotion ? 150 : 420
                    easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutBack
                    easing.overshoot: 0.8
                }
            }
            Behavior on width {
                NumberAnimation {
                    duration: Tokens.reduceMotion ? 120 : 180
                    easing.type: Tokens.reduceMotion ? Easing.InOutQuad : Easing.OutQuad
                }
            }
        }
    }
}
