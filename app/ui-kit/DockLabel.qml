// A recording screen's status line above its dock: a symbol (or a small spinner while busy) and a
// text of at most `maximumLines` (two, five at the largest text sizes), read as one element.
import QtQuick
import QtQuick.Controls
import Quillory.UiKit

Row {
    id: label
    property string icon
    property string text
    property color tint: Tokens.inkSecondary
    property bool busy
    property string meaning
    property int maximumLines: Tokens.textScale >= 1.5 ? 5 : 2
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: busy ? qsTranslate("Quillory", "Working: %1").arg(text)
                   : meaning.length > 0 ? qsTranslate("Quillory", "%1: %2").arg(meaning).arg(text) : text

    KitBusyIndicator {
        visible: label.busy
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 16
        implicitHeight: 16
        running: visible
        Accessible.ignored: true
    }
    Symbol {
        visible: !label.busy && label.icon.length > 0
        anchors.verticalCenter: parent.verticalCenter
        name: label.icon
        size: 13
        color: label.tint
    }
    Text {
        objectName: "dockLabelText"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, (label.parent ? label.parent.width : 400) - 24)
        text: label.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        maximumLineCount: label.maximumLines
        elide: Text.ElideRight
        font: Tokens.appFont(13, Font.Medium)
        color: label.tint
        Accessible.ignored: true
    }
}
