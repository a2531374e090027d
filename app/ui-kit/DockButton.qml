// A dock action at the bottom of a screen: a capsule in one of four kinds ("accent", "success",
// "neutral", "destructive"), "primary" (52 high) or "secondary" (48 high) at the default text size,
// stretched over the width offered ("fill") or as wide as high ("square"). The label is `text`
// after the symbol `systemName` when one is given. `role` is the button's part in its screen:
// "cancel" answers Escape while the button is shown and enabled; "destructive" is announced as such.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

AbstractButton {
    id: button
    property string dockSize: "primary"
    property string kind: "accent"
    property string dockWidth: "fill"
    property string systemName
    property string role

    readonly property color foreground: kind === "accent" ? Tokens.surface
                                      : kind === "success" ? Qt.rgba(0, 0, 0, 0.85)
                                      : kind === "destructive" ? Tokens.danger : Tokens.primary
    readonly property color fill: kind === "accent" ? Tokens.ink
                                : kind === "success" ? Tokens.success
                                : kind === "destructive" ? Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.12)
                                : Tokens.primaryAt(Tokens.neutralFillOpacity)
    readonly property color border: kind === "neutral" ? Tokens.primaryAt(Tokens.hairlineOpacity) : "transparent"

    implicitHeight: Tokens.textScale, Tokens.dockHeight(dockSize)
    implicitWidth: dockWidth === "square" ? implicitHeight : label.implicitWidth + implicitHeight
    Layout.fillWidth: dockWidth === "fill"
    Layout.preferredWidth: dockWidth === "square" ? implicitHeight : -1
    Layout.preferredHeight: implicitHeight
    padding: 0
    focusPolicy: Qt.TabFocus
    containmentMask: CapsuleMask { width: button.width; height: button.height }
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: role === "destructive" ? qsTranslate("Quillory", "Destructive") : ""
    function accessiblePressAction() { if (button.enabled) button.clicked() }

    Shortcut {
        sequence: "Escape"
        enabled: button.role === "cancel" && button.visible && button.enabled
        onActivated: button.clicked()
    }

    background: Rectangle {
        objectName: "chrome"
        radius: height / 2
        color: button.fill
        border.width: 1
        border.color: button.border
    }
    contentItem: PressableStyle {
        pressed: button.down
        pressScale: 0.97
        Row {
            id: label
            x: (button.width - width) / 2
            y: (button.height - height) / 2
            spacing: 6
            Symbol {
                visible: button.systemName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: button.systemName
                size: Tokens.textScale, Tokens.dockIconSize(button.dockSize)
                color: button.foreground
            }
            Text {
                visible: button.text.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.dockLabelFont(button.dockSize)
                color: button.foreground
            }
        }
    }
}
