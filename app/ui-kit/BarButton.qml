// The text button of bars and cards, in four kinds: "plain" (a faint fill only while hovered),
// "outlined" (a thin rounded border), "primary" (filled in ink) and "danger". `keys` shows the
// button's key in a key cap after its text, and tells a screen reader as the button's description.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    id: button
    property string kind: "plain"
    property real barHeight: 26
    property alias leading: leadingHolder.data
    property string keys
    implicitHeight: Math.max(barHeight, content.implicitHeight + 6)
    implicitWidth: content.implicitWidth + 20
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: keys
    // A screen reader may press a disabled button: it does nothing, as a click would.
    function accessiblePressAction() { if (button.enabled) button.clicked() }

    readonly property color foreground: kind === "primary" ? Tokens.surface
                                      : kind === "danger" ? "white"
                                      : kind === "outlined" || hovered ? Tokens.ink : Tokens.inkSecondary
    opacity: enabled ? 1 : 0.4
    background: Rectangle {
        radius: 8
        color: button.kind === "primary" ? Qt.alpha(Tokens.ink, button.hovered ? 0.88 : 1)
             : button.kind === "danger" ? Qt.alpha(Tokens.danger, button.hovered ? 0.88 : 1)
             : button.hovered ? (Tokens.dark, Tokens.primaryAt(0.04)) : "transparent"
        border.width: button.kind === "outlined" ? 1 : 0
        border.color: Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)
    }
    contentItem: PressableStyle {
        pressed: button.down
        pressScale: 0.96
        dim: 1
        Row {
            id: content
            x: (button.width - width) / 2
            y: (button.height - height) / 2
            spacing: 6
            Row { id: leadingHolder; visible: children.length > 0; anchors.verticalCenter: parent.verticalCenter; spacing: 7 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: button.text
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(13, Font.Medium)
                color: button.foreground
            }
            KeyCap { visible: button.keys.length > 0; anchors.verticalCenter: parent.verticalCenter; text: button.keys }
        }
    }
}
