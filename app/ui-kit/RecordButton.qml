// The record button: a primary, full-width dock control with a bold symbol and its title, white on
// the recording colour while `recording`, else in the ink colours. While `pulsing` (and Reduce
// Motion is off) the symbol `systemName` fades in and out.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillory.UiKit

AbstractButton {
    id: button
    property string systemName: "mic.fill"
    property bool recording: false
    property bool pulsing: false
    readonly property color foreground: recording ? "white" : Tokens.surface

    implicitHeight: Tokens.textScale, Tokens.dockHeight("primary")
    implicitWidth: label.implicitWidth + implicitHeight
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight
    padding: 0
    focusPolicy: Qt.TabFocus
    containmentMask: CapsuleMask { width: button.width; height: button.height }
    Accessible.role: Accessible.Button
    Accessible.name: text
    function accessiblePressAction() { if (button.enabled) button.clicked() }

    background: Rectangle {
        objectName: "chrome"
        radius: height / 2
        color: button.recording ? Tokens.recording : Tokens.ink
    }
    contentItem: PressableStyle {
        pressed: button.down
        pressScale: 0.975
        Row {
            id: label
            x: (button.width - width) / 2
            y: (button.height - height) / 2
            spacing: 8
            Symbol {
                id: symbol
                objectName: "symbol"
                anchors.verticalCenter: parent.verticalCenter
                name: button.systemName
                size: Tokens.textScale, Tokens.dockIconSize("primary")
                color: button.foreground
                readonly property bool animated: button.pulsing && !Tokens.reduceMotion
                SequentialAnimation on opacity {
                    running: symbol.animated
                    loops: Animation.Infinite
                    NumberAnimation { to: 0.35; duration: 600; easing.type: Easing.InOutQuad }
                    NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutQuad }
                    onStopped: symbol.opacity = 1
                }
                onAnimatedChanged: if (!animated) opacity = 1
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.dockLabelFont("primary")
                color: button.foreground
            }
        }
    }
}
