// A secondary action of an update screen: a plain label in the secondary colour (smaller and in
// the tertiary colour when `faint`), with an optional key cap; no background.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

AbstractButton {
    id: button
    property string hint
    property bool faint: false
    readonly property color ink: faint ? Tokens.inkTertiary : Tokens.inkSecondary

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: down ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    function accessiblePressAction() { if (button.enabled) button.clicked() }
    background: Item {}
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: Tokens.textScale, Tokens.appFont(button.faint ? 11 : 12.5, Font.Normal)
                color: button.ink
            }
            KeyHint {
                visible: button.hint.length > 0
                anchors.verticalCenter: parent.verticalCenter
                key: button.hint
                color: button.ink
            }
        }
    }
}
