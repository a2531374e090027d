// A square symbol button; `help` is its tooltip and its accessible name. It highlights while the
// pointer is over it.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    id: button
    property string systemName
    property string help
    property real size: 24
    property var tint: null
    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: help
    Accessible.role: Accessible.Button
    // A screen reader may press a disabled button: it does nothing, as a click would.
    function accessiblePressAction() { if (button.enabled) button.clicked() }
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    ToolTip.delay: 600

    background: Rectangle {
        radius: button.size * 0.26
        color: button.hovered ? (Tokens.dark, Tokens.primaryAt(0.04)) : "transparent"
        Behavior on color { ColorAnimation { duration: Tokens.reduceMotion ? 120 : 180 } }
    }
    contentItem: PressableStyle {
        pressed: button.down
        pressScale: 0.94
        dim: 1
        Symbol {
            x: (button.size - width) / 2
            y: (button.size - height) / 2
            name: button.systemName
            size: button.size * 0.46
            color: button.tint ? button.tint : button.hovered ? Tokens.ink : Tokens.inkTertiary
        }
    }
}
