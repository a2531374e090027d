// A round symbol button. Its diameter follows the text size from `size` (34 on the screens) up to
// 1.3 times it; a prominent one is white on the accent gradient without a ring, the others show
// the symbol in `tint` on the control fill inside a faint ring. `accessibilityLabel` names it.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    id: button
    property string systemName
    property string accessibilityLabel
    property real size: 34
    property color tint: Tokens.primary
    property bool prominent: false
    readonly property real diameter: Tokens.textScale, Tokens.scaled(size)

    implicitWidth: diameter
    implicitHeight: diameter
    padding: 0
    focusPolicy: Qt.TabFocus
    containmentMask: CapsuleMask { width: button.width; height: button.height }
    Accessible.role: Accessible.Button
    Accessible.name: accessibilityLabel
    function accessiblePressAction() { if (button.enabled) button.clicked() }

    background: Rectangle {
        objectName: "chrome"
        radius: width / 2
        color: Tokens.controlFill
        gradient: button.prominent ? accentGradient : null
        border.width: 1
        border.color: button.prominent ? "transparent" : Tokens.primaryAt(Tokens.hairlineOpacity)
        Gradient {
            id: accentGradient
            GradientStop { position: 0; color: Qt.lighter(Tokens.accent, 1.12) }
            GradientStop { position: 1; color: Tokens.accent }
        }
    }
    contentItem: PressableStyle {
        pressed: button.down
        pressScale: 0.9
        Symbol {
            objectName: "symbol"
            x: (button.diameter - width) / 2
            y: (button.diameter - height) / 2
            name: button.systemName
            size: button.diameter * 0.4
            color: button.prominent ? "white" : button.tint
        }
    }
}
