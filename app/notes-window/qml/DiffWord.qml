// One word of a word comparison: kept words plain, removed ones struck through in red, added ones
// in green, each with its kind in its accessible name.
import QtQuick
import Quillory.UiKit

Text {
    id: word
    property var part
    text: part.word
    textFormat: Text.PlainText
    font: Tokens.textScale, Tokens.appFont(14, Font.Normal)
    color: part.kind === "removed" ? Tokens.danger : part.kind === "added" ? Tokens.success : Tokens.ink
    Accessible.name: part.kind === "same" ? part.word
                     : (part.kind === "removed" ? qsTranslate("Quillory", "removed %1") : qsTranslate("Quillory", "added %1")).arg(part.word)
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.margins: -1
        radius: 3
        visible: word.part.kind !== "same"
        color: word.part.kind === "removed" ? Qt.alpha(Tokens.danger, 0.12) : Qt.alpha(Tokens.success, 0.14)
    }
    Rectangle {
        visible: word.part.kind === "removed"
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Tokens.danger
    }
}
