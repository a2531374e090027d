// The text button of bars and cards, in four kinds: "plain" (a faint fill only while hovered),
// "outlined" (a thin rounded border), "primary" (filled in ink) and "danger".
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    id: button
    property string kind: "plain"
    property real barHeight: 26
    property alias trailing: trailingHolder.data
    implicitHeight: barHeight
    implicitWidth: content.implicitWidth + 20
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    readonly property color foreground: kind === "primary" ? Tokens.surface
                                      : kind === "danger" ? Tokens.danger : Tokens.ink
    background: Rectangle {
        radius: 7
        color: button.kind === "primary" ? Tokens.ink
             : button.kind === "danger" ? Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.12)
             : button.hovered ? Tokens.primaryAt(Tokens.neutralFillOpacity) : "transparent"
        border.width: button.kind === "outlined" ? 1 : 0
        border.color: Tokens.primaryAt(Tokens.strokeOpacity)
        opacity: button.kind === "primary" && button.hovered ? 0.9 : 1
    }
    contentItem: PressableStyle {
        pressed: button.down
        Row {
            id: content
            x: (button.width - width) / 2
            y: (button.height - height) / 2
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Tokens.appFont(12.5, Font.Medium)
                color: button.foreground
            }
            Row { id: trailingHolder; anchors.verticalCenter: parent.verticalCenter; spacing: 6 }
        }
    }
}
