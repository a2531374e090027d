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
    Accessible.onPressAction: button.clicked()
    ToolTip.visible: hovered && help.length > 0
    ToolTip.text: help
    ToolTip.delay: 600

    background: Rectangle {
        radius: button.size / 2
        color: button.hovered ? Tokens.primaryAt(Tokens.neutralFillOpacity) : "transparent"
        Behavior on color { ColorAnimation { duration: Tokens.reduceMotion ? 120 : 180 } }
    }
    contentItem: PressableStyle {
        pressed: button.down
        pressScale: 0.9
        Symbol {
            x: (button.size - width) / 2
            y: (button.size - height) / 2
            name: button.systemName
            size: button.size * 0.42
            color: button.tint ? button.tint : Tokens.inkSecondary
        }
    }
}
