// A small text button under an editor ("Clear", "Reset to …"): the caption in semibold blue, padded
// like a chip.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    function accessiblePressAction() { if (button.enabled) button.clicked() }  // a screen reader's press
    id: button
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    background: Rectangle {
        radius: height / 2
        color: button.hovered ? Qt.rgba(Tokens.accent.r, Tokens.accent.g, Tokens.accent.b, 0.1) : "transparent"
    }
    contentItem: PressableStyle {
        pressed: button.down
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Text {
            id: label
            text: button.text
            textFormat: Text.PlainText
            font: Tokens.appFont(11, Font.DemiBold)
            color: Tokens.accent
        }
    }
}
