// The badge naming where the release stands: a coloured dot and the stage's word in a capsule.
import QtQuick
import Quillory.UiKit

Rectangle {
    id: badge
    property string stage
    property string label
    readonly property bool done: stage === "ready" || stage === "installed"
    readonly property color dot: done ? Tokens.success : (stage === "downloading" ? Tokens.warning : Tokens.accent)

    implicitWidth: row.implicitWidth + 7 + 9
    implicitHeight: row.implicitHeight + 6
    radius: 10
    color: Tokens.controlFill
    border.width: 1
    border.color: done ? Qt.alpha(Tokens.success, 0.45) : Tokens.primaryAt(Tokens.increaseContrast ? 0.32 : 0.14)

    Row {
        id: row
        x: 7
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: badge.dot
        }
        Text {
            objectName: "badgeLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: badge.label
            textFormat: Text.PlainText
            font: Tokens.textScale, Tokens.appFont(11, Font.Medium, true)
            color: badge.done ? Tokens.success : Tokens.inkSecondary
        }
    }
}
