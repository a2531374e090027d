// The one primary action of an update screen: white label (and key cap) on a filled, rounded
// button of a fixed height; with `progress` the fill is a track at 45 % with the done part on it.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    id: button
    property color fill: Tokens.accent
    property string hint
    property real progress: -1
    property real buttonHeight: 38
    property real fontSize: 13.5
    property bool wide: true
    property string symbol

    implicitWidth: row.implicitWidth + (wide ? 0 : 20)
    implicitHeight: buttonHeight
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: down ? 0.85 : 1
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    function accessiblePressAction() { if (button.enabled) button.clicked() }

    background: Item {
        Rectangle {
            id: shape
            objectName: "shape"
            anchors.fill: parent
            radius: button.buttonHeight > 30 ? 10 : 6
            color: button.progress >= 0 ? Qt.alpha(button.fill, 0.45) : button.fill
            clip: true
            Rectangle {
                objectName: "progressBar"
                visible: button.progress >= 0
                width: parent.width * Math.max(0, Math.min(1, button.progress))
                height: parent.height
                radius: shape.radius
                color: button.fill
            }
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                visible: button.symbol.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                size: Tokens.textScale, Tokens.scaled(button.fontSize)
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(button.fontSize, Font.DemiBold)
                color: "white"
            }
            KeyHint {
                visible: button.hint.length > 0
                anchors.verticalCenter: parent.verticalCenter
                key: button.hint
                color: "white"
            }
        }
    }
}
